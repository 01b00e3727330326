// The purchase form: lines, figures, saving with stock, purchase price and
// vendor balance, browsing, deleting and printing, against the real server.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/documents/LineGrid.h"
#include "forms/purchase/FrmPurchase.h"
#include "forms/reports/DocumentPrints.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QApplication>

using db::Gateway;
using forms::FrmPurchase;
using forms::Messenger;
using namespace testing;

namespace {

// Reads an item's stored purchase price by name. purchaseAndReturn uses it to see how a save
// changed the price.
double price(const QString& item)
{
    return numberOf(QStringLiteral("select PurpRICE from items where ItmName = ?"), {item});
}

// Item, price, quantity, serial number and Enter, as the shop types them.
void enterLine(FrmPurchase& f, const QString& item, const QString& qty, const QString& price = QString(),
               const QString& serial = QString())
{
    // A null price leaves txtPrice as the form set it; passing an empty string would overwrite it
    // instead.
    choose(&f, "CmbItem", item);
    if (!price.isNull())
        setText(&f, "txtPrice", price);
    setText(&f, "txtQty", qty);
    auto* serialNo = child<QLineEdit>(&f, "txtserialno");
    // The serial box is always set, so the empty default clears any serial left from the previous
    // line.
    serialNo->setText(serial);
    // Enter in the serial box commits the line to the grid.
    QTest::keyClick(serialNo, Qt::Key_Return);
}

} // namespace

// Fixture for the purchase entry form. Each test starts from two items, two vendors and one
// client, with an older clients row for Steel Co only.
class TestPurchase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void figures();
    void entryRefusals_data();
    void entryRefusals();
    void purchaseAndReturn_data();
    void purchaseAndReturn();
    void firstPurchaseNumbersAndPrint();
    void vendorWithoutOlderRow();
    void saveRefusedWithOpenLine();
    void reloadSaveAndDelete();
    void searching();
    void secondEnterAddsNoBlankLine();
};

void TestPurchase::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    // Forms are registered once for the run. firstPurchaseNumbersAndPrint expects a purchase print
    // window to be shown after a save.
    forms::RegisterForms();
    Messenger::startRecording();
}

void TestPurchase::init()
{
    emptyAllTables();
    Gateway& g = Gateway::shared();
    // Bolt starts at stock 10 and purchase price 8, Nut at stock 20 and price 3. The expected
    // stocks below build on these; Nut's OpStk 5 is not part of its figure, since 20 + 7 = 27.
    g.execute(QStringLiteral(
        "insert into items (itmID, ItmName, OpStk, PrcStk, PurpRICE, SalePrice, dsable) values "
        "(1, 'Bolt', 0, 10, 8, 11, 0), (2, 'Nut', 5, 20, 3, 4, 0)"));
    // Account 5 is a vendor with opening balance 100, 6 a vendor with nothing, and 7 a client that
    // must not appear among the vendors.
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, ClientType, dsable, OpeningBalance, ProcessBalance) "
        "values (5, 'Steel Co', 'Vendor', 0, 100, 0), (6, 'New Vendor', 'Vendor', 0, 0, 0), "
        "(7, 'Acme', 'Clients', 0, 0, 0)"));
    // Only Steel Co has a row in the older clients table; vendorWithoutOlderRow relies on New
    // Vendor having none.
    g.execute(
        QStringLiteral("insert into clients (ClID, CLNAME, CLTYPE, DIST, CP, CRLMT, OPBAL, PRCBAL) values "
                       "(1, 'Steel Co', 'Vendor', 'Lahore', 'Rana', 1000, 100, 0)"));
    app::session().CurrentUser = QStringLiteral("ALI");
    Messenger::clearRecorded();
}

void TestPurchase::cleanup()
{
    // Closes any purchase print window a save left shown, so it does not carry into the next test.
    closeWindows<forms::rpt_PurPrint>();
}

