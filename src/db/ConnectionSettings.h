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
    // Seconds a statement may wait for the server's answer (reading or
    // writing) before it fails with a message: a frozen server must not
    // freeze the workstation. Row locks give up well before this.
    int timeout = 30;
    int effectiveTimeout() const { return timeout > 0 ? timeout : 30; }

    // "socket /path" or "host:port", for messages.
    QString where() const
    {
        if (!socket.isEmpty())
            return QStringLiteral("socket ") + socket;
        return (host.isEmpty() ? QStringLiteral("localhost") : host) + u':' + QString::number(port);
    }
};

} // namespace db
