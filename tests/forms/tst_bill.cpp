// The bill form driven as the shop drives it: lines, figures, saving,
// browsing, deleting and printing, against the real server.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/documents/FrmBill.h"
#include "forms/documents/LineGrid.h"
#include "forms/reports/Rpt_Bill.h"
#include "store/Document.h"
#include "store/ItemStore.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCompleter>
#include <QDateEdit>
#include <QHeaderView>

using db::Gateway;
using forms::FrmBill;
using forms::Messenger;
using namespace testing;

namespace {

// Writes one settings row with REPLACE and bound parameters, so quotes in a value need no
// escaping. A row that clashes on a unique key is swapped rather than refused. Tests call this
// before the form reads the setting, or before Clear makes it read again.
void setSetting(const QString& from, const QString& type, const QString& value)
{
    Gateway::shared().execute(
        QStringLiteral("replace into settings (svalueFrom, SetingType, sValue) values (?,?,?)"),
        {from, type, value});
}

// Types one line into the editor as the shop does: item, quantity, GST
// percent, then the rate and Enter.
void enterLine(FrmBill& f, const QString& item, const QString& qty, const QString& rate,
               const QString& gst = QString())
{
    choose(&f, "CmbItem", item);
    setText(&f, "txtNoofPack", qty);
    // An empty gst still goes through setText, so a percent left from an earlier line cannot ride
    // into this one.
    setText(&f, "txtTaxPer", gst);
    // The rate is set on the widget itself, and Enter is pressed there, because Enter in the rate
    // box is what commits the line to the grid.
    auto* price = child<QLineEdit>(&f, "txtPrice");
    price->setText(rate);
    QTest::keyClick(price, Qt::Key_Return);
}

} // namespace

// Each private slot is one scenario run against the real server. A slot ending in _data supplies
// the rows that its partner slot reads with QFETCH, so that slot runs once per row.
class TestBill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lineFigures_data();
    void lineFigures();
    void totalsChain();
    void withThisBillBySaleType_data();
    void withThisBillBySaleType();
    void entryRefusals();
    void editAndRemoveLines();
    void nextLineStartsWithoutTaxAndService();
    void percentThatIsNoNumberIsRefused();
    void gridHeadersAreReadWhole();
    void creditLimitWarnsOrRefuses_data();
    void creditLimitWarnsOrRefuses();
    void stockWarnsOrRefuses_data();
    void stockWarnsOrRefuses();
    void duplicateItems();
    void itemListFollowsCatalogueChanges();
    void firstSaveWritesBillStockBalanceAuditAndPrint();
    void saveRefusals();
    void returnLowersBalanceAndDeleteTakesBack();
    void apostrophesAreStored();
    void onlyTheChosenAccountMoves();
    void takenNumberMovesOnAndKeepsTheBill();
    void failureAfterLinesLeavesNoTrace();
    void loadThenUpdateRewritesTheSameBill();
    void lineKeepsTheItemChosen();
    void scannedCodesFillTheBillFromTheKeyboard();
    void everyKeptColumnHasAField();
    void steppingWrapsThroughEmptyRecords();
    void searching();
    void deleteOnlyWhatIsShown();
};

// Runs once before all slots. Message boxes go to Messenger's record, so checks read their texts
// and scripted answers stand in for a user.
void TestBill::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    forms::RegisterForms();
    Messenger::startRecording();
}

// Runs before every slot, so each scenario starts from the same catalogue and accounts whatever
// the last one saved.
void TestBill::init()
{
    emptyAllTables();
    Gateway& g = Gateway::shared();
    // Bolt has 40 in stock, which the stock and line tests count down from. Nut has 10 and O'Ring
    // 10; SQL's doubled quote stores the name O'Ring. Old has dsable 1, so it must never appear in
    // the item list.
    g.execute(
        QStringLiteral("insert into items (itmID, ItmName, OpStk, PrcStk, PurpRICE, PrBundle, dsable) values "
                       "(1, 'Bolt', 0, 40, 8, 1, 0), (2, 'Nut', 5, 10, 3, 1, 0), "
                       "(3, 'O''Ring', 0, 10, 2, 1, 0), (4, 'Old', 0, 1, 1, 1, 1)"));
    // Account 1 Acme owes 400 opening plus 600 processed, which the form shows as 1000, and has a
    // 5000 limit. Account 2 is also named Acme, so tests pick accounts by id with chooseData,
    // never by name. Account 4 is a Vendor.
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, ClientType, dsable, OpeningBalance, ProcessBalance, Districts, "
        "ContactPerson, CreditLimit, FixPerage) values "
        "(1, 'Acme', 'Clients', 0, 400, 600, 'Lahore', 'Imran', 5000, 1), "
        "(2, 'Acme', 'Clients', 0, 0, 100, 'Multan', 'Asad', 0, 1), "
        "(3, 'O''Brien', 'Clients', 0, 0, 0, 'Quetta', 'Ali', 0, 1), "
        "(4, 'Supplier', 'Vendor', 0, 0, 0, '', '', 0, 0)"));
    g.execute(QStringLiteral("insert into units values ('Items'), ('Box')"));
    // EditSalePrice 1 leaves the rate box writable; entryRefusals sets it to 0 to see the
    // read-only case.
    setSetting(QStringLiteral("Invoice Setting"), QStringLiteral("EditSalePrice"), QStringLiteral("1"));
    setSetting(QStringLiteral("Comission"), QStringLiteral("Comission%age"), QStringLiteral("1"));
    // ALI is the name expected in billmain.EBY, in the log rows and in the credit-override right.
    app::session().CurrentUser = QStringLiteral("ALI");
    // Whatever the seeding or an earlier slot recorded is dropped, so each slot's message checks
    // see only its own texts.
    Messenger::clearRecorded();
}

