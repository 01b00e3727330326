// The quotation and the repair quotation: offers written on the document
// form, stored and printed, never moving stock or balances.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/documents/FrmBill.h"
#include "forms/documents/LineGrid.h"
#include "forms/documents/frmQuotation.h"
#include "forms/reports/Rpt_Bill.h"
#include "store/Recalculation.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <memory>

using db::Gateway;
using forms::DocumentForm;
using forms::Messenger;
using namespace testing;

namespace {

// Returns the repair quotation form for "repair" and the plain quotation form for any other kind;
// the caller owns the form and it is destroyed with the pointer.
std::unique_ptr<DocumentForm> open(const QString& kind)
{
    if (kind == QLatin1String("repair"))
        return std::make_unique<forms::frmQuotationRepair>();
    return std::make_unique<forms::frmQuotation>();
}

// Any kind other than "repair" maps to the quotation tables, so a misspelt kind is read as a
// quotation.
QString mainTable(const QString& kind)
{
    return kind == QLatin1String("repair") ? QStringLiteral("repiarmain") : QStringLiteral("qoutmain");
}

// Pairs with mainTable(): the same kind always selects the matching main and detail tables.
QString detailTable(const QString& kind)
{
    return kind == QLatin1String("repair") ? QStringLiteral("repiardetail") : QStringLiteral("qoutdetail");
}

// The item box takes any text: typed, not chosen.
void enterLine(DocumentForm& f, const QString& item, const QString& qty, const QString& rate,
               const QString& gst = QString())
{
    child<QComboBox>(&f, "CmbItem")->setEditText(item);
    setText(&f, "txtNoofPack", qty);
    // The GST percent is set only when the form has the box and it is visible. The repair form
    // hides it, so a gst argument passed for a repair line is dropped.
    if (auto* percent = f.findChild<QLineEdit*>(QStringLiteral("txtGstPer"));
        percent && percent->isVisibleTo(&f))
        percent->setText(gst);
    auto* price = child<QLineEdit>(&f, "txtPrice");
    price->setText(rate);
    // Return in the rate box is what commits the line to the grid. Without it, nothing is added
    // and lineCount() does not change.
    QTest::keyClick(price, Qt::Key_Return);
}

// What the rebuild would change: each figure's distance from what the
// documents add up to. A save that moves figures as the documents count
// them leaves it as it was.
QStringList rebuildDistances()
{
    QStringList out;
    // Stock changes are listed first, then balance changes, each as key:stored−rebuilt. Callers
    // compare two such lists whole, so that order must stay the same between calls.
    for (const auto& changes : {store::Recalculation().stock(false), store::Recalculation().balances(false)})
        for (const store::FigureChange& c : changes)
            out << QStringLiteral("%1:%2").arg(c.key).arg(c.stored - c.rebuilt);
    return out;
}

// Each item's processed stock, then each account's process balance, ordered by their first column
// so that two snapshots compare entry by entry.
QStringList stockAndBalances()
{
    QStringList out;
    for (db::ResultSet rs =
             Gateway::shared().query(QStringLiteral("select ItmName, PrcStk from items order by 1"));
         !rs.eof(); rs.moveNext())
        out << rs.text(0) + u'=' + rs.text(1);
    for (db::ResultSet rs =
             Gateway::shared().query(QStringLiteral("select Id, ProcessBalance from ac_subcodes order by 1"));
         !rs.eof(); rs.moveNext())
        out << rs.text(0) + u'=' + rs.text(1);
    return out;
}

// The bill windows open now (without a main window each is a window of
// its own), in no order.
QList<forms::FrmBill*> billWindows()
{
    // qobject_cast returns null for any top-level widget that is not a bill form, so only bill
    // windows are collected.
    QList<forms::FrmBill*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<forms::FrmBill*>(w))
            out << b;
    return out;
}

} // namespace

class TestQuotations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lineFigures_data();
    void lineFigures();
    void savingMovesNothingAndReloadsTheSame_data();
    void savingMovesNothingAndReloadsTheSame();
    void commissionHiddenYetSaved();
    void entryChecks();
    void repairHasNoGstAndPrints();
    void steppingSearchingAndDeleting();
    void failureLeavesNothing();
    void quotationBecomesOneBill_data();
    void quotationBecomesOneBill();
};

