// quorbe-admin: the installer's companion. Checks that the configured server
// suits the program and prepares the database on it.
#include "admin/Console.h"
#include "admin/Office.h"
#include "app/Config.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Numbers.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Notice.h"
#include "db/Schema.h"
#include "store/Audited.h"
#include "store/Backup.h"
#include "store/Recalculation.h"
#include "store/Refusal.h"
#include "store/UserStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using admin::err;
using admin::out;

// Exit code 2 marks a wrong command line, unlike 1, which every command uses for a failed run.
int usage()
{
    err() << "usage: quorbe-admin check | init | upgrade | create-user NAME | add-reader [NAME]\n"
             "                    | rebuild balances|stock [--dry-run]\n"
             "                    | backup FILE | restore FILE [--database NAME] [--force]\n"
             "                    | server-setup --listen ADDRESS [--port N] [--database NAME]\n"
             "                    | join FILE | --version\n"
             "  check        connect with the configuration and report what the server lacks\n"
             "  init         create the database's tables and run the bootstrap\n"
             "  upgrade      bring an older database up to this version's tables (as the database's\n"
             "               owner: the program's own account on an office server may not)\n"
             "  create-user  add an administrator holding every right; the password is asked\n"
             "               for without echo, or read from standard input when it is no terminal\n"
             "  add-reader   create the account typed queries run under (default quorbe_reader):\n"
             "               it may read the shop's tables but not the logins; its password is\n"
             "               made at random and written to the configuration\n"
             "  rebuild      set every account's balance or every item's stock to what the stored\n"
             "               documents add up to; prints the number of changed rows (with --dry-run\n"
             "               the changes, and writes nothing)\n"
             "  backup       write a consistent, compressed dump of the database to FILE while\n"
             "               workstations keep working\n"
             "  restore      load such a dump into the configured database or the one named: it is\n"
             "               loaded and checked aside first, and replaces the tables only when\n"
             "               whole; a database holding tables, or a dump whose figures the rebuild\n"
             "               would change, is refused unless --force\n"
             "  server-setup on the office server, as root: configure its MariaDB server for the\n"
             "               program (listening on ADDRESS, encrypted), make the database and its\n"
             "               accounts, and write the workstation file; running it again changes\n"
             "               nothing that is already so (also --config-dir, --cert-dir, --socket,\n"
             "               --restart COMMAND, --workstation-file FILE)\n"
             "  join         make this workstation use the office server of that workstation file\n"
             "configuration: "
          << app::Config::filePath() << "\n";
    return 2;
}

int check()
{
    // The configuration is printed and flushed before connecting, so the target is visible even
    // when the connection hangs or fails.
    const app::Config config = app::Config::load();
    db::Gateway& gateway = db::Gateway::shared();
    out() << "configuration: " << app::Config::filePath() << "\n"
          << "server:        " << config.database.where() << "\n"
          << "database:      " << config.database.database << "\n";
    out().flush();
    try {
        gateway.open(config.database);
    } catch (const db::DbError& e) {
        err() << e.description() << "\n";
        return 1;
    }
    bool ok = true;
    const db::ServerInfo info = gateway.serverInfo();
    out() << "version:       " << info.version << "\n"
          << "lower_case_table_names: " << info.lowerCaseTableNames << "\n"
          << "character set: " << info.characterSet << "\n"
          << "sql_mode:      " << info.sqlMode << "\n";
    const QString cipher = gateway.tlsCipher();
    // An empty cipher means the connection is not encrypted.
    out() << "encryption:    "
          << (cipher.isEmpty()
                  ? QStringLiteral("none")
                  : QStringLiteral("TLS, ") + cipher + QStringLiteral(", server certificate checked"))
          << "\n";
    if (info.cluster) {
        // With no status row, the node count is printed as "?".
        const db::ResultSet size = gateway.query(QStringLiteral("SHOW STATUS LIKE 'wsrep_cluster_size'"));
        out() << "cluster:       answered by " << gateway.serverInUse() << ", one of "
              << (size.eof() ? QStringLiteral("?") : size.text(1)) << " synced nodes\n";
    }
    const QStringList missing = db::schema::missingTablesAndColumns(gateway);
    if (missing.isEmpty()) {
        out() << "schema:        complete\n";
    } else {
        // A connection whose tables or columns are incomplete still exits 1, which tells the
        // installer that init is needed.
        ok = false;
        out() << "missing:       " << missing.size() << "\n";
        for (const QString& m : missing)
            out() << "  " << m << "\n";
        out() << "run 'quorbe-admin init' to create them\n";
    }
    out().flush();
    return ok ? 0 : 1;
}

