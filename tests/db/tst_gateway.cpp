/*
 * Checks db::Gateway against a live MySQL server: bound values that round-trip unchanged, field
 * and table names in any case, NULL results, errors that carry the server's number and text,
 * refused connections, and recovery from a killed session. Most tests use the process-wide
 * Gateway::shared() connection. initTestCase creates the Sample table once, and init empties it
 * before every test, so each test starts from zero rows. dropShared kills that shared session from
 * a second Gateway, so the reconnect and retry tests can watch what survives a lost connection.
 */
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Transaction.h"
#include "db/Unit.h"
#include "support/TestDb.h"

#include <QTest>

using db::DbError;
using db::Gateway;

class TestGateway : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void fieldsByNameInAnyCase();
    void nullsAndEmptyAggregates();
    void tableNamesInAnyCase();
    void transactionGuardRollsBack();
    void transactionGuardCommits();
    void errorCarriesServerDescription();
    void refusals_data();
    void refusals();
    void droppedConnectionReopened();
    void lostUnitRunsAgainCommitNeverResent();
    void longLockWaitSaysWhoIsPreparing();
};

void TestGateway::initTestCase()
{
    testing::freshDatabase();
    // The table is created as Sample but the tests write sample, SAMPLE and sAmPlE, so they rely
    // on the server matching table names without regard to case. utf8mb4 is what lets the Urdu row
    // round-trip.
    Gateway::shared().execute(QStringLiteral(
        "CREATE TABLE Sample (Id INT PRIMARY KEY, Name VARCHAR(100), Amount DECIMAL(20,2)) CHARSET=utf8mb4"));
}

void TestGateway::init()
{
    // Runs before every test, which is why several tests can insert Id 1 again without a
    // duplicate-key error.
    Gateway::shared().execute(QStringLiteral("DELETE FROM sample"));
}

void TestGateway::textsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien Traders");
    QTest::newRow("backslash") << QStringLiteral("C:\\temp\\x");
    QTest::newRow("urdu") << QStringLiteral("کتاب");
    // Bound as a parameter, this text must be stored exactly as written; the SELECT that follows
    // only finds it if the DROP was never run.
    QTest::newRow("sql words") << QStringLiteral("x'); DROP TABLE sample; --");
    // A null QString is expected back as an empty text (see the QCOMPARE below), not as SQL NULL.
    QTest::newRow("empty") << QString();
}

void TestGateway::textsRoundTrip()
{
    QFETCH(QString, text);
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("INSERT INTO sample (Id, Name) VALUES (?, ?)"), {1, text});
    // The filter binds the same value, so any change to the text on the way in shows up as eof.
    db::ResultSet rs = g.query(QStringLiteral("SELECT Name FROM sample WHERE Name = ?"), {text});
    QVERIFY(!rs.eof());
    QCOMPARE(rs.text(0), text.isNull() ? QStringLiteral("") : text);
    QVERIFY(!rs.isNull(0)); // an empty text is stored as text, not NULL
}

void TestGateway::fieldsByNameInAnyCase()
{
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("INSERT INTO sample VALUES (1, 'a', 110.50), (2, 'b', 3)"));
    db::ResultSet rs = g.query(QStringLiteral("SELECT * FROM sample ORDER BY Id"));
    // The name lookup ignores case: NAME and amount find the columns Name and Amount. The DECIMAL
    // 110.50 compares as the double 110.5.
    QCOMPARE(rs.field(QStringLiteral("NAME")).toString(), QStringLiteral("a"));
    QCOMPARE(rs.field(QStringLiteral("amount")).toDouble(), 110.5);
    rs.moveNext();
    QCOMPARE(rs.field(0).toInt(), 2);
    rs.moveNext();
    QVERIFY(rs.eof());
    // Two rows and two moveNext calls reach eof, and reading a field there throws DbError instead
    // of returning an empty value.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.field(0));
    db::ResultSet again = g.query(QStringLiteral("SELECT * FROM sample"));
    QVERIFY_THROWS_EXCEPTION(DbError, again.field(QStringLiteral("NoSuchColumn")));
}

