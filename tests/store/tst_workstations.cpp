// Several workstations at once, each its own process and connection, through
// the same stores the windows use.
#include "db/Gateway.h"
#include "db/Transaction.h"
#include "store/Backup.h"
#include "store/Recalculation.h"
#include "support/Figures.h"
#include "support/TestDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <vector>

using db::Gateway;

// Each test starts separate worker processes, each with its own connection, and once they end
// checks the database through the main connection.
class TestWorkstations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void numberingTwoTablesInOneUnit();
    void samePartNumberStoredOnce();
    void newUsersNumberedInTurn();
    void saveKilledHalfWayLeavesNothing();
    void billKilledMidSaveLeavesNoPart();
    void emptyDatabasePreparedByManyAtOnce();
    void billsFromFourStationsAddUp();
    void purchasesFromTwoStationsAddUp();
    void backupWhileWorkingAndRestore();
    void badDumpsLeaveTheTargetAsItWas();

private:
    // Totals adds up what every worker reports on its output line; errorTexts gathers their error
    // output so a failing check can print it.
    struct Totals
    {
        int errors = 0, retries = 0, stored = 0;
        QString errorTexts;
    };
    // Runs one workstation per argument list at the same time.
    static Totals runAll(const QList<QStringList>& stations,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
};

void TestWorkstations::initTestCase()
{
    testing::freshDatabase();
    testing::createSchema();
    // numbered_a and numbered_b serve only the numbering test: each receives one row per number a
    // unit hands out.
    for (const char* t : {"numbered_a", "numbered_b"})
        Gateway::shared().execute(
            QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, Who INT) ENGINE=InnoDB")
                .arg(QLatin1String(t)));
}

void TestWorkstations::init()
{
    testing::emptyAllTables();
}

TestWorkstations::Totals TestWorkstations::runAll(const QList<QStringList>& stations,
                                                  const QProcessEnvironment& env)
{
    // All processes are started before any is waited on, so the stations run at the same time;
    // each is then waited for in turn, up to five minutes.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& args : stations) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(QUORBE_WORKSTATION_PATH), args);
        processes.push_back(std::move(p));
    }
    Totals t;
    // Every worker must print errors=N retries=N stored=N; a missing line, or a worker still
    // running after the wait, stops the whole run with qFatal and prints what it said.
    static const QRegularExpression line(QStringLiteral("errors=(\\d+) retries=(\\d+) stored=(\\d+)"));
    for (auto& p : processes) {
        if (!p->waitForFinished(300000))
            qFatal("a workstation did not finish");
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        const QRegularExpressionMatch m = line.match(out);
        if (!m.hasMatch())
            qFatal("unexpected workstation output: %s %s", qPrintable(out),
                   p->readAllStandardError().constData());
        t.errors += m.captured(1).toInt();
        t.retries += m.captured(2).toInt();
        t.stored += m.captured(3).toInt();
        // Error output is kept so that a test whose errors are not zero can show their causes.
        t.errorTexts += QString::fromUtf8(p->readAllStandardError());
    }
    return t;
}

void TestWorkstations::numberingTwoTablesInOneUnit()
{
    const QStringList args{QStringLiteral("number"), QStringLiteral("50")};
    // Four stations run 50 units each, 200 in all.
    const Totals t = runAll({args, args, args, args});
    QVERIFY2(t.errors == 0, qPrintable(t.errorTexts));
    QCOMPARE(t.stored, 200);
    for (const char* table : {"numbered_a", "numbered_b"}) {
        const db::ResultSet rs = Gateway::shared().query(
            QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Id), MIN(Id), MAX(Id) FROM %1")
                .arg(QLatin1String(table)));
        // Each table holding 200 rows with 200 distinct Ids from 0 to 199 means every number was
        // handed out once and none was skipped, in both tables of the unit.
        QCOMPARE(rs.field(0).toInt(), 200);
        QCOMPARE(rs.field(1).toInt(), 200);
        QCOMPARE(rs.field(2).toInt(), 0);
        QCOMPARE(rs.field(3).toInt(), 199); // no number skipped
    }
    // Retries are logged and not checked, since how often units collide varies from run to run.
    qInfo("4 workstations x 50 units: %d conflicts run again", t.retries);
}

