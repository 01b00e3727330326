// Recoveries against invoices and payments to vendors: the figures, the
// cleared bill, the balances, and saves that land whole or not at all.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/cash/FrmRecovery.h"
#include "forms/cash/frmPayments.h"
#include "forms/common/Controls.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/reports/DocumentPrints.h"
#include "store/Cash.h"
#include "store/Document.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>

using db::Gateway;
using forms::frmPayments;
using forms::FrmRecovery;
using forms::Messenger;
using namespace testing;

namespace {

// Bill 0, invoice 7, for client 1: lines of each service type.
void storeBill()
{
    // The goods are listed as Bolt, Nut, Pin, Cap, and the loop below relies on that order to pair
    // each line with its amount and service type by index.
    store::Document bill = SampleBill(QStringLiteral("Sale"), 1,
                                      {{QStringLiteral("Bolt"), 1},
                                       {QStringLiteral("Nut"), 1},
                                       {QStringLiteral("Pin"), 1},
                                       {QStringLiteral("Cap"), 1}},
                                      0);
    // The amounts add up to 1000 + 500 + 200 + 300 = 2000. Only the first ("Supply") line carries
    // tax, 100, which the recovery form later shows as txtSaleRs.
    const double amounts[] = {1000, 500, 200, 300};
    const char* types[] = {"Supply", "Services", "None", "Repair"};
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        bill.lines[i].insert(QStringLiteral("Amount"), amounts[i]);
        bill.lines[i].insert(QStringLiteral("SrvType"), QString::fromLatin1(types[i]));
        bill.lines[i].insert(QStringLiteral("TaxRs"), i == 0 ? 100.0 : 0.0);
        total += amounts[i];
    }
    // CREDIT and NETBILL both get the summed 2000. The form reads this as the total bill and the
    // amount owed, and the balance check at the end sums CREDIT for 'Sale'.
    bill.header.insert(QStringLiteral("CREDIT"), total);
    bill.header.insert(QStringLiteral("NETBILL"), total);
    bill.header.insert(QStringLiteral("InvoiceNo"), 7);
    // Saving through DocumentStore rather than plain SQL is what puts 2000 on client 1's balance,
    // which the recovery checks later subtract from.
    store::DocumentStore(store::DocumentKind::bill()).save(bill);
}

// The number goes in as typed text and the form parses it on cmdFind, so non-numeric input reaches
// the form's own refusal.
void findInvoice(FrmRecovery& f, const QString& number)
{
    setText(&f, "txtBillInv", number);
    click(&f, "cmdFind");
}

// Finds invoice 7 (2000 owed), takes the amount from its lines less 10 %
// off the supplies (1600), 5 % tax withheld, and saves: a part payment.
void recoverInvoice(FrmRecovery& f)
{
    // The order matters. The discount is chosen before cmdFromLines reads it: supplies 1000 less
    // 10 % is 900, plus 500 and 200, gives 1600. The tax is chosen afterwards, so it follows that
    // amount: 5 % of 1600 is 80, leaving 1520 paid.
    findInvoice(f, QStringLiteral("7"));
    choose(&f, "cmbt1", QStringLiteral("10"));
    click(&f, "cmdFromLines");
    choose(&f, "cmbTax", QStringLiteral("5"));
    setText(&f, "txtReceiptNo", QStringLiteral("501"));
    click(&f, "CmdSave");
}

// Finds invoice 7 and receives what it still owes, as proposed.
void recoverTheRest(FrmRecovery& f, const QString& receipt)
{
    // No tax is chosen here, so the save records taxper 0, and txtAmnt keeps the owed figure the
    // find proposed.
    findInvoice(f, QStringLiteral("7"));
    setText(&f, "txtReceiptNo", receipt);
    click(&f, "CmdSave");
}

// A stored figure as the forms show it (110.50 reads "110.5").
QString FieldText(const db::ResultSet& rs, const char* column)
{
    // Going through forms::FieldText makes stored doubles compare as the form displays them, not
    // as raw database text.
    return forms::FieldText(rs, QString::fromLatin1(column));
}

} // namespace

// Qt Test runs initTestCase once, then init before each private test slot.
class TestCash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void recoveryFigures();
    void recoveriesSettleTheInvoiceInParts();
    void recoveryRefusals();
    void loadedRecoveryKeepsItsFigures();
    void recoveryBrowsingWraps();
    void paymentSavedAsDebitWithSlip();
    void paymentRefusals();
    void failuresLeaveNothing();
    void balancesAddUpAfterAMix();
};

