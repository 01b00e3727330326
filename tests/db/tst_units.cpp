// Units of work on one connection and between two: nesting, refusal after
// a failure, conflicts run again, turns held to the end, readable errors.
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "db/Schema.h"
#include "db/Unit.h"
#include "support/TestDb.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

using db::DbError;
using db::Gateway;

// Each test runs on one database made once in initTestCase, and init empties sample before every
// test, so each test's row counts start from zero.
class TestUnits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void innerUnitDoesNotCommitOuter();
    void innerFailureLeavesNothingOfOuter();
    void conflictRunsTheUnitAgain();
    void conflictShownAfterBoundedAttempts();
    void deadlockBetweenTwoConnectionsRetried();
    void turnHeldUntilOutermostUnitEnds();
    void serverTextsReadable();
    void searchTakesWildcardsLiterally_data();
    void searchTakesWildcardsLiterally();
    void preparedStatementsStayBounded();

private:
    static qint64 count() { return testing::rowCount(QStringLiteral("sample")); }
    // Stores Amount 0, so a later SUM shows only what units added; storing the same id twice fails
    // on the primary key.
    static void insert(int id, Gateway& g = Gateway::shared())
    {
        g.execute(QStringLiteral("INSERT INTO sample (Id, Amount) VALUES (?, 0)"), {id});
    }
};

void TestUnits::initTestCase()
{
    testing::freshDatabase();
    db::schema::createMissingBaseTables(Gateway::shared());
    // Name is UNIQUE, so a second row with the same name fails as a duplicate; InnoDB gives the
    // row locks and rollback that the units below depend on.
    Gateway::shared().execute(
        QStringLiteral("CREATE TABLE Sample (Id INT PRIMARY KEY, Name VARCHAR(100) UNIQUE, "
                       "Amount DECIMAL(20,2)) ENGINE=InnoDB CHARSET=utf8mb4"));
}

void TestUnits::init()
{
    Gateway::shared().execute(QStringLiteral("DELETE FROM sample"));
}

void TestUnits::innerUnitDoesNotCommitOuter()
{
    Gateway& g = Gateway::shared();
    {
        db::Transaction outer(g);
        insert(1);
        {
            db::Transaction inner(g);
            insert(2);
            // Committing the inner unit only closes its own level: the depth drops from 2 to 1 and
            // nothing is committed on the server yet.
            inner.commit();
        }
        QCOMPARE(g.transactionDepth(), 1);
        // Another connection sees nothing until the outermost unit commits.
        Gateway other;
        other.open(g.settings());
        // A second connection counts 0 rows although two inserts ran and the inner unit committed,
        // so neither insert is visible outside the outer unit.
        QCOMPARE(other.query(QStringLiteral("SELECT COUNT(*) FROM sample")).field(0).toInt(), 0);
    } // the outer unit ends without commit
    // Leaving the scope without commit rolls back both inserts, the inner unit's included.
    QCOMPARE(count(), 0);
    QVERIFY(!g.inTransaction());
}

void TestUnits::innerFailureLeavesNothingOfOuter()
{
    Gateway& g = Gateway::shared();
    bool refused = false;
    try {
        // The outer unit inserts 1, the inner unit inserts 2 twice and fails on the key, the
        // failure is caught, and the outer unit inserts 3 and reaches its end; runUnit still
        // throws, and the error carries the inner failure's number 1062.
        db::runUnit(g, [&] {
            insert(1);
            try {
                db::runUnit(g, [&] {
                    insert(2);
                    insert(2); // duplicate key: the inner unit fails
                });
            } catch (const DbError&) {
                // Swallowed by a careless caller: the outer unit still cannot commit.
            }
            insert(3);
        });
    } catch (const DbError& e) {
        refused = true;
        QCOMPARE(e.number(), 1062);
    }
    QVERIFY(refused);
    QCOMPARE(count(), 0);
    QVERIFY(!g.inTransaction());
    // The next unit starts clean.
    db::runUnit(g, [&] { insert(4); });
    QCOMPARE(count(), 1);
}

