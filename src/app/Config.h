#pragma once

#include "db/ConnectionSettings.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace app {

// The program's configuration: an INI file in the user's configuration
// folder, each value overridable by an environment variable (installers and
// tests use those). The database password lives here, never in the code.
//
//   [database] host, port, socket, name, user, password, timeout (seconds),
//              ssl_ca, ssl_cert, ssl_key, tls (off: no encryption)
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
    // Why the configuration file cannot be used (it is there but cannot be
    // read, or a line of it is neither "[section]", "key=value" nor a
    // comment), naming the file; empty when it can, or is not there.
    static QString problem();
    // Writes the reader account into [database] (reader_user,
    // reader_password), keeping the rest; the file stays readable by its
    // owner only. False when it cannot be written.
    static bool writeReader(const QString& user, const QString& password);
    // Sets `values` in [database] and removes the keys `removed`, keeping
    // the rest, as writeReader.
    static bool writeDatabase(const QMap<QString, QString>& values, const QStringList& removed = {});
};

} // namespace app
