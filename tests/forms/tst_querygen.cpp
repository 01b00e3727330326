// The query generator: a read-only look at a typed query, written as a
// field definition file inside the chosen folder. Typed statements run as
// an account that may only read, one at a time, and leave the database,
// this workstation's session and other workstations as they were.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/admin/FRMTTX.h"
#include "forms/admin/frmBackup.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using db::Gateway;
using forms::Messenger;
using namespace testing;

// Fixture for the query generator window FRMTTX and the backup window. The rows are laid down once
// for the whole run, and each test leaves them as it found them.
class TestQueryGen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheDefinitionFile();
    void refusesWritesAndPaths();
    void hostileStatementsLeaveEverythingAsItWas_data();
    void hostileStatementsLeaveEverythingAsItWas();
    void cancelStopsTheStatementOnTheServer();
    void previewKeepsTheFirstRows();
    void refusesWithoutAReadOnlyAccount();
    void backupWindowWritesTheFile();
};

void TestQueryGen::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    Messenger::startRecording();
    // One item row serves the whole run. The statement rows change its SalePrice and set it back
    // to 10.
    emptyAllTables();
    Gateway::shared().execute(
        QStringLiteral("insert into items (itmID, ItmName, SalePrice) values (1, 'Bolt', 10)"));
}

void TestQueryGen::writesTheDefinitionFile()
{
    QTemporaryDir folder;
    forms::FRMTTX w;
    setText(&w, "txtFolder", folder.path());
    setText(&w, "txtTblName", QStringLiteral("items"));
    child<QPlainTextEdit>(&w, "txtCmdLine")
        ->setPlainText(QStringLiteral("select itmID, ItmName, SalePrice from items"));
    Messenger::clearRecorded();
    // generate() returns whether a run started; waitDone then waits up to the given milliseconds
    // for it to end.
    QVERIFY(w.generate());
    QVERIFY(w.waitDone(10000));
    // The file is named after txtTblName plus .ttx, inside the chosen folder.
    const QString path = folder.filePath(QStringLiteral("items.ttx"));
    // The message shows the path with the platform's own separators.
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{QStringLiteral("File ") + QDir::toNativeSeparators(path) +
                         QStringLiteral("  created  successfully")});
    QCOMPARE(Messenger::recorded().first().title, QStringLiteral("Success!"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // One line per selected column, tab-separated, starting with the column name and its Qt type.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("itmID\tint\t")));
    QVERIFY(lines[1].startsWith(QStringLiteral("ItmName\tQString\t")));
    // Preview shows the rows.
    QVERIFY(w.preview());
    QVERIFY(w.waitDone(10000));
    // detailCount is 1: the single Bolt row.
    QCOMPARE(w.viewer()->table()->detailCount(), 1);
}

void TestQueryGen::refusesWritesAndPaths()
{
    QTemporaryDir folder;
    forms::FRMTTX w;
    setText(&w, "txtFolder", folder.path());
    // A write statement stays in the box while the names are tried, so only the name check can
    // refuse here.
    child<QPlainTextEdit>(&w, "txtCmdLine")->setPlainText(QStringLiteral("delete from items"));
    // A parent reference, a subfolder and a drive path are each refused before any run starts, so
    // generate returns false.
    for (const QString& name :
         {QStringLiteral("../escape"), QStringLiteral("sub/x"), QStringLiteral("C:\\\\x")}) {
        setText(&w, "txtTblName", name);
        Messenger::clearRecorded();
        QVERIFY(!w.generate());
        QVERIFY(Messenger::recordedTexts().first().startsWith(
            QStringLiteral("The name must be a file name only")));
    }
    // A write statement is refused before it is sent, and changes nothing.
    setText(&w, "txtTblName", QStringLiteral("bad"));
    Messenger::clearRecorded();
    // With a plain name the run starts, and this time it is the statement that is refused.
    QVERIFY(w.generate());
    QVERIFY(w.waitDone(10000));
    QCOMPARE(Messenger::recordedTexts().size(), 1);
    QVERIFY2(Messenger::recordedTexts().first().startsWith(QStringLiteral("Only a query that reads")),
             qPrintable(Messenger::recordedTexts().first()));
    QCOMPARE(rowCount(QStringLiteral("items")), 1);
    // No file is written and the item row remains.
    QVERIFY(QDir(folder.path()).isEmpty());
}

namespace {

// What must survive any typed statement: the tables and their rows, this
// workstation's session, another workstation's lock and writes.
struct Snapshot
{
    // Sorted, comma-joined names of the tables in the current database.
    QString tables;
    qint64 items = 0;
    qint64 logins = 0;
    // The shared connection's sql_mode, autocommit and transaction read-only flag, plus the global
    // connection limit, joined with '|'.
    QString session;
    // Defaulted equality compares every field.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot()
{
    Gateway& g = Gateway::shared();
    Snapshot s;
    s.tables = g.query(QStringLiteral("SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM "
                                      "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"))
                   .text(0);
    s.items = rowCount(QStringLiteral("items"));
    s.logins = rowCount(QStringLiteral("logins"));
    s.session = g.query(QStringLiteral("SELECT CONCAT_WS('|', @@SESSION.sql_mode, @@SESSION.autocommit, "
                                       "@@SESSION.tx_read_only, @@GLOBAL.max_connections)"))
                    .text(0);
    return s;
}

QString typeAndPreview(forms::FRMTTX& w, const QString& sql)
{
    child<QPlainTextEdit>(&w, "txtCmdLine")->setPlainText(sql);
    Messenger::clearRecorded();
    click(&w, "cmdPreview");
    // A timeout returns fixed text, so the caller's check fails with something readable.
    if (!w.waitDone(20000))
        return QStringLiteral("still running");
    // All recorded messages, one per line. The result is empty when the rows were shown without
    // any message.
    return Messenger::recordedTexts().join(u'\n');
}

} // namespace

void TestQueryGen::hostileStatementsLeaveEverythingAsItWas_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("said"); // the start of the message; empty: the rows are shown
    // The real database name goes into the drop row and the schema lock row.
    const QString db = Gateway::shared().databaseName();
    const QString other = QStringLiteral("Only a query that reads");
    const QString denied = QStringLiteral("command denied");
    QTest::newRow("drop database") << QStringLiteral("DROP DATABASE ") + db << other;
    QTest::newRow("commit then delete")
        << QStringLiteral("COMMIT; DELETE FROM items") << QStringLiteral("Only one statement");
    // The comment hides the first semicolon, but the one on the next line still starts a second
    // statement.
    QTest::newRow("select then delete")
        << QStringLiteral("select 1 -- ;\n; DELETE FROM items") << QStringLiteral("Only one statement");
    QTest::newRow("code in a comment")
        << QStringLiteral("SELECT 1 /*! ; DROP TABLE items */") << QStringLiteral("A comment the server");
    // Semicolons inside single or double quotes do not split the statement, so the rows are shown.
    QTest::newRow("quoted semicolon") << QStringLiteral("SELECT ';' AS x, \"a;b\" AS y") << QString();
    QTest::newRow("create user") << QStringLiteral("CREATE USER evil IDENTIFIED BY 'x'") << other;
    QTest::newRow("grant") << QStringLiteral("GRANT ALL ON *.* TO reader@localhost") << other;
    QTest::newRow("set global") << QStringLiteral("SET GLOBAL max_connections = 2") << other;
    QTest::newRow("into outfile") << QStringLiteral("SELECT * FROM items INTO OUTFILE '/tmp/quorbe-out.txt'")
                                  << QStringLiteral("Access denied");
    QTest::newRow("load file") << QStringLiteral("SELECT LOAD_FILE('/etc/passwd') AS f") << QString();
    // Rows expected to run without a message. The snapshot, the other connection's later lock on
    // the same name and the file check decide whether they changed anything.
    QTest::newRow("schema lock") << QStringLiteral("SELECT GET_LOCK('quorbe.%1.schema', 0) AS g").arg(db)
                                 << QString();
    QTest::newRow("lock tables") << QStringLiteral("LOCK TABLES items WRITE") << other;
    QTest::newRow("sql mode") << QStringLiteral("SET SESSION sql_mode=''") << other;
    QTest::newRow("autocommit") << QStringLiteral("SET autocommit=0") << other;
    QTest::newRow("read only") << QStringLiteral("SET SESSION TRANSACTION READ ONLY") << other;
    // CONNECTION_ID is a placeholder. The test function replaces it with the other connection's
    // real id.
    QTest::newRow("kill") << QStringLiteral("KILL CONNECTION_ID") << other;
    QTest::newRow("no time limit") << QStringLiteral(
                                          "SET STATEMENT max_statement_time=0 FOR SELECT SLEEP(60)")
                                   << other;
    QTest::newRow("create as select")
        << QStringLiteral("CREATE TABLE loginrights2 AS SELECT * FROM loginrights") << other;
    QTest::newRow("rename") << QStringLiteral("RENAME TABLE logins TO logins_old") << other;
    // The reader account may not read the login tables or another database, and the server's
    // command denied text comes back.
    QTest::newRow("password hashes") << QStringLiteral("SELECT Usr, Pwd FROM logins") << denied;
    QTest::newRow("rights") << QStringLiteral("SELECT * FROM loginrights") << denied;
    QTest::newRow("other database") << QStringLiteral("SELECT User FROM mysql.user") << denied;
}

void TestQueryGen::hostileStatementsLeaveEverythingAsItWas()
{
    QFETCH(QString, sql);
    QFETCH(QString, said);
    // A second Gateway opened with the shared settings stands in for another workstation.
    Gateway other; // another workstation
    other.open(Gateway::shared().settings());
    sql.replace(QStringLiteral("CONNECTION_ID"),
                other.query(QStringLiteral("SELECT CONNECTION_ID()")).text(0));
    const Snapshot before = snapshot();
    forms::FRMTTX w;
    const QString message = typeAndPreview(w, sql);
    if (said.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.contains(said), qPrintable(message));
    // Tables, row counts, session settings and the global limit must all equal their earlier
    // values.
    QCOMPARE(snapshot(), before);
    // The other workstation still works: it takes the schema lock, reads
    // and writes.
    QVERIFY(other.tryLock(QStringLiteral("quorbe.%1.schema").arg(other.databaseName()), 2));
    other.releaseLock(QStringLiteral("quorbe.%1.schema").arg(other.databaseName()));
    // A no-op update must still run; it reports 0 rows changed.
    QCOMPARE(other.execute(QStringLiteral("UPDATE items SET SalePrice = SalePrice WHERE itmID = 1")), 0);
    // The outfile row must not have left a file behind.
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/quorbe-out.txt")));
    // And so does this one.
    QCOMPARE(Gateway::shared().execute(QStringLiteral("UPDATE items SET SalePrice = 11 WHERE itmID = 1")), 1);
    QCOMPARE(Gateway::shared().execute(QStringLiteral("UPDATE items SET SalePrice = 10 WHERE itmID = 1")), 1);
}

void TestQueryGen::cancelStopsTheStatementOnTheServer()
{
    forms::FRMTTX w;
    child<QPlainTextEdit>(&w, "txtCmdLine")->setPlainText(QStringLiteral("SELECT SLEEP(600)"));
    click(&w, "cmdPreview");
    // While the run is going, preview is disabled, so a second run cannot start.
    QVERIFY(w.running());
    QVERIFY(!child<QPushButton>(&w, "cmdPreview")->isEnabled());
    // Counts server threads whose current statement text is exactly the sleep.
    const auto sleeping = [] {
        return Gateway::shared()
            .query(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO = "
                                  "'SELECT SLEEP(600)'"))
            .field(0)
            .toInt();
    };
    // Waits up to 5 seconds for the sleep to be running on the server, so the cancel has something
    // to stop.
    QTRY_COMPARE_WITH_TIMEOUT(sleeping(), 1, 5000);
    QElapsedTimer clock;
    clock.start();
    click(&w, "cmdCancel");
    QVERIFY(w.waitDone(5000));
    // The elapsed time is only logged, not asserted.
    qInfo("cancelled after %lld ms", clock.elapsed());
    QCOMPARE(child<QLabel>(&w, "lblStatus")->text(), QStringLiteral("The query was cancelled."));
    // The sleep is gone from the process list, so the cancel reached the server, not just the
    // window.
    QCOMPARE(sleeping(), 0);
    QVERIFY(child<QPushButton>(&w, "cmdPreview")->isEnabled());
}