void TestPurchase::figures()
{
    FrmPurchase f;
    // Only vendors are offered.
    QCOMPARE(child<QComboBox>(&f, "CmbClients")->findText(QStringLiteral("Acme")), -1);
    // Vendor 5's opening balance of 100 shows as the previous balance.
    chooseData(&f, "CmbClients", 5);
    QCOMPARE(text(&f, "txtPrvBal"), QStringLiteral("100"));
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("4"), QStringLiteral("12.5"), QStringLiteral("SN-1"));
    // Column 5 is the amount, 4 × 12.5 = 50, and column 7 holds the serial number.
    QCOMPARE(f.grid()->text(1, 5), QStringLiteral("50"));
    QCOMPARE(f.grid()->text(1, 7), QStringLiteral("SN-1"));
    QCOMPARE(f.grid()->text(1, 6), QStringLiteral("11")); // the item's sale price, kept hidden
    // The same item again with no serial gives a second line worth another 50.
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("4"), QStringLiteral("12.5"));
    setText(&f, "txtDiscount", QStringLiteral("10"));
    // Total 100 less discount 10 gives net 90, all on credit, and the current balance is 100 − 90
    // = 10.
    QCOMPARE(
        (QStringList{text(&f, "txtTB"), text(&f, "txtNb"), text(&f, "txtCredit"), text(&f, "txtCurBal")}),
        (QStringList{"100", "90", "90", "10"}));
    // A discount that is no number counts as 0.
    setText(&f, "txtDiscount", QStringLiteral("ten"));
    QCOMPARE(text(&f, "txtNb"), QStringLiteral("100"));
    // Editing line 2 of 2 loads its serial number; removing line 1 leaves one line.
    f.EditSelRow(1);
    QCOMPARE(text(&f, "txtserialno"), QStringLiteral("SN-1"));
    QCOMPARE(text(&f, "txtPrice"), QStringLiteral("12.5"));
    click(&f, "cmdDelRow");
    QCOMPARE(f.lineCount(), 1);
    // After the removal, the remaining line is numbered 1.
    QCOMPARE(f.grid()->text(1, 0), QStringLiteral("1"));
}

void TestPurchase::entryRefusals_data()
{
    // Each row is a quantity the line entry must refuse, with the single message it raises.
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0"
                          << "Invalid Entery";
    QTest::newRow("below zero") << "-2"
                                << "Invalid Entery";
    QTest::newRow("letters") << "abc"
                             << "Invalid Qty";
}

void TestPurchase::entryRefusals()
{
    QFETCH(QString, qty);
    QFETCH(QString, message);
    FrmPurchase f;
    enterLine(f, QStringLiteral("Bolt"), qty);
    QCOMPARE(Messenger::recordedTexts(), QStringList{message});
    // A refused quantity adds no line.
    QCOMPARE(f.lineCount(), 0);
}

void TestPurchase::purchaseAndReturn_data()
{
    QTest::addColumn<QString>("trans");
    QTest::addColumn<double>("stockAfter");
    QTest::addColumn<double>("priceAfter");
    QTest::addColumn<double>("balanceAfter");
    QTest::addColumn<double>("olderAfter");
    // Three Bolts at 9.5 come to 28.5. A purchase takes stock from 10 to 13, sets the price to
    // 9.5, the balance to −28.5 and the older balance to +28.5. A return takes stock to 7, leaves
    // the price at 8 and moves both balances the other way.
    QTest::newRow("purchase") << "Purchase" << 13.0 << 9.5 << -28.5 << 28.5;
    QTest::newRow("return") << "Purchase Return" << 7.0 << 8.0 << 28.5 << -28.5;
}

