/*
 * Tests the app services against a fresh test database. It covers audit entries (numbering,
 * dating, quotes, failure inside and outside a unit, concurrent writers), reading the
 * configuration and its encryption rules, preparing the database on connect, the computer name,
 * temp files and rolling back a pending transaction. The same executable also serves as the audit
 * writer: main runs runWriter instead of the tests when given "--audit-writer", and
 * concurrentWritersLoseNothing starts such child processes. init empties every table and fixes the
 * user and closing date before each test.
 */
#include "app/Config.h"
#include "app/Services.h"
#include "app/Session.h"
#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using db::Gateway;

namespace {
// The writers together must leave 4 × 40 = 160 entries.
constexpr int kWriters = 4;
constexpr int kEntriesEach = 40;

// A second workstation: connects on its own and writes audit entries.
int runWriter(const QString& tag)
{
    // Each writer process sets up its own session and closing date and opens the database from the
    // configuration it inherits. Only then does it write.
    app::InitSession();
    app::session().ClosingDate = QDateTime::currentDateTime();
    Gateway::shared().open(app::Config::load().database);
    for (int i = 0; i < kEntriesEach; ++i)
        app::WriteAuditLog(tag + QString::number(i));
    return 0;
}
} // namespace

class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void entriesAreNumberedInOrderAndDated();
    void auditKeepsQuotesAndFailsSilently();
    void concurrentWritersLoseNothing();
    void openConnectionPreparesDatabase();
    void unusableConfigurationIsNamed();
    void serverOffThisMachineNeedsItsAuthority();
    void computerNameFallsBack();
    void deleteTempFilesTouchesOnlyOwnFolder();
    void rollbackPendingWithoutTransaction();
};

void TestServices::initTestCase()
{
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
}

void TestServices::init()
{
    testing::emptyAllTables();
    app::session().CurrentUser = QStringLiteral("ADMIN");
    app::session().ClosingDate = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
}

void TestServices::entriesAreNumberedInOrderAndDated()
{
    // A fixed COMPUTERNAME makes the stored Comp predictable; it is unset again at the end.
    qputenv("COMPUTERNAME", "DESK-7");
    app::WriteAuditLog(QStringLiteral("Login Sucess"));
    app::WriteAuditLog(QStringLiteral("Misc Saved - Paper"));
    db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("SELECT AutoID, Comp, Eby, Edate, Descr FROM LogProfile ORDER BY AutoID"));
    // Numbered by the server as inserted, from 1 on a new database.
    QCOMPARE(rs.field(0).toInt(), 1);
    QCOMPARE(rs.text(1), QStringLiteral("DESK-7"));
    QCOMPARE(rs.text(2), QStringLiteral("ADMIN"));
    QCOMPARE(rs.field(3).toDateTime(),
             QDateTime(QDate(2026, 5, 2), QTime(0, 0))); // closing date plus one day
    QCOMPARE(rs.text(4), QStringLiteral("Login Sucess"));
    rs.moveNext();
    QCOMPARE(rs.field(0).toInt(), 2);
    qunsetenv("COMPUTERNAME");
}

void TestServices::auditKeepsQuotesAndFailsSilently()
{
    testing::NoticeRecorder notices;
    app::WriteAuditLog(QStringLiteral("Saved - O'Brien Traders"));
    QCOMPARE(Gateway::shared().query(QStringLiteral("SELECT Descr FROM logprofile")).text(0),
             QStringLiteral("Saved - O'Brien Traders"));
    // With the table renamed away, writing the entry fails. Outside a unit the entry is lost
    // without an error or a notice.
    Gateway::shared().execute(QStringLiteral("RENAME TABLE logprofile TO logprofile_away"));
    app::WriteAuditLog(QStringLiteral("lost"));
    // Inside a unit the entry is part of the change: without it the change
    // is not stored either.
    bool failed = false;
    try {
        db::runUnit(Gateway::shared(), [] {
            Gateway::shared().execute(
                QStringLiteral("insert into districts (DisID, DisName) values (7, 'X')"));
            app::WriteAuditLog(QStringLiteral("District Saved - X"));
        });
    } catch (const db::DbError&) {
        failed = true;
    }
    // The table is renamed back before the checks, so a failing check does not leave it missing
    // for the tests that follow.
    Gateway::shared().execute(QStringLiteral("RENAME TABLE logprofile_away TO logprofile"));
    QVERIFY(failed);
    QCOMPARE(testing::rowCount(QStringLiteral("districts where DisID = 7")), 0);
    QCOMPARE(notices.notices().size(), 0);
    // Only the first entry, written before the rename, is stored.
    QCOMPARE(testing::rowCount(QStringLiteral("logprofile")), 1);
}