// Runs `prepare` (opening and preparing the database), saying each problem
// the preparation notices; how many there were, or -1 when the database
// could not be opened (said).
int prepareSayingProblems(const std::function<void()>& prepare)
{
    // Each notice is counted as a problem and printed, with its title first when it has one.
    // Notices said before a DbError are printed too, but then -1 is returned rather than their
    // count.
    int problems = 0;
    db::setNoticeSink([&problems](const db::Notice& n) {
        ++problems;
        err() << (n.title.isEmpty() ? QString() : n.title + QStringLiteral(": ")) << n.text << "\n";
    });
    try {
        prepare();
    } catch (const db::DbError& e) {
        err() << e.description() << "\n";
        return -1;
    }
    return problems;
}

int upgrade()
{
    const app::Config config = app::Config::load();
    db::Gateway& gateway = db::Gateway::shared();
    int before = 0;
    // The version is read inside the preparation so that a failed open is reported and counted
    // like any other problem.
    const int problems = prepareSayingProblems([&] {
        gateway.open(config.database);
        before = db::schema::schemaVersion(gateway);
        app::PrepareDatabase(gateway);
    });
    // Any notice, even when the version did advance, makes the exit code 1.
    if (problems != 0)
        return 1;
    const int after = db::schema::schemaVersion(gateway);
    // Equal versions mean PrepareDatabase found nothing to do.
    if (after == before)
        out() << "database \"" << config.database.database << "\" is up to date (change " << after
              << "); nothing changed\n";
    else
        out() << "database \"" << config.database.database << "\" brought from change " << before << " to "
              << after << "\n";
    return 0;
}

int init()
{
    const app::Config config = app::Config::load();
    try {
        // Only a server refused as unsuitable stops init here; any other failure, such as lacking
        // the right to create databases, falls through to opening, which reports a database that
        // is missing.
        db::Gateway::createDatabase(config.database);
    } catch (const db::DbError& e) {
        if (e.number() == db::Gateway::kRefusedServer) {
            err() << e.description() << "\n";
            return 1;
        }
        // Without rights to create databases the database must already be
        // there; opening it says so if not.
    }
    const int problems = prepareSayingProblems([] { app::OpenConnection(); });
    if (problems < 0)
        return 1;
    const QStringList missing = db::schema::missingTablesAndColumns(db::Gateway::shared());
    for (const QString& m : missing)
        err() << "still missing: " << m << "\n";
    // Success needs both: no notice during opening and no table or column still missing.
    if (problems == 0 && missing.isEmpty())
        out() << "database \"" << config.database.database << "\" at " << config.database.where()
              << " is ready\n";
    return problems == 0 && missing.isEmpty() ? 0 : 1;
}

QString readPassword(const char* prompt)
{
    // Piped input is read as one plain line without a prompt; a carriage return from a file with
    // Windows line endings is dropped.
    if (!isatty(STDIN_FILENO)) {
        std::string line;
        std::getline(std::cin, line);
        return QString::fromStdString(line).remove(u'\r');
    }
    // The prompt goes to standard error so standard output carries only results.
    err() << prompt;
    err().flush();
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // Echo is off only while the line is read, and the old terminal settings are put back even
    // when reading hits end of input. The newline is printed because the typed one was not echoed.
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    err() << "\n";
    return QString::fromStdString(line);
}