// Runs once before all tests. Messages are recorded, so the tests read them through
// recordedTexts() and answer questions through setNextAnswers().
void TestQuotations::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    forms::RegisterForms();
    Messenger::startRecording();
}

void TestQuotations::init()
{
    // Runs before each test. It seeds Bolt (stock 40, cost 8), Nut (stock 10, cost 3) and the
    // client Acme (process balance 600, contact Imran, fixed percent 1). Rate editing is on,
    // commission is 2 % and commission is shown.
    emptyAllTables();
    Gateway& g = Gateway::shared();
    g.execute(
        QStringLiteral("insert into items (itmID, ItmName, OpStk, PrcStk, PurpRICE, PrBundle, dsable) values "
                       "(1, 'Bolt', 0, 40, 8, 1, 0), (2, 'Nut', 5, 10, 3, 1, 0)"));
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, ClientType, dsable, OpeningBalance, ProcessBalance, Districts, "
        "ContactPerson, CreditLimit, FixPerage) values "
        "(1, 'Acme', 'Clients', 0, 400, 600, 'Lahore', 'Imran', 5000, 1)"));
    g.execute(QStringLiteral("insert into units values ('Items')"));
    g.execute(
        QStringLiteral("replace into settings (svalueFrom, SetingType, sValue) values "
                       "('Invoice Setting', 'EditSalePrice', '1'), ('Comission', 'Comission%age', '2'), "
                       "('Comission', 'ShowComission', '1')"));
    app::session().CurrentUser = QStringLiteral("ALI");
    // The seeding may raise messages; clearing them means each test compares only the messages it
    // caused itself.
    Messenger::clearRecorded();
}

void TestQuotations::cleanup()
{
    // Closes print windows and deletes bill windows so that billWindows() starts empty in the next
    // test; quotationBecomesOneBill counts on that.
    closeWindows<forms::Rpt_Bill>();
    for (forms::FrmBill* b : billWindows())
        delete b;
}

void TestQuotations::lineFigures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("gst");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("net");
    // Worked: 5 × 20 = 100 plus 10 % GST (10) gives 110; with no GST it stays 100; a repair line
    // of 3 × 150 gives 450 with no GST box at all.
    QTest::newRow("quotation, GST per line only") << "quotation"
                                                  << "5"
                                                  << "20"
                                                  << "10"
                                                  << "110"
                                                  << "110";
    QTest::newRow("quotation, no GST") << "quotation"
                                       << "5"
                                       << "20"
                                       << ""
                                       << "100"
                                       << "100";
    QTest::newRow("repair") << "repair"
                            << "3"
                            << "150"
                            << ""
                            << "450"
                            << "450";
}

void TestQuotations::lineFigures()
{
    QFETCH(QString, kind);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, gst);
    QFETCH(QString, amount);
    QFETCH(QString, net);
    auto f = open(kind);
    enterLine(*f, QStringLiteral("Bolt"), qty, rate, gst);
    // Any message here would mean the line was refused.
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    QCOMPARE(f->grid()->text(1, 5), amount);
    QCOMPARE(text(f.get(), "txtNb"), net);
    if (kind == QLatin1String("quotation"))
        QCOMPARE(f->grid()->text(1, 12), gst.isEmpty() ? QStringLiteral("0") : QStringLiteral("10"));
}

void TestQuotations::savingMovesNothingAndReloadsTheSame_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("quotation") << "quotation";
    QTest::newRow("repair") << "repair";
}

