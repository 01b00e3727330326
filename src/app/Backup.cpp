/*
 * Backs up and restores the database by running the MariaDB client programs in a pipe with gzip,
 * never linking to them. ClientOptions turns connection settings into client arguments and hides
 * the password in an owner-only option file, which must stay alive until the programs end. For a
 * cluster, answeringServer picks the node the programs talk to. Backup pipes the dump into gzip
 * and writes a side file that is renamed only on success. Restore first checks and creates the
 * target through a Gateway connected to information_schema, then pipes gunzip into the client.
 */
#include "app/Backup.h"

#include "db/DbError.h"
#include "db/Gateway.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace app {

namespace {

// The password goes to the client programs in an option file only this
// user can read, never on their command line (which every user can see).
class ClientOptions
{
public:
    explicit ClientOptions(const db::ConnectionSettings& s)
    {
        // The XXXXXX is replaced by a unique suffix; the file is removed when m_file is destroyed,
        // so the object must outlive the client processes that read it.
        m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/quorbe-client-XXXXXX.cnf"));
        if (!m_file.open())
            throw BackupError(QStringLiteral("Cannot write a temporary file in %1.").arg(QDir::tempPath()));
        m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QString password = s.password;
        // Backslashes are doubled before quotes are escaped; in the other order the backslash
        // added before each quote would be doubled too. Example: a"b\c is written as "a\"b\\c".
        password.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        QByteArray text = "[client]\n";
        if (!s.password.isEmpty())
            text += "password=\"" + password.toUtf8() + "\"\n";
        m_file.write(text);
        m_file.flush();
        // The client programs accept --defaults-extra-file only as their first option; arguments()
        // always begins with it, and callers append their own options after it.
        m_arguments << QStringLiteral("--defaults-extra-file=") + m_file.fileName();
        if (!s.user.isEmpty())
            m_arguments << QStringLiteral("--user=") + s.user;
        if (!s.socket.isEmpty()) {
            m_arguments << QStringLiteral("--socket=") + s.socket;
        } else {
            // An empty host means localhost, and --protocol=TCP keeps the client from taking
            // localhost as a request for its default socket, so the configured port is really
            // used.
            m_arguments << QStringLiteral("--host=") +
                               (s.host.isEmpty() ? QStringLiteral("localhost") : s.host)
                        << QStringLiteral("--port=") + QString::number(s.port)
                        << QStringLiteral("--protocol=TCP");
        }
    }
    const QStringList& arguments() const { return m_arguments; }

private:
    QTemporaryFile m_file;
    QStringList m_arguments;
};

QString program(const QStringList& names)
{
    for (const QString& n : names) {
        const QString found = QStandardPaths::findExecutable(n);
        if (!found.isEmpty())
            return found;
    }
    // Only the first, preferred name is reported, even when several were tried.
    throw BackupError(QStringLiteral("%1 is not installed on this computer.").arg(names.first()));
}

// Runs `first | second`, the pipe's ends as given; throws with what the
// failing program said.
void pipe(QProcess& first, QProcess& second)
{
    first.setStandardOutputProcess(&second);
    // The reading end starts first so it is already running when the writer begins producing
    // output.
    second.start();
    first.start();
    first.waitForFinished(-1);
    second.waitForFinished(-1);
    // The first program is checked before the second, so when both fail the writer's error is the
    // one thrown; a program's standard error text is preferred over its bare exit code.
    for (QProcess* p : {&first, &second}) {
        if (p->error() == QProcess::FailedToStart)
            throw BackupError(QStringLiteral("%1 could not be started.").arg(p->program()));
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            const QString said = QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
            throw BackupError(
                QFileInfo(p->program()).fileName() + QStringLiteral(": ") +
                (said.isEmpty() ? QStringLiteral("ended with code %1").arg(p->exitCode()) : said));
        }
    }
}

