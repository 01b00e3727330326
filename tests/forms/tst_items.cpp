/*
 * Tests the item form FrmItems by driving its boxes and buttons as a user would, then reading back
 * the items table and what Messenger records. initTestCase makes the database and turns recording
 * on. Before each test, init empties the tables and writes the one category, two sub categories
 * and two units that the form's lists offer, so each test starts with no items. Saves are checked
 * for what they store, for refusals that store nothing and keep the typing, and for how ids,
 * codes, stepping, search and keyboard order behave.
 */
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/common/DataGrid.h"
#include "forms/common/Messenger.h"
#include "forms/master/FrmItems.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QApplication>

using db::Gateway;
using forms::Messenger;
using namespace testing;

class TestItems : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstItemIsZero();
    void refusals_data();
    void refusals();
    void disableOnlyOnUpdate();
    void updateIsAllOrNothing();
    void steppingWrapsThroughEmptyRecord();
    void listGroupsAndSearches();
    void stockNumbersCountOn();
    void enterWalksTheFields();
    void subCategoryAndUnitAreChosen();

private:
    // Fills every field a new item needs with values that are valid after init; tests change one
    // field afterwards to provoke a refusal.
    static void fillNewItem(forms::FrmItems& f, const QString& name, const QString& code)
    {
        setText(&f, "txtItm", name);
        setText(&f, "txtPartNo", code);
        choose(&f, "CmbLanguage", QStringLiteral("Books"));
        choose(&f, "CmbType", QStringLiteral("Novel"));
        choose(&f, "CmbUnit", QStringLiteral("Pcs"));
        setText(&f, "txtSalePrice", QStringLiteral("110.50"));
        setText(&f, "txtPurPrice", QStringLiteral("90"));
        setText(&f, "txtMinStk", QStringLiteral("5"));
    }
};

void TestItems::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    Messenger::startRecording();
}

void TestItems::init()
{
    emptyAllTables();
    // Books is the one category, Novel and Atlas are its sub categories, and Pcs and Box are the
    // units; tests choose only from these.
    Gateway::shared().execute(QStringLiteral("insert into miscdesc (autoid, descripton, typ) values "
                                             "(0,'Books','Catagory'), (1,'Novel','Sub Catagory'), "
                                             "(2,'Atlas','Sub Catagory')"));
    Gateway::shared().execute(QStringLiteral("insert into units values ('Pcs'), ('Box')"));
    app::session().CurrentUser = QStringLiteral("ALI");
    Messenger::clearRecorded();
}

void TestItems::firstItemIsZero()
{
    forms::FrmItems f;
    // On an empty table the form offers 0 as both the id and the code of the new item.
    QCOMPARE(text(&f, "txtitemid"), QStringLiteral("0"));
    QCOMPARE(text(&f, "txtitmcode"), QStringLiteral("0"));
    // A name that mixes non-Latin letters with an apostrophe must be stored exactly as typed.
    fillNewItem(f, QStringLiteral("کتاب O'Brien"), QStringLiteral("P-1"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Saved")});
    // The success message is titled 'QUORBE', while the refusals below are titled 'Quorbe'.
    QCOMPARE(Messenger::recorded()[0].title, QStringLiteral("QUORBE"));
    db::ResultSet rs =
        Gateway::shared().query(QStringLiteral("select itmID, ItmName, ItmType, unit, SalePrice, PurpRICE, "
                                               "MinStk, PrBundle, PrcStk, OpStk, dsable, Eby from items"));
    QCOMPARE(rs.field(0).toInt(), 0);
    QCOMPARE(rs.text(1), QStringLiteral("کتاب O'Brien"));
    QCOMPARE(rs.text(2), QStringLiteral("Novel")); // as chosen, never taken for the user
    QCOMPARE(rs.text(3), QStringLiteral("Pcs"));
    QCOMPARE(rs.field(4).toDouble(), 110.5);
    QCOMPARE(rs.field(5).toDouble(), 90.0);
    QCOMPARE(rs.field(6).toDouble(), 5.0);
    // Fields the form was not given are stored as PrBundle 1, stocks 0 and dsable 0, and Eby holds
    // the current user.
    QCOMPARE(rs.field(7).toDouble(), 1.0);
    QCOMPARE(rs.field(8).toDouble(), 0.0);
    QCOMPARE(rs.field(9).toDouble(), 0.0);
    QCOMPARE(rs.field(10).toInt(), 0);
    QCOMPARE(rs.text(11), QStringLiteral("ALI"));
    // The save also writes one logprofile row.
    QCOMPARE(rowCount(QStringLiteral("logprofile")), 1);
    // Ready for the next one.
    QCOMPARE(text(&f, "txtitemid"), QStringLiteral("1"));
    QCOMPARE(text(&f, "txtItm"), QString());
    // The grid lists the saved item as its one row.
    QCOMPARE(child<forms::DataGrid>(&f, "FGrid")->rows(), 1);
}

void TestItems::refusals_data()
{
    // Each row changes one field of an otherwise valid new item and gives the single message the
    // save must record.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("part no taken") << "txtPartNo"
                                   << "P-9"
                                   << "Part No already entered";
    QTest::newRow("purchase price empty") << "txtPurPrice"
                                          << ""
                                          << "Fill Form Completely";
    QTest::newRow("sale price empty") << "txtSalePrice"
                                      << ""
                                      << "Fill Form Completely";
    QTest::newRow("half-typed price") << "txtSalePrice"
                                      << "12abc"
                                      << "Not saved:\nSale Price: \"12abc\" is not a number.";
    QTest::newRow("min stock words") << "txtMinStk"
                                     << "ten"
                                     << "Not saved:\nMin Stock: \"ten\" is not a number.";
}

void TestItems::refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // Item 3 already holds part no P-9, which the first row types, so the table starts at one row
    // and must stay there.
    Gateway::shared().execute(
        QStringLiteral("insert into items (itmID, ItmName, PartNo, dsable) values (3, 'x', 'P-9', 0)"));
    forms::FrmItems f;
    fillNewItem(f, QStringLiteral("Atlas of Asia"), QStringLiteral("P-2"));
    setText(&f, field.toLatin1().constData(), value);
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{message});
    QCOMPARE(Messenger::recorded()[0].title, QStringLiteral("Quorbe"));
    QCOMPARE(rowCount(QStringLiteral("items")), 1);
    QCOMPARE(text(&f, "txtItm"), QStringLiteral("Atlas of Asia")); // nothing typed is lost
}

