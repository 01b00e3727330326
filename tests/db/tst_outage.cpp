// The database server stopped, started, frozen and made read-only under an
// open program: one clear message, nothing half-written, and the next
// action works again.
#include "app/Session.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/documents/FrmBill.h"
#include "forms/documents/LineGrid.h"
#include "forms/master/frmMislenus.h"
#include "forms/reports/Rpt_Bill.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

using db::DbError;
using db::Gateway;

class TestOutage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void stoppedAndStartedBetweenActions();
    void actionDuringOutageThenRecovery();
    void frozenServerAnswersWithinTimeout();
    void billFormThroughAnOutage();
    void billFormOnAReadOnlyServer();
    void everyStoredBillHasItsAuditEntry();
    void steppingDuringAnOutageInventsNothing();

private:
    // The shared connection the forms use, on a fresh database of the
    // outage server (as `user`), with one item and one client.
    void openFormsDatabase(const QString& user = QString(), const QString& password = QString());
    // Enters one line of the item for the client.
    static void enterLine(forms::FrmBill& f);
    // Enters a line, brings about `fault`, and presses Save: one message
    // holding one of `expected`, the bill still on screen; then `mend` and
    // Save again stores it whole.
    static void saveFailsOnceThenWorks(forms::FrmBill& f, const std::function<void()>& fault,
                                       const QStringList& expected, const std::function<void()>& mend);

    static void localdb(const QString& command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(qEnvironmentVariable("QUORBE_LOCALDB"),
                {command, QStringLiteral("--dir"), dir(), QStringLiteral("--fast")});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qFatal("localdb %s failed", qPrintable(command));
    }
    static QString dir() { return qEnvironmentVariable("QUORBE_TEST_OUTAGE_DIR"); }
    static pid_t serverPid()
    {
        QFile f(dir() + QStringLiteral("/mysqld.pid"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("no pid file");
        return pid_t(f.readAll().trimmed().toLongLong());
    }
    static int count(Gateway& g)
    {
        return g.query(QStringLiteral("SELECT COUNT(*) FROM t")).field(0).toInt();
    }

    db::ConnectionSettings m_settings;
};

void TestOutage::initTestCase()
{
    if (dir().isEmpty())
        qFatal("QUORBE_TEST_OUTAGE_DIR is not set: run the tests through scripts/test");
    m_settings = testing::serverSettings();
    m_settings.socket = dir() + QStringLiteral("/mysqld.sock");
    m_settings.timeout = 2;
    Gateway g;
    g.open(m_settings);
    g.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS outage"));
    m_settings.database = QStringLiteral("outage");
    g.open(m_settings);
    g.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS t (Id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB"));
}

void TestOutage::cleanup()
{
    ::kill(serverPid(), SIGCONT);
    localdb(QStringLiteral("start"));
    Gateway admin;
    admin.open(m_settings);
    admin.execute(QStringLiteral("SET GLOBAL read_only = 0"));
}

void TestOutage::stoppedAndStartedBetweenActions()
{
    Gateway g;
    g.open(m_settings);
    const int before = count(g);
    localdb(QStringLiteral("stop"));
    localdb(QStringLiteral("start"));
    g.execute(QStringLiteral("INSERT INTO t () VALUES ()"));
    QCOMPARE(count(g), before + 1);
}

void TestOutage::actionDuringOutageThenRecovery()
{
    Gateway g;
    g.open(m_settings);
    const int before = count(g);
    localdb(QStringLiteral("stop"));
    for (int i = 0; i < 2; ++i) { // and it keeps saying so, without crashing
        try {
            g.execute(QStringLiteral("INSERT INTO t () VALUES ()"));
            QFAIL("no error with the server stopped");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains(QStringLiteral("cannot be reached")) ||
                         e.description().contains(QStringLiteral("connection to the database server")),
                     qPrintable(e.description()));
        }
    }
    localdb(QStringLiteral("start"));
    g.execute(QStringLiteral("INSERT INTO t () VALUES ()"));
    QCOMPARE(count(g), before + 1);
}

void TestOutage::frozenServerAnswersWithinTimeout()
{
    Gateway g;
    g.open(m_settings);
    const int before = count(g);
    const pid_t server = serverPid();
    QVERIFY2(server > 0, "no server process to freeze");
    ::kill(server, SIGSTOP);
    // The signal lands asynchronously: the query goes once the server is
    // really stopped (state "T" in /proc).
    QByteArray state;
    for (int i = 0; i < 100 && state != "T"; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(server));
        state = stat.open(QIODevice::ReadOnly) ? stat.readAll().split(' ').value(2) : QByteArray("gone");
        if (state != "T")
            QThread::msleep(20);
    }
    QVERIFY2(
        state == "T",
        qPrintable(
            QStringLiteral("server %1 did not stop (state %2)").arg(server).arg(QString::fromLatin1(state))));
    QElapsedTimer timer;
    timer.start();
    try {
        g.query(QStringLiteral("SELECT COUNT(*) FROM t"));
        QFAIL("no error from a frozen server");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("did not answer")) ||
                     e.description().contains(QStringLiteral("cannot be reached")),
                 qPrintable(e.description()));
    }
    qInfo("a frozen server was given up after %lld ms (timeout %d s)", timer.elapsed(), m_settings.timeout);
    ::kill(server, SIGCONT);
    QCOMPARE(count(g), before); // the next action connects again, to the same rows
}