// Each successful save opens a Rpt_Bill. Closing them after every slot keeps shownWindow from
// finding a print left by an earlier scenario.
void TestBill::cleanup()
{
    closeWindows<forms::Rpt_Bill>();
}

void TestBill::lineFigures_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("gst");
    // Cells are read from grid columns 3, 4, 5, 11 and 12 in that order. Example row one: 5 × 20 =
    // 100, plus 10 % tax of 10, gives an amount of 110.
    QTest::addColumn<QStringList>("cells"); // rate, qty, amount, tax %, tax Rs
    QTest::newRow("GST 10 %") << "5"
                              << "20"
                              << "10" << QStringList{"20", "5", "110", "10", "10"};
    QTest::newRow("empty GST counts 0") << "5"
                                        << "20"
                                        << "" << QStringList{"20", "5", "100", "", "0"};
    // A plain double product 3 × 0.1 prints as 0.30000000000000004 at full precision. This row
    // checks that the grid and total show 0.3.
    QTest::newRow("decimals stay exact") << "3"
                                         << "0.1"
                                         << "" << QStringList{"0.1", "3", "0.3", "", "0"};
    // 500 Bolts against 40 in stock is accepted at entry with no message. Stock is only checked at
    // save, in stockWarnsOrRefuses.
    QTest::newRow("more than the stock") << "500"
                                         << "2"
                                         << "" << QStringList{"2", "500", "1000", "", "0"};
}

void TestBill::lineFigures()
{
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, gst);
    QFETCH(QStringList, cells);
    FrmBill f;
    enterLine(f, QStringLiteral("Bolt"), qty, rate, gst);
    // No message at all, so the over-stock and empty-GST rows are accepted silently.
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    auto* grid = f.grid();
    QCOMPARE(grid->lineCount(), 1);
    QCOMPARE((QStringList{grid->text(1, 3), grid->text(1, 4), grid->text(1, 5), grid->text(1, 11),
                          grid->text(1, 12)}),
             cells);
    QCOMPARE(grid->text(1, 1), QStringLiteral("Bolt"));
    // Column 2 shows the item's stock at the moment of entry; Bolt has 40 from init.
    QCOMPARE(grid->text(1, 2), QStringLiteral("40")); // stock when entered
    QCOMPARE(grid->text(1, 6), QStringLiteral("8"));  // cost from the item
    QCOMPARE(grid->text(1, 13), QStringLiteral("None"));
    // With a single line the bill total txtTB equals that line's amount cell.
    QCOMPARE(text(&f, "txtTB"), cells[2]);
}

void TestBill::totalsChain()
{
    FrmBill f;
    chooseData(&f, "CmbClients", 3);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("110"));
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("1"), QStringLiteral("390"));
    setText(&f, "txtDiscPer", QStringLiteral("10"));
    setText(&f, "txtFrght", QStringLiteral("50"));
    setText(&f, "txtGstPer", QStringLiteral("17"));
    setText(&f, "txtComission", QStringLiteral("1"));
    QCOMPARE((QStringList{text(&f, "txtTB"), text(&f, "txtDiscount"), text(&f, "txtGstRs"), text(&f, "txtNb"),
                          text(&f, "txtCredit"), text(&f, "txtCommisionRs")}),
             (QStringList{"500", "50", "85", "585", "585", "5.85"}));
    // An adjust below zero lowers the base; an empty discount percent keeps
    // the amount; an empty commission percent becomes 1 at once.
    setText(&f, "txtFrght", QStringLiteral("-20"));
    QCOMPARE(text(&f, "txtNb"), QStringLiteral("503.1")); // (500 - 20 - 50) * 1.17
    setText(&f, "txtDiscPer", QString());
    QCOMPARE(text(&f, "txtDiscount"), QStringLiteral("50"));
    setText(&f, "txtComission", QString());
    // The commission box refills itself the moment it is emptied, with no save needed.
    QCOMPARE(text(&f, "txtComission"), QStringLiteral("1"));
}

void TestBill::withThisBillBySaleType_data()
{
    QTest::addColumn<QString>("trans");
    QTest::addColumn<QString>("withBill");
    QTest::newRow("sale") << "Sale"
                          << "1200";
    QTest::newRow("sale return") << "Sale Return"
                                 << "800";
}

void TestBill::withThisBillBySaleType()
{
    QFETCH(QString, trans);
    QFETCH(QString, withBill);
    FrmBill f;
    // Choosing the account also fills the district and contact boxes from its row.
    chooseData(&f, "CmbClients", 1); // opening 400 + processed 600
    QCOMPARE(text(&f, "txtPrvBal"), QStringLiteral("1000"));
    QCOMPARE(text(&f, "txtDis"), QStringLiteral("Lahore"));
    QCOMPARE(text(&f, "txtRef"), QStringLiteral("Imran"));
    choose(&f, "CmbTrans", trans);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("100"));
    QCOMPARE(text(&f, "txtNb"), QStringLiteral("200"));
    // With a previous balance of 1000 and a bill of 2 × 100 = 200, a Sale adds to give 1200, while
    // a Sale Return subtracts to give 800.
    QCOMPARE(text(&f, "txtCurBal"), withBill);
}