void TestItems::disableOnlyOnUpdate()
{
    forms::FrmItems f;
    fillNewItem(f, QStringLiteral("Globe"), QStringLiteral("G"));
    child<QCheckBox>(&f, "ChkDsable")->setChecked(true);
    // A new item is stored enabled even with Disable ticked, and it stays in the grid.
    click(&f, "CmdSave");
    QCOMPARE(Gateway::shared().query(QStringLiteral("select dsable from items")).field(0).toInt(), 0);
    QCOMPARE(child<forms::DataGrid>(&f, "FGrid")->rows(), 1);

    // Loading item 0 switches the button to &Update, and only an update stores the tick, as dsable
    // 1.
    f.LoadItem(QStringLiteral("0"));
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("&Update"));
    child<QCheckBox>(&f, "ChkDsable")->setChecked(true);
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is Updated"));
    QCOMPARE(Gateway::shared().query(QStringLiteral("select dsable from items")).field(0).toInt(), 1);
    // Once refilled, the grid drops the disabled item and shows no rows.
    f.FillGird();
    QCOMPARE(child<forms::DataGrid>(&f, "FGrid")->rows(), 0);
}

void TestItems::updateIsAllOrNothing()
{
    // OpStk NULL, iu and PrcStk 7 have no box that this test fills, so they must come back from
    // the update as they were.
    Gateway::shared().execute(QStringLiteral("insert into items (itmID, ItmName, Language, SalePrice, "
                                             "PurpRICE, MinStk, OpStk, PrcStk, iu, dsable) "
                                             "values (4, 'Globe', 'Books', 10, 8, 3, NULL, 7, 'گلوب', 0)"));
    forms::FrmItems f;
    f.LoadItem(QStringLiteral("4"));
    QCOMPARE(text(&f, "txtSalePrice"), QStringLiteral("10"));
    // txtCurStk shows PrcStk, which is 7.
    QCOMPARE(text(&f, "txtCurStk"), QStringLiteral("7"));
    setText(&f, "txtItm", QStringLiteral("Globe XL"));
    setText(&f, "txtMinStk", QString());
    setText(&f, "txtSalePrice", QStringLiteral("12x"));
    setText(&f, "txtPurPrice", QStringLiteral("9.25"));
    // Two faults at once, an empty Min Stock and a Sale Price of '12x', while the name and the
    // purchase price are valid.
    click(&f, "CmdSave");
    // Every field that cannot be stored is named, and nothing is written.
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{QStringLiteral(
                 "Not saved:\nMin Stock: must be filled in.\nSale Price: \"12x\" is not a number.")});
    const auto stored = [] {
        return Gateway::shared()
            .query(
                QStringLiteral("select ItmName, MinStk, SalePrice, PurpRICE, OpStk, iu, PrcStk from items"))
            .rows()
            .first();
    };
    // The name is still Globe and the purchase price still 8, so the valid fields were not written
    // on their own.
    QCOMPARE(stored()[0].toString(), QStringLiteral("Globe"));
    QCOMPARE(stored()[3].toDouble(), 8.0);

    Messenger::clearRecorded();
    setText(&f, "txtMinStk", QStringLiteral("4"));
    setText(&f, "txtSalePrice", QStringLiteral("12"));
    // With both faults mended, one save writes all four typed fields.
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Updated")});
    const QVariantList rs = stored();
    QCOMPARE(rs[0].toString(), QStringLiteral("Globe XL"));
    QCOMPARE(rs[1].toDouble(), 4.0);
    QCOMPARE(rs[2].toDouble(), 12.0);
    QCOMPARE(rs[3].toDouble(), 9.25);
    QVERIFY(rs[4].isNull()); // the hidden opening stock went back as it was
    QCOMPARE(rs[5].toString(), QStringLiteral("گلوب"));
    QCOMPARE(rs[6].toDouble(), 7.0);
    // The form stays on the item and still offers Update.
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("&Update"));
}

