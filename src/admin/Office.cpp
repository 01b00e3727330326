// The office server in one command, and the workstations that join it.
//
// server-setup, run as root on the server machine:
//   1. a certificate authority and a server certificate for the listen
//      address (openssl), kept in the certificate folder, private keys 0600;
//   2. a configuration file for the server: table names compared without
//      regard to case, InnoDB, the listen address and port, TLS; the server
//      is restarted only when that file changed;
//   3. the database, and three accounts: the application's (reads and
//      writes rows, nothing that changes tables or grants, TLS only), the
//      reader of typed queries (TLS only) and the owner (everything on the
//      database, through the socket, for upgrades, backups and restores);
//   4. the tables, made as the owner;
//   5. the owner's configuration (this user's quorbe.ini) and the
//      workstation file: the [database] lines and the authority's
//      certificate, which `join` installs on each workstation.
// Every step looks before it changes, so a second run changes nothing and
// says so.
#include "admin/Office.h"

#include "admin/Console.h"

#include "app/Config.h"
#include "app/Services.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Notice.h"
#include "db/Schema.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QThread>

#include <unistd.h>

namespace admin {

namespace {

using admin::err;
using admin::out;

// The three account names. keptPassword reuses a stored password only when the stored user name
// equals one of these, so a different name in a kept file leads to a new password.
const QString kAppUser = QStringLiteral("quorbe");
const QString kReaderUser = QStringLiteral("quorbe_reader");
const QString kOwnerUser = QStringLiteral("quorbe_owner");
// The authority's certificate file name. server-setup writes it as the workstation file's ssl_ca
// value, and join stores the certificate under this name beside the workstation's configuration.
const QString kCaFileName = QStringLiteral("quorbe-ca.pem");
// join splits a workstation file at the first occurrence of this marker: the text before it is
// read as [database] lines, and everything from the marker on is written out as the certificate.
const QByteArray kPemStart = "-----BEGIN CERTIFICATE-----";

// What a setup step could not do; the message names it.
struct SetupError
{
    // The complete message, printed as it is by serverSetup or join. Steps that finished before
    // the throw stay done, and a later run sees them as unchanged.
    QString text;
};

// Mode 0600. It is used for private keys, the openssl extension file and the workstation file,
// which holds passwords.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Mode 0644, for certificates, the names record and the server configuration.
constexpr QFileDevice::Permissions kReadable = kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// A missing or unreadable file reads as empty, so a comparison with any non-empty content treats
// it as different.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `content` to `path` unless it holds that already; true when it
// wrote. The file is made with `permissions` before anything is in it.
bool writeIfChanged(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions)
{
    // Only the nine rwx bits are compared. QFile::permissions also reports the ...User bits, which
    // depend on who runs the program and would never equal the requested value.
    constexpr QFileDevice::Permissions kModeBits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
        QFileDevice::ExeOther;
    // A file with the same bytes but another mode is still rewritten, which is how a wrong mode
    // gets corrected on a later run.
    if (QFileInfo::exists(path) && readFile(path) == content &&
        (QFile::permissions(path) & kModeBits) == permissions)
        return false;
    // Parent folders are made first; the result is not checked, and a failure shows up as the open
    // below failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write or a failed flush throws just like a failed open, with Qt's error text in the
    // message.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.setPermissions(permissions) ||
        f.write(content) != content.size() || !f.flush())
        throw SetupError{QStringLiteral("Cannot write %1: %2.").arg(path, f.errorString())};
    return true;
}

// Runs a program with its arguments (no shell); a SetupError with what it
// said when it does not end well.
void runProgram(const QString& program, const QStringList& arguments)
{
    QProcess p;
    // Standard error is merged into the output, so a failure message carries whatever the program
    // printed on either stream.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // The program gets ten seconds to start. A program that cannot be found or started fails here,
    // before any exit status is read.
    if (!p.waitForStarted(10000))
        throw SetupError{QStringLiteral("Cannot start %1: %2.").arg(program, p.errorString())};
    // Waits at most two minutes for the program to end.
    p.waitForFinished(120000);
    // A crash or any non-zero exit code throws. The message names the program and only its first
    // argument, for example "openssl req failed:" followed by the trimmed output.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw SetupError{
            QStringLiteral("%1 %2 failed:\n%3")
                .arg(program, arguments.value(0), QString::fromLocal8Bit(p.readAll()).trimmed())};
}