int tableCount(db::Gateway& g, const QString& database)
{
    // Counts the schema's tables; a database that does not exist yet simply gives 0.
    return g
        .query(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"),
               {database})
        .field(0)
        .toInt();
}

// The server to run the client programs against: of a cluster, the first
// node that answers as a synced member.
db::ConnectionSettings answeringServer(const db::ConnectionSettings& settings)
{
    // Without a host list the settings are used as they are; otherwise a throwaway Gateway
    // connects and reports which node answered.
    if (settings.hosts.isEmpty())
        return settings;
    db::Gateway g;
    try {
        g.open(settings);
    } catch (const db::DbError& e) {
        throw BackupError(e.description());
    }
    return g.settingsInUse();
}

} // namespace

qint64 Backup(const db::ConnectionSettings& settings, const QString& file)
{
    const ClientOptions options(answeringServer(settings));
    // The dump goes to FILE.part and is renamed only after both programs succeed, so an
    // interrupted backup never leaves a truncated FILE; a leftover .part from an earlier run is
    // removed first.
    const QString partial = file + QStringLiteral(".part");
    QFile::remove(partial);
    QProcess dump, gzip;
    dump.setProgram(program({QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")}));
    // One consistent snapshot of InnoDB tables without locking them, with
    // the routines, triggers and events, in the server's own character set.
    dump.setArguments(options.arguments() +
                      QStringList{QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                                  QStringLiteral("--triggers"), QStringLiteral("--events"),
                                  QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("--"),
                                  settings.database});
    gzip.setProgram(program({QStringLiteral("gzip")}));
    gzip.setArguments({QStringLiteral("-c")});
    gzip.setStandardOutputFile(partial);
    try {
        pipe(dump, gzip);
    } catch (const BackupError&) {
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not overwrite an existing file, so an older backup of the same name is
    // removed just before the rename.
    QFile::remove(file);
    if (!QFile::rename(partial, file)) {
        QFile::remove(partial);
        throw BackupError(QStringLiteral("Cannot write %1.").arg(file));
    }
    return QFileInfo(file).size();
}

void Restore(const db::ConnectionSettings& settings, const QString& file, const QString& database, bool force)
{
    if (!QFileInfo(file).isFile())
        throw BackupError(QStringLiteral("There is no backup file %1.").arg(file));
    // The name is written into a backquoted statement and a client argument, so only 1 to 64
    // letters, digits and underscores are allowed.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (!plainName.match(database).hasMatch())
        throw BackupError(QStringLiteral("The database name \"%1\" is not valid: use letters, digits and "
                                         "underscores only.")
                              .arg(database));
    // Connected to the server, not to the database that may not be there yet.
    db::ConnectionSettings server = settings;
    server.database = QStringLiteral("information_schema");
    db::Gateway g;
    try {
        g.open(server);
        const int tables = tableCount(g, database);
        // This BackupError is not a DbError, so it passes the catch below unchanged.
        if (tables > 0 && !force)
            throw BackupError(QStringLiteral("The database %1 holds %2 tables: restore into an empty or new "
                                             "database, or add --force to replace its tables.")
                                  .arg(database)
                                  .arg(tables));
        g.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 COLLATE "
                                 "utf8mb4_unicode_ci")
                      .arg(database));
    } catch (const db::DbError& e) {
        throw BackupError(e.description());
    }
    // The options use the node the Gateway actually reached, and the Gateway is closed before the
    // long load begins.
    const ClientOptions options(g.settingsInUse());
    g.close();
    QProcess gunzip, load;
    gunzip.setProgram(program({QStringLiteral("gzip")}));
    gunzip.setArguments({QStringLiteral("-dc"), QStringLiteral("--"), file});
    load.setProgram(program({QStringLiteral("mariadb"), QStringLiteral("mysql")}));
    load.setArguments(options.arguments() + QStringList{QStringLiteral("--default-character-set=utf8mb4"),
                                                        QStringLiteral("--database=") + database});
    pipe(gunzip, load);
}

} // namespace app