void TestQuotations::savingMovesNothingAndReloadsTheSame()
{
    QFETCH(QString, kind);
    const QStringList before = stockAndBalances();
    auto f = open(kind);
    // Choosing the client fills the attention box with the account's contact person, Imran.
    chooseData(f.get(), "CmbClients", 1);
    QCOMPARE(text(f.get(), "txtAttn"), QStringLiteral("Imran"));
    // The apostrophes check that the quotes in the subject survive the SQL write and the reload.
    setText(f.get(), "txtSubject", QStringLiteral("Offer for O'Hara's workshop"));
    enterLine(*f, QStringLiteral("Bolt"), QStringLiteral("5"), QStringLiteral("20"), QStringLiteral("10"));
    // A description that is not in the items table; it is still stored, with stock 0.
    enterLine(*f, QStringLiteral("Fitting labour, 2 h"), QStringLiteral("2"), QStringLiteral("300"));
    click(f.get(), "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    // Saving a quotation or a repair quotation leaves every stock and balance figure as it was.
    QCOMPARE(stockAndBalances(), before);
    const db::ResultSet m = Gateway::shared().query(
        QStringLiteral("select BillNo, Subj, cp, CLNT, CREDIT from %1").arg(mainTable(kind)));
    // The first quotation saved on empty tables is numbered 0.
    QCOMPARE((QStringList{m.text(0), m.text(1), m.text(2), m.text(3)}),
             (QStringList{"0", "Offer for O'Hara's workshop", "Imran", "Acme"}));
    // The free description is stored with stock 0.
    QCOMPARE(Gateway::shared()
                 .query(QStringLiteral("select Stock from %1 where SrNo = 2").arg(detailTable(kind)))
                 .field(0)
                 .toDouble(),
             0.0);
    const QString mainRows = QStringLiteral("select * from %1").arg(mainTable(kind));
    const QString lineRows = QStringLiteral("select * from %1 order by SrNo").arg(detailTable(kind));
    const QStringList savedMain = rowsOf(mainRows), savedLines = rowsOf(lineRows);

    // Loaded: the lines as saved; a loaded line opens with its quantity.
    f->FndNavMain(0);
    QCOMPARE(f->lineCount(), 2);
    QCOMPARE(text(f.get(), "txtSubject"), QStringLiteral("Offer for O'Hara's workshop"));
    if (kind == QLatin1String("quotation"))
        QCOMPARE((QStringList{f->grid()->text(1, 11), f->grid()->text(1, 12)}), (QStringList{"10", "10"}));
    // Puts grid row 1 back into the line editor. Row 1 is the Bolt line, so the quantity box shows
    // 5.
    f->EditSelRow(1);
    QCOMPARE(text(f.get(), "txtQty"), QStringLiteral("5"));
    // The editor keeps the GST percent it held; the user sees and types it.
    if (kind == QLatin1String("quotation"))
        setText(f.get(), "txtGstPer", QStringLiteral("10"));
    QTest::keyClick(child<QLineEdit>(f.get(), "txtPrice"), Qt::Key_Return);
    Messenger::clearRecorded();
    // A second save of the unchanged, reloaded quotation must rewrite the same rows, not add new
    // ones. Any drift in a single column fails the comparisons below.
    click(f.get(), "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    QCOMPARE(rowsOf(mainRows), savedMain);
    QCOMPARE(rowsOf(lineRows), savedLines);
    QCOMPARE(stockAndBalances(), before);
}

void TestQuotations::commissionHiddenYetSaved()
{
    // The commission boxes are hidden, but the save below must still store a commission.
    Gateway::shared().execute(
        QStringLiteral("update settings set sValue = '0' where SetingType = 'ShowComission'"));
    auto f = open(QStringLiteral("quotation"));
    QVERIFY(!child<QLineEdit>(f.get(), "txtComission")->isVisibleTo(f.get()));
    QVERIFY(!child<QLineEdit>(f.get(), "txtCommisionRs")->isVisibleTo(f.get()));
    chooseData(f.get(), "CmbClients", 1); // the client's fixed 1 %
    enterLine(*f, QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("30"));
    click(f.get(), "CmdSave");
    const db::ResultSet m = Gateway::shared().query(QStringLiteral("select ComPer, ComAmount from qoutmain"));
    // The client's fixed 1 % is stored rather than the 2 % from settings; the amount is 10 × 30 =
    // 300 × 1 % = 3.
    QCOMPARE(m.field(0).toDouble(), 1.0);
    QCOMPARE(m.field(1).toDouble(), 3.0);
}

void TestQuotations::entryChecks()
{
    auto f = open(QStringLiteral("quotation"));
    // No "Invalid Entery": a zero quantity is accepted; an empty rate is not.
    enterLine(*f, QStringLiteral("Bolt"), QStringLiteral("0"), QStringLiteral("5"));
    QCOMPARE(f->lineCount(), 1);
    enterLine(*f, QStringLiteral("Nut"), QStringLiteral("1"), QString());
    // An empty rate is refused with a message, and the line count stays at 1.
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Type the Rate of the line."});
    QCOMPARE(f->lineCount(), 1);
    // After a line the box offers the catalogue and completes what is typed.
    auto* item = child<QComboBox>(f.get(), "CmbItem");
    item->setEditText(QString());
    // Bolt and Nut are the only items, so typing "n" completes to Nut.
    QTest::keyClicks(item->lineEdit(), QStringLiteral("n"));
    QCOMPARE(item->currentText(), QStringLiteral("Nut"));
    // The cost is hidden: 1 for a text that is no item, the item's own else.
    child<QComboBox>(f.get(), "CmbItem")->setEditText(QStringLiteral("Anything"));
    QCOMPARE(text(f.get(), "txtPurPrice"), QStringLiteral("1"));
    child<QComboBox>(f.get(), "CmbItem")->setEditText(QStringLiteral("Nut"));
    QCOMPARE(text(f.get(), "txtPurPrice"), QStringLiteral("3"));
    QVERIFY(!child<QLineEdit>(f.get(), "txtPurPrice")->isVisibleTo(f.get()));
}

void TestQuotations::repairHasNoGstAndPrints()
{
    auto f = open(QStringLiteral("repair"));
    QCOMPARE(f->windowTitle(), QStringLiteral("-  Repair && Maintaince  - "));
    for (const char* name : {"txtGstPer", "txtGstRs", "txtTaxPer", "txtTaxRs"})
        QVERIFY2(!child<QLineEdit>(f.get(), name)->isVisibleTo(f.get()), name);
    // The repair grid has 11 columns; the quotation grid reads column 12, so it has more.
    QCOMPARE(f->grid()->columnCount(), 11);
    chooseData(f.get(), "CmbClients", 1);
    enterLine(*f, QStringLiteral("Pump overhaul"), QStringLiteral("3"), QStringLiteral("150"));
    click(f.get(), "CmdSave");
    // Saving a repair quotation opens its print window.
    forms::Rpt_Bill* print = shownWindow<forms::Rpt_Bill>();
    QVERIFY(print);
    QCOMPARE(print->kind(), forms::Rpt_Bill::Kind::RepairQuotation);
    QCOMPARE(print->viewer()->pageCount(), 1);
}

void TestQuotations::steppingSearchingAndDeleting()
{
    auto f = open(QStringLiteral("quotation"));
    click(f.get(), "cmdDelete");
    // Delete on a form showing no saved quotation gives this message and touches no rows.
    QCOMPARE(Messenger::recordedTexts(), QStringList{"No saved quotation is shown: nothing was deleted."});
    for (const char* item : {"Bolt", "Nut"}) {
        chooseData(f.get(), "CmbClients", 1);
        enterLine(*f, QString::fromLatin1(item), QStringLiteral("1"), QStringLiteral("10"));
        click(f.get(), "CmdSave");
    }
    // Bolt was saved as quotation 0 and Nut as quotation 1, so the number box now shows 2.
    QCOMPARE(text(f.get(), "txtInvoiceNo"), QStringLiteral("2"));
    // Stepping back from the new entry shows quotation 1, the Nut line.
    click(f.get(), "cmdPrevious");
    QCOMPARE(f->grid()->text(1, 1), QStringLiteral("Nut"));
    click(f.get(), "cmdNext"); // past the last: quotation 0
    QCOMPARE(f->grid()->text(1, 1), QStringLiteral("Bolt"));
    setText(f.get(), "txtSearch", QStringLiteral("1"));
    click(f.get(), "cmdShow");
    QCOMPARE(f->grid()->text(1, 1), QStringLiteral("Nut"));
    // Asked first, naming the quotation: No deletes nothing, Yes deletes it.
    Messenger::clearRecorded();
    // The next question is answered No.
    Messenger::setNextAnswers({false});
    click(f.get(), "cmdDelete");
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY(Messenger::recorded().first().question);
    QVERIFY2(Messenger::recordedTexts().first().contains(QStringLiteral("\nQuotation 1 - ")),
             qPrintable(Messenger::recordedTexts().first()));
    QCOMPARE(rowCount(QStringLiteral("qoutmain")), 2);
    Messenger::clearRecorded();
    // No answer is queued now, and the row counts show that the question goes ahead as Yes.
    click(f.get(), "cmdDelete");
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is deleted"));
    QCOMPARE(rowCount(QStringLiteral("qoutmain")), 1);
    // The deleted quotation's single line goes with it; quotation 0's line remains.
    QCOMPARE(rowCount(QStringLiteral("qoutdetail")), 1);
}

void TestQuotations::failureLeavesNothing()
{
    Gateway& g = Gateway::shared();
    // Refuses the detail row with SrNo 2, so the save fails after the main row and the first line
    // have been written.
    g.execute(
        QStringLiteral("create trigger refuse_line before insert on qoutdetail for each row begin "
                       "if new.SrNo = 2 then signal sqlstate '45000' set message_text = 'line refused'; "
                       "end if; end"));
    auto f = open(QStringLiteral("quotation"));
    chooseData(f.get(), "CmbClients", 1);
    enterLine(*f, QStringLiteral("Bolt"), QStringLiteral("1"), QStringLiteral("10"));
    enterLine(*f, QStringLiteral("Nut"), QStringLiteral("1"), QStringLiteral("10"));
    click(f.get(), "CmdSave");
    // The trigger is dropped before any check, because a failing QCOMPARE returns early and would
    // leave it in place for later tests.
    g.execute(QStringLiteral("drop trigger refuse_line"));
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY(Messenger::recordedTexts().first().contains(QStringLiteral("line refused")));
    // Neither the main row nor the first line remains: the whole save is undone together. The form
    // still holds both lines, so the user can try again.
    QCOMPARE(rowCount(QStringLiteral("qoutmain")), 0);
    QCOMPARE(rowCount(QStringLiteral("qoutdetail")), 0);
    QCOMPARE(f->lineCount(), 2);
}

void TestQuotations::quotationBecomesOneBill_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("quoteKind");
    // The second column is the text the bill stores in QuoteKind.
    QTest::newRow("quotation") << QStringLiteral("quotation") << QStringLiteral("Quotation");
    QTest::newRow("repair") << QStringLiteral("repair") << QStringLiteral("Repair quotation");
}

void TestQuotations::quotationBecomesOneBill()
{
    QFETCH(QString, kind);
    QFETCH(QString, quoteKind);
    const QStringList before = stockAndBalances();
    // The rebuild distances before the bill. They are compared again after the bill is saved.
    const QStringList distances = rebuildDistances();
    auto f = open(kind);
    // Asked to make a bill from an unsaved form, it names the kind of document and makes no bill.
    click(f.get(), "cmdMakeBill");
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{QStringLiteral("Open a saved %1 first: the bill is made from what is stored.")
                             .arg(kind == QLatin1String("repair") ? "repair quotation" : "quotation")});
    chooseData(f.get(), "CmbClients", 1);
    enterLine(*f, QStringLiteral("Bolt"), QStringLiteral("5"), QStringLiteral("20"), QStringLiteral("10"));
    enterLine(*f, QStringLiteral("Nut"), QStringLiteral("2"), QStringLiteral("7"));
    setText(f.get(), "txtDiscPer", QStringLiteral("10"));
    setText(f.get(), "txtRemarks", QStringLiteral("Deliver on Monday"));
    click(f.get(), "CmdSave");
    // Reloads quotation 0 so that the discount box shows the amount worked out from the 10 % and
    // stored.
    f->FndNavMain(0);
    const QString discount = text(f.get(), "txtDiscount");
    QVERIFY(discount.toDouble() > 0);
    Messenger::clearRecorded();
    click(f.get(), "cmdMakeBill");
    QCOMPARE(Messenger::recordedTexts(), QStringList{});
    // A single bill window opens, and no message is raised.
    QCOMPARE(billWindows().size(), 1);
    forms::FrmBill* bill = billWindows().first();
    // The quotation's client, lines, discount and remarks; nothing moved.
    QCOMPARE(child<QComboBox>(bill, "CmbClients")->currentData().toInt(), 1);
    QCOMPARE(bill->lineCount(), 2);
    const bool gst = kind == QLatin1String("quotation");
    // Row 1 of the bill: column 1 is the item, 3 the rate 20, 4 the quantity 5, and 11 the GST
    // percent, which is 0 for a repair.
    QCOMPARE((QStringList{bill->grid()->text(1, 1), bill->grid()->text(1, 3), bill->grid()->text(1, 4),
                          bill->grid()->text(1, 11)}),
             (QStringList{"Bolt", "20", "5", gst ? "10" : "0"}));
    QCOMPARE((QStringList{bill->grid()->text(2, 1), bill->grid()->text(2, 4)}), (QStringList{"Nut", "2"}));
    QCOMPARE(text(bill, "txtRemarks"), QStringLiteral("Deliver on Monday"));
    QCOMPARE(text(bill, "txtDiscount"), discount);
    // The bill is only shown, not saved, so nothing has moved yet.
    QCOMPARE(stockAndBalances(), before);

    click(bill, "CmdSave");
    QCOMPARE(Messenger::recordedTexts().first(), QStringLiteral("Record is Saved"));
    const db::ResultSet saved = Gateway::shared().query(
        QStringLiteral("select QuoteKind, QuoteNo, InvoiceNo, NETBILL, DISCOUT from billmain"));
    // The saved bill records the kind and the number, 0, of the quotation it came from.
    QCOMPARE((QStringList{saved.text(0), saved.text(1)}), (QStringList{quoteKind, "0"}));
    QCOMPARE(saved.text(4), discount);
    // Stock and balance moved once, as the rebuild counts them.
    QCOMPARE(Gateway::shared()
                 .query(QStringLiteral("select PrcStk from items where itmID = 1"))
                 .field(0)
                 .toDouble(),
             35.0);
    QCOMPARE(Gateway::shared()
                 .query(QStringLiteral("select PrcStk from items where itmID = 2"))
                 .field(0)
                 .toDouble(),
             8.0);
    // The client's process balance rises by the bill's net amount: 600 plus NETBILL.
    QCOMPARE(Gateway::shared()
                 .query(QStringLiteral("select ProcessBalance from ac_subcodes where Id = 1"))
                 .field(0)
                 .toDouble(),
             600 + saved.field(3).toDouble());
    // The rebuild distances are unchanged, so the bill moved stock and balance exactly as the
    // rebuild counts them.
    QCOMPARE(rebuildDistances(), distances);
    // Updating the bill keeps the quotation it came from.
    bill->FndNavMain(0);
    Messenger::clearRecorded();
    click(bill, "CmdSave");
    QCOMPARE(Gateway::shared().query(QStringLiteral("select QuoteNo from billmain")).text(0),
             QStringLiteral("0"));

    // The quotation says so, and a second bill is asked for first.
    f->FndNavMain(0);
    QCOMPARE(child<QLabel>(f.get(), "lblBilled")->text(),
             QStringLiteral("Billed as Invoice ") + saved.text(2));
    Messenger::clearRecorded();
    // The question about a second bill is answered No, so no window opens and no bill row is
    // added.
    Messenger::setNextAnswers({false});
    click(f.get(), "cmdMakeBill");
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY(Messenger::recorded().first().question);
    QVERIFY(Messenger::recordedTexts().first().contains(QStringLiteral("was billed as Invoice ") +
                                                        saved.text(2)));
    QCOMPARE(billWindows().size(), 1);
    QCOMPARE(rowCount(QStringLiteral("billmain")), 1);

    // A line the catalogue does not know is named; the bill takes it as typed.
    enterLine(*f, QStringLiteral("Fitting labour"), QStringLiteral("1"), QStringLiteral("300"));
    click(f.get(), "CmdSave");
    f->FndNavMain(0);
    Messenger::clearRecorded();
    // The bill windows already open, kept so that the new one can be found afterwards.
    const QList<forms::FrmBill*> open = billWindows();
    click(f.get(), "cmdMakeBill"); // asked, answered Yes
    QCOMPARE(Messenger::recorded().size(), 2);
    QVERIFY2(Messenger::recordedTexts().last().contains(QStringLiteral("Line 3 of the ")),
             qPrintable(Messenger::recordedTexts().last()));
    QCOMPARE(billWindows().size(), 2);
    // Only the newly opened bill is checked; it carries all three lines, including the typed one.
    for (forms::FrmBill* b : billWindows())
        if (!open.contains(b))
            QCOMPARE(b->lineCount(), 3);
}

QTEST_MAIN(TestQuotations)
#include "tst_quotations.moc"
