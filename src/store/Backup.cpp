#include "store/Backup.h"

#include "db/DbError.h"
#include "db/Gateway.h"
#include "store/Recalculation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// Tables every database of the program has held from the start: a dump
// without them is not of a shop's database.
const QStringList& coreTables()
{
    static const QStringList tables{QStringLiteral("items"),    QStringLiteral("ac_subcodes"),
                                    QStringLiteral("billmain"), QStringLiteral("billdetail"),
                                    QStringLiteral("logins"),   QStringLiteral("logprofile")};
    return tables;
}

// A file name is made of the pid that made it: one whose process is gone
// was left by a killed run.
bool processAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The password goes to the client programs in an option file only this
// user can read, in a folder only this user can enter, never on their
// command line (which every user can see). The file goes with this object;
// one left by a killed run is removed at the next start.
class ClientOptions
{
public:
    explicit ClientOptions(const db::ConnectionSettings& s)
    {
        const QString folder = PrivateFolder();
        RemoveStaleOptionFiles();
        m_file.setFileTemplate(
            QStringLiteral("%1/client-%2-XXXXXX.cnf").arg(folder).arg(QCoreApplication::applicationPid()));
        if (!m_file.open())
            throw BackupError(QStringLiteral("Cannot write a temporary file in %1.").arg(folder));
        m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QString password = s.password;
        password.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        QByteArray text = "[client]\n";
        if (!s.password.isEmpty())
            text += "password=\"" + password.toUtf8() + "\"\n";
        m_file.write(text);
        m_file.flush();
        m_arguments << QStringLiteral("--defaults-extra-file=") + m_file.fileName();
        if (!s.user.isEmpty())
            m_arguments << QStringLiteral("--user=") + s.user;
        if (!s.socket.isEmpty()) {
            m_arguments << QStringLiteral("--socket=") + s.socket;
        } else {
            m_arguments << QStringLiteral("--host=") +
                               (s.host.isEmpty() ? QStringLiteral("localhost") : s.host)
                        << QStringLiteral("--port=") + QString::number(s.port)
                        << QStringLiteral("--protocol=TCP");
        }
        if (s.needsTls()) {
            // As the program connects: encrypted, the server's certificate
            // checked against the office's authority.
            m_arguments << QStringLiteral("--ssl-ca=") + s.sslCa
                        << QStringLiteral("--ssl-verify-server-cert");
            if (!s.sslCert.isEmpty())
                m_arguments << QStringLiteral("--ssl-cert=") + s.sslCert;
            if (!s.sslKey.isEmpty())
                m_arguments << QStringLiteral("--ssl-key=") + s.sslKey;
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
        QString found = QStandardPaths::findExecutable(n);
        if (!found.isEmpty())
            return found;
    }
    throw BackupError(QStringLiteral("%1 is not installed on this computer.").arg(names.first()));
}

// What a process of a pipe said on its error output, kept in a private
// file so that no amount of it can block the process.
class ErrorOutput
{
public:
    explicit ErrorOutput(QProcess& p)
    {
        m_file.setFileTemplate(PrivateFolder() + QStringLiteral("/stderr-XXXXXX.txt"));
        if (m_file.open()) {
            m_file.close();
            p.setStandardErrorFile(m_file.fileName());
        }
    }
    QString text()
    {
        QFile f(m_file.fileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryFile m_file;
};

bool failed(const QProcess& p)
{
    return p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit ||
           p.exitCode() != 0;
}

// Runs `first | second`; neither can block on its error output. Throws with
// what the failing program said: `cause`'s words first when both failed
// (the other failed because of it, as a dump does when gzip finds the disk
// full).
void pipe(QProcess& first, QProcess& second, const QProcess& cause)
{
    ErrorOutput firstSaid(first), secondSaid(second);
    first.setStandardOutputProcess(&second);
    second.start();
    first.start();
    first.waitForFinished(-1);
    second.waitForFinished(-1);
    QProcess* order[] = {&first, &second};
    if (&cause == &second)
        std::swap(order[0], order[1]);
    for (QProcess* p : order) {
        if (p->error() == QProcess::FailedToStart)
            throw BackupError(QStringLiteral("%1 could not be started.").arg(p->program()));
        if (failed(*p)) {
            const QString said = (p == &first ? firstSaid : secondSaid).text();
            throw BackupError(
                QFileInfo(p->program()).fileName() + QStringLiteral(": ") +
                (said.isEmpty() ? QStringLiteral("ended with code %1").arg(p->exitCode()) : said));
        }
    }
}

QStringList tablesOf(db::Gateway& g, const QString& database)
{
    QStringList out;
    db::ResultSet rs = g.query(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? ORDER BY 1"),
        {database});
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(0).toLower();
    return out;
}

// The server to run the client programs against: of a cluster, the first
// node that answers as a synced member.
db::ConnectionSettings answeringServer(const db::ConnectionSettings& settings)
{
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

// What a pass over the uncompressed dump found.
struct DumpInspection
{
    QStringList tables;    // of its CREATE TABLE statements, lower case
    bool complete = false; // it ends with the dump program's closing line
    QString elsewhere;     // a line that turns to another database, if any
};

DumpInspection inspect(const QString& file)
{
    QProcess gunzip;
    ErrorOutput said(gunzip);
    gunzip.setProgram(program({QStringLiteral("gzip")}));
    gunzip.setArguments({QStringLiteral("-dc"), QStringLiteral("--"), file});
    gunzip.start();
    DumpInspection out;
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE `([^`]+)`"),
                                           QRegularExpression::MultilineOption);
    // A dump of one database never changes databases; a line that does (or
    // a command of the client's own) would load into, or drop, another.
    static const QRegularExpression turn(
        QStringLiteral("^\\s*(USE\\s|CONNECT\\s|\\\\|(CREATE|DROP|ALTER)\\s+(DATABASE|SCHEMA)\\b).*$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QByteArray carry; // an unfinished last line
    QByteArray tail;
    while (gunzip.state() != QProcess::NotRunning || gunzip.bytesAvailable() > 0) {
        if (gunzip.bytesAvailable() == 0 && !gunzip.waitForReadyRead(1000) &&
            gunzip.state() == QProcess::NotRunning)
            break;
        QByteArray chunk = carry + gunzip.readAll();
        const qsizetype cut = chunk.lastIndexOf('\n');
        carry = cut < 0 ? chunk : chunk.mid(cut + 1);
        if (cut >= 0) {
            const QString lines = QString::fromUtf8(chunk.left(cut + 1));
            for (auto m = create.globalMatch(lines); m.hasNext();)
                out.tables << m.next().captured(1).toLower();
            if (out.elsewhere.isEmpty()) {
                const QRegularExpressionMatch m = turn.match(lines);
                if (m.hasMatch())
                    out.elsewhere = m.captured(0).trimmed().left(60);
            }
            tail = (tail + chunk.left(cut + 1)).right(400);
        }
    }
    gunzip.waitForFinished(-1);
    if (failed(gunzip)) {
        const QString text = said.text();
        throw BackupError(
            QStringLiteral("The backup file %1 is damaged or not a backup (%2). Nothing "
                           "was restored.")
                .arg(file, text.isEmpty() ? QStringLiteral("gzip: code %1").arg(gunzip.exitCode()) : text));
    }
    tail += carry;
    out.complete = tail.contains("-- Dump completed");
    return out;
}

void dropDatabase(db::Gateway& g, const QString& name)
{
    try {
        g.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    } catch (const db::DbError&) {
        // A scratch database left behind is named by its suffix and holds
        // nothing the shop relies on.
    }
}

} // namespace

QString PrivateFolder()
{
    QString folder = QDir::temp().filePath(QStringLiteral("quorbe-%1").arg(::getuid()));
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        throw BackupError(
            QStringLiteral("The folder %1 is not this user's own private folder: remove it and try again.")
                .arg(folder));
    return folder;
}

void RemoveStaleOptionFiles()
{
    QDir dir(QDir::temp().filePath(QStringLiteral("quorbe-%1").arg(::getuid())));
    if (!dir.exists())
        return;
    static const QRegularExpression named(QStringLiteral("^client-(\\d+)-"));
    for (const QString& f : dir.entryList({QStringLiteral("client-*.cnf")}, QDir::Files | QDir::Hidden)) {
        const auto m = named.match(f);
        if (!m.hasMatch() || !processAlive(m.captured(1).toLongLong()))
            dir.remove(f);
    }
}

db::ConnectionSettings CurrentDatabase()
{
    return db::Gateway::shared().settings();
}

qint64 Backup(const db::ConnectionSettings& settings, const QString& file)
{
    const ClientOptions options(answeringServer(settings));
    const QString partial = file + QStringLiteral(".part");
    QFile::remove(partial);
    {
        // Every password hash and all the books: readable by this user only.
        QFile made(partial);
        if (!made.open(QIODevice::WriteOnly) ||
            !made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw BackupError(QStringLiteral("Cannot write %1: %2.").arg(partial, made.errorString()));
    }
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
    gzip.setStandardOutputFile(partial, QIODevice::Truncate);
    try {
        pipe(dump, gzip, gzip);
    } catch (const BackupError& e) {
        QFile::remove(partial);
        // The program's own account of an office server reads and writes
        // rows only; the owner's account makes backups, on the server.
        const QString owner =
            e.text().contains(QLatin1String("Access denied"))
                ? QStringLiteral("\nThis account may not make a backup: on an office server, "
                                 "'quorbe-admin backup' makes it on the server machine, with "
                                 "the database owner's account.")
                : QString();
        throw BackupError(QStringLiteral("No backup was written. ") + e.text() + owner);
    }
    QFile::remove(file);
    if (!QFile::rename(partial, file)) {
        QFile::remove(partial);
        throw BackupError(QStringLiteral("Cannot write %1.").arg(file));
    }
    return QFileInfo(file).size();
}

QString Restore(const db::ConnectionSettings& settings, const QString& file, const QString& database,
                bool force)
{
    if (!QFileInfo(file).isFile())
        throw BackupError(QStringLiteral("There is no backup file %1.").arg(file));
    if (!db::isValidIdentifier(database) || database.size() > 40)
        throw BackupError(QStringLiteral("The database name \"%1\" is not valid: use letters, digits and "
                                         "underscores only, at most 40.")
                              .arg(database));
    // Connected to the server, not to the database that may not be there yet.
    db::ConnectionSettings server = settings;
    server.database = QStringLiteral("information_schema");
    db::Gateway g;
    try {
        g.open(server);
        const qsizetype tables = tablesOf(g, database).size();
        if (tables > 0 && !force)
            throw BackupError(QStringLiteral("The database %1 holds %2 tables: restore into an empty or new "
                                             "database, or add --force to replace its tables.")
                                  .arg(database)
                                  .arg(tables));
    } catch (const db::DbError& e) {
        throw BackupError(e.description());
    }

    // First a look at the whole file: a damaged or cut-off dump, or one of
    // another kind of database, goes no further.
    const DumpInspection dump = inspect(file);
    if (!dump.complete)
        throw BackupError(QStringLiteral("The backup file %1 is cut off (it does not end as a complete "
                                         "dump does; %2 tables in it). Nothing was restored.")
                              .arg(file)
                              .arg(dump.tables.size()));
    if (!dump.elsewhere.isEmpty())
        throw BackupError(QStringLiteral("The backup file %1 is not a dump of one database: it holds \"%2\". "
                                         "Nothing was restored.")
                              .arg(file, dump.elsewhere));
    QStringList lacking;
    for (const QString& t : coreTables())
        if (!dump.tables.contains(t))
            lacking << t;
    if (!lacking.isEmpty())
        throw BackupError(QStringLiteral("The backup file %1 is not of a shop's database: it has no table "
                                         "%2. Nothing was restored.")
                              .arg(file, lacking.join(QStringLiteral(", "))));

    // Then it is loaded into a scratch database of its own and checked
    // there; only then do its tables take the target's place, all in one
    // statement. Whatever fails before leaves the target as it was.
    const QString tag = QString::number(QRandomGenerator::system()->generate(), 36);
    const QString scratch = database + QStringLiteral("_restore_") + tag;
    const QString replaced = database + QStringLiteral("_replaced_") + tag;
    QString summary;
    try {
        g.execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                      .arg(scratch));
        {
            const ClientOptions options(g.settingsInUse());
            QProcess gunzip, load;
            gunzip.setProgram(program({QStringLiteral("gzip")}));
            gunzip.setArguments({QStringLiteral("-dc"), QStringLiteral("--"), file});
            load.setProgram(program({QStringLiteral("mariadb"), QStringLiteral("mysql")}));
            // --sandbox: the client runs none of its own commands that
            // reach the file system or a shell, whatever the file holds.
            QStringList arguments =
                options.arguments() + QStringList{QStringLiteral("--default-character-set=utf8mb4"),
                                                  QStringLiteral("--database=") + scratch};
            if (QFileInfo(load.program()).fileName() == QLatin1String("mariadb"))
                arguments << QStringLiteral("--sandbox");
            load.setArguments(arguments);
            try {
                pipe(gunzip, load, load);
            } catch (const BackupError& e) {
                throw BackupError(QStringLiteral("The backup file %1 could not be loaded: %2. Nothing was "
                                                 "restored.")
                                      .arg(file, e.text()));
            }
        }
        const QStringList loaded = tablesOf(g, scratch);
        QStringList missing;
        for (const QString& t : dump.tables)
            if (!loaded.contains(t))
                missing << t;
        if (!missing.isEmpty())
            throw BackupError(QStringLiteral("Loading %1 left out the tables %2. Nothing was restored.")
                                  .arg(file, missing.join(QStringLiteral(", "))));
        qint64 rows = 0;
        for (const QString& t : loaded)
            rows += g.query(QStringLiteral("SELECT COUNT(*) FROM `%1`.`%2`").arg(scratch, t))
                        .field(0)
                        .toLongLong();
        {
            db::ConnectionSettings there = g.settingsInUse();
            there.database = scratch;
            db::Gateway restored;
            restored.open(there);
            store::Recalculation rebuild(restored);
            int off = 0;
            // Only read, and rolled back: what the rebuild touches on the
            // way (the turns it takes) stays as the dump had it.
            restored.beginTransaction();
            try {
                for (const store::FigureChange& c : rebuild.balances(false) + rebuild.stock(false))
                    off += c.stored != c.rebuilt ? 1 : 0;
            } catch (...) {
                restored.rollback();
                throw;
            }
            restored.rollback();
            if (off > 0 && !force)
                throw BackupError(QStringLiteral("In the backup file %1, %2 balances or stock figures differ "
                                                 "from what its documents add up to. Nothing was restored; "
                                                 "add --force to restore it as it is, then run the rebuild.")
                                      .arg(file)
                                      .arg(off));
        }
        summary = QStringLiteral("%1 tables, %2 rows").arg(loaded.size()).arg(rows);

        // The swap: the target's tables out, the restored ones in, at once.
        g.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 COLLATE "
                                 "utf8mb4_unicode_ci")
                      .arg(database));
        const QStringList old = tablesOf(g, database);
        QStringList moves;
        if (!old.isEmpty())
            g.execute(QStringLiteral("CREATE DATABASE `%1`").arg(replaced));
        for (const QString& t : old)
            moves << QStringLiteral("`%1`.`%3` TO `%2`.`%3`").arg(database, replaced, t);
        for (const QString& t : loaded)
            moves << QStringLiteral("`%1`.`%3` TO `%2`.`%3`").arg(scratch, database, t);
        if (!moves.isEmpty())
            g.execute(QStringLiteral("RENAME TABLE ") + moves.join(QStringLiteral(", ")));
    } catch (const db::DbError& e) {
        dropDatabase(g, scratch);
        dropDatabase(g, replaced);
        throw BackupError(e.description() + QStringLiteral("\nNothing was restored."));
    } catch (...) {
        dropDatabase(g, scratch);
        dropDatabase(g, replaced);
        throw;
    }
    dropDatabase(g, scratch);
    dropDatabase(g, replaced);
    return summary;
}

} // namespace store
