#pragma once

#include <QString>
#include <QStringList>

namespace admin {

// `quorbe-admin server-setup --listen ADDRESS [options]`: prepares the
// Debian MariaDB server of an office for the program (see Office.cpp).
// `args` are the words after "server-setup". Returns the exit code.
int serverSetup(const QStringList& args);

// `quorbe-admin join FILE`: makes this workstation use the office server
// described by the workstation file that server-setup wrote.
int join(const QString& file);

// A password of 24 letters and digits, made by the system's generator; it
// may stand in an account statement, which takes no parameters.
QString randomPassword();

} // namespace admin