// Line entry is refused case by case: no quantity, a zero quantity, letters in the quantity, and
// an empty read-only rate. A disabled item is never offered. The expected texts are compared
// exactly as the form spells them.
void TestBill::entryRefusals()
{
    FrmBill f;
    auto* price = child<QLineEdit>(&f, "txtPrice");
    // Nothing typed: the line quantity is still empty.
    QTest::keyClick(price, Qt::Key_Return);
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Invalid Qty"});
    Messenger::clearRecorded();
    // A zero quantity.
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("0"), QStringLiteral("5"));
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Invalid Entery"});
    Messenger::clearRecorded();
    // Letters in the quantity.
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("2x"), QStringLiteral("5"));
    // Only the first text is checked, since letters in the quantity may raise more than one
    // message.
    QCOMPARE(Messenger::recordedTexts().first(), QStringLiteral("Invalid Pack"));
    Messenger::clearRecorded();
    // A rate that may not be typed stays empty: every entry is refused.
    setSetting(QStringLiteral("Invoice Setting"), QStringLiteral("EditSalePrice"), QStringLiteral("0"));
    // Clear makes the form read EditSalePrice again, which is why the rate box turns read-only
    // only after it.
    f.Clear();
    QVERIFY(price->isReadOnly());
    choose(&f, "CmbItem", QStringLiteral("Bolt"));
    setText(&f, "txtNoofPack", QStringLiteral("2"));
    // The rate box is left empty because it cannot be typed into, and that alone refuses the
    // entry.
    QTest::keyClick(price, Qt::Key_Return);
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Invalid Entery"});
    QCOMPARE(f.lineCount(), 0);
    // Disabled items are not offered.
    QCOMPARE(child<QComboBox>(&f, "CmbItem")->findText(QStringLiteral("Old")), -1);
}

// Three lines of 10, 20 and 30 total 60. Deleting with no row open is refused. Opening a row moves
// it into the editor and blanks its item cell. A second open while one is already in the editor is
// refused.
void TestBill::editAndRemoveLines()
{
    FrmBill f;
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("2"), QStringLiteral("10"));
    enterLine(f, QStringLiteral("O'Ring"), QStringLiteral("3"), QStringLiteral("10"));
    QCOMPARE(text(&f, "txtTB"), QStringLiteral("60"));
    click(&f, "cmdDelRow");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Select Row Firstly"});
    // Open line 2: its item cells empty; a second double click is refused.
    f.EditSelRow(2);
    QCOMPARE(f.grid()->text(2, 1), QString());
    QCOMPARE(text(&f, "txtNoofPack"), QStringLiteral("2"));
    f.EditSelRow(1);
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Can not Edit Row"));
    // Enter replaces it.
    setText(&f, "txtNoofPack", QStringLiteral("4"));
    QTest::keyClick(child<QLineEdit>(&f, "txtPrice"), Qt::Key_Return);
    QCOMPARE(f.grid()->text(2, 1), QStringLiteral("Nut"));
    QCOMPARE(f.grid()->text(2, 5), QStringLiteral("40"));
    QCOMPARE(text(&f, "txtTB"), QStringLiteral("80"));
    // Remove line 2 of 3: lines renumbered, totals recomputed.
    f.EditSelRow(2);
    click(&f, "cmdDelRow");
    QCOMPARE(f.lineCount(), 2);
    QCOMPARE((QStringList{f.grid()->text(1, 0), f.grid()->text(2, 0), f.grid()->text(2, 1)}),
             (QStringList{"1", "2", "O'Ring"}));
    // 10 + 30 = 40 once Nut is gone, and O'Ring is renumbered from 3 to 2.
    QCOMPARE(text(&f, "txtTB"), QStringLiteral("40"));
}

// A line's tax percent, service type and note do not carry into the next.
void TestBill::nextLineStartsWithoutTaxAndService()
{
    FrmBill f;
    choose(&f, "cmbSrvType", QStringLiteral("Services"));
    setText(&f, "txtDescription", QStringLiteral("fitting"));
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("17"));
    QCOMPARE((QStringList{text(&f, "txtTaxPer"), child<QComboBox>(&f, "cmbSrvType")->currentText(),
                          text(&f, "txtDescription")}),
             (QStringList{QString(), QStringLiteral("None"), QString()}));
    // The second line is typed without enterLine on purpose. enterLine would empty the tax box
    // itself, so only this way does the check prove the form cleared it.
    choose(&f, "CmbItem", QStringLiteral("Nut"));
    setText(&f, "txtNoofPack", QStringLiteral("1"));
    auto* price = child<QLineEdit>(&f, "txtPrice");
    price->setText(QStringLiteral("10"));
    QTest::keyClick(price, Qt::Key_Return);
    QCOMPARE(f.lineCount(), 2);
    QCOMPARE(text(&f, "txtTB"), QStringLiteral("21.7")); // 10 + 1.70 tax, then 10 without
}

// Tax % on a line and Discount % on the bill: text that is no number is
// refused naming the box, never taken as 0.
void TestBill::percentThatIsNoNumberIsRefused()
{
    FrmBill f;
    chooseData(&f, "CmbClients", 3);
    // The tax percent is a one followed by the letter o. The line must be refused rather than
    // stored untaxed.
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("1o"));
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Tax % must be a number, not \"1o\"."});
    QCOMPARE(f.lineCount(), 0);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"));
    QCOMPARE(f.lineCount(), 1);
    // A rate of 17 digits would be stored as another number.
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("1"), QStringLiteral("12345678901234567"));
    QCOMPARE(
        Messenger::recordedTexts().last(),
        QStringLiteral("Rate \"12345678901234567\" has more digits than can be kept exactly (at most 15)."));
    QCOMPARE(f.lineCount(), 1);
    // A bad discount percent is not caught on typing; it is found at save, and no bill row is
    // written.
    setText(&f, "txtDiscPer", QStringLiteral("5x"));
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Discount % must be a number, not \"5x\"."});
    QCOMPARE(rowCount(QStringLiteral("billmain")), 0);
}

// No column of the lines is narrower than its header ("ervice Typ").
void TestBill::gridHeadersAreReadWhole()
{
    FrmBill f;
    forms::LineGrid* grid = f.grid();
    const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
    // Hidden columns are skipped. For each shown column, the header text's width in the header
    // font must fit, and a failure names the header.
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString header = grid->horizontalHeaderItem(c)->text();
        QVERIFY2(grid->columnWidth(c) >= metrics.horizontalAdvance(header), qPrintable(header));
    }
}