void TestUnits::conflictRunsTheUnitAgain()
{
    Gateway& g = Gateway::shared();
    int runs = 0;
    // The retry counter keeps counting across units, so the test measures the difference from its
    // value here.
    const long long before = db::conflictRetries();
    db::runUnit(g, [&] {
        ++runs;
        insert(runs); // undone with the failed run
        // Runs 1 and 2 throw 1213 with a deadlock text, which runUnit treats as a conflict: it
        // rolls back and runs the body again. Trace: run 1 inserts 1 and fails, run 2 inserts 2
        // and fails, run 3 inserts 3 and commits, giving 3 runs, 2 retries and the single row 3.
        if (runs < 3)
            throw DbError(QStringLiteral("Deadlock found when trying to get lock"), 1213);
    });
    QCOMPARE(runs, 3);
    QCOMPARE(db::conflictRetries() - before, 2);
    const db::ResultSet rs = g.query(QStringLiteral("SELECT Id FROM sample"));
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.field(0).toInt(), 3);
}

void TestUnits::conflictShownAfterBoundedAttempts()
{
    int runs = 0;
    try {
        db::runUnit(Gateway::shared(), [&] {
            ++runs;
            throw DbError(QStringLiteral("Lock wait timeout exceeded"), 1205);
        });
        QFAIL("no error");
    } catch (const DbError& e) {
        // A lock wait timeout (1205) that never clears stops after kUnitAttempts runs, and the
        // thrown description tells the user nothing was stored.
        QCOMPARE(runs, db::kUnitAttempts);
        QVERIFY2(e.description().contains(QStringLiteral("nothing was stored")), qPrintable(e.description()));
    }
    // Deadlocks cost little and are how cluster nodes take turns: more runs.
    runs = 0;
    QVERIFY_THROWS_EXCEPTION(DbError, db::runUnit(Gateway::shared(), [&] {
                                 ++runs;
                                 throw DbError(QStringLiteral("Deadlock found"), 1213);
                             }));
    QCOMPARE(runs, db::kDeadlockAttempts);
    // A failure that is no conflict is not run again.
    runs = 0;
    QVERIFY_THROWS_EXCEPTION(DbError, db::runUnit(Gateway::shared(), [&] {
                                 ++runs;
                                 throw DbError(QStringLiteral("Duplicate entry"), 1062);
                             }));
    QCOMPARE(runs, 1);
}

// Two connections lock rows 1 and 2 in opposite order: the server picks one
// as the deadlock victim, whose unit runs again and lands after the other.
void TestUnits::deadlockBetweenTwoConnectionsRetried()
{
    insert(1);
    insert(2);
    QSemaphore firstLocked, secondLocked;
    const long long before = db::conflictRetries();
    // Each side updates its first row, signals the other and waits until the other has locked its
    // own first row; each second update then asks for a row the other holds, so the server must
    // end one of the units.
    const auto work = [](Gateway& g, int first, int second, QSemaphore& mine, QSemaphore& theirs) {
        int attempt = 0;
        db::runUnit(g, [&] {
            const QString add = QStringLiteral("UPDATE sample SET Amount = Amount + 1 WHERE Id = ?");
            g.execute(add, {first});
            // The handshake runs only on the first attempt: each semaphore is released once, so a
            // rerun that waited on it again would never return.
            if (++attempt == 1) {
                mine.release();
                theirs.acquire();
            }
            g.execute(add, {second});
        });
    };
    QString otherError;
    const db::ConnectionSettings settings = Gateway::shared().settings();
    // The other side opens its own Gateway on its own thread; a DbError it throws is kept as text
    // so the main thread can report it after wait.
    QThread* other = QThread::create([&] {
        try {
            Gateway g;
            g.open(settings);
            work(g, 2, 1, secondLocked, firstLocked);
        } catch (const DbError& e) {
            otherError = e.description();
        }
    });
    other->start();
    work(Gateway::shared(), 1, 2, firstLocked, secondLocked);
    QVERIFY(other->wait(60000));
    delete other;
    QCOMPARE(otherError, QString());
    QVERIFY(db::conflictRetries() - before >= 1);
    const db::ResultSet rs = Gateway::shared().query(QStringLiteral("SELECT SUM(Amount) FROM sample"));
    // Each unit adds 1 to rows 1 and 2, which start at 0, so two whole units give 2 + 2 = 4; a
    // lost or doubled update would give 3 or 5.
    QCOMPARE(rs.field(0).toDouble(), 4.0); // both units landed whole
}

