#pragma once

#include <QIcon>

namespace forms {

class FrmLogo;

// The program's own icon, drawn at the usual sizes.
QIcon ProgramIcon();

// Starts the program's windows: the login window, then, after a successful
// login, the main window. The program ends when the main window closes, or
// when the login window closes without a login; never because a message
// box was the last window left on the screen.
FrmLogo* StartProgram();

} // namespace forms