void TestGateway::nullsAndEmptyAggregates()
{
    Gateway& g = Gateway::shared();
    // An aggregate over an empty table still returns one row, with a NULL field. Its text is a
    // null QString, unlike the stored empty text in textsRoundTrip.
    db::ResultSet rs = g.query(QStringLiteral("SELECT max(Amount) FROM sample"));
    QVERIFY(!rs.eof()); // one row whose field is null
    QVERIFY(rs.isNull(0));
    QCOMPARE(rs.text(0), QString());
    QVERIFY(g.query(QStringLiteral("SELECT * FROM sample")).eof());
    g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (?)"), {5});
    QVERIFY(g.query(QStringLiteral("SELECT Name FROM sample")).isNull(QStringLiteral("name")));
    // An invalid QVariant binds as SQL NULL, so Name is NULL again after the update.
    g.execute(QStringLiteral("UPDATE sample SET Name = ? WHERE Id = ?"), {QVariant(), 5});
    QVERIFY(g.query(QStringLiteral("SELECT Name FROM sample")).isNull(0));
}

void TestGateway::tableNamesInAnyCase()
{
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("INSERT INTO SAMPLE (Id, Name) VALUES (1, 'x')"));
    QCOMPARE(g.query(QStringLiteral("SELECT count(*) FROM sAmPlE")).field(0).toInt(), 1);
}

void TestGateway::transactionGuardRollsBack()
{
    Gateway& g = Gateway::shared();
    try {
        db::Transaction t(g);
        g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (1)"));
        // The DbError from this insert unwinds past t before commit, so the guard's destructor
        // rolls back the first insert too. That is why the count below is 0.
        g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (1)")); // duplicate key
        t.commit();
        QFAIL("the duplicate key was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), 1062);
    }
    QVERIFY(!g.inTransaction());
    QCOMPARE(testing::rowCount(QStringLiteral("sample")), 0);
}

void TestGateway::transactionGuardCommits()
{
    Gateway& g = Gateway::shared();
    {
        db::Transaction t(g);
        g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (1), (2)"));
        // Committed inside the scope, so the guard's destructor, run at the closing brace, must
        // leave both rows in place.
        t.commit();
    }
    QCOMPARE(testing::rowCount(QStringLiteral("sample")), 2);
}

void TestGateway::errorCarriesServerDescription()
{
    try {
        Gateway::shared().query(QStringLiteral("SELECT * FROM no_such_table"));
        QFAIL("no error");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("doesn't exist")), qPrintable(e.description()));
        QCOMPARE(e.number(), 1146);
        // statement() keeps the SQL text exactly as it was sent.
        QCOMPARE(e.statement(), QStringLiteral("SELECT * FROM no_such_table"));
    }
}

void TestGateway::refusals_data()
{
    QTest::addColumn<QString>("socket");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("expected");
    // Each row starts from working settings and breaks exactly one item, so the expected text
    // names that one cause.
    const db::ConnectionSettings ok = testing::serverSettings();
    QTest::newRow("server down")
        << QStringLiteral("/tmp/quorbe-no-server.sock") << ok.password << "mysql"
        << "Cannot connect to the database \"mysql\" at socket /tmp/quorbe-no-server.sock";
    QTest::newRow("wrong password") << ok.socket << QStringLiteral("wrong") << "mysql"
                                    << "Access denied";
    QTest::newRow("bad database name") << ok.socket << ok.password << "x; drop"
                                       << "is not valid";
    // This socket is taken from the environment and should point at a server whose table names are
    // case-sensitive, which Gateway must refuse with a message naming that setting.
    QTest::newRow("case-sensitive server")
        << qEnvironmentVariable("QUORBE_TEST_CS_SOCKET") << ok.password << "mysql"
        << "lower_case_table_names = 0";
}

void TestGateway::refusals()
{
    QFETCH(QString, socket);
    QFETCH(QString, password);
    QFETCH(QString, database);
    QFETCH(QString, expected);
    db::ConnectionSettings s = testing::serverSettings(database);
    s.socket = socket;
    s.password = password;
    // A local Gateway, so a failed open leaves the shared connection that the other tests use
    // untouched.
    Gateway g;
    try {
        g.open(s);
        QFAIL("connected");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains(expected), qPrintable(e.description()));
    }
    QVERIFY(!g.isOpen());
    // After a refused open, a query throws rather than trying to connect again.
    QVERIFY_THROWS_EXCEPTION(DbError, g.query(QStringLiteral("SELECT 1")));
}