bool validPassword(const QString& password)
{
    // Only 16 to 64 ASCII letters or digits pass. This check is also what allows keepAccount to
    // place a password between quotes in CREATE USER and ALTER USER.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{16,64}$"));
    return re.match(password).hasMatch();
}

// The values of server-setup's options. serverSetup validates them and makes the paths absolute
// before Setup receives them.
struct Options
{
    // Required. It goes into the server configuration's bind-address, the server certificate's
    // names and subject, and the workstation file's host line.
    QString listen;
    int port = 3306;
    QString database = QStringLiteral("zorvane");
    QString configDir = QStringLiteral("/etc/mysql/mariadb.conf.d");
    QString certDir = QStringLiteral("/etc/mysql/quorbe");
    QString socket = QStringLiteral("/run/mysqld/mysqld.sock");
    QString restart; // empty: the system's service manager
    // When empty, workstationPath uses quorbe-workstation.ini in the certificate folder.
    QString workstationFile;
};

// One database account as setup wants it to be; keepAccount brings the server into this state.
struct Account
{
    QString user;
    QString host;
    QString password;
    // True gives REQUIRE SSL, false gives REQUIRE NONE. keepAccount compares it with mysql.user's
    // ssl_type, where ANY is the stored form of REQUIRE SSL.
    bool tlsOnly = false;
    QStringList grants; // GRANT statements, "%1" standing for the account
    // User quorbe with host % gives 'quorbe'@'%'. This text is also what fills the %2 in each
    // grant.
    QString name() const { return QStringLiteral("'%1'@'%2'").arg(user, host); }
};

// Holds the options, the root connection and the list of changes. run calls the steps in order,
// and each step adds a line to m_changed only when it actually altered something.
class Setup
{
public:
    explicit Setup(Options options) : m_o(std::move(options)) {}

    // The order matters. The certificates must exist before the configuration naming them is
    // loaded by a restart. The root connection is needed for the accounts, and the accounts before
    // the tables are prepared. The workstation file comes last, once the passwords are final.
    void run()
    {
        certificates();
        // The server is restarted only when the configuration file was written, so an unchanged
        // second run leaves a running server alone.
        if (serverConfiguration())
            restartServer();
        openAsRoot();
        // The list order is relied on: schemaAndReader and workstationFile take the application
        // account at index 0, the reader at 1 and the owner at 2.
        const QList<Account> accounts = accountsToKeep();
        for (const Account& a : accounts)
            keepAccount(a);
        schemaAndReader(accounts);
        workstationFile(accounts);
        if (m_changed.isEmpty()) {
            out() << "nothing changed: the server was already set up for the program\n";
        } else {
            out() << "changed:\n";
            for (const QString& c : m_changed)
                out() << "  " << c << "\n";
        }
        // Printed on every successful run, changed or not, so the file and the join command are
        // always shown.
        out() << "workstation file: " << workstationPath() << "\n"
              << "on each workstation: quorbe-admin join " << QFileInfo(workstationPath()).fileName() << "\n";
    }

private:
    QString cert(const QString& name) const { return m_o.certDir + u'/' + name; }
    QString workstationPath() const
    {
        return m_o.workstationFile.isEmpty() ? cert(QStringLiteral("quorbe-workstation.ini"))
                                             : m_o.workstationFile;
    }