void TestBill::creditLimitWarnsOrRefuses_data()
{
    // control is the CreditControl setting and right is the override row in loginrights. answer is
    // the scripted reply, and saved is whether a bill row must appear.
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("answer"); // to "save it past the limit?"
    QTest::addColumn<bool>("saved");
    QTest::newRow("warning only") << false << false << true << true;
    // With control on, a user without the override right cannot save past the limit, whatever they
    // answer.
    QTest::newRow("control, no right") << true << false << true << false;
    QTest::newRow("control, right, yes") << true << true << true << true;
    QTest::newRow("control, right, no") << true << true << false << false;
}

// Acme owes 1,000 of a 5,000 limit; a bill of 4,800 takes him past it.
void TestBill::creditLimitWarnsOrRefuses()
{
    QFETCH(bool, control);
    QFETCH(bool, right);
    QFETCH(bool, answer);
    QFETCH(bool, saved);
    setSetting(QStringLiteral("Invoice Setting"), QStringLiteral("CreditControl"), control ? "1" : "0");
    if (right)
        Gateway::shared().execute(
            QStringLiteral("insert into loginrights (SrNo, DisplayMnu, updLogin) values "
                           "(0, 'Override credit limit', 'ALI')"));
    FrmBill f;
    chooseData(&f, "CmbClients", 1);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("40"), QStringLiteral("120"));
    const QString after = text(&f, "txtCurBal");
    Messenger::clearRecorded();
    // This reply is handed to the first question the save asks, which is whether to save past the
    // limit.
    Messenger::setNextAnswers({answer});
    click(&f, "CmdSave");
    // value(0) yields an empty string when nothing was recorded, so a missing warning fails the
    // check instead of indexing past the end.
    const QString said = Messenger::recordedTexts().value(0);
    QVERIFY2(
        said.startsWith(QStringLiteral("Credit Limint Exceded\n\nAcme\nCredit limit: 5000\nBalance: 1000\n"
                                       "This bill: ")) &&
            said.contains(QStringLiteral("With this bill: ") + after),
        qPrintable(said));
    QCOMPARE(Messenger::recordedTexts().contains(QStringLiteral("Record is Saved")), saved);
    QCOMPARE(rowCount(QStringLiteral("billmain")), saved ? 1 : 0);
    if (!saved)
        QCOMPARE(f.lineCount(), 1); // the bill stays on screen
    const QStringList overrides = rowsOf(
        QStringLiteral("select Eby, Descr from logprofile where Descr like 'Credit limit overridden%'"));
    // The log row is written only when the limit is actually overridden, meaning control, right
    // and a yes all hold.
    QCOMPARE(overrides.size(), control && right && answer ? 1 : 0);
    if (!overrides.isEmpty())
        QVERIFY2(
            overrides.first().startsWith(QStringLiteral("Eby=ALI|Descr=Credit limit overridden - Bill 0 - "
                                                        "Acme - limit 5000, with this bill ")) &&
                overrides.first().contains(QStringLiteral(", over by ")),
            qPrintable(overrides.first()));
}

void TestBill::stockWarnsOrRefuses_data()
{
    QTest::addColumn<bool>("control");
    QTest::newRow("warning only") << false;
    QTest::newRow("stock control") << true;
}

// 40 Bolts in stock; a bill of 50.
void TestBill::stockWarnsOrRefuses()
{
    QFETCH(bool, control);
    setSetting(QStringLiteral("Invoice Setting"), QStringLiteral("StockControl"), control ? "1" : "0");
    FrmBill f;
    chooseData(&f, "CmbClients", 3);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("50"), QStringLiteral("1"));
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    QVERIFY2(Messenger::recordedTexts().value(0).startsWith(
                 QStringLiteral("Not enough in stock:\nBolt: in stock 40, this bill 50")),
             qPrintable(Messenger::recordedTexts().value(0)));
    QCOMPARE(rowCount(QStringLiteral("billmain")), control ? 0 : 1);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), control ? 40.0 : -10.0);
    // A stored bill of 30 of the 40, reopened and saved again, takes back
    // its own 30 first: nothing is short.
    if (!control) {
        // Bill 0 is reloaded and its only line is changed from 50 to 30 and saved. Stock becomes
        // -10 + 50 - 30 = 10.
        f.FndNavMain(0);
        f.EditSelRow(1);
        setText(&f, "txtNoofPack", QStringLiteral("30"));
        QTest::keyClick(child<QLineEdit>(&f, "txtPrice"), Qt::Key_Return);
        click(&f, "CmdSave");
        // The save opened a print window, which is closed before the next save opens another.
        closeWindows<forms::Rpt_Bill>();
        QCOMPARE(stockOf(QStringLiteral("Bolt")), 10.0);
        f.FndNavMain(0);
        Messenger::clearRecorded();
        // Saving bill 0 unchanged gives back its own 30 before checking, so 10 + 30 = 40 covers 30
        // and the first message is the save itself.
        click(&f, "CmdSave");
        QCOMPARE(Messenger::recordedTexts().value(0), QStringLiteral("Record is Saved"));
    }
}

void TestBill::duplicateItems()
{
    FrmBill f;
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    // By default the same item may appear on two lines.
    QCOMPARE(f.lineCount(), 2);
    // The setting changes with the form open, and the very next entry obeys it, with no Clear
    // needed.
    setSetting(QStringLiteral("Invoice Setting"), QStringLiteral("SaveDuplicateItemInBill"),
               QStringLiteral("1"));
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Duplicate Entery Found"});
    QCOMPARE(Messenger::recorded().last().icon, Messenger::Icon::Critical);
    QCOMPARE(f.lineCount(), 2);
    // The open line is not a duplicate of itself.
    f.EditSelRow(2);
    click(&f, "cmdDelRow");
    f.EditSelRow(1);
    setText(&f, "txtNoofPack", QStringLiteral("3"));
    QTest::keyClick(child<QLineEdit>(&f, "txtPrice"), Qt::Key_Return);
    QCOMPARE(f.grid()->text(1, 4), QStringLiteral("3"));
}