void TestWorkstations::samePartNumberStoredOnce()
{
    const QStringList args{QStringLiteral("item"), QStringLiteral("P-77"), QStringLiteral("5")};
    // Four stations each try to store an item with part number P-77.
    const Totals t = runAll({args, args, args, args});
    QVERIFY2(t.errors == 0, qPrintable(t.errorTexts));
    // One item is stored and no station reports an error; exactly one audit entry is written, for
    // that one item.
    QCOMPARE(t.stored, 1);
    QCOMPARE(Gateway::shared()
                 .query(QStringLiteral("SELECT COUNT(*) FROM items WHERE PartNo = 'P-77'"))
                 .field(0)
                 .toInt(),
             1);
    QCOMPARE(testing::rowCount(QStringLiteral("logprofile")), 1);
}

void TestWorkstations::newUsersNumberedInTurn()
{
    QList<QStringList> stations;
    for (const char* prefix : {"a", "b", "c", "d"})
        stations << QStringList{QStringLiteral("user"), QLatin1String(prefix), QStringLiteral("10")};
    const Totals t = runAll(stations);
    QVERIFY2(t.errors == 0, qPrintable(t.errorTexts));
    // 40 users numbered from 1000 end exactly at 1039, so numbers were taken in turn.
    QCOMPARE(testing::rowCount(QStringLiteral("logins")), 40);
    QCOMPARE(Gateway::shared().query(QStringLiteral("SELECT MAX(AutoID) FROM logins")).field(0).toInt(),
             1039);
}

// A workstation killed while its unit is open leaves the record as it was.
void TestWorkstations::saveKilledHalfWayLeavesNothing()
{
    Gateway::shared().execute(
        QStringLiteral("insert into items (itmID, ItmName, PartNo, SalePrice, PurpRICE, MinStk, "
                       "dsable) values (1, 'Globe', 'G-1', 10, 8, 2, 0)"));
    // The whole row is kept, so every column is compared after the kill, not only those the update
    // changes.
    const QVariantList before =
        Gateway::shared().query(QStringLiteral("select * from items where itmID = 1")).rows().first();
    QProcess p;
    p.start(QStringLiteral(QUORBE_WORKSTATION_PATH), {QStringLiteral("update-item"), QStringLiteral("1"),
                                                      QStringLiteral("1"), QStringLiteral("hold")});
    // The worker reports once the item update ran inside its still open unit.
    QByteArray out; // read into one buffer: the check runs more than once
    // Each pass appends what arrived to out, since a read consumes it; the wait also ends if the
    // worker exits, which the next check catches.
    QTRY_VERIFY_WITH_TIMEOUT(
        (out += p.readAllStandardOutput()).contains("updated") || p.state() == QProcess::NotRunning, 30000);
    // The worker must still be running, its unit still open, when it is killed.
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished(10000));
    // The server undoes the unfinished unit only once it notices the connection gone, so the row
    // is polled for up to 10 seconds until it equals the copy taken before.
    QTRY_COMPARE_WITH_TIMEOUT(
        Gateway::shared().query(QStringLiteral("select * from items where itmID = 1")).rows().first(), before,
        10000);
}

// A bill save held open by a lock from another connection (after its
// header and lines are written, at the stock), then the program killed:
// neither the bill nor its lines nor any movement remain.
// Waits up to 30 s until transactions of this database matching `where`
// exist (or are gone). The server refreshes its list of transactions only
// when it was not read in the last 100 ms, so it is read less often.
static bool transactionsBecome(const QString& where, bool present)
{
    // 100 tries with 300 ms pauses make the 30 seconds; a pause longer than 100 ms means each read
    // sees a refreshed list.
    for (int tries = 0; tries < 100; ++tries) {
        // Joining the process list limits the count to transactions of connections using this
        // test's database.
        const bool found =
            Gateway::shared()
                .query(QStringLiteral("select count(*) from information_schema.INNODB_TRX t join "
                                      "information_schema.PROCESSLIST p on p.ID = t.trx_mysql_thread_id "
                                      "where p.DB = database() and ") +
                       where)
                .field(0)
                .toInt() > 0;
        if (found == present)
            return true;
        QTest::qWait(300);
    }
    return false;
}