    QString subjectAltNames() const
    {
        QStringList names;
        // A dotted group of four numbers, or text of hex digits, dots and colons containing at
        // least one colon, counts as an IP address. Anything else is entered as a DNS name.
        static const QRegularExpression ip(
            QStringLiteral("^([0-9]{1,3}(\\.[0-9]{1,3}){3}|[0-9A-Fa-f:]*:[0-9A-Fa-f:.]*)$"));
        names << (ip.match(m_o.listen).hasMatch() ? QStringLiteral("IP:") : QStringLiteral("DNS:")) +
                     m_o.listen;
        const QString machine = QSysInfo::machineHostName();
        // The machine's own host name is added only when it differs from the listen address and
        // passes validHostName, so nothing else reaches the openssl extension file.
        if (!machine.isEmpty() && machine != m_o.listen && validHostName(machine))
            names << QStringLiteral("DNS:") + machine;
        return names.join(u',');
    }

    static bool validHostName(const QString& name)
    {
        // The name starts with a letter or digit, followed by letters, digits, dots or hyphens,
        // with at most 253 characters in all.
        static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]{0,252}$"));
        return re.match(name).hasMatch();
    }

    // Makes the authority once, and a server certificate whenever the recorded names differ from
    // the current ones. server-names.txt records the names the present certificate was made for.
    void certificates()
    {
        QDir().mkpath(m_o.certDir);
        const QString caKey = cert(QStringLiteral("ca-key.pem")), ca = cert(QStringLiteral("ca.pem"));
        const QString key = cert(QStringLiteral("server-key.pem")), crt = cert(QStringLiteral("server.pem"));
        const QString openssl = QStringLiteral("openssl");
        // The authority is made anew when either its key or its certificate is missing, and that
        // replaces both files.
        if (!QFileInfo::exists(caKey) || !QFileInfo::exists(ca)) {
            // A self-signed authority with an unencrypted (-nodes) RSA key of 3072 bits, valid for
            // 7300 days.
            runProgram(openssl,
                       {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                        QStringLiteral("rsa:3072"), QStringLiteral("-nodes"), QStringLiteral("-sha256"),
                        QStringLiteral("-days"), QStringLiteral("7300"), QStringLiteral("-subj"),
                        QStringLiteral("/CN=Quorbe office certificate authority"), QStringLiteral("-keyout"),
                        caKey, QStringLiteral("-out"), ca});
            QFile::setPermissions(caKey, kOwnerOnly);
            QFile::setPermissions(ca, kReadable);
            QFile::remove(crt); // a server certificate of another authority
            m_changed << QStringLiteral("certificate authority made: ") + ca;
        }
        // The server's certificate names the listen address; a new address
        // gets a new certificate.
        const QString names = subjectAltNames();
        const QString namesFile = cert(QStringLiteral("server-names.txt"));
        // Nothing is done only when the key, the certificate and matching recorded names are all
        // present. After a new authority, the removed server certificate makes this test fail, so
        // a certificate from the new authority follows.
        if (QFileInfo::exists(key) && QFileInfo::exists(crt) &&
            QString::fromUtf8(readFile(namesFile)).trimmed() == names)
            return;
        // Working files: the request is removed after signing, and the extension file is kept and
        // rewritten only when its text changes.
        const QString request = cert(QStringLiteral("server.csr")),
                      extensions = cert(QStringLiteral("server.ext"));
        // The subject's common name is the listen address. The key is written unencrypted and is
        // restricted to its owner right after.
        runProgram(openssl, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:3072"),
                             QStringLiteral("-nodes"), QStringLiteral("-sha256"), QStringLiteral("-subj"),
                             QStringLiteral("/CN=") + m_o.listen, QStringLiteral("-keyout"), key,
                             QStringLiteral("-out"), request});
        QFile::setPermissions(key, kOwnerOnly);
        // The extensions mark the certificate as a server certificate that is not an authority.
        // The signing step reads them from this file.
        writeIfChanged(extensions,
                       QStringLiteral("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                                      "extendedKeyUsage=serverAuth\nsubjectAltName=%1\n")
                           .arg(names)
                           .toUtf8(),
                       kOwnerOnly);
        // The serial file is kept in the certificate folder, and -CAcreateserial makes it on first
        // use.
        runProgram(openssl, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                             QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey,
                             QStringLiteral("-CAcreateserial"), QStringLiteral("-CAserial"),
                             cert(QStringLiteral("ca.srl")), QStringLiteral("-days"), QStringLiteral("7300"),
                             QStringLiteral("-sha256"), QStringLiteral("-extfile"), extensions,
                             QStringLiteral("-out"), crt});
        QFile::remove(request);
        QFile::setPermissions(crt, kReadable);
        // The names are recorded only after signing succeeded. If any openssl step throws, the old
        // record stays, and the next run tries again.
        writeIfChanged(namesFile, names.toUtf8() + '\n', kReadable);
        // The server reads its key as its own user.
        if (const QString user = geteuid() == 0 ? runUser() : QString(); !user.isEmpty())
            runProgram(QStringLiteral("chown"), {user, key});
        m_changed << QStringLiteral("server certificate made for ") + names;
    }

    // The user the Debian server runs as, when there is one.
    static QString runUser()
    {
        // id exits non-zero for an unknown user. runProgram turns that into a SetupError, which is
        // read here as "no such user".
        try {
            runProgram(QStringLiteral("id"), {QStringLiteral("-u"), QStringLiteral("mysql")});
            return QStringLiteral("mysql");
        } catch (const SetupError&) {
            return {};
        }
    }

    // Returns true only when the file was written; run uses that to decide whether to restart.
    bool serverConfiguration()
    {
        // The text depends only on the options, so the same options produce the same bytes, and
        // writeIfChanged reports no change.
        const QString text =
            QStringLiteral("# Written by quorbe-admin server-setup; running it again writes it anew.\n"
                           "[mysqld]\n"
                           "lower_case_table_names=1\n"
                           "default_storage_engine=InnoDB\n"
                           "character-set-server=utf8mb4\n"
                           "collation-server=utf8mb4_unicode_ci\n"
                           "bind-address=%1\n"
                           "port=%2\n"
                           "ssl_ca=%3\n"
                           "ssl_cert=%4\n"
                           "ssl_key=%5\n"
                           "tls_version=TLSv1.2,TLSv1.3\n")
                .arg(m_o.listen)
                .arg(m_o.port)
                .arg(cert(QStringLiteral("ca.pem")), cert(QStringLiteral("server.pem")),
                     cert(QStringLiteral("server-key.pem")));
        const QString path = m_o.configDir + QStringLiteral("/60-quorbe.cnf");
        if (!writeIfChanged(path, text.toUtf8(), kReadable))
            return false;
        m_changed << QStringLiteral("server configuration written: ") + path;
        return true;
    }

    void restartServer()
    {
        out() << "restarting the database server\n";
        // The flush makes the message appear before the wait for the restart.
        out().flush();
        if (!m_o.restart.isEmpty()) {
            // A --restart command is run by the shell exactly as given, and its failure ends
            // setup.
            runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), m_o.restart});
        } else {
            // Without --restart, systemctl is tried first. If it cannot start or fails, the
            // service command is tried, and a failure there ends setup.
            try {
                runProgram(QStringLiteral("systemctl"),
                           {QStringLiteral("restart"), QStringLiteral("mariadb")});
            } catch (const SetupError&) {
                runProgram(QStringLiteral("service"), {QStringLiteral("mariadb"), QStringLiteral("restart")});
            }
        }
        m_changed << QStringLiteral("database server restarted");
    }

    // No host, port or password is set, so the root connection goes through the socket only.
    db::ConnectionSettings rootSettings() const
    {
        db::ConnectionSettings s;
        s.socket = m_o.socket;
        s.user = QStringLiteral("root"); // the server's administrator, known by the socket's peer
        s.database = m_o.database;
        return s;
    }

    void openAsRoot()
    {
        // The server may still be starting after the restart.
        QDeadlineTimer deadline(60000);
        // Retries every half second for up to 60 seconds. A connection the server refuses
        // (kRefusedServer) ends the loop at once, and so does an expired deadline.
        for (;;) {
            try {
                try {
                    m_root.open(rootSettings());
                } catch (const db::DbError& e) {
                    // Only an unknown database is handled here: it is made and then opened again.
                    // Any other error, or a failure of that second open, goes to the outer handler
                    // and may be retried.
                    constexpr int kUnknownDatabase = 1049;
                    if (e.number() != kUnknownDatabase)
                        throw;
                    db::Gateway::createDatabase(rootSettings());
                    m_changed << QStringLiteral("database made: ") + m_o.database;
                    m_root.open(rootSettings());
                }
                break;
            } catch (const db::DbError& e) {
                if (e.number() == db::Gateway::kRefusedServer || deadline.hasExpired())
                    throw SetupError{
                        QStringLiteral("Cannot use the database server through %1 as its administrator (run "
                                       "this as root on the server machine):\n%2")
                            .arg(m_o.socket, e.description())};
                QThread::msleep(500);
            }
        }
        // An empty cipher on the socket connection is not enough to fail. have_ssl is asked as
        // well, and only a value other than YES ends setup.
        if (m_root.tlsCipher().isEmpty() &&
            m_root.query(QStringLiteral("SELECT @@have_ssl")).text(0) != QLatin1String("YES"))
            throw SetupError{QStringLiteral("The database server does not offer encryption after its restart "
                                            "(have_ssl is not YES): see its error log.")};
    }

    // A password kept from an earlier run (so workstations keep working),
    // else a new one.
    static QString keptPassword(const QString& file, const QString& userKey, const QString& user,
                                const QString& passwordKey)
    {
        // Without the file there is a new password. When the file names the expected user and
        // holds a valid password, that password is kept. For example, user quorbe with a 24-letter
        // password keeps it for the quorbe account; another user or an invalid password gives a
        // new one.
        if (!QFileInfo::exists(file))
            return randomPassword();
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("database"));
        const QString kept = ini.value(passwordKey).toString();
        return ini.value(userKey).toString() == user && validPassword(kept) ? kept : randomPassword();
    }

    QList<Account> accountsToKeep() const
    {
        // Grant texts get %1 here, the backquoted database name. The remaining placeholder stands
        // for the account and is filled by keepAccount.
        const QString db = u'`' + m_o.database + u'`';
        // A restore loads into a scratch database beside the target and
        // swaps tables through another.
        const QString restore = QStringLiteral("`%1\\_restore\\_%`").arg(m_o.database);
        const QString replaced = QStringLiteral("`%1\\_replaced\\_%`").arg(m_o.database);
        const QString ws = workstationPath();
        // Reads and writes rows, makes temporary tables and takes locks, on this database only,
        // from any host, and over TLS only.
        Account app{
            kAppUser,
            QStringLiteral("%"),
            keptPassword(ws, QStringLiteral("user"), kAppUser, QStringLiteral("password")),
            true,
            {QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES, LOCK TABLES "
                            "ON %1.* TO %2")
                 .arg(db)}};
        // No grants are made here. The reader's rights are compared before and after the tables
        // are prepared in schemaAndReader.
        Account reader{
            kReaderUser,
            QStringLiteral("%"),
            keptPassword(ws, QStringLiteral("reader_user"), kReaderUser, QStringLiteral("reader_password")),
            true,
            {}};
        // Localhost only, with no TLS rule. Its password is kept from this user's configuration
        // file rather than the workstation file. WITH GRANT OPTION lets it pass rights on that
        // database to other accounts.
        Account owner{kOwnerUser,
                      QStringLiteral("localhost"),
                      keptPassword(app::Config::filePath(), QStringLiteral("user"), kOwnerUser,
                                   QStringLiteral("password")),
                      false,
                      {QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2 WITH GRANT OPTION").arg(db),
                       QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2").arg(restore),
                       QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2").arg(replaced)}};
        return {app, reader, owner};
    }

    // The lines are sorted, so two listings compare equal whatever the row order. An account that
    // does not exist yields empty text.
    QString grantsOf(const Account& a)
    {
        QStringList lines;
        try {
            for (db::ResultSet rs = m_root.query(QStringLiteral("SHOW GRANTS FOR ") + a.name()); !rs.eof();
                 rs.moveNext())
                lines << rs.text(0);
        } catch (const db::DbError&) {
            // No such account yet.
        }
        lines.sort();
        return lines.join(u'\n');
    }

    // The account with its password, its TLS rule and its grants. Account
    // statements take no parameters: the names are the program's own and
    // the password letters and digits (validPassword).
    void keepAccount(const Account& a)
    {
        // The stored hash is compared with PASSWORD() of the wanted password, so field 0 is 1 when
        // the password already matches and nothing needs setting. No row means the account does
        // not exist.
        const db::ResultSet known = m_root.query(
            QStringLiteral("SELECT authentication_string = PASSWORD(?), ssl_type FROM mysql.user WHERE "
                           "User = ? AND Host = ?"),
            {a.password, a.user, a.host});
        const QString tls = a.tlsOnly ? QStringLiteral("REQUIRE SSL") : QStringLiteral("REQUIRE NONE");
        if (known.eof()) {
            m_root.execute(
                QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2' %3").arg(a.name(), a.password, tls));
            m_changed << QStringLiteral("account made: ") + a.name();
        } else {
            if (known.field(0).toInt() != 1) {
                m_root.execute(QStringLiteral("ALTER USER %1 IDENTIFIED BY '%2'").arg(a.name(), a.password));
                m_changed << QStringLiteral("password set: ") + a.name();
            }
            // ssl_type ANY is how REQUIRE SSL is stored; any other value counts as not TLS-only,
            // so the rule is rewritten when the two disagree.
            if ((known.text(1) == QLatin1String("ANY")) != a.tlsOnly) {
                m_root.execute(QStringLiteral("ALTER USER %1 %2").arg(a.name(), tls));
                m_changed << QStringLiteral("encryption rule set: ") + a.name();
            }
        }
        const QString before = grantsOf(a);
        // Every grant is run on each pass. Granting rights the account already holds leaves SHOW
        // GRANTS unchanged, so only a real difference is reported.
        for (const QString& grant : a.grants)
            m_root.execute(grant.arg(a.name()));
        if (grantsOf(a) != before)
            m_changed << QStringLiteral("rights granted: ") + a.name();
    }

    // Writes the owner's configuration, prepares the tables through the program's own connection,
    // and reports schema and reader-right changes by comparing their state before and after.
    void schemaAndReader(const QList<Account>& accounts)
    {
        const Account& reader = accounts.at(1);
        const Account& owner = accounts.at(2);
        // The owner's configuration on this machine: upgrades, backups and
        // restores run with it.
        const QByteArray configBefore = readFile(app::Config::filePath());
        // The write result only says whether it succeeded, so the file's bytes are compared before
        // and after to decide whether to report a change.
        if (!app::Config::writeDatabase(
                {{QStringLiteral("socket"), m_o.socket},
                 {QStringLiteral("name"), m_o.database},
                 {QStringLiteral("user"), owner.user},
                 {QStringLiteral("password"), owner.password},
                 {QStringLiteral("reader_user"), reader.user},
                 {QStringLiteral("reader_password"), reader.password}},
                {QStringLiteral("host"), QStringLiteral("hosts"), QStringLiteral("port")}))
            throw SetupError{QStringLiteral("Cannot write %1.").arg(app::Config::filePath())};
        if (readFile(app::Config::filePath()) != configBefore)
            m_changed << QStringLiteral("owner's configuration written: ") + app::Config::filePath();
        // The tables, made as the owner; the reader may then read them.
        const QString readerBefore = grantsOf(reader);
        // A fingerprint of the schema: the missing tables and columns joined by commas, a slash,
        // then the version number. For example, "/7" when nothing is missing at version 7.
        const auto schemaState = [](db::Gateway& g) {
            return db::schema::missingTablesAndColumns(g).join(u',') + u'/' +
                   QString::number(db::schema::schemaVersion(g));
        };
        const QString schemaBefore = schemaState(m_root);
        QStringList problems;
        // Every notice raised while preparing is collected, and any of them fails the setup with
        // its text.
        db::setNoticeSink([&problems](const db::Notice& n) { problems << n.text; });
        try {
            // Preparing the tables happens by opening the program's connection. Its database error
            // is reported as the owner's failure.
            app::OpenConnection();
        } catch (const db::DbError& e) {
            throw SetupError{QStringLiteral("The owner's account cannot prepare the database:\n") +
                             e.description()};
        }
        if (!problems.isEmpty())
            throw SetupError{QStringLiteral("Preparing the database: ") + problems.join(u'\n')};
        // The fingerprint is taken again, this time through the shared connection, and compared
        // with the one taken as root before.
        if (schemaState(db::Gateway::shared()) != schemaBefore)
            m_changed << QStringLiteral("tables made or brought up to date");
        if (grantsOf(reader) != readerBefore)
            m_changed << QStringLiteral("rights granted: ") + reader.name();
        // The shared connection is closed once the checks are done.
        db::Gateway::shared().close();
    }

    void workstationFile(const QList<Account>& accounts)
    {
        const Account& app = accounts.at(0);
        const Account& reader = accounts.at(1);
        // The authority's certificate is appended after a blank line; join later splits the file
        // at its BEGIN marker.
        const QByteArray ca = readFile(cert(QStringLiteral("ca.pem")));
        // ssl_ca holds only a file name, because join stores the certificate under that name
        // beside the workstation's configuration.
        const QString text =
            QStringLiteral("[database]\nhost=%1\nport=%2\nname=%3\nuser=%4\npassword=%5\n"
                           "reader_user=%6\nreader_password=%7\nssl_ca=%8\n")
                .arg(m_o.listen)
                .arg(m_o.port)
                .arg(m_o.database, app.user, app.password, reader.user, reader.password, kCaFileName);
        // Owner-only, because the file carries both accounts' passwords.
        if (writeIfChanged(workstationPath(), text.toUtf8() + '\n' + ca, kOwnerOnly))
            m_changed << QStringLiteral("workstation file written: ") + workstationPath();
    }

    Options m_o;
    db::Gateway m_root;
    QStringList m_changed;
};

} // namespace