// The item list is refilled after each line; a list whose items have not
// changed is kept as it is, one that has is read again.
void TestBill::itemListFollowsCatalogueChanges()
{
    FrmBill f;
    auto* items = child<QComboBox>(&f, "CmbItem");
    // Three items are listed because Old is disabled.
    QCOMPARE(items->count(), 3);
    store::Item washer;
    washer.name = QStringLiteral("Washer");
    washer.category = QStringLiteral("Hardware");
    washer.unit = QStringLiteral("Items");
    washer.purchasePrice = QStringLiteral("1");
    washer.salePrice = QStringLiteral("2");
    washer.minStock = QStringLiteral("0");
    const qint64 id = store::ItemStore().insert(washer, testing::author());
    // The list is refilled only when a line is entered, so Washer appears after this line and not
    // at the insert.
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    QVERIFY(items->findText(QStringLiteral("Washer")) >= 0);
    washer.id = id;
    washer.disabled = true;
    store::ItemStore().update(washer, {}, true);
    enterLine(f, QStringLiteral("Washer"), QStringLiteral("1"), QStringLiteral("10"));
    // Once Washer is disabled, the refill after the next entry drops it, and the count returns to
    // 3.
    QCOMPARE(items->findText(QStringLiteral("Washer")), -1);
    QCOMPARE(items->count(), 3);
}

void TestBill::firstSaveWritesBillStockBalanceAuditAndPrint()
{
    FrmBill f;
    // A fresh form shows 0 as the next bill number, 0 as the invoice number, and 0 as the count of
    // saved bills.
    QCOMPARE(text(&f, "txtClnID"), QStringLiteral("0"));
    QCOMPARE(text(&f, "txtInvoiceNo"), QStringLiteral("0"));
    QCOMPARE(text(&f, "txtTotalNo"), QStringLiteral("0"));
    chooseData(&f, "CmbClients", 1);
    child<QComboBox>(&f, "CmbUnit")->setCurrentIndex(-1); // a line without unit
    // 5 × 20 = 100 plus 10 % tax of 10 gives a line and a net bill of 110.
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("5"), QStringLiteral("20"), QStringLiteral("10"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    Gateway& g = Gateway::shared();
    const db::ResultSet m = g.query(QStringLiteral("select BillNo, CASH, CREDIT, NETBILL, Remarks, ClientID, "
                                                   "CLNT, TRANS, BLTYPE, EBY, InvoiceNo from billmain"));
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.field(0).toInt(), 0);
    // Nothing is paid in cash, so CASH is 0 and the whole 110 is CREDIT.
    QCOMPARE(m.field(1).toDouble(), 0.0);
    QCOMPARE(m.field(2).toDouble(), 110.0);
    QCOMPARE(m.field(3).toDouble(), 110.0);
    // An empty remarks box is stored as a dash.
    QCOMPARE(m.text(4), QStringLiteral("-"));
    QCOMPARE((QStringList{m.text(5), m.text(6), m.text(7), m.text(8), m.text(9)}),
             (QStringList{"1", "Acme", "Sale", "Sale", "ALI"}));
    const db::ResultSet d =
        g.query(QStringLiteral("select Unit, Bardana, Qty, TaxRs, TaxTotal from billdetail"));
    // The line chosen without a unit is stored as a single space.
    QCOMPARE(d.text(0), QStringLiteral(" "));
    QCOMPARE((QList<double>{d.field(1).toDouble(), d.field(2).toDouble(), d.field(3).toDouble(),
                            d.field(4).toDouble()}),
             (QList<double>{0, 5, 10, 10}));
    // Stock falls 40 - 5 = 35, and account 1's processed balance rises 600 + 110 = 710.
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 35.0);
    QCOMPARE(balanceOf(1), 710.0);
    QCOMPARE(g.query(QStringLiteral("select Descr from logprofile order by AutoID desc")).text(0),
             QStringLiteral("Bill 0 - Sale   -->   - "));
    // The form is ready for the next bill and the print shows the saved one.
    QCOMPARE(text(&f, "txtClnID"), QStringLiteral("1"));
    QCOMPARE(f.lineCount(), 0);
    forms::Rpt_Bill* print = shownWindow<forms::Rpt_Bill>();
    QVERIFY(print);
    QCOMPARE(text(print, "txtBillNo"), QStringLiteral("0"));
    QCOMPARE(print->editScreen(), &f);
    QCOMPARE(text(&f, "txtTotalNo"), QStringLiteral("1"));
    QCOMPARE(text(&f, "txtTotalInvAmnt"), QStringLiteral("110"));
}

void TestBill::saveRefusals()
{
    // Two refusals share one text: a save with no lines, and a save while a line sits open in the
    // editor.
    FrmBill f;
    // No line.
    chooseData(&f, "CmbClients", 1);
    click(&f, "CmdSave");
    // A line open in the editor.
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    f.EditSelRow(1);
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(),
             (QStringList{"Can not Save.Check your form values", "Can not Save.Check your form values"}));
    // A cost that is no number: said clearly, nothing written, bill kept.
    Messenger::clearRecorded();
    // The open line is committed with a cost of abc. Entry lets it through, but save names the
    // line and the box. Nothing is written, so Bolt's stock stays at 40.
    setText(&f, "txtPurPrice", QStringLiteral("abc"));
    QTest::keyClick(child<QLineEdit>(&f, "txtPrice"), Qt::Key_Return);
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Line 1: Cost must be a number, not \"abc\"."});
    QCOMPARE(rowCount(QStringLiteral("billmain")), 0);
    QCOMPARE(f.lineCount(), 1);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 40.0);
}