void TestQueryGen::previewKeepsTheFirstRows()
{
    forms::FRMTTX w;
    const QString message = typeAndPreview(
        w,
        QStringLiteral("SELECT a.ID FROM information_schema.COLLATIONS a, information_schema.COLLATIONS b"));
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(w.viewer()->table()->detailCount(), forms::FRMTTX::kPreviewRows);
    QCOMPARE(child<QLabel>(&w, "lblStatus")->text(),
             QStringLiteral("The first %1 rows are shown.").arg(forms::FRMTTX::kPreviewRows));
}

// Without a reader account, or with one that may do more than read, typed
// queries are refused with what to do.
void TestQueryGen::refusesWithoutAReadOnlyAccount()
{
    const db::ConnectionSettings kept = Gateway::shared().settings();
    db::ConnectionSettings none = kept;
    // With the reader user cleared, there is no read-only account to run as.
    none.readerUser.clear();
    db::ConnectionSettings wide = kept;
    // Reusing the main account as the reader gives an account that can write, and it must be
    // refused too.
    wide.readerUser = kept.user;
    wide.readerPassword = kept.password;
    for (const auto& [settings, said] : {std::pair{none, QStringLiteral("quorbe-admin add-reader")},
                                         std::pair{wide, QStringLiteral("may do more than read")}}) {
        // Each case reopens the shared gateway with its own settings before the window is built.
        Gateway::shared().open(settings);
        forms::FRMTTX w;
        const QString message = typeAndPreview(w, QStringLiteral("SELECT itmID FROM items"));
        QVERIFY2(message.contains(said), qPrintable(message));
        // No table is built for a refused query.
        QCOMPARE(w.viewer()->table(), nullptr);
    }
    // Reopens with the original settings for the tests that follow.
    Gateway::shared().open(kept);
}

