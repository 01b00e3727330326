// The account ledger: every kind of movement on its side, in date order,
// with the opening balance, a running balance and the closing balance.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/reports/Rpt_Ac_Ledger.h"
#include "reports/Writers.h"
#include "store/Cash.h"
#include "store/Document.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/Golden.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QDateEdit>

using db::Gateway;
using forms::Messenger;
using namespace testing;

namespace {

store::Document dated(store::Document d, const QDate& day, int invoice)
{
    d.header.insert(QStringLiteral("DAT"), QDateTime(day, QTime()));
    d.header.insert(QStringLiteral("InvoiceNo"), invoice);
    d.header.insert(QStringLiteral("PoNo"), invoice);
    d.header.insert(QStringLiteral("Incident"), QStringLiteral("I-%1").arg(invoice));
    return d;
}

const reports::ComputedTable& ledgerOf(forms::Rpt_Ac_Ledger& w, qint64 account)
{
    chooseData(&w, "CmbTypes", account);
    w.ShwReport();
    return *w.viewer()->table();
}

} // namespace

class TestLedger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyMovementOnItsSide();
    void accountWithoutMovements();
    void selectClient();
    void statementOfAPeriod();
};

void TestLedger::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    Messenger::startRecording();
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, SubCode, ClientType, dsable, OpDebit, OpCredit, Districts, "
        "ContactPerson, Mobile) values (1, 'O''Brien Traders', 'C-1', 'Clients', 0, 500, 0, 'Lahore', "
        "'Imran', "
        "'0300-1'), (2, 'Steel Co', 'V-1', 'Vendor', 0, 0, 300, 'Karachi', 'Rana', '0300-2'), (3, 'Quiet', "
        "'C-3', 'Clients', 1, 0, 0, '', '', '')"));
    g.execute(QStringLiteral("insert into items (itmID, ItmName, PrcStk) values (1, 'Bolt', 100)"));
    g.execute(QStringLiteral(
        "insert into vouchers (vID, SrNo, VType, Vcode, Dated, Narration, Chq, Debit, Crdit, "
        "AccountID) values (9, 1, 'JV', 'J', '2026-12-02', 'Opening adjustment', '', 0, 50, 1)"));
    store::DocumentStore bills(store::DocumentKind::bill());
    bills.save(dated(SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), 10}}, 100),
                     QDate(2026, 12, 1), 1));
    // A return with no incident: its narration is its remarks alone.
    store::Document back =
        dated(SampleBill(QStringLiteral("Sale Return"), 1, {{QStringLiteral("Bolt"), 1}}, 100),
              QDate(2026, 12, 3), 2);
    back.header.remove(QStringLiteral("Incident"));
    bills.save(back);
    store::CashStore(store::CashKind::recovery())
        .save({{QStringLiteral("dat"), QDateTime(QDate(2026, 12, 4), QTime())},
               {QStringLiteral("Clnt"), QStringLiteral("O'Brien Traders")},
               {QStringLiteral("ClientID"), 1},
               {QStringLiteral("Amnt"), 800},
               {QStringLiteral("PaidAmount"), 760},
               {QStringLiteral("Tax"), QStringLiteral("5")},
               {QStringLiteral("TaxRs"), 40},
               {QStringLiteral("SaleTaxRs"), 12},
               {QStringLiteral("Remarks"), QStringLiteral("Cheque")},
               {QStringLiteral("BillRef"), 0},
               {QStringLiteral("ReceiptNo"), 77}});
    store::DocumentStore purchases(store::DocumentKind::purchase());
    purchases.save(dated(SamplePurchase(QStringLiteral("Purchase"), 2, {{QStringLiteral("Bolt"), 20}}, 40),
                         QDate(2026, 12, 1), 31));
    purchases.save(
        dated(SamplePurchase(QStringLiteral("Purchase Return"), 2, {{QStringLiteral("Bolt"), 2}}, 40),
              QDate(2026, 12, 5), 32));
    store::CashStore(store::CashKind::payment())
        .save({{QStringLiteral("dat"), QDateTime(QDate(2026, 12, 6), QTime())},
               {QStringLiteral("Clnt"), 2},
               {QStringLiteral("Operation"), QStringLiteral("DEBIT")},
               {QStringLiteral("Amnt"), 500},
               {QStringLiteral("Dbt"), 500},
               {QStringLiteral("Credit"), 0},
               {QStringLiteral("Chq"), QStringLiteral("CHQ-1")},
               {QStringLiteral("Remarks"), QStringLiteral("December")}});
}