void TestBill::returnLowersBalanceAndDeleteTakesBack()
{
    FrmBill f;
    chooseData(&f, "CmbClients", 1);
    choose(&f, "CmbTrans", QStringLiteral("Sale Return"));
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("5"), QStringLiteral("10"));
    click(&f, "CmdSave");
    // A return brings stock back (40 + 5 = 45) and lowers the balance (600 - 50 = 550).
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 45.0);
    QCOMPARE(balanceOf(1), 550.0);
    // Loading bill 0 and deleting it removes both tables' rows and undoes the stock and the
    // balance.
    f.FndNavMain(0);
    QCOMPARE(f.lineCount(), 1);
    click(&f, "cmdDelete");
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is deleted"));
    QCOMPARE(rowCount(QStringLiteral("billmain")), 0);
    QCOMPARE(rowCount(QStringLiteral("billdetail")), 0);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 40.0);
    QCOMPARE(balanceOf(1), 600.0);
    QCOMPARE(
        Gateway::shared().query(QStringLiteral("select Descr from logprofile order by AutoID desc")).text(0),
        QStringLiteral("Bill 0 - Sale deleted"));
}

void TestBill::apostrophesAreStored()
{
    FrmBill f;
    chooseData(&f, "CmbClients", 3);
    enterLine(f, QStringLiteral("O'Ring"), QStringLiteral("2"), QStringLiteral("5"));
    // O'Ring's stock of 10 is found despite the apostrophe in its name.
    QCOMPARE(f.grid()->text(1, 2), QStringLiteral("10")); // its stock was found
    setText(&f, "txtRemarks", QStringLiteral("Ali's order"));
    child<QComboBox>(&f, "CmbDriver")->setEditText(QStringLiteral("D'Souza"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    const db::ResultSet m =
        Gateway::shared().query(QStringLiteral("select CLNT, Remarks, Driver from billmain"));
    QCOMPARE((QStringList{m.text(0), m.text(1), m.text(2)}),
             (QStringList{"O'Brien", "Ali's order", "D'Souza"}));
    // 10 - 2 = 8, so the stock update matched the quoted name as well.
    QCOMPARE(stockOf(QStringLiteral("O'Ring")), 8.0);
}

void TestBill::onlyTheChosenAccountMoves()
{
    FrmBill f;
    // Account 2 shares the name Acme with account 1. Only account 2 moves, 100 + 50 = 150, and
    // account 1 stays at 600.
    chooseData(&f, "CmbClients", 2);
    QCOMPARE(text(&f, "txtDis"), QStringLiteral("Multan"));
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("1"), QStringLiteral("50"));
    click(&f, "CmdSave");
    QCOMPARE(balanceOf(2), 150.0);
    QCOMPARE(balanceOf(1), 600.0);
    // Loading the bill chooses that same account again.
    f.FndNavMain(0);
    // Reloading selects account 2 by its id, not the first Acme in the list.
    QCOMPARE(child<QComboBox>(&f, "CmbClients")->currentData().toInt(), 2);
}

void TestBill::takenNumberMovesOnAndKeepsTheBill()
{
    FrmBill f;
    QCOMPARE(text(&f, "txtClnID"), QStringLiteral("0"));
    chooseData(&f, "CmbClients", 1);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    // Another workstation saves bill 0 with invoice 0 meanwhile.
    store::Document other = SampleBill(QStringLiteral("Sale"), 3, {{QStringLiteral("Nut"), 1}});
    other.header.insert(QStringLiteral("InvoiceNo"), 0);
    store::DocumentStore(store::DocumentKind::bill()).save(other);
    click(&f, "CmdSave");
    // The form saves under the next free numbers, bill 1 and invoice 1. It says so first, then
    // confirms the save.
    QCOMPARE(Messenger::recordedTexts(),
             (QStringList{"Saved as Bill 1, Invoice No 1: the number shown was taken on another workstation "
                          "meanwhile.",
                          "Record is Saved"}));
    const db::ResultSet m = Gateway::shared().query(
        QStringLiteral("select InvoiceNo, CLNT, TOTALBILL from billmain where BillNo = 1"));
    QCOMPARE((QStringList{m.text(0), m.text(1), m.text(2)}), (QStringList{"1", "Acme", "10"}));
    // The print window shows the number the bill was actually saved under.
    QCOMPARE(shownWindow<forms::Rpt_Bill>()->findChild<QLineEdit*>(QStringLiteral("txtBillNo"))->text(),
             QStringLiteral("1"));
}

void TestBill::failureAfterLinesLeavesNoTrace()
{
    // The stock movement, after the lines are written, fails.
    Gateway& g = Gateway::shared();
    // A MySQL trigger fails any update of the Bolt item row. The Nut line is written before Bolt's
    // stock update fails.
    g.execute(QStringLiteral("create trigger refuse_bolt before update on items for each row begin "
                             "if new.ItmName = 'Bolt' then signal sqlstate '45000' set message_text = "
                             "'stock is locked'; end if; end"));
    FrmBill f;
    chooseData(&f, "CmbClients", 1);
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("1"), QStringLiteral("10"));
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    click(&f, "CmdSave");
    // The trigger is dropped right after the failing save and before any check. A failing QCOMPARE
    // returns at once and would otherwise leave it in place.
    g.execute(QStringLiteral("drop trigger refuse_bolt"));
    // The failure raises one message that carries the server's text. Nothing remains: no bill
    // rows, Nut still at 10, and the balance still 600.
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY(Messenger::recordedTexts().first().contains(QStringLiteral("stock is locked")));
    QCOMPARE(rowCount(QStringLiteral("billmain")), 0);
    QCOMPARE(rowCount(QStringLiteral("billdetail")), 0);
    QCOMPARE(stockOf(QStringLiteral("Nut")), 10.0);
    QCOMPARE(balanceOf(1), 600.0);
    // The bill is still on screen and saves once the fault is gone.
    QCOMPARE(f.lineCount(), 2);
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    // Once the trigger is gone, the same bill saves and Nut drops to 9.
    QCOMPARE(stockOf(QStringLiteral("Nut")), 9.0);
}