void TestOutage::openFormsDatabase(const QString& user, const QString& password)
{
    Gateway admin;
    admin.open(m_settings);
    static bool created = false;
    if (!created) {
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS outage_forms"));
        admin.execute(
            QStringLiteral("CREATE DATABASE outage_forms CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
        db::ConnectionSettings s = m_settings;
        s.database = QStringLiteral("outage_forms");
        Gateway::shared().open(s);
        testing::createSchema();
        app::InitSession();
        forms::RegisterForms();
        forms::Messenger::startRecording();
        created = true;
    }
    db::ConnectionSettings s = m_settings;
    s.database = QStringLiteral("outage_forms");
    if (!user.isEmpty()) {
        s.user = user;
        s.password = password;
    }
    Gateway::shared().open(s);
    testing::emptyAllTables();
    Gateway::shared().execute(QStringLiteral(
        "insert into items (itmID, ItmName, OpStk, PrcStk, PurpRICE, PrBundle, dsable) values (1, 'Bolt', 0, "
        "40, 8, 1, 0)"));
    Gateway::shared().execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, ClientType, dsable, OpeningBalance, "
        "ProcessBalance, CreditLimit, FixPerage) values (1, 'Acme', 'Clients', 0, 0, 0, 0, 1)"));
    app::session().CurrentUser = QStringLiteral("ALI");
    forms::Messenger::clearRecorded();
}

void TestOutage::enterLine(forms::FrmBill& f)
{
    using namespace testing;
    chooseData(&f, "CmbClients", 1);
    choose(&f, "CmbItem", QStringLiteral("Bolt"));
    setText(&f, "txtNoofPack", QStringLiteral("5"));
    auto* price = child<QLineEdit>(&f, "txtPrice");
    price->setText(QStringLiteral("20"));
    QTest::keyClick(price, Qt::Key_Return);
}

void TestOutage::saveFailsOnceThenWorks(forms::FrmBill& f, const std::function<void()>& fault,
                                        const QStringList& expected, const std::function<void()>& mend)
{
    using forms::Messenger;
    enterLine(f);
    fault();
    testing::click(&f, "CmdSave");
    QCOMPARE(Messenger::recorded().size(), 1);
    const QString shown = Messenger::recordedTexts().first();
    bool named = false;
    for (const QString& e : expected)
        named = named || shown.contains(e);
    QVERIFY2(named, qPrintable(shown));
    qInfo("shown: %s", qPrintable(shown));
    QCOMPARE(testing::child<forms::LineGrid>(&f, "Fgrid")->lineCount(), 1); // the bill stays on screen
    mend();
    QCOMPARE(testing::rowCount(QStringLiteral("billmain")) + testing::rowCount(QStringLiteral("billdetail")),
             0);
    Messenger::clearRecorded();
    testing::click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    testing::closeWindows<forms::Rpt_Bill>();
    QCOMPARE(testing::rowsOf(QStringLiteral("select BillNo, CREDIT from billmain")),
             QStringList{"BillNo=0|CREDIT=100"});
    QCOMPARE(testing::rowCount(QStringLiteral("billdetail")), 1);
    QCOMPARE(testing::stockOf(QStringLiteral("Bolt")), 35.0);
}

// A bill on screen while the server stops: Save says once that the server
// cannot be reached and keeps the bill; once the server is back the same
// Save stores it whole.
void TestOutage::billFormThroughAnOutage()
{
    openFormsDatabase();
    forms::FrmBill f;
    saveFailsOnceThenWorks(
        f, [] { localdb(QStringLiteral("stop")); },
        {QStringLiteral("cannot be reached"), QStringLiteral("connection to the database server")},
        [] { localdb(QStringLiteral("start")); });
}

// A server that refuses writes (read-only, as a full disk makes it): the
// server's own message once, nothing written, and the save works once it
// takes writes again.
void TestOutage::billFormOnAReadOnlyServer()
{
    Gateway admin;
    admin.open(m_settings);
    const QString password = QString::number(QRandomGenerator::system()->generate64(), 36);
    admin.execute(QStringLiteral("CREATE USER IF NOT EXISTS 'clerk'@'localhost'"));
    admin.execute(QStringLiteral("ALTER USER 'clerk'@'localhost' IDENTIFIED BY '%1'").arg(password));
    openFormsDatabase(); // creates the database before the grant
    admin.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES, LOCK TABLES "
                                 "ON outage_forms.* TO 'clerk'@'localhost'"));
    openFormsDatabase(QStringLiteral("clerk"), password);
    forms::FrmBill f;
    saveFailsOnceThenWorks(
        f, [&] { admin.execute(QStringLiteral("SET GLOBAL read_only = 1")); }, {QStringLiteral("read-only")},
        [&] { admin.execute(QStringLiteral("SET GLOBAL read_only = 0")); });
}

