#pragma once

namespace forms {

// Tells the main window which form each menu item and bar button opens.
void RegisterForms();

} // namespace forms
