#pragma once

#include <QString>

namespace db {

// Where the database lives and who the program is there. Filled from the
// configuration file (see app/Config); nothing here is fixed in the code.
struct ConnectionSettings
{
    QString host; // empty with a socket: the local server through that socket
    int port = 3306;
    QString socket; // unix socket path; used when set
    QString database = QStringLiteral("zorvane");
    QString user;
    QString password;

    // "socket /path" or "host:port", for messages.
    QString where() const
    {
        if (!socket.isEmpty())
            return QStringLiteral("socket ") + socket;
        return (host.isEmpty() ? QStringLiteral("localhost") : host) + u':' + QString::number(port);
    }
};

} // namespace db
