#pragma once

#include "db/ConnectionSettings.h"

#include <QString>
#include <QStringList>

namespace app {

// The program's configuration: an INI file in the user's configuration
// folder, each value overridable by an environment variable (installers and
// tests use those). The database password lives here, never in the code.
//
//   [database] host, port, socket, name, user, password, timeout (seconds)
//   [company]  address, phone
//   [display]  background   (a picture file for the main window)
//   [accounts] rename_user  (the one user allowed to rename an account)
struct Config
{
    db::ConnectionSettings database;
    QString addressLine;
    QString phoneLine;
    QString backgroundPicture;
    QString renameUser = QStringLiteral("Trevik");

    // $QUORBE_CONFIG, else ${XDG_CONFIG_HOME:-~/.config}/quorbe/quorbe.ini.
    static QString filePath();
    // The private server's default socket, used when nothing else is set.
    static QString defaultSocket();
    static Config load();
};

} // namespace app