// Bills saved one after another through the window while the server is
// killed and started again: whatever was stored has its audit entry, and
// nothing else has one.
void TestOutage::everyStoredBillHasItsAuditEntry()
{
    openFormsDatabase();
    Gateway::shared().execute(QStringLiteral("update items set PrcStk = 100000"));
    // This server trades durability for speed; a kill must not take back
    // what it said was committed.
    Gateway::shared().execute(QStringLiteral("SET GLOBAL innodb_flush_log_at_trx_commit = 1"));
    Gateway::shared().execute(QStringLiteral("FLUSH TABLES"));
    auto window = std::make_unique<forms::FrmBill>();
    std::atomic<bool> killed{false};
    std::thread killer([&] {
        QThread::msleep(300 + QRandomGenerator::global()->bounded(400));
        ::kill(serverPid(), SIGKILL);
        killed = true;
        // Killed, it may linger unreaped: its pid file would read as running.
        QThread::msleep(500);
        QFile::remove(dir() + QStringLiteral("/mysqld.pid"));
        localdb(QStringLiteral("start"));
    });
    int failures = 0;
    QString last;
    QElapsedTimer clock;
    clock.start();
    for (int saved = 0; (saved < 60 || !killed) && clock.elapsed() < 60000;) {
        forms::FrmBill& f = *window;
        if (testing::child<forms::LineGrid>(&f, "Fgrid")->lineCount() == 0)
            enterLine(f);
        forms::Messenger::clearRecorded();
        testing::click(&f, "CmdSave");
        testing::closeWindows<forms::Rpt_Bill>();
        if (forms::Messenger::recordedTexts().contains(QStringLiteral("Record is Saved")))
            ++saved;
        else if (++failures, forms::Messenger::recordedTexts().join(u'|') != last)
            qInfo("not saved: %s", qPrintable(last = forms::Messenger::recordedTexts().join(u'|')));
        // No line could be entered while the server was away (the item
        // list stayed empty): the shopkeeper opens the window again.
        if (testing::child<forms::LineGrid>(&f, "Fgrid")->lineCount() == 0) {
            window = std::make_unique<forms::FrmBill>();
            QThread::msleep(50);
        }
    }
    killer.join();
    Gateway::shared().open(Gateway::shared().settings());
    const int stored = int(testing::rowCount(QStringLiteral("billmain")));
    const int audited =
        Gateway::shared()
            .query(QStringLiteral("select count(*) from logprofile where Descr like 'Bill %'"))
            .field(0)
            .toInt();
    qInfo("bills stored=%d audited=%d failed saves=%d", stored, audited, failures);
    QVERIFY(stored > 0);
    QCOMPARE(audited, stored);
}

// ">>" while the server is away says so and leaves the window a new entry:
// once the server is back, what is typed is saved as a new row, and the
// stored ones are untouched.
void TestOutage::steppingDuringAnOutageInventsNothing()
{
    openFormsDatabase();
    Gateway::shared().execute(QStringLiteral("insert into miscdesc (autoid, descripton, typ, ProdITem, "
                                             "dsable) values (0, 'Cash', 'Accounts Head', 0, 0)"));
    forms::frmMislenus w;
    localdb(QStringLiteral("stop"));
    forms::Messenger::clearRecorded();
    testing::click(&w, "AMButton3");
    QCOMPARE(forms::Messenger::recorded().size(), 1);
    QVERIFY2(forms::Messenger::recordedTexts().first().contains(QStringLiteral("cannot be reached")),
             qPrintable(forms::Messenger::recordedTexts().first()));
    QCOMPARE(testing::child<QPushButton>(&w, "CmdSave")->text(), QStringLiteral("Save"));
    localdb(QStringLiteral("start"));
    testing::setText(&w, "txtdesc", QStringLiteral("Rent"));
    testing::choose(&w, "CmbType", QStringLiteral("Accounts Head"));
    forms::Messenger::clearRecorded();
    testing::click(&w, "CmdSave");
    QCOMPARE(forms::Messenger::recordedTexts(), QStringList{"Record is Saved"});
    QCOMPARE(testing::rowsOf(QStringLiteral("select autoid, descripton from miscdesc order by autoid")),
             QStringList({"autoid=0|descripton=Cash", "autoid=1|descripton=Rent"}));
}

QTEST_MAIN(TestOutage)
#include "tst_outage.moc"