// Ends the shared connection from another one, as a server restart or a
// network fault would.
static void dropShared()
{
    const qint64 id = Gateway::shared().query(QStringLiteral("SELECT CONNECTION_ID()")).field(0).toLongLong();
    Gateway other;
    other.open(testing::serverSettings());
    other.execute(QStringLiteral("KILL CONNECTION ?"), {id});
}

void TestGateway::droppedConnectionReopened()
{
    Gateway& g = Gateway::shared();
    // Outside a transaction the next statement reconnects and goes through.
    dropShared();
    g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (1)"));
    QCOMPARE(testing::rowCount(QStringLiteral("sample")), 1);
    // Inside one it fails: what the transaction had done is gone with it.
    g.beginTransaction();
    g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (2)"));
    dropShared();
    // Inside a transaction, a lost session is reported rather than silently reconnected.
    QVERIFY_THROWS_EXCEPTION(DbError, g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (3)")));
    g.open(g.settings());
    // Only row 1 remains: the insert of 2 died with the killed session, and open() with the
    // Gateway's own settings starts a new session.
    QCOMPARE(testing::rowCount(QStringLiteral("sample")), 1);
}

// A unit whose connection is lost before its commit stored nothing: the
// commit is not sent again on a new connection (it would commit nothing and
// report success); the unit runs again there from the start, once.
void TestGateway::lostUnitRunsAgainCommitNeverResent()
{
    Gateway& g = Gateway::shared();
    g.beginTransaction();
    g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (7)"));
    dropShared();
    // The commit after the drop must throw, and row 7 must be absent: nothing was stored.
    QVERIFY_THROWS_EXCEPTION(DbError, g.commit());
    QCOMPARE(testing::rowCount(QStringLiteral("sample WHERE Id = 7")), 0);

    // failOvers() is a running counter, so the difference after runUnit counts only the reconnects
    // made during this unit.
    const long long before = db::failOvers();
    int runs = 0;
    db::runUnit(g, [&] {
        g.execute(QStringLiteral("INSERT INTO sample (Id) VALUES (8)"));
        // The drop happens only on the first run. The second run completes, so the test expects
        // two runs, one failover, and one row with Id 8, not two.
        if (++runs == 1)
            dropShared(); // the server goes before the commit
    });
    QCOMPARE(runs, 2);
    QCOMPARE(db::failOvers() - before, 1);
    QCOMPARE(testing::rowCount(QStringLiteral("sample WHERE Id = 8")), 1);
}

// Waiting for the schema lock longer than a statement may take to answer
// ends with the message about the other workstation, not a lost connection.
void TestGateway::longLockWaitSaysWhoIsPreparing()
{
    db::ConnectionSettings quick = Gateway::shared().settings();
    // The 2-second timeout is shorter than the 5-second lock wait below, so the test sees whether
    // the lock message wins over a lost-connection error.
    quick.timeout = 2;
    Gateway holder, waiter;
    holder.open(quick);
    waiter.open(quick);
    // Nobody holds the lock yet, so a wait of 0 seconds is enough to take it.
    QVERIFY(holder.tryLock(QStringLiteral("quorbe.test.schema"), 0));
    try {
        db::SessionLock turn(waiter, QStringLiteral("quorbe.test.schema"), 5);
        QFAIL("the lock was taken twice");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().startsWith(QStringLiteral("Another workstation is preparing the database")),
                 qPrintable(e.description()));
    }
    holder.releaseLock(QStringLiteral("quorbe.test.schema"));
    // Once the holder releases the lock, the same SessionLock is taken, and constructing it
    // without a throw is the check.
    db::SessionLock turn(waiter, QStringLiteral("quorbe.test.schema"), 5);
}

QTEST_GUILESS_MAIN(TestGateway)
#include "tst_gateway.moc"