void TestServices::concurrentWritersLoseNothing()
{
    QList<QProcess*> writers;
    for (int w = 0; w < kWriters; ++w) {
        auto* p = new QProcess(this);
        // Starts this same binary in writer mode, each writer with its own tag so every entry is
        // distinct.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--audit-writer"), QStringLiteral("w%1-").arg(w)});
        writers << p;
    }
    for (QProcess* p : writers) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
    }
    db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Descr), MIN(AutoID), MAX(AutoID) FROM LogProfile"));
    // Together these four checks show 160 distinct entries numbered 1 to 160: none lost and none
    // numbered twice.
    QCOMPARE(rs.field(0).toInt(), kWriters * kEntriesEach);
    QCOMPARE(rs.field(1).toInt(), kWriters * kEntriesEach);
    QCOMPARE(rs.field(2).toInt(), 1);
    QCOMPARE(rs.field(3).toInt(), kWriters * kEntriesEach);
}

// A configuration file that is there but is not one is named in one
// message, and nothing is connected with defaults instead.
void TestServices::unusableConfigurationIsNamed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorbe.ini"));
    const QByteArray kept = qgetenv("QUORBE_CONFIG");
    // QUORBE_CONFIG points the configuration at the temporary file; the kept value is restored at
    // the end.
    qputenv("QUORBE_CONFIG", path.toUtf8());
    const auto write = [&](const QByteArray& content) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    const QVector<QPair<QByteArray, QString>> cases{
        {"[database]\nname=shop\n; a comment\n\n[company]\naddress=x=y\n", QString()},
        {QByteArray("\x1f\x8b\x08\x00\xff\xfe\x00garbage", 14), QStringLiteral("is not a text file")},
        {"[database]\nname shop\n", QStringLiteral("line 2 (\"name shop\")")},
    };
    for (const auto& [content, said] : cases) {
        write(content);
        const QString problem = app::Config::problem();
        if (said.isEmpty()) {
            QCOMPARE(problem, QString());
            continue;
        }
        // The message names both the fault and the file's path, and OpenConnection throws with
        // exactly that text.
        QVERIFY2(problem.contains(said) && problem.contains(path), qPrintable(problem));
        try {
            app::OpenConnection();
            QFAIL("connected with an unusable configuration");
        } catch (const db::DbError& e) {
            QCOMPARE(e.description(), problem);
        }
    }
    qputenv("QUORBE_CONFIG", kept);
    // The shared gateway is reopened on the test database for the tests that follow.
    Gateway::shared().open(testing::serverSettings(qEnvironmentVariable("QUORBE_DB_NAME")));
}

void TestServices::serverOffThisMachineNeedsItsAuthority()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorbe.ini"));
    QFile ca(dir.filePath(QStringLiteral("office-ca.pem")));
    QVERIFY(ca.open(QIODevice::WriteOnly));
    // Only a first line is written; the cases below check whether the file is found and readable.
    ca.write("-----BEGIN CERTIFICATE-----\n");
    ca.close();
    const QByteArray kept = qgetenv("QUORBE_CONFIG");
    qputenv("QUORBE_CONFIG", path.toUtf8());
    // The file alone speaks here: the test server's socket stands aside.
    const QByteArray socket = qgetenv("QUORBE_DB_SOCKET");
    // Unset so the file's settings alone decide; it is restored at the end.
    qunsetenv("QUORBE_DB_SOCKET");
    // The settings, whether a connection must be encrypted, and what is
    // said before anything is connected (empty: nothing).
    struct Case
    {
        QByteArray ini;
        bool encrypted;
        QString said;
    };
    // A host off this workstation must be encrypted and name a readable authority, and a second
    // address counts only through the first one. localhost, the usual loopback host and a socket
    // need no encryption unless an authority is named, and tls=off removes the need.
    const QVector<Case> cases{
        {"host=10.0.0.5\n", true, QStringLiteral("names no certificate authority")},
        {"hosts=10.0.0.5:3306,10.0.0.6:3306\n", true, QStringLiteral("names no certificate authority")},
        {"host=127.0.0.2\n", true, QStringLiteral("is not on this workstation")},
        {"host=10.0.0.5\nssl_ca=office-ca.pem\n", true, QString()},
        {"host=10.0.0.5\nssl_ca=missing.pem\n", true, QStringLiteral("cannot be read")},
        {"host=10.0.0.5\nssl_ca=office-ca.pem\nssl_key=/no/key.pem\n", true, QStringLiteral("/no/key.pem")},
        {"host=10.0.0.5\ntls=off\n", false, QString()},
        {"host=localhost\n", false, QString()},
        {"host=127.0.0.1\n", false, QString()},
        {"socket=/tmp/x.sock\n", false, QString()},
        // A local server checked all the same when an authority is named.
        {"host=127.0.0.1\nssl_ca=office-ca.pem\n", true, QString()},
    };
    for (const Case& c : cases) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[database]\n" + c.ini);
        f.close();
        // Only the first server is examined, even when hosts lists several.
        const db::ConnectionSettings first = app::Config::load().database.servers().first();
        QVERIFY2(first.needsTls() == c.encrypted, c.ini.constData());
        const QString problem = Gateway::tlsProblem(first);
        QVERIFY2(c.said.isEmpty() ? problem.isEmpty() : problem.contains(c.said),
                 qPrintable(QString::fromUtf8(c.ini) + u'|' + problem));
        if (c.ini.contains("office-ca.pem"))
            QCOMPARE(first.sslCa, ca.fileName()); // beside the configuration
    }
    // The refusal comes before any connection is tried.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[database]\nhost=10.0.0.5\n");
    f.close();
    try {
        // A gateway of its own, so the shared one is not touched by the refused open.
        Gateway g;
        g.open(app::Config::load().database);
        QFAIL("connected without the office's certificate authority");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("Nothing was connected")),
                 qPrintable(e.description()));
    }
    qputenv("QUORBE_CONFIG", kept);
    qputenv("QUORBE_DB_SOCKET", socket);
}

