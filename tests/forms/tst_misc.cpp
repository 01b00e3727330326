/*
 * Qt Test cases for frmMislenus, the form that keeps miscdesc entries, each a description with a
 * type. The FormDriver helpers text, setText, choose, click and child find widgets by object name.
 * The cases cover saving and numbering from 0, refusal of an empty description, and stepping
 * backward (AMButton2) and forward (AMButton3) with wrap-around through an empty record. They also
 * cover the grid listing, updates, and renaming an entry, which carries along the items that use
 * it. init empties the tables and sets user ALI before each case.
 */
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/common/DataGrid.h"
#include "forms/common/Messenger.h"
#include "forms/master/frmMislenus.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

using db::Gateway;
using forms::Messenger;
using namespace testing;

class TestMisc : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstEntryIsZero();
    void emptyDescriptionRefused();
    void steppingWrapsThroughEmptyRecord();
    void steppingWhenFirstIsNotZero();
    void sameTypeAndDescriptionListedOnce();
    void updateAndVanishedEntry();
    void renameTakesItemsAlong_data();
    void renameTakesItemsAlong();
};

void TestMisc::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    Messenger::startRecording();
}

void TestMisc::init()
{
    emptyAllTables();
    app::session().CurrentUser = QStringLiteral("ALI");
    Messenger::clearRecorded();
}

void TestMisc::firstEntryIsZero()
{
    forms::frmMislenus f;
    // With an empty table the first entry is numbered 0, and after the save the form offers 1.
    QCOMPARE(text(&f, "txtautoid"), QStringLiteral("0"));
    // The quote must survive into both the stored description and the audit text.
    setText(&f, "txtdesc", QStringLiteral("O'Brien paper"));
    choose(&f, "CmbType", QStringLiteral("Catagory"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recorded().size(), 1);
    QCOMPARE(Messenger::recorded()[0].text, QStringLiteral("Record is Saved"));
    // The saved message's title differs in letter case from the refusal's title checked below.
    QCOMPARE(Messenger::recorded()[0].title, QStringLiteral("QUORBE"));
    db::ResultSet rs =
        Gateway::shared().query(QStringLiteral("select autoid, descripton, typ, Eby, dsable from miscdesc"));
    QCOMPARE(rs.field(0).toInt(), 0);
    QCOMPARE(rs.text(1), QStringLiteral("O'Brien paper"));
    QCOMPARE(rs.text(2), QStringLiteral("Catagory"));
    QCOMPARE(rs.text(3), QStringLiteral("ALI"));
    QCOMPARE(Gateway::shared().query(QStringLiteral("select Descr from logprofile")).text(0),
             QStringLiteral("Misc Saved - O'Brien paper -> Catagory"));
    QCOMPARE(text(&f, "txtautoid"), QStringLiteral("1"));
    QCOMPARE(child<forms::DataGrid>(&f, "FGrid")->rows(), 1);
}

void TestMisc::emptyDescriptionRefused()
{
    forms::frmMislenus f;
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Fill Form Completely")});
    QCOMPARE(Messenger::recorded()[0].title, QStringLiteral("Quorbe"));
    QCOMPARE(rowCount(QStringLiteral("miscdesc")), 0);

    // Nor can an update empty a stored description.
    Gateway::shared().execute(
        QStringLiteral("insert into miscdesc (autoid, descripton, typ) values (5,'Old','Tax')"));
    // FndNavMain(5) loads entry 5 into the form, so the next save is an update of it.
    f.FndNavMain(5);
    setText(&f, "txtdesc", QString());
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Fill Form Completely")});
    QCOMPARE(Gateway::shared().query(QStringLiteral("select descripton from miscdesc")).text(0),
             QStringLiteral("Old"));
}

void TestMisc::steppingWrapsThroughEmptyRecord()
{
    Gateway::shared().execute(QStringLiteral(
        "insert into miscdesc (autoid, descripton, typ) values (0,'a','Tax'), (1,'b','Tax'), (2,'c','Tax')"));
    forms::frmMislenus f;
    const auto at = [&] { return qMakePair(text(&f, "txtautoid"), text(&f, "txtdesc")); };
    // From a new record, stepping back goes to the last entry and turns Save into Update.
    click(&f, "AMButton2");
    QCOMPARE(at(), qMakePair(QStringLiteral("2"), QStringLiteral("c")));
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("Update"));
    click(&f, "AMButton2");
    click(&f, "AMButton2");
    QCOMPARE(at(), qMakePair(QStringLiteral("0"), QStringLiteral("a")));
    // Below the first entry is an empty record numbered -1.
    click(&f, "AMButton2"); // below the first: the empty record
    QCOMPARE(at(), qMakePair(QStringLiteral("-1"), QString()));
    // No record is shown there: what is typed is a new entry.
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("Save"));
    click(&f, "AMButton2"); // and round to the last
    QCOMPARE(at(), qMakePair(QStringLiteral("2"), QStringLiteral("c")));
    // Stepping forward past the last entry gives 0, which here is an existing entry and so is
    // shown.
    click(&f, "AMButton3"); // past the last: 0, here the first entry
    QCOMPARE(at(), qMakePair(QStringLiteral("0"), QStringLiteral("a")));
    click(&f, "AMButton3");
    QCOMPARE(at(), qMakePair(QStringLiteral("1"), QStringLiteral("b")));
}