// A sale and a purchase return are debits; a sale return, a purchase and
// a recovery (paid and withholding tax) credits; a payment a debit. The
// closing balance is the account's opening plus processed balance.
void TestLedger::everyMovementOnItsSide()
{
    forms::Rpt_Ac_Ledger w;
    const reports::ComputedTable& client = ledgerOf(w, 1);
    QCOMPARE(client.title, QStringLiteral("Ledger  O'Brien Traders"));
    QCOMPARE(client.headerBlock.value(0).second, QStringLiteral("O'Brien Traders"));
    QCOMPARE(client.detailCount(), 6);
    QCOMPARE(client.rows.first().kind, reports::TableRow::Kind::Opening);
    QCOMPARE(client.rows.first().values.last().toDouble(), 500.0);
    // Opening 500 + sale 1000 − voucher 50 − return 100 − (760 paid + 40
    // withheld): the recovery's sale tax is in the sale already, a note.
    QCOMPARE(client.rows.last().values.last().toDouble(), 500 + 1000 - 50 - 100 - 800.0);
    QCOMPARE(client.rows.last().values.last().toDouble(),
             500 + balanceOf(1) - 50);                   // the voucher is put in by hand
    if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS")) // to look at it
        w.viewer()->exportTo(QStringLiteral("PDF"),
                             qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/ledger.pdf"));
    const QString csv = QString::fromUtf8(reports::CsvWriter::toCsv(client));
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/ledger_client.csv"), csv));

    const reports::ComputedTable& vendor = ledgerOf(w, 2);
    QCOMPARE(vendor.detailCount(), 3);
    // Opening −300 − purchase 800 + return 80 + payment 500.
    QCOMPARE(vendor.rows.last().values.last().toDouble(), -300 - 800 + 80 + 500.0);
    const QString vendorCsv = QString::fromUtf8(reports::CsvWriter::toCsv(vendor));
    QCOMPARE(vendorCsv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/ledger_vendor.csv"), vendorCsv));
}

// One row comes back (the account's own), and it is no movement: the
// ledger shows the opening balance and the closing one, nothing between.
void TestLedger::accountWithoutMovements()
{
    forms::Rpt_Ac_Ledger w;
    QVERIFY(child<QComboBox>(&w, "CmbTypes")->findData(3) >= 0); // disabled accounts are listed
    const reports::ComputedTable& t = ledgerOf(w, 3);
    QCOMPARE(t.detailCount(), 0);
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows.first().kind, reports::TableRow::Kind::Opening);
    QCOMPARE(t.rows.last().kind, reports::TableRow::Kind::Total);
    QCOMPARE(t.headerBlock.value(0).second, QStringLiteral("Quiet"));
}

void TestLedger::selectClient()
{
    forms::Rpt_Ac_Ledger w;
    Messenger::clearRecorded();
    w.ShwReport();
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Select Client"});
}

// The client's statement: the balance brought forward from before the
// period, the period's lines, the closing balance the ledger also ends with,
// and what is still unpaid at the period's end with its age.
void TestLedger::statementOfAPeriod()
{
    forms::Rpt_Ac_Ledger w;
    const auto statement = [&](const QDate& from, const QDate& to) -> const reports::ComputedTable& {
        chooseData(&w, "CmbTypes", 1);
        child<QDateEdit>(&w, "txtFrom")->setDate(from);
        child<QDateEdit>(&w, "txtTo")->setDate(to);
        Messenger::clearRecorded();
        click(&w, "cmdStatement");
        if (!w.viewer()->table())
            qFatal("no statement: %s", qPrintable(Messenger::recordedTexts().join(u'|')));
        return *w.viewer()->table();
    };
    const reports::ComputedTable& t = statement(QDate(2026, 12, 3), QDate(2026, 12, 5));
    QVERIFY2(t.title.startsWith(QStringLiteral("Statement of Account  O'Brien Traders")),
             qPrintable(t.title));
    QCOMPARE(t.headerBlock.value(1).second, QStringLiteral("O'Brien Traders"));
    // Opening 500 + sale 1000 − voucher 50 before the 3rd.
    QCOMPARE(t.rows.first().kind, reports::TableRow::Kind::Opening);
    QCOMPARE(t.rows.first().values.last().toDouble(), 1450.0);
    QCOMPARE(t.detailCount(), 4); // the return, the recovery, its withholding, its sale-tax note
    QCOMPARE(t.rows.last().values.last().toDouble(), 1450 - 100 - 800.0);
    QCOMPARE(t.footerBlock.value(0).second, QStringLiteral("Invoice 1 of 01-Dec-26, 4 days: 200.00"));
    if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS")) // to look at it
        w.viewer()->exportTo(QStringLiteral("PDF"),
                             qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/statement.pdf"));
    // Before the recovery the whole sale is unpaid.
    const reports::ComputedTable& early = statement(QDate(2026, 12, 1), QDate(2026, 12, 2));
    QCOMPARE(early.rows.first().values.last().toDouble(), 500.0);
    QCOMPARE(early.detailCount(), 2);
    QCOMPARE(early.footerBlock.value(0).second, QStringLiteral("Invoice 1 of 01-Dec-26, 1 day: 1,000.00"));
    // A period without a line: the heading and the balance carried.
    const reports::ComputedTable& quiet = statement(QDate(2026, 12, 20), QDate(2026, 12, 31));
    QCOMPARE(quiet.detailCount(), 0);
    QCOMPARE(quiet.headerBlock.value(1).second, QStringLiteral("O'Brien Traders"));
    QCOMPARE(quiet.rows.first().values.last().toDouble(), 550.0);
    QCOMPARE(quiet.rows.last().values.last().toDouble(), 550.0);
    // A client owing nothing; a period that ends before it starts.
    const reports::ComputedTable& vendor = [&]() -> const reports::ComputedTable& {
        chooseData(&w, "CmbTypes", 3);
        click(&w, "cmdStatement");
        return *w.viewer()->table();
    }();
    QCOMPARE(vendor.footerBlock.value(0).second, QStringLiteral("None"));
    Messenger::clearRecorded();
    child<QDateEdit>(&w, "txtFrom")->setDate(QDate(2026, 12, 9));
    child<QDateEdit>(&w, "txtTo")->setDate(QDate(2026, 12, 8));
    click(&w, "cmdStatement");
    QCOMPARE(Messenger::recordedTexts(), QStringList{"The statement's period ends before it starts."});
}

QTEST_MAIN(TestLedger)
#include "tst_ledger.moc"