QString randomPassword()
{
    // 57 characters, with no I, O, l, 0 or 1. Every password made from them passes validPassword.
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 24; ++i)
        password += QChar::fromLatin1(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return password;
}

// Returns 2 for bad or missing options, 1 when setup fails (with the message on standard error),
// and 0 on success.
int serverSetup(const QStringList& args)
{
    Options o;
    // The port is held as text so that every option fills a string through one map; it is
    // converted after parsing.
    QString port = QString::number(o.port);
    const QHash<QString, QString*> valueOf{{QStringLiteral("--listen"), &o.listen},
                                           {QStringLiteral("--port"), &port},
                                           {QStringLiteral("--database"), &o.database},
                                           {QStringLiteral("--config-dir"), &o.configDir},
                                           {QStringLiteral("--cert-dir"), &o.certDir},
                                           {QStringLiteral("--socket"), &o.socket},
                                           {QStringLiteral("--restart"), &o.restart},
                                           {QStringLiteral("--workstation-file"), &o.workstationFile}};
    for (int i = 0; i < args.size(); ++i) {
        // An unknown option gives a null pointer, and a known option in last place has no value;
        // both stop with 2. A repeated option keeps its last value.
        QString* value = valueOf.value(args[i]);
        if (!value || i + 1 >= args.size()) {
            err() << "server-setup: unknown or incomplete option " << args[i] << "\n";
            return 2;
        }
        *value = args[++i];
    }
    // toInt gives 0 for text that is not a number, which the range check below rejects.
    o.port = port.toInt();
    // Letters, digits, dots, colons and hyphens, starting with a letter or digit, at most 253
    // characters. This covers IPv4 and IPv6 addresses and host names.
    static const QRegularExpression address(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.:-]{0,252}$"));
    if (!address.match(o.listen).hasMatch()) {
        err() << "server-setup needs --listen ADDRESS: the server's address on the office network "
                 "(an IP address or a host name)\n";
        return 2;
    }
    if (o.port <= 0 || o.port > 65535 || !db::isValidIdentifier(o.database) || o.database.size() > 40) {
        err() << "server-setup: the port is 1 to 65535 and the database name letters, digits and "
                 "underscores (at most 40)\n";
        return 2;
    }
    // Relative paths are resolved against the current folder, so the configuration and the
    // workstation file name absolute paths. An empty workstation file stays empty so that the
    // default applies.
    for (QString* dir : {&o.configDir, &o.certDir, &o.socket, &o.workstationFile})
        if (!dir->isEmpty())
            *dir = QFileInfo(*dir).absoluteFilePath();
    try {
        Setup(o).run();
        return 0;
    } catch (const SetupError& e) {
        err() << e.text << "\n";
    } catch (const db::DbError& e) {
        err() << e.description() << "\n";
    }
    return 1;
}