void TestPurchase::purchaseAndReturn()
{
    QFETCH(QString, trans);
    QFETCH(double, stockAfter);
    QFETCH(double, priceAfter);
    QFETCH(double, balanceAfter);
    QFETCH(double, olderAfter);
    FrmPurchase f;
    chooseData(&f, "CmbClients", 5);
    choose(&f, "CmbTrans", trans);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("3"), QStringLiteral("9.5"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is Saved"));
    QCOMPARE(stockOf(QStringLiteral("Bolt")), stockAfter);
    QCOMPARE(price(QStringLiteral("Bolt")), priceAfter);
    QCOMPARE(balanceOf(5), balanceAfter);
    QCOMPARE(olderBalanceOf(QStringLiteral("Steel Co")), olderAfter);
}

void TestPurchase::firstPurchaseNumbersAndPrint()
{
    FrmPurchase f;
    // With no purchases saved, the next number and the purchase order number both show 0.
    QCOMPARE(text(&f, "txtClnID"), QStringLiteral("0"));
    QCOMPARE(text(&f, "txtPoNo"), QStringLiteral("0"));
    chooseData(&f, "CmbClients", 5);
    // Two Nut lines at 3 come to 2×3 + 5×3 = 21, all on credit, so CASH is 0 and CREDIT 21.
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("2"), QStringLiteral("3"));
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("5"), QStringLiteral("3"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    QCOMPARE(stockOf(QStringLiteral("Nut")), 27.0); // two lines of one item: +7
    const db::ResultSet m = Gateway::shared().query(
        QStringLiteral("select BillNo, PoNo, CLNT, CASH, CREDIT, Remarks, BLTYPE from purmain"));
    // Columns 0, 1, 2, 5 and 6: bill 0, PO 0, vendor 5, remarks "-" and bill type New.
    QCOMPARE((QStringList{m.text(0), m.text(1), m.text(2), m.text(5), m.text(6)}),
             (QStringList{"0", "0", "5", "-", "New"}));
    QCOMPARE(m.field(3).toDouble(), 0.0);
    QCOMPARE(m.field(4).toDouble(), 21.0);
    // The newest audit row describes the new bill 0.
    QCOMPARE(
        Gateway::shared().query(QStringLiteral("select Descr from logprofile order by AutoID desc")).text(0),
        QStringLiteral("Bill 0 - New   -->   - "));
    // The save left a purchase print window shown, with one page.
    QVERIFY(shownWindow<forms::rpt_PurPrint>());
    QCOMPARE(shownWindow<forms::rpt_PurPrint>()->viewer()->pageCount(), 1);
    // After the save, the PO number and the count both read 1.
    QCOMPARE(text(&f, "txtPoNo"), QStringLiteral("1"));
    QCOMPARE(text(&f, "txtTotalNo"), QStringLiteral("1"));
}

void TestPurchase::vendorWithoutOlderRow()
{
    FrmPurchase f;
    // New Vendor has no older clients row, so the previous balance comes from the accounts table.
    chooseData(&f, "CmbClients", 6);
    QCOMPARE(text(&f, "txtPrvBal"), QStringLiteral("0")); // from the accounts table
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("10"));
    // 2 × 10 = 20 owed to the vendor, shown as −20.
    QCOMPARE(text(&f, "txtCurBal"), QStringLiteral("-20"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    QCOMPARE(balanceOf(6), -20.0);
    // No older row is created for him: Steel Co's stays 0 and clients still holds one row.
    QCOMPARE(olderBalanceOf(QStringLiteral("Steel Co")), 0.0);
    QCOMPARE(rowCount(QStringLiteral("clients")), 1);
    // A return to him: he has no credit limit, so nothing is said.
    Messenger::clearRecorded();
    // The same form is reused, so the vendor is chosen again before the return.
    chooseData(&f, "CmbClients", 6);
    choose(&f, "CmbTrans", QStringLiteral("Purchase Return"));
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    // A return of 1 × 10 brings −20 to −10.
    QCOMPARE(balanceOf(6), -10.0);
}

void TestPurchase::saveRefusedWithOpenLine()
{
    FrmPurchase f;
    chooseData(&f, "CmbClients", 5);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    f.EditSelRow(1);
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Can not Save.Check your form values"});
    // Nothing reaches purmain.
    QCOMPARE(rowCount(QStringLiteral("purmain")), 0);
}

void TestPurchase::reloadSaveAndDelete()
{
    FrmPurchase f;
    chooseData(&f, "CmbClients", 5);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("3"), QStringLiteral("10"));
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("4"), QStringLiteral("3"));
    click(&f, "CmdSave");
    // Bolt: 10 + 3.
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 13.0);
    // FndNavMain(0) loads the saved purchase back into the form, with both lines and its vendor.
    f.FndNavMain(0);
    QCOMPARE(f.lineCount(), 2);
    QCOMPARE(child<QComboBox>(&f, "CmbClients")->currentText(), QStringLiteral("Steel Co"));
    // Drop the Nut line and save again: exactly the current lines remain,
    // and stock moves as one save of this version.
    f.EditSelRow(2);
    click(&f, "cmdDelRow");
    click(&f, "CmdSave");
    // Saving again replaces the detail rows rather than adding to them. One row remains, Bolt
    // stays 13 (not 16), Nut returns to 20, and the vendor is owed 3 × 10 = 30.
    QCOMPARE(rowCount(QStringLiteral("purdetail")), 1);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 13.0);
    QCOMPARE(stockOf(QStringLiteral("Nut")), 20.0);
    QCOMPARE(balanceOf(5), -30.0);
    QCOMPARE(olderBalanceOf(QStringLiteral("Steel Co")), 30.0);
    // Delete asks first; No keeps it, Yes takes everything back.
    f.FndNavMain(0);
    Messenger::clearRecorded();
    // The first confirmation is answered No, the second Yes.
    Messenger::setNextAnswers({false, true});
    click(&f, "cmdDelete");
    QCOMPARE(rowCount(QStringLiteral("purmain")), 1);
    click(&f, "cmdDelete");
    // first() is the first confirmation question. It names the purchase number and the vendor.
    QCOMPARE(Messenger::recorded().first().text,
             QStringLiteral("         Are You sure to delete\nPurchase 0 - Steel Co"));
    QCOMPARE(Messenger::recorded().first().title, QStringLiteral("Delete"));
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is deleted"));
    QCOMPARE(rowCount(QStringLiteral("purmain")), 0);
    // Deleting takes stock and both balances back to their starting values.
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 10.0);
    QCOMPARE(balanceOf(5), 0.0);
    QCOMPARE(olderBalanceOf(QStringLiteral("Steel Co")), 0.0);
}

