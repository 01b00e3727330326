#pragma once

namespace forms {

class FrmLogo;

// Starts the program's windows: the login window, then, after a successful
// login, the main window. The program ends when the main window closes, or
// when the login window closes without a login; never because a message
// box was the last window left on the screen.
FrmLogo* StartProgram();

} // namespace forms