void TestCash::initTestCase()
{
    // The database and schema must exist before the session and the forms start. Recording means
    // message boxes are captured with their text and title for recordedTexts and recorded.
    freshDatabase();
    createSchema();
    app::InitSession();
    forms::RegisterForms();
    Messenger::startRecording();
}

void TestCash::init()
{
    // Slip windows left from an earlier test are closed, so shownWindow later finds only the slip
    // the current test opens.
    closeWindows<forms::Rpt_RecSlip>();
    emptyAllTables();
    Gateway& g = Gateway::shared();
    // Account 1 is the client. Accounts 5 and 6 are vendors, and only 6 has an opening balance,
    // 50.
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, ClientType, dsable, OpeningBalance, ProcessBalance) "
        "values (1, 'Acme', 'Clients', 0, 0, 0), (5, 'Steel Co', 'Vendor', 0, 0, 0), "
        "(6, 'New Vendor', 'Vendor', 0, 50, 0)"));
    // Only 'Steel Co' of the vendors has a clients row, under ClID 2, not its account Id 5. 'New
    // Vendor' has none.
    g.execute(QStringLiteral(
        "insert into clients (ClID, CLNAME, PRCBAL) values (1, 'Acme', 0), (2, 'Steel Co', 0)"));
    g.execute(
        QStringLiteral("insert into items (itmID, ItmName, PrcStk) values (1, 'Bolt', 100), (2, 'Nut', 100), "
                       "(3, 'Pin', 100), (4, 'Cap', 100)"));
    // These rows fill the percentage combos. "n/a" is the tax entry that is not a number, and
    // 'Rent' is the only 'Accounts Head' category.
    g.execute(QStringLiteral(
        "insert into miscdesc (autoid, descripton, typ) values (1, '0', 'Tax'), (2, '5', 'Tax'), "
        "(3, '10', 'Tax'), (4, 'n/a', 'Tax'), (5, 'Rent', 'Accounts Head')"));
    // This user name is what a clearing writes into billmain.ClearedBY.
    app::session().CurrentUser = QStringLiteral("ALI");
    storeBill();
    // Messages raised while seeding are dropped, so each test compares only what it caused itself.
    Messenger::clearRecorded();
}

void TestCash::recoveryFigures()
{
    FrmRecovery f;
    findInvoice(f, QStringLiteral("7"));
    QCOMPARE(text(&f, "txtClient"), QStringLiteral("Acme"));
    QCOMPARE((QStringList{text(&f, "txtSupplies"), text(&f, "txtServices"), text(&f, "txtOther")}),
             (QStringList{"1000", "500", "200"})); // the "Repair" line counts nowhere
    QCOMPARE(text(&f, "txtSaleRs"), QStringLiteral("100"));
    QCOMPARE(text(&f, "txtTotalBill"), QStringLiteral("2000"));
    // What is still owed is proposed as the amount received.
    QCOMPARE(text(&f, "txtOwed"), QStringLiteral("2000"));
    QCOMPARE(text(&f, "txtAmnt"), QStringLiteral("2000"));
    choose(&f, "cmbt1", QStringLiteral("10"));
    choose(&f, "cmbt2", QStringLiteral("0"));
    // Supplies 1000 less 10 % gives 900. With cmbt2 at 0 the other figures pass through unchanged.
    QCOMPARE(text(&f, "txtA1"), QStringLiteral("900"));
    QCOMPARE(text(&f, "txtAmnt"), QStringLiteral("2000")); // the helper fills it only when asked
    click(&f, "cmdFromLines");
    // 900 + 500 + 200 = 1600; the Repair line's 300 is left out.
    QCOMPARE(text(&f, "txtAmnt"), QStringLiteral("1600"));
    choose(&f, "cmbTax", QStringLiteral("5"));
    // 5 % of 1600 is 80, and the paid amount is 1600 − 80 = 1520.
    QCOMPARE(text(&f, "txtTax"), QStringLiteral("80"));
    QCOMPARE(text(&f, "txtPaidAmount"), QStringLiteral("1520"));
    // A typed amount stands and the tax follows it, in cents; a tax entry
    // that is no number counts 0.
    setText(&f, "txtAmnt", QStringLiteral("1234.5"));
    QCOMPARE(text(&f, "txtAmnt"), QStringLiteral("1234.5"));
    // 5 % of 1234.5 is 61.725, shown rounded to 61.73, and 1234.5 − 61.73 = 1172.77.
    QCOMPARE(text(&f, "txtTax"), QStringLiteral("61.73"));
    QCOMPARE(text(&f, "txtPaidAmount"), QStringLiteral("1172.77"));
    choose(&f, "cmbTax", QStringLiteral("n/a"));
    QCOMPARE(text(&f, "txtPaidAmount"), QStringLiteral("1234.5"));
}

