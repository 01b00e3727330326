/*
 * Sets up a separate database per test program on a private server whose socket comes from the
 * environment, and points the shared gateway at it. freshDatabase drops and recreates the database
 * along with its own reader user, then useDatabase exports the settings and opens the shared
 * gateway. createSchema and emptyAllTables then work through that gateway. NoticeRecorder installs
 * its own notice sink for its lifetime, which lets createSchema turn any notice into an error.
 */
#include "support/TestDb.h"
#include "app/Session.h"

#include "app/Services.h"
#include "db/Bootstrap.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace testing {

store::Author author()
{
    return {app::session().CurrentUser, app::session().TodayText};
}

db::ConnectionSettings serverSettings(const QString& database)
{
    const QString socket = qEnvironmentVariable("QUORBE_TEST_SOCKET");
    if (socket.isEmpty()) {
        std::fprintf(stderr,
                     "QUORBE_TEST_SOCKET is not set: run the tests through scripts/test, which starts the "
                     "private test database server.\n");
        std::exit(3);
    }
    db::ConnectionSettings s;
    s.socket = socket;
    s.user = qEnvironmentVariable("QUORBE_TEST_USER");
    s.password = qEnvironmentVariable("QUORBE_TEST_PASSWORD");
    // With no name, the settings target the server's own mysql database for administration and
    // carry no reader user.
    s.database = database.isEmpty() ? QStringLiteral("mysql") : database;
    // Each test database has a reader account of its own: one that could
    // read another database would be refused.
    s.readerUser = database.isEmpty() ? QString() : QStringLiteral("rd_") + database.left(60);
    s.readerPassword = qEnvironmentVariable("QUORBE_TEST_READER_PASSWORD");
    return s;
}

QString freshDatabase(const QString& suffix)
{
    QString name =
        QStringLiteral("t_") + QFileInfo(QCoreApplication::applicationFilePath()).baseName() + suffix;
    // Characters other than letters, digits and underscore become underscores, and the name is cut
    // to 64; program bill-io with suffix _2 gives t_bill_io_2.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    name = name.left(64);
    db::Gateway admin;
    admin.open(serverSettings());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    admin.execute(
        QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name));
    const db::ConnectionSettings reader = serverSettings(name);
    // Dropping the reader first lets a rerun recreate it with the current password instead of
    // failing on an existing user.
    admin.execute(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(reader.readerUser));
    admin.execute(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY '%2'")
                      .arg(reader.readerUser, reader.readerPassword));
    admin.close();

    useDatabase(name);
    return name;
}

void useDatabase(const QString& name)
{
    const db::ConnectionSettings s = serverSettings(name);
    qputenv("QUORBE_DB_SOCKET", s.socket.toUtf8());
    qputenv("QUORBE_DB_NAME", name.toUtf8());
    qputenv("QUORBE_DB_USER", s.user.toUtf8());
    qputenv("QUORBE_DB_PASSWORD", s.password.toUtf8());
    qputenv("QUORBE_DB_READER_USER", s.readerUser.toUtf8());
    qputenv("QUORBE_DB_READER_PASSWORD", s.readerPassword.toUtf8());
    qunsetenv("QUORBE_DB_HOST");
    // The same settings go into the QUORBE_DB_ variables, with any host variable removed, before
    // the shared gateway opens them.
    db::Gateway::shared().open(s);
}

void createSchema()
{
    NoticeRecorder quiet;
    db::schema::createMissingBaseTables(db::Gateway::shared());
    db::Bootstrap(db::Gateway::shared()).run();
    db::schema::grantReader(db::Gateway::shared(), db::Gateway::shared().settings().readerUser);
    // Any notice raised while creating tables, bootstrapping or granting fails setup, with all
    // notice texts joined by newlines.
    if (!quiet.notices().isEmpty())
        throw db::DbError(QStringLiteral("schema: ") + quiet.texts().join(u'\n'));
}

void emptyAllTables()
{
    db::Gateway& g = db::Gateway::shared();
    db::ResultSet rs = g.query(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
    for (; !rs.eof(); rs.moveNext())
        if (rs.text(0) != QLatin1String("schema_version")) // the database's record of its changes
            g.execute(QStringLiteral("DELETE FROM `%1`").arg(rs.text(0)));
    // The audit numbers itself: a test starts from its first entry again
    // (where the account may alter tables; one that may not only writes).
    try {
        g.execute(QStringLiteral("ALTER TABLE logprofile AUTO_INCREMENT = 1"));
    } catch (const db::DbError&) {
    }
}

void grantRights(const QString& user, const QStringList& captions)
{
    // Each caption becomes its own loginrights row with SrNo 0 and the user in both updLogin and
    // Eby; a repeated caption is inserted again.
    for (const QString& c : captions)
        db::Gateway::shared().execute(
            QStringLiteral("insert into loginrights (SrNo, DisplayMnu, updLogin, Eby) values (0, ?, ?, ?)"),
            {c, user, user});
}

qint64 rowCount(const QString& table)
{
    // The table name is concatenated because identifiers cannot be bound as parameters; COUNT
    // always returns one row, which is 0 for an empty table.
    return db::Gateway::shared().query(QStringLiteral("SELECT COUNT(*) FROM ") + table).field(0).toLongLong();
}

NoticeRecorder::NoticeRecorder()
{
    // The previous sink is kept so the destructor can put it back, which lets recorders nest.
    m_previous = db::setNoticeSink([this](const db::Notice& n) { m_notices << n; });
}

NoticeRecorder::~NoticeRecorder()
{
    db::setNoticeSink(std::move(m_previous));
}

QStringList NoticeRecorder::texts() const
{
    QStringList t;
    for (const db::Notice& n : m_notices)
        t << n.text;
    return t;
}

} // namespace testing