void TestItems::steppingWrapsThroughEmptyRecord()
{
    // Keys 2, 5 and 9 leave gaps, so steps go from one existing key to the next rather than adding
    // one.
    Gateway::shared().execute(QStringLiteral(
        "insert into items (itmID, ItmName, dsable) values (2, 'b', 0), (5, 'c', 0), (9, 'd', 0)"));
    forms::FrmItems f;
    const auto at = [&] { return text(&f, "txtitemid") + u'/' + text(&f, "txtItm"); };
    click(&f, "CmdPrevious"); // a fresh form steps back to the last item
    QCOMPARE(at(), QStringLiteral("9/d"));
    // Two more steps pass 5 and reach 2, the smallest key.
    click(&f, "CmdPrevious");
    click(&f, "CmdPrevious");
    QCOMPARE(at(), QStringLiteral("2/b"));
    // Before 2 comes an empty record with id -1.
    click(&f, "CmdPrevious");
    QCOMPARE(at(), QStringLiteral("-1/"));
    // No item is shown there: what is typed is a new one.
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("&Save"));
    // From -1, a step back wraps round to the largest key, 9.
    click(&f, "CmdPrevious");
    QCOMPARE(at(), QStringLiteral("9/d"));
    click(&f, "CmdNext"); // past the last: key 0, no such item
    QCOMPARE(at(), QStringLiteral("0/"));
    // From 0, the next existing key is 2.
    click(&f, "CmdNext");
    QCOMPARE(at(), QStringLiteral("2/b"));
    setText(&f, "txtitemid", QStringLiteral("x"));
    click(&f, "CmdPrevious"); // not a number: set to the largest key, not shown
    // '9/b' shows the id moved to 9 while the fields still hold item b.
    QCOMPARE(at(), QStringLiteral("9/b"));
}

void TestItems::listGroupsAndSearches()
{
    Gateway::shared().execute(
        QStringLiteral("insert into items (itmID, ItmName, Language, dsable) values (0, 'Globe', 'Books', "
                       "0), (1, 'Globe', 'Books', 0), "
                       "(2, 'Atlas', 'Books', 0), (3, 'Pen', 'Office', 0), (4, 'O''Hara map', 'Books', 0)"));
    forms::FrmItems f;
    auto* grid = child<forms::DataGrid>(&f, "FGrid");
    QCOMPARE(grid->rows(), 4);
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QString()); // Books shown once
    // The search text starts with an apostrophe and must be matched as typed, finding only the one
    // item whose name holds it, shown in column 2.
    setText(&f, "txtSearch", QStringLiteral("'H"));
    click(&f, "cmdSearch");
    QCOMPARE(grid->rows(), 1);
    QCOMPARE(grid->text(0, 2), QStringLiteral("O'Hara map"));
    // Double-clicking a result row loads that item into the form.
    emit grid->rowDoubleClicked(0);
    QCOMPARE(text(&f, "txtItm"), QStringLiteral("O'Hara map"));
    // "%" and "_" are found as typed.
    Gateway::shared().execute(QStringLiteral(
        "insert into items (itmID, ItmName, Language, dsable) values (5, '50% off', 'Office', 0), "
        "(6, '50 off', 'Office', 0), (7, 'a_b', 'Office', 0), (8, 'axb', 'Office', 0)"));
    // Each search has a decoy, '50 off' and 'axb', which would also be found if % or _ stood for
    // any text or any one character.
    for (const auto& [typed, found] : {std::pair{"50%", "50% off"}, std::pair{"a_b", "a_b"}}) {
        setText(&f, "txtSearch", QString::fromLatin1(typed));
        click(&f, "cmdSearch");
        QCOMPARE(grid->rows(), 1);
        QCOMPARE(grid->text(0, 2), QString::fromLatin1(found));
    }
}