int createUser(const QString& name)
{
    // Names outside the store's length are refused with exit 2, before any password is asked for.
    if (name.isEmpty() || name.size() > store::kLoginNameLength) {
        err() << "a login name has 1 to " << store::kLoginNameLength << " characters\n";
        return 2;
    }
    const QString password = readPassword("Password: ");
    // Confirmation is asked only at a terminal; piped input supplies a single line, and a second
    // read would consume input meant for nothing.
    if (isatty(STDIN_FILENO) && readPassword("Confirm Password: ") != password) {
        err() << "Pwd is not same\n";
        return 1;
    }
    if (password.isEmpty()) {
        err() << "the password is empty\n";
        return 1;
    }
    if (password.size() > store::kPasswordLength) {
        err() << "a password has at most " << store::kPasswordLength << " characters\n";
        return 1;
    }
    // During creation, store notices are printed as plain text without being counted.
    db::setNoticeSink([](const db::Notice& n) { err() << n.text << "\n"; });
    try {
        app::OpenConnection();
        // A duplicate name is refused before anything is written.
        if (store::LoginNameExists(name)) {
            err() << "a login named \"" << name << "\" already exists\n";
            return 1;
        }
        // The creation runs through store::Audited with a description and an actor such as
        // "quorbe-admin (root)", built from USER, or "?" when USER is unset.
        const int id = store::Audited(
            [&] {
                return store::CreateAdministrator(name, password, {QString(), app::session().TodayText});
            },
            [&] { return QStringLiteral("Saved - New logins - ") + name; },
            QStringLiteral("quorbe-admin (%1)").arg(qEnvironmentVariable("USER", QStringLiteral("?"))));
        out() << "created login \"" << name << "\" (" << id << ") with every right\n";
    } catch (const db::DbError& e) {
        err() << e.description() << "\n";
        return 1;
    } catch (const store::Refusal& e) {
        err() << e.message() << "\n";
        return 1;
    }
    return 0;
}