void TestPurchase::searching()
{
    FrmPurchase f;
    chooseData(&f, "CmbClients", 5);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    // The purchase order number typed before saving is what the search box finds later.
    setText(&f, "txtPoNo", QStringLiteral("44"));
    click(&f, "CmdSave");
    Messenger::clearRecorded();
    // Searching for a number no purchase carries raises one message naming that number.
    setText(&f, "txtSearch", QStringLiteral("45"));
    click(&f, "cmdShow");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"No purchase has Purchase Order No 45."});
    setText(&f, "txtSearch", QStringLiteral("44"));
    click(&f, "cmdShow");
    QCOMPARE(f.lineCount(), 1);
    QCOMPARE(text(&f, "txtPoNo"), QStringLiteral("44"));
}

// Enter pressed again in the serial number after a line adds no line
// without an item; every line opens for removal.
void TestPurchase::secondEnterAddsNoBlankLine()
{
    FrmPurchase f;
    chooseData(&f, "CmbClients", 5);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("3"), QStringLiteral("9"));
    QCOMPARE(f.lineCount(), 1);
    Messenger::clearRecorded();
    // The first line left no item selected, so Enter again is refused with Select Item.
    QTest::keyClick(child<QLineEdit>(&f, "txtserialno"), Qt::Key_Return);
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Select Item"});
    // Every line in the grid has an item in column 1.
    for (int line = 1; line <= f.lineCount(); ++line)
        QVERIFY2(!f.grid()->text(line, 1).isEmpty(), qPrintable(QString::number(line)));
    QCOMPARE(f.lineCount(), 1);
    emit f.grid()->lineDoubleClicked(1);
    click(&f, "cmdDelRow");
    QCOMPARE(f.lineCount(), 0);
}

QTEST_MAIN(TestPurchase)
#include "tst_purchase.moc"