void TestWorkstations::billKilledMidSaveLeavesNoPart()
{
    Gateway& g = Gateway::shared();
    // Five items with 100 in stock and three accounts at 0 give the bill something to move.
    for (int i = 0; i < 5; ++i)
        g.execute(QStringLiteral("insert into items (itmID, ItmName, PrcStk) values (?, ?, 100)"),
                  {i, QStringLiteral("Item %1").arg(i)});
    g.execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ProcessBalance) values (0, 'Acme', 0), "
                             "(1, 'Acme', 0), (2, 'Acme', 0)"));
    const QStringList before = testing::rowsOf(QStringLiteral("select itmID, PrcStk from items"));
    QProcess p;
    {
        // The blocker's own connection opens a transaction and locks every item row, so the bill's
        // save must wait when it reaches the stock.
        Gateway blocker;
        blocker.open(testing::serverSettings(g.databaseName()));
        db::Transaction hold(blocker);
        blocker.query(QStringLiteral("select * from items for update"));
        p.start(QStringLiteral(QUORBE_WORKSTATION_PATH),
                {QStringLiteral("bill"), QString(), QStringLiteral("1")});
        // Waits until the save stands at the locked stock.
        QVERIFY2(transactionsBecome(QStringLiteral("t.trx_state = 'LOCK WAIT'"), true),
                 "the save never waited at the locked stock");
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));
    } // the lock goes
    // With the lock released, the test waits until no transaction of this database is left, that
    // is until the killed save's has been undone.
    QVERIFY2(transactionsBecome(QStringLiteral("true"), false), "the killed save's transaction stays open");
    // No header, no line, no stock change and no balance change remain: every part of the save was
    // taken back.
    QCOMPARE(testing::rowCount(QStringLiteral("billmain")), 0);
    QCOMPARE(testing::rowCount(QStringLiteral("billdetail")), 0);
    QCOMPARE(testing::rowsOf(QStringLiteral("select itmID, PrcStk from items")), before);
    QCOMPARE(testing::rowsOf(QStringLiteral("select sum(ProcessBalance) from ac_subcodes")),
             QStringList{"sum(ProcessBalance)=0"});
}

// Workstations started together on an empty database create its tables in
// turns: no "already exists", not one message.
void TestWorkstations::emptyDatabasePreparedByManyAtOnce()
{
    // A separate empty database, dropped first in case an earlier run left it behind.
    const QString name = Gateway::shared().databaseName() + QStringLiteral("_empty");
    Gateway::shared().execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    Gateway::shared().execute(QStringLiteral("CREATE DATABASE `%1`").arg(name));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable points the workers at the empty database instead of the test's own.
    env.insert(QStringLiteral("QUORBE_DB_NAME"), name);
    const QStringList prepare{QStringLiteral("prepare")};
    const Totals t = runAll({prepare, prepare, prepare, prepare, prepare, prepare}, env);
    QVERIFY2(t.errors == 0, qPrintable(t.errorTexts));
    // Each of the six reports one successful prepare and none an error, so no station tripped over
    // tables another was creating.
    QCOMPARE(t.stored, 6);
    const db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"), {name});
    // More than 20 tables shows the full schema was created, not only a part of it.
    QVERIFY(rs.field(0).toInt() > 20);
    Gateway::shared().execute(QStringLiteral("DROP DATABASE `%1`").arg(name));
}