void TestMisc::steppingWhenFirstIsNotZero()
{
    // Entries 4 and 7 only, with no 0.
    Gateway::shared().execute(
        QStringLiteral("insert into miscdesc (autoid, descripton, typ) values (4,'d','Tax'), (7,'e','Tax')"));
    forms::frmMislenus f;
    click(&f, "AMButton2");
    QCOMPARE(text(&f, "txtautoid"), QStringLiteral("7"));
    // Past 7 comes 0, and no entry has it, so the form shows an empty record.
    click(&f, "AMButton3"); // nothing above: 0, an empty record
    QCOMPARE(text(&f, "txtautoid"), QStringLiteral("0"));
    QCOMPARE(text(&f, "txtdesc"), QString());
    click(&f, "AMButton3");
    QCOMPARE(text(&f, "txtdesc"), QStringLiteral("d"));
}

void TestMisc::sameTypeAndDescriptionListedOnce()
{
    // Box is stored twice with the same type and Gone is disabled. The grid shows three rows,
    // sorted by type then description: Cash, Bag, Box.
    Gateway::shared().execute(
        QStringLiteral("insert into miscdesc (autoid, descripton, typ, dsable) values "
                       "(0,'Box','Catagory',0), (1,'Box','Catagory',0), "
                       "(2,'Bag','Catagory',0), (3,'Gone','Catagory',1), (4,'Cash','Accounts Head',0)"));
    forms::frmMislenus f;
    auto* grid = child<forms::DataGrid>(&f, "FGrid");
    QCOMPARE(grid->rows(), 3);
    QCOMPARE(grid->text(0, 1), QStringLiteral("Accounts Head"));
    QCOMPARE(grid->text(1, 2), QStringLiteral("Bag"));
    QCOMPARE(grid->text(2, 2), QStringLiteral("Box"));
    // The repeated type shows once.
    QCOMPARE(grid->model()->index(2, 1).data().toString(), QString());
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Catagory"));
    // A double-click loads the row's entry.
    emit grid->rowDoubleClicked(1);
    QCOMPARE(text(&f, "txtdesc"), QStringLiteral("Bag"));
    QCOMPARE(child<QComboBox>(&f, "CmbType")->currentText(), QStringLiteral("Catagory"));
}

void TestMisc::updateAndVanishedEntry()
{
    Gateway::shared().execute(
        QStringLiteral("insert into miscdesc (autoid, descripton, typ) values (5,'Old','Tax')"));
    forms::frmMislenus f;
    f.FndNavMain(5);
    setText(&f, "txtdesc", QStringLiteral("New"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Updated")});
    QCOMPARE(Gateway::shared().query(QStringLiteral("select descripton from miscdesc")).text(0),
             QStringLiteral("New"));
    // After an update the form is back to a new record, so the button reads Save again.
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("Save"));

    f.FndNavMain(5);
    // The entry is deleted after loading, so the update finds no row and reports it in a message
    // with an empty title.
    Gateway::shared().execute(QStringLiteral("delete from miscdesc"));
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY(Messenger::recorded()[0].text.contains(QStringLiteral("no longer stored")));
    QCOMPARE(Messenger::recorded()[0].title, QString());
}

void TestMisc::renameTakesItemsAlong_data()
{
    // Each entry type maps to the items column that holds its descriptions: Catagory to Language,
    // Sub Catagory to ItmType.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("column");
    QTest::newRow("category") << "Catagory"
                              << "Language";
    QTest::newRow("sub-category") << "Sub Catagory"
                                  << "ItmType";
}

void TestMisc::renameTakesItemsAlong()
{
    QFETCH(QString, type);
    QFETCH(QString, column);
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("insert into miscdesc (autoid, descripton, typ) values (1, 'Books', ?)"),
              {type});
    // The column name goes in through arg because only values can be bound; Pens uses another
    // description and must be left alone.
    g.execute(QStringLiteral("insert into items (itmID, ItmName, %1) values (1, 'Atlas', 'Books'), "
                             "(2, 'Globe', 'Books'), (3, 'Pen', 'Pens')")
                  .arg(column));
    forms::frmMislenus f;
    f.FndNavMain(1);
    setText(&f, "txtdesc", QStringLiteral("Maps"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Updated")});
    const auto itemsOf = [&](const char* name) {
        return g
            .query(QStringLiteral("select count(*) from items where %1 = ?").arg(column),
                   {QLatin1String(name)})
            .field(0)
            .toInt();
    };
    // Both items that used Books now say Maps.
    QCOMPARE(itemsOf("Maps"), 2);
    QCOMPARE(itemsOf("Pens"), 1);

    // Its type does not change while items use it.
    f.FndNavMain(1);
    // Changing the type is refused while 2 items use the entry, and the stored type stays as it
    // was.
    choose(&f, "CmbType", QStringLiteral("Tax"));
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    QVERIFY2(Messenger::recordedTexts().value(0).contains(QStringLiteral("used by 2 item(s)")),
             qPrintable(Messenger::recordedTexts().join(u'|')));
    QCOMPARE(g.query(QStringLiteral("select typ from miscdesc")).text(0), type);
}

QTEST_MAIN(TestMisc)
#include "tst_misc.moc"
