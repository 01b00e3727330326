#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// Where the database lives and who the program is there. Filled from the
// configuration file (see app/Config); nothing here is fixed in the code.
struct ConnectionSettings
{
    QString host; // empty with a socket: the local server through that socket
    int port = 3306;
    QString socket; // unix socket path; used when set
    // Several servers of one cluster ("host:port" each, nearest first): the
    // first that answers is used, the next when it goes away. When set,
    // host, port and socket are not.
    QStringList hosts;
    QString database = QStringLiteral("zorvane");
    QString user;
    QString password;
    // The account typed queries run under: it may only read the program's
    // tables (never the logins). Empty: typed queries are refused.
    QString readerUser;
    QString readerPassword;
    // Seconds a statement may wait for the server's answer (reading or
    // writing) before it fails with a message: a frozen server must not
    // freeze the workstation. Row locks give up well before this.
    int timeout = 30;
    int effectiveTimeout() const { return timeout > 0 ? timeout : 30; }
    // Encryption. A server that is not on this machine is spoken to only
    // over TLS, its certificate checked against `sslCa` (the office's
    // certificate authority), unless `tlsOff` (tls=off) says otherwise.
    // `sslCert` and `sslKey` name this workstation's own certificate where
    // the server asks for one.
    QString sslCa;
    QString sslCert;
    QString sslKey;
    bool tlsOff = false;

    // On this machine: through the socket or at a loopback name the server
    // cannot be impersonated on from the network.
    bool isLocal() const
    {
        if (!hosts.isEmpty())
            return false;
        if (!socket.isEmpty())
            return true;
        const QString h = host.trimmed().toLower();
        return h.isEmpty() || h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") ||
               h == QLatin1String("::1");
    }
    // Whether a connection must be encrypted and its server checked.
    bool needsTls() const { return !tlsOff && (!isLocal() || !sslCa.isEmpty()); }

    // "socket /path" or "host:port" (the list of them), for messages.
    QString where() const
    {
        if (!hosts.isEmpty())
            return hosts.join(QStringLiteral(", "));
        if (!socket.isEmpty())
            return QStringLiteral("socket ") + socket;
        return (host.isEmpty() ? QStringLiteral("localhost") : host) + u':' + QString::number(port);
    }

    // The same server and database, as the reader account.
    ConnectionSettings asReader() const
    {
        ConnectionSettings r = *this;
        r.user = readerUser;
        r.password = readerPassword;
        return r;
    }

    // One set of settings per server to try, in order.
    QList<ConnectionSettings> servers() const
    {
        if (hosts.isEmpty())
            return {*this};
        QList<ConnectionSettings> out;
        for (const QString& h : hosts) {
            ConnectionSettings one = *this;
            one.hosts.clear();
            one.socket.clear();
            const int colon = h.lastIndexOf(u':');
            one.host = (colon > 0 ? h.left(colon) : h).trimmed();
            one.port = colon > 0 ? h.mid(colon + 1).toInt() : 3306;
            if (one.port <= 0)
                one.port = 3306;
            out << one;
        }
        return out;
    }
};

} // namespace db