void TestBill::loadThenUpdateRewritesTheSameBill()
{
    FrmBill f;
    chooseData(&f, "CmbClients", 1);
    // Bolt at 110 plus 10 % is 121, and Nut is 3 × 130 = 390. That makes 511, which the discount
    // below is taken from.
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("110"), QStringLiteral("10"));
    enterLine(f, QStringLiteral("Nut"), QStringLiteral("3"), QStringLiteral("130"));
    setText(&f, "txtDiscPer", QStringLiteral("10"));
    setText(&f, "txtGstPer", QStringLiteral("17"));
    setText(&f, "txtFrght", QStringLiteral("5"));
    // A fixed date is set so the reloaded date can be compared exactly.
    child<QDateEdit>(&f, "txtDate")->setDate(QDate(2026, 3, 1));
    click(&f, "CmdSave");
    const QString main = QStringLiteral("select * from billmain");
    const QString lines = QStringLiteral("select * from billdetail order by SrNo");
    // The full rows, Bolt's stock and the balance are captured after the first save. Saving again
    // unchanged must leave all of them identical.
    const QStringList mainBefore = rowsOf(main), linesBefore = rowsOf(lines);
    const double bolt = stockOf(QStringLiteral("Bolt")), account = balanceOf(1);

    f.FndNavMain(0);
    // Loading a saved bill puts the form in update mode, and the save button reads Update.
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("Update"));
    QCOMPARE(text(&f, "txtDiscPer"), QStringLiteral("10"));
    QCOMPARE(text(&f, "txtDiscount"), QStringLiteral("51.1")); // of 121 + 390
    QCOMPARE(child<QDateEdit>(&f, "txtDate")->date(), QDate(2026, 3, 1));
    Messenger::clearRecorded();
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    QCOMPARE(rowsOf(main), mainBefore);
    QCOMPARE(rowsOf(lines), linesBefore);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), bolt);
    QCOMPARE(balanceOf(1), account);
}

// The item chosen is the one whose stock moves, though another workstation
// renamed it and gave its old name to a new item before the bill was saved;
// the bill loaded and saved again keeps it.
void TestBill::lineKeepsTheItemChosen()
{
    FrmBill f;
    chooseData(&f, "CmbClients", 1);
    enterLine(f, QStringLiteral("Bolt"), QStringLiteral("5"), QStringLiteral("20"));
    Gateway& g = Gateway::shared();
    // Between entry and save, item 1 is renamed to Bolt M8 and a new item 5 takes the name Bolt.
    g.execute(QStringLiteral("update items set ItmName = 'Bolt M8' where itmID = 1"));
    g.execute(QStringLiteral("insert into items (itmID, ItmName, PrcStk, dsable) values (5, 'Bolt', 10, 0)"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    const QString lines = QStringLiteral("select Descr, ItemID from billdetail");
    // The line keeps ItemID 1 and the name as typed. Item 1 goes 40 - 5 = 35, and the new Bolt
    // stays at 10.
    QCOMPARE(rowsOf(lines), QStringList{"Descr=Bolt|ItemID=1"});
    QCOMPARE(stockOf(QStringLiteral("Bolt M8")), 35.0);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 10.0);
    f.FndNavMain(0);
    // Reloading and saving again still points the line at item 1 and moves no stock twice.
    click(&f, "CmdSave");
    QCOMPARE(rowsOf(lines), QStringList{"Descr=Bolt|ItemID=1"});
    QCOMPARE(stockOf(QStringLiteral("Bolt M8")), 35.0);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 10.0);
}