// Four stations save, update and delete bills at once: every number is its
// own, and every stock and balance equals what the stored bills add up to.
void TestWorkstations::billsFromFourStationsAddUp()
{
    Gateway& g = Gateway::shared();
    for (int i = 0; i < 5; ++i)
        g.execute(QStringLiteral("insert into items (itmID, ItmName, PrcStk) values (?, ?, 1000)"),
                  {i, QStringLiteral("Item %1").arg(i)});
    // Three accounts share one name, so balances must be moved by Id.
    for (int i = 0; i < 3; ++i)
        g.execute(QStringLiteral(
                      "insert into ac_subcodes (Id, SubAc, ProcessBalance) values (?, 'Shared name', 0)"),
                  {i});
    // Four stations each save 50 bills, and each station deletes one of its bills again.
    const QStringList args{QStringLiteral("bill"), QString(), QStringLiteral("50")};
    const Totals t = runAll({args, args, args, args});
    QVERIFY2(t.errors == 0, qPrintable(t.errorTexts));
    QCOMPARE(t.stored, 200);
    // 200 saved, the seventh of each station's run deleted again: 4 x 7.
    QCOMPARE(
        g.query(QStringLiteral("select count(*), count(distinct BillNo) from billmain")).field(1).toInt(),
        200 - 28);
    // For each item: 1000 less what sales took plus what returns gave back, lines matched to items
    // by name; an item with no lines keeps 1000 through coalesce.
    const db::ResultSet stock =
        g.query(QStringLiteral("select i.ItmName, i.PrcStk, 1000 - coalesce(sum(case m.TRANS when 'Sale' "
                               "then d.Qty else -d.Qty end), 0) "
                               "from items i left join billdetail d on d.Descr = i.ItmName left join "
                               "billmain m on m.BillNo = d.MBillNo "
                               "group by i.ItmName, i.PrcStk"));
    for (const QVariantList& row : stock.rows())
        QCOMPARE(row[1].toDouble(), row[2].toDouble());
    // Each balance must equal the credit of its account's sales less that of its other bills,
    // joined by ClientID, so a shared name never mixes accounts.
    const db::ResultSet balances = g.query(QStringLiteral(
        "select a.Id, a.ProcessBalance, coalesce(sum(case m.TRANS when 'Sale' then m.CREDIT else -m.CREDIT "
        "end), 0) "
        "from ac_subcodes a left join billmain m on m.ClientID = a.Id group by a.Id, a.ProcessBalance"));
    for (const QVariantList& row : balances.rows())
        QCOMPARE(row[1].toDouble(), row[2].toDouble());
    qInfo("4 stations x 50 bills (with updates and deletes): %d conflicts run again", t.retries);
}

// Two stations buy and return at once: numbers stay their own, and stock,
// vendor balances and the older vendor balances add up to the purchases.
void TestWorkstations::purchasesFromTwoStationsAddUp()
{
    Gateway& g = Gateway::shared();
    for (int i = 0; i < 5; ++i)
        g.execute(QStringLiteral("insert into items (itmID, ItmName, PrcStk) values (?, ?, 1000)"),
                  {i, QStringLiteral("Item %1").arg(i)});
    for (int i = 0; i < 3; ++i) {
        g.execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ClientType, ProcessBalance) values "
                                 "(?, ?, 'Vendor', 0)"),
                  {i, QStringLiteral("Vendor %1").arg(i)});
        g.execute(QStringLiteral("insert into clients (ClID, CLNAME, PRCBAL) values (?, ?, 0)"),
                  {i, QStringLiteral("Vendor %1").arg(i)});
    }
    // Two stations each save 40 purchases; five of each station's are deleted, leaving 70 distinct
    // numbers.
    const QStringList args{QStringLiteral("purchase"), QString(), QStringLiteral("40")};
    const Totals t = runAll({args, args});
    QVERIFY2(t.errors == 0, qPrintable(t.errorTexts));
    QCOMPARE(t.stored, 80);
    QCOMPARE(g.query(QStringLiteral("select count(*), count(distinct BillNo) from purmain")).field(1).toInt(),
             80 - 2 * 5);
    // Stock is 1000 plus purchased quantities less returned ones.
    const db::ResultSet stock = g.query(QStringLiteral(
        "select i.PrcStk, 1000 + coalesce(sum(case m.TRANS when 'Purchase' then d.Qty else -d.Qty "
        "end), 0) from items i left join purdetail d on d.Descr = i.ItmName left join purmain m "
        "on m.BillNo = d.MBillNo group by i.ItmName, i.PrcStk"));
    for (const QVariantList& row : stock.rows())
        QCOMPARE(row[0].toDouble(), row[1].toDouble());
    // A vendor's balance goes down by each purchase and up by each return; the clients row of the
    // same name must hold that figure with the opposite sign.
    const db::ResultSet balances = g.query(QStringLiteral(
        "select a.ProcessBalance, c.PRCBAL, coalesce(sum(case m.TRANS when 'Purchase' then -m.CREDIT else "
        "m.CREDIT end), 0) from ac_subcodes a join clients c on c.CLNAME = a.SubAc left join purmain m on "
        "m.CLNT = a.Id group by a.Id, a.ProcessBalance, c.PRCBAL"));
    for (const QVariantList& row : balances.rows()) {
        QCOMPARE(row[0].toDouble(), row[2].toDouble());
        QCOMPARE(row[1].toDouble(), -row[2].toDouble());
    }
}