void TestUnits::turnHeldUntilOutermostUnitEnds()
{
    Gateway& g = Gateway::shared();
    Gateway other;
    other.open(g.settings());
    // The other connection asks for the turns row of sample with NOWAIT: a lock-conflict error
    // means a unit holds that turn and gives true, a successful read gives false.
    const auto taken = [&] {
        try {
            other.query(QStringLiteral("SELECT taken FROM turns WHERE name = 'sample' FOR UPDATE NOWAIT"));
            return false;
        } catch (const DbError& e) {
            return db::isConflict(e.number());
        }
    };
    {
        db::Transaction unit(g);
        db::InsertNumbered(QStringLiteral("sample"), QStringLiteral("Id"), {QStringLiteral("Amount")}, {5},
                           1);
        db::InsertNumbered(QStringLiteral("sample"), QStringLiteral("Id"), {QStringLiteral("Amount")}, {6},
                           1);
        // Both numbered inserts have run and the turn is still held, so it lasts until the unit
        // ends, not just for each insert.
        QVERIFY(taken()); // numbering inside a unit takes turns too
        unit.commit();
    }
    QVERIFY(!taken());
    // Two numbered inserts into the emptied table give Ids 1 and 2.
    QCOMPARE(g.query(QStringLiteral("SELECT MAX(Id) FROM sample")).field(0).toInt(), 2);
}

void TestUnits::serverTextsReadable()
{
    Gateway& g = Gateway::shared();
    const QString urdu = QStringLiteral("اردو");
    g.execute(QStringLiteral("INSERT INTO sample (Id, Name) VALUES (1, ?)"), {urdu});
    try {
        // The same Name as row 1 breaks the unique key; the description must show the Urdu name
        // intact, so the server's text reaches DbError without lost characters.
        g.execute(QStringLiteral("INSERT INTO sample (Id, Name) VALUES (2, ?)"), {urdu});
        QFAIL("no error");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains(urdu), qPrintable(e.description()));
    }
    try {
        g.query(QStringLiteral("SELECT * FROM no_such_table"));
        QFAIL("no error");
    } catch (const DbError& e) {
        // The missing-table description must quote the table name but not the name of the database
        // it was looked for in.
        QVERIFY2(!e.description().contains(g.databaseName()), qPrintable(e.description()));
        QVERIFY(e.description().contains(QStringLiteral("'no_such_table'")));
    }
}

void TestUnits::searchTakesWildcardsLiterally_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // Each row gives the typed text and the sorted names it must find among the six stored. '0%'
    // must find only 100%, because a % left as a wildcard would also match 1000. Likewise _ must
    // not match axb, and the backslash must match itself, not cxd.
    QTest::newRow("percent") << "0%" << QStringList{"100%"};
    QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
    QTest::newRow("backslash") << "c\\d" << QStringList{"c\\d"};
    QTest::newRow("plain") << "b" << QStringList{"a_b", "axb"};
}

void TestUnits::searchTakesWildcardsLiterally()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    Gateway& g = Gateway::shared();
    int id = 0;
    for (const char* name : {"100%", "1000", "a_b", "axb", "c\\d", "cxd"})
        g.execute(QStringLiteral("INSERT INTO sample (Id, Name) VALUES (?, ?)"),
                  {++id, QString::fromUtf8(name)});
    QStringList names = db::ListFromSql(QStringLiteral("SELECT Name FROM sample WHERE Name LIKE ?"),
                                        {db::LikeContains(typed)});
    // Sorted because the query has no ORDER BY.
    names.sort();
    QCOMPARE(names, found);
}

// Changes of many shapes (a document's lines and stock vary with their
// number) do not pile up prepared statements on the server.
void TestUnits::preparedStatementsStayBounded()
{
    Gateway& g = Gateway::shared();
    const auto prepared = [&] {
        return g.query(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Prepared_stmt_count'")).field(1).toLongLong();
    };
    const qint64 before = prepared();
    for (int n = 1; n <= 500; ++n)
        g.execute(QStringLiteral("do ? + %1").arg(n), {n});
    QVERIFY2(prepared() - before <= 200, qPrintable(QString::number(prepared() - before)));
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