void TestItems::stockNumbersCountOn()
{
    Gateway::shared().execute(
        QStringLiteral("insert into items (itmID, ItmName, ItmCod) values (0, 'a', '9'), (1, 'b', '10')"));
    // Codes count on as numbers: the largest of 9 and 10 is 10, which gives 11; compared as text,
    // 9 would be the largest and give 10.
    forms::FrmItems f;
    QCOMPARE(text(&f, "txtitmcode"), QStringLiteral("11"));
}

void TestItems::enterWalksTheFields()
{
    forms::FrmItems f;
    f.show();
    // The form is made the active window so that key events move the application's focus and
    // focusWidget follows them.
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.LoadItem(QStringLiteral("-1")); // the entry panel in front
    QWidget* at = child<QLineEdit>(&f, "txtitmcode");
    at->setFocus();
    QStringList visited;
    const QStringList shownOrder{"CmbLanguage", "CmbType",     "CmbUnit",      "txtItm",    "txtManfac",
                                 "txtPartNo",   "txtPurPrice", "txtSalePrice", "txtMinStk", "CmdSave"};
    // Each Return goes to the focused widget and the widget focused next is recorded; ten presses
    // starting from txtitmcode must visit the ten names in order, ending on Save.
    for (int i = 0; i < shownOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, shownOrder);
    // Tab takes the same road: a purchase price never lands in the sale price.
    at->setFocus();
    visited.clear();
    for (int i = 0; i < shownOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // For Tab, only the first nine names, up to txtMinStk, are compared; where Tab goes after that
    // is not checked.
    QCOMPARE(visited.mid(0, 9), shownOrder.mid(0, 9));
    // No message was recorded, so neither walk saved or refused anything.
    QCOMPARE(Messenger::recorded().size(), 0);

    // Typed from the keyboard alone, Enter on Save saves.
    click(&f, "CmdClear");
    QTest::keyClicks(child<QLineEdit>(&f, "txtItm"), QStringLiteral("Globe"));
    child<QComboBox>(&f, "CmbLanguage")->setCurrentIndex(0);
    child<QComboBox>(&f, "CmbType")->setCurrentIndex(0);
    child<QComboBox>(&f, "CmbUnit")->setCurrentIndex(0);
    QTest::keyClicks(child<QLineEdit>(&f, "txtPurPrice"), QStringLiteral("8"));
    QTest::keyClicks(child<QLineEdit>(&f, "txtSalePrice"), QStringLiteral("10"));
    child<QPushButton>(&f, "CmdSave")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Saved")});
}

// Neither the sub category nor the unit is taken for the user: he is told
// to choose, or where to fill a list that is empty.
void TestItems::subCategoryAndUnitAreChosen()
{
    forms::FrmItems f;
    setText(&f, "txtItm", QStringLiteral("Globe"));
    choose(&f, "CmbLanguage", QStringLiteral("Books"));
    setText(&f, "txtSalePrice", QStringLiteral("10"));
    setText(&f, "txtPurPrice", QStringLiteral("8"));
    Messenger::clearRecorded();
    // The name, the category and both prices are set but no sub category or unit, and the first
    // message asks only for the sub category.
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Choose the Sub Catagory."});
    choose(&f, "CmbType", QStringLiteral("Atlas"));
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    // With Atlas chosen, the unit is the one field left to ask for.
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Choose the Unit."});
    Gateway::shared().execute(QStringLiteral("delete from units"));
    // The units are deleted before the form is cleared and filled again, and the save then says
    // where to add a unit instead of asking for one.
    f.Clear();
    setText(&f, "txtItm", QStringLiteral("Globe"));
    choose(&f, "CmbLanguage", QStringLiteral("Books"));
    choose(&f, "CmbType", QStringLiteral("Atlas"));
    setText(&f, "txtSalePrice", QStringLiteral("10"));
    setText(&f, "txtPurPrice", QStringLiteral("8"));
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{"The Unit list is empty: add one under Definations > Units and Cities first."});
    // None of the three saves wrote an item.
    QCOMPARE(rowCount(QStringLiteral("items")), 0);
}

// QTEST_MAIN provides main, along with the QApplication the forms need.
QTEST_MAIN(TestItems)
#include "tst_items.moc"