namespace {

// Runs the admin tool, stops the whole run if it takes more than two minutes, and returns its exit
// code; said receives standard output followed by standard error.
int admin(const QStringList& args, QString* said = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(QUORBE_ADMIN_PATH), args);
    if (!p.waitForFinished(120000))
        qFatal("quorbe-admin did not finish");
    if (said)
        *said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

// Every table of a database with its checksum.
QStringList checksums(Gateway& g, const QString& database)
{
    QStringList out;
    // Tables come in name order, so two databases with the same tables give lists that compare
    // line for line.
    const db::ResultSet tables = g.query(
        QStringLiteral("select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA = ? order by 1"),
        {database});
    for (const QVariantList& t : tables.rows())
        out << t[0].toString() + u'=' +
                   g.query(QStringLiteral("checksum table `%1`.`%2`").arg(database, t[0].toString())).text(1);
    return out;
}

} // namespace

// A backup taken while stations save is one consistent moment (its stock
// and balances add up); one taken after restores into another database
// table for table; a database holding tables is only overwritten on
// request.
void TestWorkstations::backupWhileWorkingAndRestore()
{
    Gateway& g = Gateway::shared();
    // Items start at 0 stock; the restored copy is checked against the rebuild, not against fixed
    // figures.
    for (int i = 0; i < 5; ++i)
        g.execute(QStringLiteral("insert into items (itmID, ItmName, PrcStk) values (?, ?, 0)"),
                  {i, QStringLiteral("Item %1").arg(i)});
    for (int i = 0; i < 3; ++i)
        g.execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ProcessBalance) values (?, 'Acme', 0)"),
                  {i});
    const QString during = QDir::temp().filePath(QStringLiteral("quorbe-during.sql.gz"));
    const QString after = QDir::temp().filePath(QStringLiteral("quorbe-after.sql.gz"));
    const QString source = g.databaseName(), copy = source + QStringLiteral("_copy");
    // The copy is dropped first, so the first restore finds it absent and needs no --force.
    g.execute(QStringLiteral("drop database if exists `%1`").arg(copy));

    QProcess bills, purchases;
    bills.start(QStringLiteral(QUORBE_WORKSTATION_PATH),
                {QStringLiteral("bill"), QString(), QStringLiteral("80")});
    purchases.start(QStringLiteral(QUORBE_WORKSTATION_PATH),
                    {QStringLiteral("purchase"), QString(), QStringLiteral("60")});
    // The backup waits until more than five bills exist, so it is taken during the stations' run.
    QTRY_VERIFY_WITH_TIMEOUT(testing::rowCount(QStringLiteral("billmain")) > 5, 30000);
    QString said;
    QCOMPARE(admin({QStringLiteral("backup"), during}, &said), 0);
    QVERIFY2(bills.waitForFinished(120000) && purchases.waitForFinished(120000), "stations did not finish");
    QVERIFY2(bills.state() == QProcess::NotRunning, qPrintable(said));

    // The backup taken meanwhile: every figure equals its documents.
    QVERIFY2(admin({QStringLiteral("restore"), during, QStringLiteral("--database"), copy}, &said) == 0,
             qPrintable(said));
    {
        db::ConnectionSettings s = testing::serverSettings(copy);
        Gateway restored;
        restored.open(s);
        // A dry run on the copy finding no stock change shows that the backup's lines and stock
        // come from one moment.
        QCOMPARE(store::Recalculation(restored).stock(false).size(), 0);
        for (const store::FigureChange& c : store::Recalculation(restored).balances(false))
            QCOMPARE(c.stored, c.rebuilt); // ProcessBalance (CurBal only the rebuild sets)
    }
    // A database holding tables is refused without --force.
    QCOMPARE(admin({QStringLiteral("restore"), after + QStringLiteral(".missing"),
                    QStringLiteral("--database"), copy},
                   &said),
             1);
    // A second backup, taken after the stations ended, is the one restored over the copy below.
    QCOMPARE(admin({QStringLiteral("backup"), after}, &said), 0);
    // The copy now holds tables, so without --force the restore exits with 1 and its message names
    // --force.
    QCOMPARE(admin({QStringLiteral("restore"), after, QStringLiteral("--database"), copy}, &said), 1);
    QVERIFY2(said.contains(QStringLiteral("--force")), qPrintable(said));
    QCOMPARE(admin({QStringLiteral("restore"), after, QStringLiteral("--database"), copy,
                    QStringLiteral("--force")},
                   &said),
             0);
    // Nothing writes after the stations end, so the copy must match the source table for table.
    QCOMPARE(checksums(g, copy), checksums(g, source));
    g.execute(QStringLiteral("drop database `%1`").arg(copy));
    QFile::remove(during);
    QFile::remove(after);
}