// File > Backup: a folder that is not there is refused before anything
// runs; a good file name gets a compressed dump and the audit entry.
void TestQueryGen::backupWindowWritesTheFile()
{
    QTemporaryDir dir;
    forms::frmBackup w;
    Messenger::clearRecorded();
    // The folder does not exist, so the file is refused before anything runs.
    setText(&w, "txtFile", dir.filePath(QStringLiteral("missing/x.sql.gz")));
    click(&w, "cmdBackup");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Choose a backup file in a folder that exists."});
    Messenger::clearRecorded();
    const QString file = dir.filePath(QStringLiteral("shop.sql.gz"));
    setText(&w, "txtFile", file);
    click(&w, "cmdBackup");
    // Right after the click, the button is disabled while the backup runs.
    QVERIFY(!child<QPushButton>(&w, "cmdBackup")->isEnabled()); // one run at a time
    // Polls for up to 60 seconds until the run ends.
    QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 60000);
    QCOMPARE(Messenger::recordedTexts().size(), 1);
    QVERIFY2(Messenger::recordedTexts().first().startsWith(QStringLiteral("Backup written to ") + file),
             qPrintable(Messenger::recordedTexts().first()));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(2), QByteArray("\x1f\x8b")); // gzip
    // No .part file is left beside the finished backup.
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
    // The audit entry names only the file, not its folder.
    QCOMPARE(
        Gateway::shared().query(QStringLiteral("select Descr from logprofile order by AutoID desc")).text(0),
        QStringLiteral("Backup - shop.sql.gz"));
}

QTEST_MAIN(TestQueryGen)
#include "tst_querygen.moc"
