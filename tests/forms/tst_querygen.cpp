// The query generator: a read-only look at a typed query, written as a
// field definition file inside the chosen folder.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/admin/FRMTTX.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QPlainTextEdit>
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

QTEST_MAIN(TestQueryGen)
#include "tst_querygen.moc"