void TestServices::openConnectionPreparesDatabase()
{
    // Two tables are dropped and the connection closed. OpenConnection must recreate them, seed
    // units with "Items" and leave two clients.
    Gateway::shared().execute(QStringLiteral("DROP TABLE repiardetail"));
    Gateway::shared().execute(QStringLiteral("DROP TABLE units"));
    Gateway::shared().close();
    app::OpenConnection();
    QVERIFY(Gateway::shared().isOpen());
    QCOMPARE(testing::rowCount(QStringLiteral("RepiarDetail")), 0);
    // A new database can store its first item: the unit the forms choose is there.
    QCOMPARE(db::ListFromSql(QStringLiteral("SELECT Unit_Name FROM units")),
             QStringList{QStringLiteral("Items")});
    QCOMPARE(testing::rowCount(QStringLiteral("clients")), 2);
    // Once there are units, none is added again.
    Gateway::shared().execute(QStringLiteral("UPDATE units SET Unit_Name = 'Pieces'"));
    // After the rename the units table is no longer empty, so no second unit is added.
    app::OpenConnection();
    QCOMPARE(testing::rowCount(QStringLiteral("Units")), 1);
}

void TestServices::computerNameFallsBack()
{
    qunsetenv("COMPUTERNAME");
    // Without COMPUTERNAME the machine's host name is used.
    QCOMPARE(app::ComputerName(), QSysInfo::machineHostName());
    qputenv("COMPUTERNAME", "TILL-2");
    QCOMPARE(app::ComputerName(), QStringLiteral("TILL-2"));
    qunsetenv("COMPUTERNAME");
}

void TestServices::deleteTempFilesTouchesOnlyOwnFolder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    QDir(tmp.path()).mkdir(QStringLiteral("quorbe"));
    const auto touch = [](const QString& path) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    touch(app::TempFolder() + QStringLiteral("/report.tmp"));
    touch(app::TempFolder() + QStringLiteral("/keep.txt"));
    touch(tmp.path() + QStringLiteral("/other.tmp"));
    // Only the .tmp file in the app's own temp folder goes. Other extensions, and files directly
    // in TMPDIR, stay.
    app::DeleteTempFiles();
    QVERIFY(!QFile::exists(app::TempFolder() + QStringLiteral("/report.tmp")));
    QVERIFY(QFile::exists(app::TempFolder() + QStringLiteral("/keep.txt")));
    QVERIFY(QFile::exists(tmp.path() + QStringLiteral("/other.tmp")));
    qputenv("TMPDIR", oldTmp);
}

void TestServices::rollbackPendingWithoutTransaction()
{
    app::RollbackPending(); // nothing open: no error
    Gateway::shared().beginTransaction();
    // init emptied units, so after the rollback the count is back to 0.
    Gateway::shared().execute(QStringLiteral("INSERT INTO units VALUES ('Box')"));
    app::RollbackPending();
    QCOMPARE(testing::rowCount(QStringLiteral("units")), 0);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Writer mode for concurrentWritersLoseNothing: the tag is the second argument, and the test
    // suite does not run.
    if (argc == 3 && QByteArray(argv[1]) == "--audit-writer")
        return runWriter(QString::fromLocal8Bit(argv[2]));
    TestServices t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_services.moc"