void TestCash::recoveriesSettleTheInvoiceInParts()
{
    // These four bill fields are filled only while the invoice counts as cleared. Empty values
    // mean it is still open.
    const QString clearing =
        QStringLiteral("select RecoveryID, RecoveryManualNo, ClearedBY, taxper from billmain");
    FrmRecovery f;
    // With no recoveries stored yet, a new form offers id 0.
    QCOMPARE(text(&f, "txtRecID"), QStringLiteral("0"));
    recoverInvoice(f);
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    QCOMPARE(Messenger::recorded().first().title, QStringLiteral("QUORBE"));
    const db::ResultSet r = Gateway::shared().query(QStringLiteral(
        "select RcID, Amnt, PaidAmount, TaxRs, Tax, ClientID, BillRef, ReceiptNo, Clnt from recovery"));
    // The expected row holds RcID 0, bill 0 as BillRef, tax rate 5, withheld 80, and the client
    // both by id (1) and by name.
    QCOMPARE((QStringList{r.text(0), FieldText(r, "Amnt"), FieldText(r, "PaidAmount"), FieldText(r, "TaxRs"),
                          r.text(4), r.text(5), r.text(6), r.text(7), r.text(8)}),
             (QStringList{"0", "1600", "1520", "80", "5", "1", "0", "501", "Acme"}));
    // 400 is still owed: the invoice stays open.
    QCOMPARE(rowsOf(clearing), QStringList{"RecoveryID=|RecoveryManualNo=|ClearedBY=|taxper="});
    // The balance falls by Amnt (1600), not by PaidAmount (1520), so withheld tax counts as
    // recovered.
    QCOMPARE(balanceOf(1), 2000.0 - 1600.0);
    // The client's clients row starts at PRCBAL 0 and goes negative by the recovered amount.
    QCOMPARE(olderBalanceOf(QStringLiteral("Acme")), -1600.0);
    QCOMPARE(
        Gateway::shared().query(QStringLiteral("select Descr from logprofile order by AutoID desc")).text(0),
        QStringLiteral("Recovery Saved - 0 -- >Acme - 1600"));
    // The rest, as proposed, settles it: the clearing names the last one.
    findInvoice(f, QStringLiteral("7"));
    // After the first recovery, 2000 − 1600 = 400 is still owed.
    QCOMPARE(text(&f, "txtOwed"), QStringLiteral("400"));
    QCOMPARE(text(&f, "txtAmnt"), QStringLiteral("400"));
    setText(&f, "txtReceiptNo", QStringLiteral("502"));
    choose(&f, "cmbTax", QStringLiteral("5"));
    click(&f, "CmdSave");
    // The clearing names the second recovery's RcID, its receipt number as the manual number, its
    // tax rate and the session user.
    QCOMPARE(rowsOf(clearing), QStringList{"RecoveryID=1|RecoveryManualNo=502|ClearedBY=ALI|taxper=5"});
    QCOMPARE(balanceOf(1), 0.0);
    // Changing the last one to less re-opens the invoice; back to the rest
    // settles it again.
    f.FndNavMain(1);
    // When the form loads recovery 1, owed still reads 400, because the recovery's own 400 is left
    // out of what has been received.
    QCOMPARE(text(&f, "txtOwed"), QStringLiteral("400"));
    setText(&f, "txtAmnt", QStringLiteral("300"));
    click(&f, "CmdSave");
    QCOMPARE(rowsOf(clearing), QStringList{"RecoveryID=|RecoveryManualNo=|ClearedBY=|taxper="});
    // 2000 − 1600 − 300 = 100 remains, so the clearing fields are emptied again.
    QCOMPARE(balanceOf(1), 100.0);
    f.FndNavMain(1);
    setText(&f, "txtAmnt", QStringLiteral("400"));
    click(&f, "CmdSave");
    QCOMPARE(rowsOf(clearing), QStringList{"RecoveryID=1|RecoveryManualNo=502|ClearedBY=ALI|taxper=5"});
    // Deleting it takes its money back and opens the invoice; saved again,
    // it settles it once more.
    store::CashStore(store::CashKind::recovery()).remove(1);
    QCOMPARE(rowsOf(clearing), QStringList{"RecoveryID=|RecoveryManualNo=|ClearedBY=|taxper="});
    QCOMPARE(balanceOf(1), 400.0);
    recoverTheRest(f, QStringLiteral("502"));
    QCOMPARE(balanceOf(1), 0.0); // no tax withheld this time: taxper 0
    // The paid bill changed afterwards stays paid.
    store::DocumentStore bills(store::DocumentKind::bill());
    // Bill 0 is reloaded and saved without RecoveryID to show that the save does not undo an
    // existing clearing.
    store::Document changed = bills.load(0);
    changed.header.remove(QStringLiteral("RecoveryID"));
    bills.save(changed);
    QCOMPARE(rowsOf(clearing), QStringList{"RecoveryID=1|RecoveryManualNo=502|ClearedBY=ALI|taxper=0"});
}

