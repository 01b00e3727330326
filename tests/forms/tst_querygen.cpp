// The query generator: a read-only look at a typed query, written as a
// field definition file inside the chosen folder.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/admin/FRMTTX.h"
#include "forms/admin/frmBackup.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using db::Gateway;
using forms::Messenger;
using namespace testing;

class TestQueryGen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheDefinitionFile();
    void refusesWritesAndPaths();
    void backupWindowWritesTheFile();
};

void TestQueryGen::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    Messenger::startRecording();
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
    QVERIFY(w.generate());
    const QString path = folder.filePath(QStringLiteral("items.ttx"));
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{QStringLiteral("File ") + QDir::toNativeSeparators(path) +
                         QStringLiteral("  created  successfully")});
    QCOMPARE(Messenger::recorded().first().title, QStringLiteral("Success!"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("itmID\tint\t")));
    QVERIFY(lines[1].startsWith(QStringLiteral("ItmName\tQString\t")));
    // Preview shows the rows.
    w.preview();
    QCOMPARE(w.viewer()->table()->detailCount(), 1);
}

void TestQueryGen::refusesWritesAndPaths()
{
    QTemporaryDir folder;
    forms::FRMTTX w;
    setText(&w, "txtFolder", folder.path());
    child<QPlainTextEdit>(&w, "txtCmdLine")->setPlainText(QStringLiteral("delete from items"));
    for (const QString& name :
         {QStringLiteral("../escape"), QStringLiteral("sub/x"), QStringLiteral("C:\\\\x")}) {
        setText(&w, "txtTblName", name);
        Messenger::clearRecorded();
        QVERIFY(!w.generate());
        QVERIFY(Messenger::recordedTexts().first().startsWith(
            QStringLiteral("The name must be a file name only")));
    }
    // A write statement fails with the server's message and changes nothing.
    setText(&w, "txtTblName", QStringLiteral("bad"));
    Messenger::clearRecorded();
    QVERIFY(!w.generate());
    QVERIFY2(Messenger::recordedTexts().first().contains(QStringLiteral("READ ONLY"), Qt::CaseInsensitive),
             qPrintable(Messenger::recordedTexts().first()));
    QCOMPARE(rowCount(QStringLiteral("items")), 1);
    QVERIFY(QDir(folder.path()).isEmpty());
}

// File > Backup: a folder that is not there is refused before anything
// runs; a good file name gets a compressed dump and the audit entry.
void TestQueryGen::backupWindowWritesTheFile()
{
    QTemporaryDir dir;
    forms::frmBackup w;
    Messenger::clearRecorded();
    setText(&w, "txtFile", dir.filePath(QStringLiteral("missing/x.sql.gz")));
    click(&w, "cmdBackup");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Choose a backup file in a folder that exists."});
    Messenger::clearRecorded();
    const QString file = dir.filePath(QStringLiteral("shop.sql.gz"));
    setText(&w, "txtFile", file);
    click(&w, "cmdBackup");
    QVERIFY(!child<QPushButton>(&w, "cmdBackup")->isEnabled()); // one run at a time
    QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 60000);
    QCOMPARE(Messenger::recordedTexts().size(), 1);
    QVERIFY2(Messenger::recordedTexts().first().startsWith(QStringLiteral("Backup written to ") + file),
             qPrintable(Messenger::recordedTexts().first()));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(2), QByteArray("\x1f\x8b")); // gzip
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
    QCOMPARE(
        Gateway::shared().query(QStringLiteral("select Descr from logprofile order by AutoID desc")).text(0),
        QStringLiteral("Backup - shop.sql.gz"));
}

QTEST_MAIN(TestQueryGen)
#include "tst_querygen.moc"