namespace {

// Feeds input to the program and closes its input so it sees the end, then returns its standard
// output after up to a minute.
QByteArray run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// If the file cannot be opened, nothing is written and nothing is reported.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

} // namespace

// A dump that is cut off, damaged or of another database is refused with
// its cause, and the database it was to replace is exactly as it was, even
// with --force. Backups are readable by their owner only, and an option
// file a killed run left behind is gone after the next run.
void TestWorkstations::badDumpsLeaveTheTargetAsItWas()
{
    Gateway& g = Gateway::shared();
    for (int i = 0; i < 50; ++i)
        g.execute(QStringLiteral("insert into items (itmID, ItmName, PrcStk) values (?, ?, 0)"),
                  {i, QStringLiteral("Item %1").arg(i)});
    QTemporaryDir dir;
    // An option file is left in the private folder as a killed run would leave it; the next backup
    // must remove it.
    const QString stale = store::PrivateFolder() + QStringLiteral("/client-999999999-x.cnf");
    writeFile(stale, "[client]\npassword=\"left\"\n");
    const QString good = dir.filePath(QStringLiteral("good.sql.gz"));
    QString said;
    QCOMPARE(admin({QStringLiteral("backup"), good}, &said), 0);
    QVERIFY(!QFile::exists(stale));
    // The backup must carry no read or write bit for group or others.
    QCOMPARE(QFileInfo(good).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    // The target starts absent, so this restore needs no --force; its output must report restored
    // rows.
    const QString target = g.databaseName() + QStringLiteral("_target");
    g.execute(QStringLiteral("drop database if exists `%1`").arg(target));
    QVERIFY2(admin({QStringLiteral("restore"), good, QStringLiteral("--database"), target}, &said) == 0,
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral(" rows)")), qPrintable(said));
    // These checksums are what every refused restore must leave unchanged.
    const QStringList before = checksums(g, target);

    // Bad files made from the good one.
    const QByteArray sql = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), good});
    const QString cut = dir.filePath(QStringLiteral("cut.sql.gz"));
    // Cut: the first half of the SQL, compressed again, so the gzip is whole but the dump stops
    // midway.
    writeFile(cut, run(QStringLiteral("gzip"), {QStringLiteral("-c")}, sql.left(sql.size() / 2)));
    QFile goodFile(good);
    QVERIFY(goodFile.open(QIODevice::ReadOnly));
    QByteArray bytes = goodFile.readAll();
    // Damaged: 64 bytes a third of the way into the compressed file are changed, so gzip fails on
    // it.
    for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    const QString damaged = dir.filePath(QStringLiteral("damaged.sql.gz"));
    writeFile(damaged, bytes);
    const QString foreign = dir.filePath(QStringLiteral("foreign.sql.gz"));
    {
        const QString other = g.databaseName() + QStringLiteral("_other");
        g.execute(QStringLiteral("drop database if exists `%1`").arg(other));
        g.execute(QStringLiteral("create database `%1`").arg(other));
        g.execute(QStringLiteral("create table `%1`.notes (Id int primary key)").arg(other));
        // Foreign: a real backup of a database whose only table is notes.
        store::Backup(testing::serverSettings(other), foreign);
        g.execute(QStringLiteral("drop database `%1`").arg(other));
    }
    const QString statements = dir.filePath(QStringLiteral("statements.sql.gz"));
    // Statements: the whole dump plus a drop of items and a trailing completion line, so the dump
    // looks finished but loses the items table.
    writeFile(statements, run(QStringLiteral("gzip"), {QStringLiteral("-c")},
                              sql + "\nDROP TABLE items;\n-- Dump completed on 2026-01-01\n"));

    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.sql.gz"));
    // Elsewhere: a client shell line and a switch to the mysql database ahead of the dump.
    writeFile(elsewhere, run(QStringLiteral("gzip"), {QStringLiteral("-c")},
                             "\\! touch /tmp/quorbe-shell\nuse mysql;\n" + sql));
    const QVector<QPair<QString, QString>> cases{
        {elsewhere, QStringLiteral("is not a dump of one database")},
        {cut, QStringLiteral("is cut off")},
        {damaged, QStringLiteral("is damaged or not a backup (gzip: ")},
        {foreign, QStringLiteral("is not of a shop's database")},
        {statements, QStringLiteral("left out the tables items")},
    };
    for (const auto& [file, cause] : cases) {
        QElapsedTimer clock;
        clock.start();
        // Every bad file is restored with --force, so only the tool's own checks keep the target
        // as it was.
        const int code = admin({QStringLiteral("restore"), file, QStringLiteral("--database"), target,
                                QStringLiteral("--force")},
                               &said);
        qInfo("%s refused after %lld ms", qPrintable(QFileInfo(file).fileName()), clock.elapsed());
        QCOMPARE(code, 1);
        QVERIFY2(said.contains(cause) && said.contains(QStringLiteral("Nothing was restored")),
                 qPrintable(said));
        QCOMPARE(checksums(g, target), before);
        // No database named after the target with an underscore may be left; the backslash makes
        // the underscore literal in LIKE.
        QCOMPARE(g.query(QStringLiteral("select count(*) from information_schema.SCHEMATA where SCHEMA_NAME "
                                        "like ?"),
                         {target + QStringLiteral("\\_%")})
                     .field(0)
                     .toInt(),
                 0);
    }
    // The shell line in the elsewhere file was never run.
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/quorbe-shell")));
    // The good one still replaces it whole.
    g.execute(QStringLiteral("delete from `%1`.items where itmID < 10").arg(target));
    QCOMPARE(admin({QStringLiteral("restore"), good, QStringLiteral("--database"), target,
                    QStringLiteral("--force")},
                   &said),
             0);
    QCOMPARE(checksums(g, target), before);
    g.execute(QStringLiteral("drop database `%1`").arg(target));
}

QTEST_GUILESS_MAIN(TestWorkstations)
#include "tst_workstations.moc"