void TestCash::recoveryRefusals()
{
    FrmRecovery f;
    // No invoice 99 exists, so no client is set and the save is refused with "Select Client". The
    // failed find itself raises no message.
    findInvoice(f, QStringLiteral("99")); // no such invoice
    setText(&f, "txtAmnt", QStringLiteral("10"));
    setText(&f, "txtReceiptNo", QStringLiteral("1"));
    click(&f, "CmdSave");
    findInvoice(f, QStringLiteral("x7"));
    QCOMPARE(Messenger::recordedTexts(),
             (QStringList{"Select Client", "Bill / Invoice No must be a number, not \"x7\"."}));
    Messenger::clearRecorded();
    findInvoice(f, QStringLiteral("7"));
    // The receipt number is checked before anything is written, so the recovery table stays empty.
    setText(&f, "txtReceiptNo", QStringLiteral("R-1"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Receipt No must be a number, not \"R-1\"."});
    QCOMPARE(rowCount(QStringLiteral("recovery")), 0);
    // More than is owed is refused, naming both figures.
    Messenger::clearRecorded();
    findInvoice(f, QStringLiteral("7"));
    // This is one cent over the 2000 owed, just past the limit.
    setText(&f, "txtAmnt", QStringLiteral("2000.01"));
    setText(&f, "txtReceiptNo", QStringLiteral("500"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{"The amount 2000.01 is more than the 2000 still owed on this invoice."});
    QCOMPARE(rowCount(QStringLiteral("recovery")), 0);
    // A part recovery and then the rest clear the invoice. Those are the two rows counted at the
    // end.
    recoverInvoice(f);
    recoverTheRest(f, QStringLiteral("503"));
    Messenger::clearRecorded();
    // Cleared once: shown as paid and refused.
    findInvoice(f, QStringLiteral("7"));
    // The label text is compared exactly as the form spells it.
    QCOMPARE(child<QLabel>(&f, "lblPaid")->text(), QStringLiteral("Inoice is already Paid"));
    setText(&f, "txtReceiptNo", QStringLiteral("502"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Invoice already paid"});
    QCOMPARE(rowCount(QStringLiteral("recovery")), 2);
}

void TestCash::loadedRecoveryKeepsItsFigures()
{
    FrmRecovery f;
    recoverInvoice(f);
    const QString sql =
        QStringLiteral("select RcID, Amnt, PaidAmount, Tax, TaxRs, BillRef, ClientID from recovery");
    // This snapshot of the stored row is what re-saving unchanged must reproduce.
    const QStringList stored = rowsOf(sql);
    f.FndNavMain(0);
    QCOMPARE((QStringList{text(&f, "txtAmnt"), text(&f, "txtTax"), text(&f, "txtPaidAmount")}),
             (QStringList{"1600", "80", "1520"}));
    Messenger::clearRecorded();
    // Saving a loaded recovery unchanged rewrites the same row and moves no balance, because the
    // change is zero.
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    QCOMPARE(rowsOf(sql), stored);
    QCOMPARE(balanceOf(1), 400.0);
    QCOMPARE(olderBalanceOf(QStringLiteral("Acme")), -1600.0);
    // 400 is still owed, so the bill was not cleared by the re-save.
    QVERIFY(Gateway::shared().query(QStringLiteral("select RecoveryID from billmain")).isNull(0));
}

void TestCash::recoveryBrowsingWraps()
{
    store::CashStore recoveries(store::CashKind::recovery());
    // This stores two recoveries, amounts 10 and 20, which take ids 0 and 1.
    for (int i = 0; i < 2; ++i)
        recoveries.save(
            {{QStringLiteral("Amnt"), 10 * (i + 1)}, {QStringLiteral("Clnt"), QStringLiteral("Acme")}});
    FrmRecovery f;
    QStringList seen;
    for (const char* button :
         {"cmdPrevious", "cmdPrevious", "cmdPrevious", "cmdPrevious", "cmdNext", "cmdNext"}) {
        click(&f, button);
        seen << text(&f, "txtRecID") + u'/' + text(&f, "txtAmnt");
    }
    // Each entry is id/amount after one click. Going back from a new form gives 1, then 0, then a
    // blank record with id −1, then wraps round to 1.
    QCOMPARE(seen, (QStringList{"1/20", "0/10", "-1/", "1/20", "0/10", "1/20"}));
}

void TestCash::paymentSavedAsDebitWithSlip()
{
    frmPayments f;
    // No payments exist yet, so the form stands at id 0.
    QCOMPARE(f.currentPaymentId(), 0.0);
    // The client combo lists only vendor accounts, so the 'Clients' account Acme is absent.
    QCOMPARE(child<QComboBox>(&f, "CmbClient")->findText(QStringLiteral("Acme")), -1);
    // The account is picked by its item data, the ac_subcodes Id, not by its name.
    chooseData(&f, "CmbClient", 6);
    // The previous balance shows account 6's opening balance of 50.
    QCOMPARE(text(&f, "txtPrvBal"), QStringLiteral("50"));
    setText(&f, "txtAmnt", QStringLiteral("2500"));
    choose(&f, "CmbCatagory", QStringLiteral("Rent"));
    setText(&f, "TxtRemarks", QStringLiteral("Ali's advance"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Record is Saved"});
    const db::ResultSet r = Gateway::shared().query(QStringLiteral(
        "select RcID, Operation, Clnt, Amnt, Dbt, Credit, Remarks, Catagory from adjustments"));
    // A payment is stored as a DEBIT with Dbt equal to the amount and Credit 0. Clnt holds the
    // account Id, not the name.
    QCOMPARE((QStringList{r.text(0), r.text(1), r.text(2), FieldText(r, "Amnt"), FieldText(r, "Dbt"),
                          FieldText(r, "Credit"), r.text(6), r.text(7)}),
             (QStringList{"0", "DEBIT", "6", "2500", "2500", "0", "Ali's advance", "Rent"}));
    // No Clients row of his: nothing there changes; his balance rises.
    QCOMPARE(balanceOf(6), 2500.0);
    QCOMPARE(olderBalanceOf(QStringLiteral("Steel Co")), 0.0);
    QCOMPARE(f.currentPaymentId(), 0.0);
    // Saving a payment opens a one-page slip window.
    forms::Rpt_RecSlip* slip = shownWindow<forms::Rpt_RecSlip>();
    QVERIFY(slip);
    QCOMPARE(slip->viewer()->pageCount(), 1);
    // A vendor with a Clients row: PRCBAL rises as well; changing the
    // payment moves the balance by the difference only.
    chooseData(&f, "CmbClient", 5);
    setText(&f, "txtAmnt", QStringLiteral("100"));
    click(&f, "CmdSave");
    // The clients row is looked up by the name 'Steel Co', since its ClID 2 differs from account
    // Id 5.
    QCOMPARE(olderBalanceOf(QStringLiteral("Steel Co")), 100.0);
    f.FndNavMain(1);
    setText(&f, "txtAmnt", QStringLiteral("150"));
    // Changing payment 1 from 100 to 150 moves the balance by only 50, ending at 150, and updates
    // the row instead of adding one.
    click(&f, "CmdSave");
    QCOMPARE(balanceOf(5), 150.0);
    QCOMPARE(olderBalanceOf(QStringLiteral("Steel Co")), 150.0);
    QCOMPARE(rowCount(QStringLiteral("adjustments")), 2);
}

void TestCash::paymentRefusals()
{
    frmPayments f;
    // An empty, a non-numeric and a negative amount are each refused before the client is checked.
    // Note the trailing space in the message.
    for (const QString& amount : {QString(), QStringLiteral("abc"), QStringLiteral("-5")}) {
        setText(&f, "txtAmnt", amount);
        click(&f, "CmdSave");
    }
    // A valid amount with no vendor chosen is refused with "Select Client".
    setText(&f, "txtAmnt", QStringLiteral("10"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(),
             (QStringList{"Invalid Amount ", "Invalid Amount ", "Invalid Amount ", "Select Client"}));
    QCOMPARE(rowCount(QStringLiteral("adjustments")), 0);
}

void TestCash::failuresLeaveNothing()
{
    Gateway& g = Gateway::shared();
    // The recovery row is written, then clearing its bill fails.
    g.execute(QStringLiteral("create trigger refuse_clearing before update on billmain for each row "
                             "signal sqlstate '45000' set message_text = 'bill locked'"));
    FrmRecovery r;
    recoverInvoice(r);
    // The trigger is dropped at once, because emptyAllTables in init does not remove triggers.
    g.execute(QStringLiteral("drop trigger refuse_clearing"));
    // The database's own error text reaches the user.
    QVERIFY(Messenger::recordedTexts().first().contains(QStringLiteral("bill locked")));
    QCOMPARE(rowCount(QStringLiteral("recovery")), 0);
    QCOMPARE(balanceOf(1), 2000.0);
    QCOMPARE(olderBalanceOf(QStringLiteral("Acme")), 0.0);
    // The payment row is written, then the older balance fails.
    Messenger::clearRecorded();
    // Vendor 5 is used because only it has a clients row for this trigger to fail on.
    g.execute(QStringLiteral("create trigger refuse_balance before update on clients for each row "
                             "signal sqlstate '45000' set message_text = 'balance locked'"));
    frmPayments p;
    chooseData(&p, "CmbClient", 5);
    setText(&p, "txtAmnt", QStringLiteral("100"));
    click(&p, "CmdSave");
    g.execute(QStringLiteral("drop trigger refuse_balance"));
    QVERIFY(Messenger::recordedTexts().first().contains(QStringLiteral("balance locked")));
    QCOMPARE(rowCount(QStringLiteral("adjustments")), 0);
    QCOMPARE(balanceOf(5), 0.0);
    // The entry stays on screen after the failure.
    QCOMPARE(text(&p, "txtAmnt"), QStringLiteral("100")); // still on screen
}

void TestCash::balancesAddUpAfterAMix()
{
    FrmRecovery r;
    recoverInvoice(r);
    store::DocumentStore(store::DocumentKind::bill())
        .save(SampleBill(QStringLiteral("Sale Return"), 1, {{QStringLiteral("Bolt"), 2}}, 30));
    store::DocumentStore purchases(store::DocumentKind::purchase());
    // For vendor 5, the purchase puts −70 on the balance and the return puts back 7, as the
    // closing check expects.
    purchases.save(SamplePurchase(QStringLiteral("Purchase"), 5, {{QStringLiteral("Nut"), 10}}, 7));
    purchases.save(SamplePurchase(QStringLiteral("Purchase Return"), 5, {{QStringLiteral("Nut"), 1}}, 7));
    frmPayments p;
    chooseData(&p, "CmbClient", 5);
    setText(&p, "txtAmnt", QStringLiteral("40"));
    click(&p, "CmdSave");
    // What the balance recalculation counts, account by account.
    const db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("select a.Id, a.ProcessBalance, "
                       "coalesce((select sum(case TRANS when 'Sale' then CREDIT when 'Sale Return' then "
                       "-CREDIT end) from billmain "
                       "where ClientID = a.Id), 0) "
                       "- coalesce((select sum(Amnt) from recovery where ClientID = a.Id), 0) "
                       "+ coalesce((select sum(Amnt) from adjustments where Clnt = a.Id), 0) "
                       "+ coalesce((select sum(case TRANS when 'Purchase Return' then CREDIT when 'Purchase' "
                       "then -CREDIT end) "
                       "from purmain where CLNT = a.Id), 0) from ac_subcodes a"));
    int accounts = 0;
    for (const QVariantList& row : rs.rows()) {
        QCOMPARE(row[1].toDouble(), row[2].toDouble());
        ++accounts;
    }
    // Counting the rows ensures all three seeded accounts were compared, including account 6 with
    // no movements, so an empty result cannot pass.
    QCOMPARE(accounts, 3);
    QCOMPARE(balanceOf(1), 2000.0 - 1600.0 - 60.0);
    QCOMPARE(balanceOf(5), -70.0 + 7.0 + 40.0);
}

QTEST_MAIN(TestCash)
#include "tst_cash.moc"