int addReader(const QString& name)
{
    // The name becomes part of account statements that take no parameters, so only identifier
    // characters of at most 32 characters pass.
    if (!db::isValidIdentifier(name) || name.size() > 32) {
        err() << "an account name has 1 to 32 letters, digits or underscores\n";
        return 2;
    }
    db::setNoticeSink([](const db::Notice& n) { err() << n.text << "\n"; });
    try {
        app::OpenConnection();
        db::Gateway& gateway = db::Gateway::shared();
        // Names are compared without regard to case, so QUORBE and quorbe count as the same
        // account.
        if (name.compare(gateway.settings().user, Qt::CaseInsensitive) == 0) {
            err() << "the reader must be another account than the program's own\n";
            return 2;
        }
        // The reader gets the host part of the program's own account, so both are reached from the
        // same places.
        const QString host = db::schema::accountHost(gateway);
        if (host.isEmpty()) {
            err() << "the program's account has a host this command cannot name\n";
            return 1;
        }
        const QString password = admin::randomPassword();
        // Account statements take no parameters: the name and host were
        // checked above, the password is letters and digits only.
        const QString account = QStringLiteral("'%1'@'%2'").arg(name, host);
        gateway.execute(
            QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY '%2'").arg(account, password));
        // The ALTER also runs when the account already existed, so its password always matches the
        // new one written to the configuration below.
        gateway.execute(QStringLiteral("ALTER USER %1 IDENTIFIED BY '%2'").arg(account, password));
        const QStringList granted = db::schema::grantReader(gateway, name);
        if (granted.isEmpty()) {
            err() << "the account " << account << " was made, but this account may not grant it SELECT on "
                  << "the tables: grant it as the server's administrator, one table at a time, every table "
                  << "but logins, loginrights and loginfailures\n";
        }
        // The configuration is written even when no table was granted, so the administrator can
        // grant the tables by hand later.
        if (!app::Config::writeReader(name, password)) {
            err() << "cannot write the configuration " << app::Config::filePath() << "\n";
            return 1;
        }
        out() << "account " << account << " reads " << granted.size() << " tables; written to "
              << app::Config::filePath() << "\n";
        // Success needs at least one granted table; with none, the account and configuration are
        // kept but the exit code is 1.
        return granted.isEmpty() ? 1 : 0;
    } catch (const db::DbError& e) {
        err() << e.description() << "\n";
    }
    return 1;
}

int rebuild(const QString& what, bool dryRun)
{
    try {
        db::Gateway::shared().open(app::Config::load().database);
        store::Recalculation r;
        const QVector<store::FigureChange> changes =
            what == QLatin1String("balances") ? r.balances(!dryRun) : r.stock(!dryRun);
        if (dryRun)
            for (const store::FigureChange& c : changes)
                out() << c.key << '\t' << c.name << '\t' << core::numberText(c.stored) << " -> "
                      << core::numberText(c.rebuilt) << "\n";
        out() << changes.size() << (dryRun ? " rows would change\n" : " rows changed\n");
        return 0;
    } catch (const db::DbError& e) {
        err() << e.description() << "\n";
    } catch (const store::Refusal& e) {
        err() << e.message() << "\n";
    }
    return 1;
}

int backup(const QString& file)
{
    try {
        const db::ConnectionSettings settings = app::Config::load().database;
        // Only BackupError is caught here; it carries the text that is printed.
        const qint64 size = store::Backup(settings, file);
        out() << "database \"" << settings.database << "\" written to " << file << " (" << size
              << " bytes)\n";
        return 0;
    } catch (const store::BackupError& e) {
        err() << e.text() << "\n";
    }
    return 1;
}

int restore(const QStringList& args)
{
    const db::ConnectionSettings settings = app::Config::load().database;
    QString database = settings.database;
    bool force = false;
    // args[0] is "restore" and args[1] the file; options start at 2. For example, restore f.gz
    // --database shop --force restores into shop.
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--force"))
            force = true;
        else if (args[i] == QLatin1String("--database") && i + 1 < args.size())
            database = args[++i];
        else
            return usage();
    }
    try {
        const QString restored = store::Restore(settings, args.at(1), database, force);
        out() << args.at(1) << " restored into database \"" << database << "\" (" << restored << ")\n";
        return 0;
    } catch (const store::BackupError& e) {
        err() << e.text() << "\n";
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORBE_VERSION));
    // The first word is the program's own path and is dropped.
    const QStringList args = application.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    // --version is answered before the configuration is checked, so it works even when the
    // configuration file is broken.
    if (args.first() == QLatin1String("--version")) {
        out() << "quorbe-admin " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    const QString configProblem = app::Config::problem();
    // A configuration that cannot be read or parsed stops every command before any connection is
    // made.
    if (!configProblem.isEmpty()) {
        err() << configProblem << "\n";
        return 1;
    }
    app::InitSession();
    const QString& command = args.first();
    if (command == QLatin1String("check"))
        return check();
    if (command == QLatin1String("init"))
        return init();
    // Commands given the wrong number of words are not run: they fall through to the usage text.
    if (command == QLatin1String("upgrade") && args.size() == 1)
        return upgrade();
    if (command == QLatin1String("server-setup"))
        return admin::serverSetup(args.mid(1));
    if (command == QLatin1String("join") && args.size() == 2)
        return admin::join(args.at(1));
    if (command == QLatin1String("create-user") && args.size() == 2)
        return createUser(args.at(1));
    if (command == QLatin1String("add-reader") && args.size() <= 2)
        return addReader(args.size() == 2 ? args.at(1) : QStringLiteral("quorbe_reader"));
    // rebuild takes balances or stock, optionally followed by exactly --dry-run; the presence of a
    // third word alone selects the dry run.
    if (command == QLatin1String("rebuild") && args.size() >= 2 &&
        (args.at(1) == QLatin1String("balances") || args.at(1) == QLatin1String("stock")) &&
        (args.size() == 2 || (args.size() == 3 && args.at(2) == QLatin1String("--dry-run"))))
        return rebuild(args.at(1), args.size() == 3);
    if (command == QLatin1String("backup") && args.size() == 2)
        return backup(args.at(1));
    if (command == QLatin1String("restore") && args.size() >= 2)
        return restore(args);
    return usage();
}