// Installs a workstation file. It checks the file's shape, accepts only known keys, writes the
// certificate and then the [database] lines. Any refused line returns 1 before anything is
// written.
int join(const QString& file)
{
    const QByteArray content = readFile(file);
    const qsizetype pem = content.indexOf(kPemStart);
    // The file must hold both certificate markers; a file lacking either, or an empty one, is
    // refused with 1.
    if (content.isEmpty() || pem < 0 || !content.contains("-----END CERTIFICATE-----")) {
        err() << file << " is not a workstation file of 'quorbe-admin server-setup' (its [database] lines "
              << "and the office's certificate authority)\n";
        return 1;
    }
    // Only the keys server-setup writes; anything else is refused, not
    // carried into this workstation's configuration.
    static const QStringList allowed{QStringLiteral("host"),
                                     QStringLiteral("port"),
                                     QStringLiteral("name"),
                                     QStringLiteral("user"),
                                     QStringLiteral("password"),
                                     QStringLiteral("reader_user"),
                                     QStringLiteral("reader_password"),
                                     QStringLiteral("ssl_ca")};
    QMap<QString, QString> values;
    // Only the text before the certificate is parsed. Each line is trimmed, so indentation and
    // Windows line ends pass.
    const QStringList lines = QString::fromUtf8(content.left(pem)).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line == QLatin1String("[database]"))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq).trimmed();
        if (eq <= 0 || !allowed.contains(key)) {
            err() << file << ": the line \"" << line.left(40) << "\" is not one server-setup writes; "
                  << "nothing was changed\n";
            return 1;
        }
        // A key given twice keeps its later value.
        values.insert(key, line.mid(eq + 1).trimmed());
    }
    // Host and user are required; port and name may be absent and are then written as whatever the
    // file lacks.
    if (values.value(QStringLiteral("host")).isEmpty() || values.value(QStringLiteral("user")).isEmpty()) {
        err() << file << " names no server or account; nothing was changed\n";
        return 1;
    }
    const QString folder = QFileInfo(app::Config::filePath()).absolutePath();
    const QString ca = folder + u'/' + kCaFileName;
    // ssl_ca is set to the installed certificate's name, whatever the file said.
    values.insert(QStringLiteral("ssl_ca"), kCaFileName);
    values.remove(QStringLiteral("tls"));
    try {
        // The certificate is written before the configuration. If the configuration write then
        // fails, the certificate stays but the configuration is not changed.
        writeIfChanged(ca, content.mid(pem), kReadable);
    } catch (const SetupError& e) {
        err() << e.text << "\n";
        return 1;
    }
    // The socket of a private server would win over the host.
    if (!app::Config::writeDatabase(values,
                                    {QStringLiteral("socket"), QStringLiteral("hosts"), QStringLiteral("tls"),
                                     QStringLiteral("ssl_cert"), QStringLiteral("ssl_key")})) {
        err() << "cannot write " << app::Config::filePath() << "\n";
        return 1;
    }
    out() << "this workstation now uses the database \"" << values.value(QStringLiteral("name")) << "\" at "
          << values.value(QStringLiteral("host")) << ':' << values.value(QStringLiteral("port"))
          << " over an encrypted connection checked with " << ca << "\n"
          << "configuration: " << app::Config::filePath() << "\n"
          << "'quorbe-admin check' tries the connection\n";
    return 0;
}

} // namespace admin