// Each column a bill line keeps is read from its grid field: a window kind
// without the field for one does not open (it would store nothing there).
void TestBill::scannedCodesFillTheBillFromTheKeyboard()
{
    // Twenty items, half found by their Item Code, half by their Stock No.
    Gateway& g = Gateway::shared();
    // Codes for odd i such as 8901 go into PartNo, and codes for even i such as 500 go into
    // ItmCod. Each item has 100 in stock and a SalePrice of 9.
    QStringList codes;
    for (int i = 0; i < 20; ++i) {
        const QString code = i % 2 ? QStringLiteral("890%1").arg(i) : QString::number(500 + i);
        g.execute(
            QStringLiteral("insert into items (itmID, ItmName, OpStk, PrcStk, PurpRICE, SalePrice, PrBundle, "
                           "dsable, PartNo, ItmCod) values (?, ?, 0, 100, 5, 9, 1, 0, ?, ?)"),
            {100 + i, QStringLiteral("Scanned part %1").arg(i), i % 2 ? QVariant(code) : QVariant(),
             i % 2 ? QVariant() : QVariant(code)});
        codes << code;
    }
    FrmBill f;
    // The window is shown and made active because keys are sent to whichever widget holds focus,
    // and focus only moves in an active window.
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    chooseData(&f, "CmbClients", 1);
    auto* item = child<QComboBox>(&f, "CmbItem");
    const auto focused = [] { return QApplication::focusWidget(); };
    // Types the keys into the focused widget and presses Enter, as a scanner does.
    const auto type = [&](const QString& keys) {
        QTest::keyClicks(focused(), keys);
        QTest::keyClick(focused(), Qt::Key_Return);
    };
    item->setFocus();
    for (const QString& code : codes) {
        // Focus may sit in the combo's line edit, which is a child, so the check accepts either
        // the combo or a child of it.
        QVERIFY(focused() == item || item->isAncestorOf(focused()));
        type(code); // the item, then the cursor in the quantity
        QCOMPARE(focused(), child<QWidget>(&f, "txtNoofPack"));
        type(QStringLiteral("2"));
        type(QString()); // the cost as the item has it
        type(QString()); // the rate as proposed: the line goes in
    }
    QCOMPARE(Messenger::recordedTexts(), QStringList{});
    QCOMPARE(f.lineCount(), 20);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(f.grid()->text(i + 1, 1), QStringLiteral("Scanned part %1").arg(i));
        // The key column of the item cell holds the item id, 100 + i, not only the name.
        QCOMPARE(f.grid()->key(i + 1, 1).toInt(), 100 + i);
    }
    // A code no item in use has is said, and what was typed stays.
    type(QStringLiteral("NOPE-1"));
    // One message quotes the unknown code. The typed text and the focus stay put, ready for a
    // correction.
    QCOMPARE(Messenger::recordedTexts().size(), 1);
    QVERIFY(Messenger::recordedTexts().first().contains(QStringLiteral("\"NOPE-1\"")));
    QCOMPARE(item->currentText(), QStringLiteral("NOPE-1"));
    QVERIFY(focused() == item || item->isAncestorOf(focused()));
    // The list offers every item holding the typed text anywhere.
    item->completer()->setCompletionPrefix(QStringLiteral("PART 1"));
    QCOMPARE(item->completer()->completionCount(), 11); // 1, 10 … 19
}

void TestBill::everyKeptColumnHasAField()
{
    // Each column of a stored bill line has exactly one form field that fills it.
    QCOMPARE(FrmBill::kind().savedFields().size(), store::DocumentKind::bill().lineColumns.size());
    forms::DocumentFormKind k = FrmBill::kind();
    // A copy of the kind without the Unit field must make savedFields throw, so such a form kind
    // never opens.
    k.lineFields.removeIf([](const forms::LineField& f) { return qstrcmp(f.column, "Unit") == 0; });
    QVERIFY_THROWS_EXCEPTION(std::logic_error, k.savedFields());
}

void TestBill::steppingWrapsThroughEmptyRecords()
{
    // Bills 0, 1 and 2 are saved with 1, 2 and 3 Bolts, so the new form opens at number 3.
    store::DocumentStore bills(store::DocumentKind::bill());
    for (int i = 0; i < 3; ++i)
        bills.save(SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), double(i + 1)}}));
    FrmBill f;
    QCOMPARE(text(&f, "txtClnID"), QStringLiteral("3"));
    QStringList seen;
    const auto press = [&](const char* button) {
        click(&f, button);
        seen << text(&f, "txtClnID") + u'/' + QString::number(f.lineCount());
    };
    for (int i = 0; i < 5; ++i)
        press("cmdPrevious");
    // Stepping back goes 2, 1, 0, then an empty form numbered -1, then wraps to the last bill, 2.
    QCOMPARE(seen, (QStringList{"2/1", "1/1", "0/1", "-1/0", "2/1"}));
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("Update"));
    seen.clear();
    // Next from bill 2 wraps to bill 0.
    press("cmdNext"); // from the last bill: bill 0
    press("cmdNext");
    QCOMPARE(seen, (QStringList{"0/1", "1/1"}));
    // Without bill 0, ">>" past the last shows an empty form numbered 0.
    bills.remove(0);
    f.FndNavMain(2);
    seen.clear();
    press("cmdNext");
    press("cmdNext");
    QCOMPARE(seen, (QStringList{"0/0", "1/1"}));
}

void TestBill::searching()
{
    store::DocumentStore bills(store::DocumentKind::bill());
    // Bill 0 carries invoice 77; the second bill keeps the invoice the sample gives it.
    store::Document d = SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), 2}});
    d.header.insert(QStringLiteral("InvoiceNo"), 77);
    bills.save(d);
    bills.save(SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Nut"), 1}}));
    FrmBill f;
    // An empty search, one that is not a number, and a number no bill has are each refused with
    // their own message.
    for (const QString& typed : {QStringLiteral(""), QStringLiteral("7a"), QStringLiteral("12")}) {
        setText(&f, "txtSearch", typed);
        click(&f, "cmdShow");
    }
    QCOMPARE(Messenger::recordedTexts(),
             (QStringList{"Type the Invoice No to look for.", "Invoice No must be a number, not \"7a\".",
                          "No bill has Invoice No 12."}));
    // No search loaded anything, so the button still reads Save, with its mnemonic ampersand.
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("&Save"));
    setText(&f, "txtSearch", QStringLiteral("77"));
    click(&f, "cmdShow");
    QCOMPARE(text(&f, "txtClnID"), QStringLiteral("0"));
    QCOMPARE(f.grid()->text(1, 1), QStringLiteral("Bolt"));
}

void TestBill::deleteOnlyWhatIsShown()
{
    // One bill of 2 Bolts is saved, which leaves 38 in stock.
    store::DocumentStore(store::DocumentKind::bill())
        .save(SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), 2}}));
    FrmBill f;
    // A fresh form shows no saved bill, so delete is refused.
    click(&f, "cmdDelete");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"No saved bill is shown: nothing was deleted."});
    // An empty form in update mode under a number no bill has.
    f.FndNavMain(5);
    click(&f, "cmdDelete");
    QCOMPARE(rowCount(QStringLiteral("billmain")), 1);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 38.0);
}

// Supplies main, which runs every slot of TestBill with the application object that the widgets
// need.
QTEST_MAIN(TestBill)
#include "tst_bill.moc"
