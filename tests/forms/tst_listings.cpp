// The listing windows: what each hands its layout (rows, groups, totals,
// against golden files) for the filters a shop uses, values bound.
#include "app/Session.h"
#include "core/Clock.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/reports/Feed.h"
#include "forms/reports/RptItemSaleR.h"
#include "forms/reports/Rpt_Adjustment.h"
#include "forms/reports/Rpt_Annual.h"
#include "forms/reports/Rpt_Business.h"
#include "forms/reports/Rpt_ItmsStk.h"
#include "forms/reports/Rpt_PurchaseRpt.h"
#include "forms/reports/Rpt_Recovery.h"
#include "forms/reports/Rpt_Reorder.h"
#include "forms/reports/Rpt_clients.h"
#include "reports/Writers.h"
#include "store/Cash.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/Golden.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QChartView>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTimer>

using db::Gateway;
using forms::Messenger;
using namespace testing;

namespace {

// Returns the table the viewer shows now, written as CSV and decoded from UTF-8; it dereferences
// the table, so a report must already have been shown on w.
template <class W> QString csvOf(W& w)
{
    return QString::fromUtf8(reports::CsvWriter::toCsv(*w.viewer()->table()));
}

// Gathers the text of column c from detail rows only, skipping opening, subtotal and total rows; a
// row with fewer texts gives an empty string there, since value() falls back to a default QString.
template <class W> QStringList column(W& w, int c)
{
    QStringList out;
    for (const reports::TableRow& r : w.viewer()->table()->rows)
        if (r.kind == reports::TableRow::Kind::Detail)
            out << r.texts.value(c);
    return out;
}

// Writes a PDF named after the case into the folder given by QUORBE_KEEP_PRINTS when that variable
// is set, and does nothing otherwise, so a normal run leaves no files behind.
template <class W> void keep(W& w, const QString& name)
{
    if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS")) // to look at it
        w.viewer()->exportTo(QStringLiteral("PDF"),
                             qEnvironmentVariable("QUORBE_KEEP_PRINTS") + u'/' + name + ".pdf");
}

} // namespace

// Qt Test runs initTestCase once, then the private slots in the order declared here; itemReport
// and annualReportWithChart read the bills that invoiceListing saves, so moving or running those
// alone changes what they find.
class TestListings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stockReport();
    void clientsReport();
    void purchaseReportAndProfitLoss();
    void paymentsReport();
    void recoveryReportAndCertificate();
    void invoiceListing();
    void itemReport();
    void annualReportWithChart();
    void longReportShowsProgressAndCancels();
    void rowsAsTheServerSendsThem();
    void itemReportInInvoiceOrderEitherWay();
    void reorderList();
};

// Builds a new database for the whole run and seeds what the cases share: two sub-categories, four
// items, five accounts, and the districts and tehsils the clients filter offers. Messages are
// recorded rather than shown, so cases can compare them.
void TestListings::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    Messenger::startRecording();
    Gateway& g = Gateway::shared();
    g.execute(
        QStringLiteral("insert into miscdesc (autoid, descripton, typ) values (1, 'Bolts', 'Sub Catagory'), "
                       "(2, 'Seals', 'Sub Catagory')"));
    // Item 4 is disabled, and item 3 has a negative processed stock; names with an apostrophe are
    // written with it doubled inside the SQL literal.
    g.execute(
        QStringLiteral("insert into items (itmID, ItmCod, ItmName, Language, ItmType, unit, PurpRICE, "
                       "SalePrice, OpStk, PrcStk, "
                       "dsable) values (1, '1', 'Bolt M8', 'Hardware', 'Bolts', 'Items', 8, 10, 5, 35, 0), "
                       "(2, '2', 'Bolt M10', 'Hardware', 'Bolts', 'Items', 9, 12, 0, 12.5, 0), "
                       "(3, '3', 'O''Ring 20', 'Hardware', 'Seals', 'Items', 2, 3, 10, -4, 0), "
                       "(4, '4', 'Bolt Old', 'Hardware', 'Bolts', 'Items', 1, 1, 9, 9, 1)"));
    // Balances set up for the payable and receivable filters: Acme 100 + 50 is owed, O'Brien
    // Traders is at −70, Zafar is at zero, Gone is disabled and Steel Co is a vendor.
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, SubCode, ClientType, FormName, dsable, Districts, Tehsil, "
        "ContactPerson, Mobile, CreditLimit, OpeningBalance, ProcessBalance) values "
        "(1, 'Acme', 'C-1', 'Clients', 'Clients', 0, 'Lahore', 'Model Town', 'Imran', '1', 1000, 100, 50), "
        "(2, 'O''Brien Traders', 'C-2', 'Clients', 'Clients', 0, 'D''Khan', 'Old City', 'Ali', '2', 0, 0, "
        "-70), "
        "(3, 'Zafar', 'C-3', 'Clients', 'Clients', 0, 'Lahore', 'Gulberg', 'Zafar', '3', 0, 0, 0), "
        "(4, 'Gone', 'C-4', 'Clients', 'Clients', 1, 'Lahore', 'Gulberg', '', '', 0, 10, 0), "
        "(5, 'Steel Co', 'V-1', 'Vendor', 'Vendor', 0, 'Karachi', '', '', '', 0, 0, -500)"));
    g.execute(QStringLiteral("insert into districts (DisID, DisName) values (1, 'Lahore'), (2, 'D''Khan')"));
    g.execute(QStringLiteral("insert into tehsil (THID, DisName, TehName) values (1, 'Lahore', 'Gulberg'), "
                             "(2, 'Lahore', 'Model Town')"));
}

void TestListings::stockReport()
{
    // The first report has no filters, so the golden file holds every listed item.
    forms::Rpt_ItmsStk w;
    w.ShwReport();
    keep(w, QStringLiteral("stock"));
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("Items Detail"));
    const QString csv = csvOf(w);
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/stock.csv"), csv));
    // A type and a text together: that type's items whose name holds it.
    choose(&w, "CmbTypes", QStringLiteral("Bolts"));
    // The match ignores case: "m1" finds "Bolt M10" but not "Bolt M8", and the Bolts type leaves
    // out the seals.
    setText(&w, "txtLike", QStringLiteral("m1"));
    w.ShwReport();
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("Items Detail of Bolts"));
    QCOMPARE(column(w, 1), QStringList{"Bolt M10"});
    // The text is a value: an apostrophe or a % finds itself.
    w.Clear();
    setText(&w, "txtLike", QStringLiteral("o'ring"));
    w.ShwReport();
    QCOMPARE(column(w, 1), QStringList{"O'Ring 20"});
    // No item name holds a percent sign, so an empty result shows that % is matched as a character
    // and not as a wildcard.
    setText(&w, "txtLike", QStringLiteral("%"));
    w.ShwReport();
    QCOMPARE(w.viewer()->table()->detailCount(), 0);
}

void TestListings::clientsReport()
{
    forms::Rpt_clients w;
    w.ShwReport();
    keep(w, QStringLiteral("clients"));
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("Client List"));
    const QString csv = csvOf(w);
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/clients.csv"), csv));
    // A district with an apostrophe filters; its tehsils are offered.
    choose(&w, "CmbDistrict", QStringLiteral("D'Khan"));
    w.ShwReport();
    QCOMPARE(column(w, 1), QStringList{"O'Brien Traders"});
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("Client List Distt:  D'Khan"));
    choose(&w, "CmbDistrict", QStringLiteral("Lahore"));
    // Lahore's two seeded tehsils plus one more entry make the count of 3.
    QCOMPARE(child<QComboBox>(&w, "CmbTehsil")->count(), 3); // with the one every database has
    choose(&w, "CmbTehsil", QStringLiteral("Gulberg"));
    w.ShwReport();
    // Gone is in Gulberg as well but is disabled, so Zafar is the only match.
    QCOMPARE(column(w, 1), QStringList{"Zafar"});
    // Payable and receivable by the current balance; disabled ones apart.
    w.Clear();
    child<QRadioButton>(&w, "optPayable")->setChecked(true);
    w.ShwReport();
    // Only O'Brien Traders has a balance below zero (−70) among the enabled clients.
    QCOMPARE(column(w, 1), QStringList{"O'Brien Traders"});
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("Client List (Payable)"));
    child<QRadioButton>(&w, "optReceivable")->setChecked(true);
    w.ShwReport();
    // Acme is the only client with a balance above zero (100 + 50); Zafar's zero is in neither
    // list.
    QCOMPARE(column(w, 1), QStringList{"Acme"});
    child<QRadioButton>(&w, "optAll")->setChecked(true);
    child<QCheckBox>(&w, "chkDisabled")->setChecked(true);
    w.ShwReport();
    // With the box ticked only disabled accounts are listed, so Gone appears and every enabled
    // client drops out.
    QCOMPARE(column(w, 1), QStringList{"Gone"});
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("Client List (All)"));
}

void TestListings::purchaseReportAndProfitLoss()
{
    store::DocumentStore purchases(store::DocumentKind::purchase());
    // Each call saves a one-line purchase from vendor 5 bought at 8 and priced at 10. PoNo is
    // offset by the store's proposed number, so every purchase gets a different one.
    const auto purchase = [&](const QString& trans, const QDate& day, const QString& item, double qty,
                              const QString& serial) {
        store::Document d = SamplePurchase(trans, 5, {{item, qty}}, 8);
        d.header.insert(QStringLiteral("DAT"), day);
        d.header.insert(QStringLiteral("PoNo"), 40 + purchases.proposedNumber());
        d.lines[0].insert(QStringLiteral("SerialNo"), serial);
        d.lines[0].insert(QStringLiteral("PurpRICE"), 10); // the item's sale price then
        purchases.save(d);
    };
    const QDate today = QDate::currentDate();
    purchase(QStringLiteral("Purchase"), today, QStringLiteral("Bolt M8"), 10, QStringLiteral("SN-1"));
    purchase(QStringLiteral("Purchase Return"), today, QStringLiteral("Bolt M8"), 2, QString());
    // Dated 40 days back, so it lies outside the default period and is found only by serial number
    // or a wider range.
    purchase(QStringLiteral("Purchase"), today.addDays(-40), QStringLiteral("O'Ring 20"), 5,
             QStringLiteral("SN-OLD"));

    forms::Rpt_PurchaseRpt w;
    w.search(); // today
    // Both today's lines show, the purchase and its return; the older purchase does not.
    QCOMPARE(column(w, 3), (QStringList{"Bolt M8", "Bolt M8"}));
    // A serial number is looked for over all dates.
    setText(&w, "txtSrNo", QStringLiteral("old"));
    w.search();
    // The serial search ignores the dates and the case of "old", so SN-OLD is found 40 days back.
    QCOMPARE(column(w, 3), QStringList{"O'Ring 20"});
    setText(&w, "txtSrNo", QString());
    // Moves the start of the period 60 days back so the older purchase falls inside it once the
    // serial number is cleared.
    child<QDateEdit>(&w, "txtFrom")->setDate(today.addDays(-60));
    setText(&w, "txtLookingFor", QStringLiteral("o'ring"));
    w.search();
    QCOMPARE(column(w, 3), QStringList{"O'Ring 20"});
    setText(&w, "txtLookingFor", QString());
    choose(&w, "CmbType", QStringLiteral("Purchase Return"));
    w.search();
    // Column 5 holds the quantity with three decimals, and the return's quantity is 2.
    QCOMPARE(column(w, 5), QStringList{"2.000"});
    QVERIFY(w.viewer()->table()->title.endsWith(QStringLiteral(" Trancation Type : Purchase Return")));

    // Profit / loss, as its second view: the period's purchase lines
    // through the same layout.
    forms::rpt_ProfitLoss p;
    QCOMPARE(p.heading()->text(), QStringLiteral("POFIT / LOSS REPORT"));
    child<QDateEdit>(&p, "txtFrom")->setDate(today.addDays(-60));
    child<QRadioButton>(&p, "optPurchaseMargin")->setChecked(true);
    p.search();
    keep(p, QStringLiteral("profitloss"));
    const reports::ComputedTable& t = *p.viewer()->table();
    QCOMPARE(t.detailCount(), 3);
    // Margins: (10 - 8) x 10 and (10 - 8) x 5 bought, (10 - 8) x 2 given back.
    QStringList csvRows;
    // Rows whose first field is "line" lose their first three fields before they are joined with
    // commas; every other row is joined whole, and the text ends with a newline like the golden
    // file.
    for (const QStringList& r : t.asTextRows(false))
        csvRows << (r.first() == QLatin1String("line") ? r.mid(3).join(u',') : r.join(u','));
    const QString csv = csvRows.join(u'\n') + u'\n';
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/profitloss.csv"), csv));
}

void TestListings::paymentsReport()
{
    store::CashStore payments(store::CashKind::payment());
    const QDateTime now = QDateTime::currentDateTime();
    // Saves a debit payment to account to, dated now, under the head given, with that head in its
    // remarks.
    const auto pay = [&](qint64 to, double amount, const QString& head) {
        payments.save({{QStringLiteral("dat"), now},
                       {QStringLiteral("Clnt"), to},
                       {QStringLiteral("Operation"), QStringLiteral("DEBIT")},
                       {QStringLiteral("Amnt"), amount},
                       {QStringLiteral("Catagory"), head},
                       {QStringLiteral("Remarks"), QStringLiteral("For ") + head}});
    };
    pay(5, 500, QStringLiteral("Rent"));
    pay(5, 250, QStringLiteral("Wages"));
    pay(1, 100, QStringLiteral("Rent"));
    forms::Rpt_Adjustment w;
    w.ShwReport();
    keep(w, QStringLiteral("payments"));
    // Today's date, written as the report writes it (C locale, dd-MMM-yy), is replaced by "today",
    // so the golden file does not depend on the day the test runs.
    const QString csv =
        csvOf(w)
            .section(u'\n', 0, -1)
            .replace(QLocale::c().toString(now.date(), QStringLiteral("dd-MMM-yy")), QStringLiteral("today"));
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/payments.csv"), csv));
    // The summary: one subtotal a payee, no lines.
    child<QCheckBox>(&w, "chkDetail")->setChecked(false);
    // Steel Co (5) is chosen, so the summary holds only its two payments.
    chooseData(&w, "CmbClient", 5);
    w.ShwReport();
    const reports::ComputedTable& t = *w.viewer()->table();
    QCOMPARE(t.detailCount(), 0);
    QVERIFY(t.title.startsWith(QStringLiteral("Payment Summary Report from ")));
    QVERIFY(t.title.endsWith(QStringLiteral(" ( Steel Co ) ")));
    // The last row is Steel Co's subtotal: rent 500 plus wages 250.
    QCOMPARE(t.rows.last().texts.last(), QStringLiteral("750.00"));
}

void TestListings::recoveryReportAndCertificate()
{
    store::CashStore recoveries(store::CashKind::recovery());
    const QDateTime now = QDateTime::currentDateTime();
    // Saves a cash recovery dated now; the amount paid is the amount less the tax withheld, so
    // Acme's 1000 with 50 withheld is recorded as 950 paid.
    const auto recover = [&](qint64 client, const QString& name, double amount, const QString& tax,
                             double taxRs) {
        recoveries.save({{QStringLiteral("dat"), now},
                         {QStringLiteral("Clnt"), name},
                         {QStringLiteral("ClientID"), client},
                         {QStringLiteral("Amnt"), amount},
                         {QStringLiteral("Tax"), tax},
                         {QStringLiteral("TaxRs"), taxRs},
                         {QStringLiteral("PaidAmount"), amount - taxRs},
                         {QStringLiteral("Mde"), QStringLiteral("Cash")},
                         {QStringLiteral("BillInvNo"), QStringLiteral("7")}});
    };
    recover(1, QStringLiteral("Acme"), 1000, QStringLiteral("5"), 50);
    recover(2, QStringLiteral("O'Brien Traders"), 400, QStringLiteral("0"), 0);
    forms::Rpt_Recovery w;
    w.ShwReport();
    QCOMPARE(w.viewer()->table()->detailCount(), 2);
    keep(w, QStringLiteral("recoveries"));
    const QString today = QLocale::c().toString(now.date(), QStringLiteral("dd-MMM-yy"));
    const QString csv = csvOf(w).replace(today, QStringLiteral("today"));
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/recoveries.csv"), csv));
    // "None" lists the recoveries without tax; the certificate only taxed ones.
    choose(&w, "CmbTax", QStringLiteral("None"));
    // Only the untaxed recovery is left: bill 7 of O'Brien Traders, under that client's group
    // label.
    w.ShwReport();
    QCOMPARE(column(w, 3), QStringList{"7"});
    QCOMPARE(w.viewer()->table()->rows.first().label, QStringLiteral("Client: O'Brien Traders"));
    // Clear resets the tax filter before the certificate, which by itself keeps only the taxed
    // recovery, Acme's.
    w.Clear();
    child<QRadioButton>(&w, "optCertificate")->setChecked(true);
    w.ShwReport();
    keep(w, QStringLiteral("certificate"));
    QCOMPARE(w.viewer()->table()->detailCount(), 1);
    const QString certificate = csvOf(w).replace(today, QStringLiteral("today"));
    QCOMPARE(certificate, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/certificate.csv"), certificate));
    QCOMPARE(w.viewer()->table()->rows.first().label, QStringLiteral("Client: Acme"));
    // Ticked customers, names with an apostrophe too.
    w.Clear();
    // The customer is found by its exact text, apostrophe included, and it must appear once in the
    // list.
    const QList<QListWidgetItem*> found =
        child<QListWidget>(&w, "lstCustomers")
            ->findItems(QStringLiteral("O'Brien Traders"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    found.first()->setCheckState(Qt::Checked);
    w.ShwReport();
    QCOMPARE(w.viewer()->table()->detailCount(), 1);
    // The title ends with the quoted list of ticked customers, '-9' first.
    QVERIFY(w.viewer()->table()->title.endsWith(QStringLiteral("  '-9','O'Brien Traders'")));
}

void TestListings::invoiceListing()
{
    store::DocumentStore bills(store::DocumentKind::bill());
    // Saves a one-line Bolt M8 sale of the given amount and returns the key the store gave it; the
    // invoice number is 100 plus the proposed number.
    const auto bill = [&](qint64 client, const QString& name, const QDate& day, double amount) {
        store::Document d =
            SampleBill(QStringLiteral("Sale"), client, {{QStringLiteral("Bolt M8"), 1}}, amount);
        d.header.insert(QStringLiteral("DAT"), day);
        d.header.insert(QStringLiteral("CLNT"), name);
        d.header.insert(QStringLiteral("InvoiceNo"), 100 + bills.proposedNumber());
        return bills.save(d);
    };
    bill(1, QStringLiteral("Acme"), QDate(2026, 12, 20), 100);
    bill(1, QStringLiteral("Acme"), QDate(2026, 11, 15), 200);
    const qint64 paid = bill(2, QStringLiteral("O'Brien Traders"), QDate(2026, 10, 1), 300);
    bill(2, QStringLiteral("O'Brien Traders"), QDate(2026, 9, 1), 400);
    // This recovery refers to the October bill by its key, so that bill counts as cleared on 1 Dec
    // 2026, and the other three stay receivable.
    store::CashStore(store::CashKind::recovery())
        .save({{QStringLiteral("dat"), QDateTime(QDate(2026, 12, 1), QTime())},
               {QStringLiteral("Clnt"), QStringLiteral("O'Brien Traders")},
               {QStringLiteral("ClientID"), 2},
               {QStringLiteral("Amnt"), 300},
               {QStringLiteral("BillRef"), paid},
               {QStringLiteral("ReceiptNo"), 9}});
    // The clock is set to 31 Dec 2026 10:00 and kept to the end of the case, so the ages in the
    // outstanding golden file do not depend on the day the test runs.
    const core::FixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(10, 0)));
    forms::Rpt_Business w;
    // Without "Date Wise" every bill is listed, whatever the dates show.
    w.ShwReport();
    QCOMPARE(w.viewer()->table()->detailCount(), 4);
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("Invoice Listing Report"));
    const QString listing = csvOf(w);
    QCOMPARE(listing, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/invoices.csv"), listing));
    // Two identical dates select exactly that day.
    child<QCheckBox>(&w, "chkDateWise")->setChecked(true);
    child<QDateEdit>(&w, "txtFrom")->setDate(QDate(2026, 11, 15));
    child<QDateEdit>(&w, "txtTo")->setDate(QDate(2026, 11, 15));
    w.ShwReport();
    // Only the 15 Nov bill lies in the one-day range, and column 1 shows its invoice number.
    QCOMPARE(column(w, 1), QStringList{"101"});
    // By customer, what is receivable with its age.
    child<QCheckBox>(&w, "chkDateWise")->setChecked(false);
    child<QCheckBox>(&w, "chkCustomerWise")->setChecked(true);
    child<QRadioButton>(&w, "optReceivable")->setChecked(true);
    w.ShwReport();
    keep(w, QStringLiteral("outstanding"));
    QCOMPARE(w.viewer()->table()->title,
             QStringLiteral("Customer Outstanding Payment Report  ( Receivable )"));
    const QString csv = csvOf(w);
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/outstanding.csv"), csv));
    // Received ones, with when they were cleared.
    child<QRadioButton>(&w, "optReceived")->setChecked(true);
    w.ShwReport();
    // Only the cleared October bill is listed, and column 9 carries the date of the recovery that
    // cleared it.
    QCOMPARE(column(w, 1), QStringList{"102"});
    QCOMPARE(column(w, 9), QStringList{"01-Dec-26"});
}

// Uses the bills of invoiceListing.
void TestListings::itemReport()
{
    // Every sold line gets a cost of 60, so the costs the item and annual reports show are known;
    // annualReportWithChart reads these too.
    Gateway::shared().execute(QStringLiteral("update billdetail set PurpRICE = 60"));
    forms::RptItemSaleR w;
    child<QDateEdit>(&w, "txtFrom")->setDate(QDate(2026, 9, 1));
    child<QDateEdit>(&w, "txtTo")->setDate(QDate(2026, 12, 31));
    w.ShwReport();
    QCOMPARE(w.viewer()->table()->detailCount(), 0); // the summary: an item a subtotal
    // One Bolt M8 on each of the four bills gives 100 + 200 + 300 + 400 = 1,000.00 in column 6 of
    // the second row.
    QCOMPARE(w.viewer()->table()->rows.value(1).texts.value(6), QStringLiteral("1,000.00"));
    child<QCheckBox>(&w, "chkDetail")->setChecked(true);
    choose(&w, "CmbClient", QStringLiteral("O'Brien Traders"));
    w.ShwReport();
    keep(w, QStringLiteral("items"));
    QVERIFY(w.viewer()->table()->title.endsWith(QStringLiteral(" ( O'Brien Traders )  With Detail")));
    const QString csv = csvOf(w);
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/itemsales.csv"), csv));
}

// Uses the bills of invoiceListing and the costs of itemReport.
void TestListings::annualReportWithChart()
{
    forms::Rpt_Annual w;
    Messenger::clearRecorded();
    w.ShwReport();
    // No message at all: the report runs without one.
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    const reports::ComputedTable& years = *w.viewer()->table();
    QCOMPARE(years.detailCount(), 0); // a line a year
    // One label per month with sales, from September to December 2026.
    QCOMPARE(years.chart.labels, (QStringList{"Sep 2026", "Oct 2026", "Nov 2026", "Dec 2026"}));
    // The first series holds each month's sales, 400 in September down to 100 in December; the
    // second holds each month's cost, one line at 60.
    QCOMPARE(years.chart.series.value(0).second, (QVector<double>{400, 300, 200, 100}));
    QCOMPARE(years.chart.series.value(1).second, (QVector<double>{60, 60, 60, 60}));
    QVERIFY(w.chartView()->isVisibleTo(&w));
    // The table carries two series, yet the chart view draws only one.
    QCOMPARE(w.chartView()->chart()->series().size(), 1);
    child<QCheckBox>(&w, "chkMonthWise")->setChecked(true);
    w.ShwReport();
    keep(w, QStringLiteral("annual"));
    if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS")) { // the window with its chart
        w.resize(1100, 800);
        // The window is enlarged before it is grabbed, so the chart shows at a readable size in
        // the saved picture.
        w.grab().save(qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/annual-window.png"));
    }
    const QString csv = csvOf(w);
    QCOMPARE(csv, golden(QStringLiteral(QUORBE_GOLDEN_DIR "/annual.csv"), csv));
}

// A report whose statement runs long shows how far it got; Cancel stops
// the statement on the server and the viewer keeps what it showed.
void TestListings::longReportShowsProgressAndCancels()
{
    Messenger::startRecording();
    forms::Rpt_ItmsStk w;
    w.ShwReport();
    // A first report gives the viewer a table, so the case can check that a cancelled read leaves
    // it as it was.
    const int before = w.viewer()->table()->detailCount();
    QVERIFY(before > 0);
    QString shownText;
    // The timer fires only while an event loop runs, so it depends on FeedReport running one while
    // the slow statement executes; it notes the text of each visible progress dialog and cancels
    // it.
    QTimer::singleShot(800, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(top); p && p->isVisible()) {
                shownText = p->labelText();
                p->cancel();
            }
    });
    // SLEEP(20) for each item keeps the statement running long past 800 ms, so the dialog is still
    // open when the timer fires.
    forms::FeedReport(w.viewer(), QStringLiteral("ItemDetail"),
                      QStringLiteral("SELECT ItmName, ItmType, SLEEP(20) AS slept FROM items"), {},
                      QStringLiteral("slow"));
    // Cancelling is not reported as an error, so no message is recorded.
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    QVERIFY(shownText.startsWith(QStringLiteral("Reading the report")));
    QCOMPARE(w.viewer()->table()->detailCount(), before);
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    // The statement is gone from the server, not left sleeping.
    QTRY_COMPARE(Gateway::shared()
                     .query(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO "
                                           "LIKE '%SLEEP(20)%' AND INFO NOT LIKE '%PROCESSLIST%'"))
                     .field(0)
                     .toInt(),
                 0);
}

// Reports read the rows as the server sends them: a text longer than the
// reader's buffer, non-Latin text, NULLs, whole and decimal numbers and
// dates come through as the layout expects them.
void TestListings::rowsAsTheServerSendsThem()
{
    Messenger::startRecording();
    forms::Rpt_ItmsStk w;
    // 120 copies of a five-character non-Latin word plus "end" make a name of 603 characters,
    // bound as a value through the placeholder.
    const QString longName = QString(QStringLiteral("کتاب ")).repeated(120) + QStringLiteral("end");
    forms::FeedReport(
        w.viewer(), QStringLiteral("ItemDetail"),
        QStringLiteral("SELECT ? AS ItmName, NULL AS ItmType, 7 AS itmID, CAST(2.5 AS DECIMAL(20,2)) "
                       "AS PurpRICE, 3.25e0 AS SalePrice, 10 AS OpStk, 5 AS PrcStk, 'Pcs' AS unit"),
        {longName}, QStringLiteral("one"));
    // The message texts are joined into the failure report, so a failed read says why.
    QVERIFY2(Messenger::recordedTexts().isEmpty(), qPrintable(Messenger::recordedTexts().join(u'|')));
    const reports::ComputedTable* t = w.viewer()->table();
    QVERIFY(t);
    QCOMPARE(t->detailCount(), 1);
    // CsvWriter ends its rows with \r\n, so splitting on that gives one entry per CSV row.
    const QStringList csv = QString::fromUtf8(reports::CsvWriter::toCsv(*t)).split(QStringLiteral("\r\n"));
    QVERIFY2(csv.join(u'\n').contains(longName), qPrintable(csv.value(2).left(80)));
    // The DECIMAL 2.5 comes through as 2.50.
    QVERIFY2(csv.join(u'\n').contains(QStringLiteral("2.50")), qPrintable(csv.join(u'|')));
    // 15.000 is the opening 10 plus the processed 5, shown with three decimals.
    QVERIFY2(csv.join(u'\n').contains(QStringLiteral("15.000")), qPrintable(csv.join(u'|')));
}

// The item report read in the order of the item and date key puts each
// item's lines of a day in invoice order, also where the invoice numbers
// run against the bills' keys, and shows what the server-sorted read of
// the same lines shows; a bill moved to another day takes its lines along.
void TestListings::itemReportInInvoiceOrderEitherWay()
{
    Messenger::startRecording();
    store::DocumentStore bills(store::DocumentKind::bill());
    const QDate day(2027, 1, 5);
    // Saves a sale for client 2 dated day with the given invoice number and returns its key; bills
    // are saved as 903, 901, 902, 900, so the keys rise while the invoice numbers do not.
    const auto bill = [&](qint64 invoice, const QVector<QPair<QString, double>>& lines) {
        store::Document d = SampleBill(QStringLiteral("Sale"), 2, lines, 10);
        d.header.insert(QStringLiteral("DAT"), day);
        d.header.insert(QStringLiteral("CLNT"), QStringLiteral("O'Brien Traders"));
        d.header.insert(QStringLiteral("InvoiceNo"), invoice);
        return bills.save(d);
    };
    bill(903, {{QStringLiteral("Bolt M8"), 1}, {QStringLiteral("O'Ring 20"), 1}});
    bill(901, {{QStringLiteral("O'Ring 20"), 2}});
    const qint64 moved = bill(902, {{QStringLiteral("Bolt M8"), 3}});
    bill(900, {{QStringLiteral("Bolt M8"), 4}});
    forms::RptItemSaleR w;
    child<QDateEdit>(&w, "txtFrom")->setDate(day);
    child<QDateEdit>(&w, "txtTo")->setDate(day);
    child<QCheckBox>(&w, "chkDetail")->setChecked(true);
    w.ShwReport();
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    // Grouped by item and in invoice order within it: Bolt M8 on 900, 902 and 903, then O'Ring 20
    // on 901 and 903.
    QCOMPARE(column(w, 1), (QStringList{"900", "902", "903", "901", "903"}));
    // Drops the first CSV row, which differs once a client is chosen, so the two reads compare on
    // their lines alone.
    const auto bodyOf = [](const QString& csv) { return csv.section(QStringLiteral("\r\n"), 1); };
    const QString byItem = bodyOf(csvOf(w));
    choose(&w, "CmbClient", QStringLiteral("O'Brien Traders"));
    w.ShwReport();
    // With a client chosen the lines come from the server-sorted read, and they must match the
    // item and date read line for line.
    QCOMPARE(bodyOf(csvOf(w)), byItem);
    // Its lines follow a bill to its new day.
    store::Document later = bills.load(moved);
    later.header.insert(QStringLiteral("DAT"), day.addDays(1));
    bills.save(later);
    choose(&w, "CmbClient", QString());
    w.ShwReport();
    // With the period still one day long, bill 902 and its line are gone.
    QCOMPARE(column(w, 1), (QStringList{"900", "903", "901", "903"}));
    child<QDateEdit>(&w, "txtTo")->setDate(day.addDays(1));
    w.ShwReport();
    // Within an item the lines go by day and then by invoice, so 902 on the next day follows 900
    // and 903.
    QCOMPARE(column(w, 1), (QStringList{"900", "903", "902", "901", "903"}));
}

void TestListings::reorderList()
{
    Gateway& g = Gateway::shared();
    // Clearing every existing minimum leaves only the items added below able to be listed.
    g.execute(QStringLiteral("update items set MinStk = null"));
    // Stock (opening + processed) against the minimum: at or below it is
    // listed; no minimum, or a disabled item, is not.
    g.execute(QStringLiteral(
        "insert into items (itmID, ItmCod, ItmName, unit, PurpRICE, OpStk, PrcStk, MinStk, dsable) values "
        "(60, '60', 'Washer', 'Items', 1.5, 2, 2, 10, 0), (61, '61', 'Gasket', 'Items', 4, 5, 0, 5, 0), "
        "(62, '62', 'Hinge', 'Items', 3, 6, 0, 5, 0), (63, '63', 'Latch', 'Items', 3, 0, 0, null, 0), "
        "(64, '64', 'Old Clip', 'Items', 3, 0, 0, 5, 1), (65, '65', 'Spring', 'Items', 2, 0, -3, 4, 0)"));
    // Two vendors for the washer's purchases, named by Id in purmain's CLNT.
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, ClientType, FormName, dsable) values "
        "(70, 'Old Vendor', 'Vendor', 'Vendor', 0), (71, 'New Vendor', 'Vendor', 'Vendor', 0)"));
    // The washer was bought twice, last from the new vendor at 1.75; a
    // return later names the old vendor and does not count.
    g.execute(QStringLiteral("insert into purmain (BillNo, DAT, TRANS, CLNT) values "
                             "(900, '2026-01-05', 'Purchase', '70'), (901, '2026-02-05', 'Purchase', '71'), "
                             "(902, '2026-03-05', 'Purchase Return', '70')"));
    g.execute(QStringLiteral("insert into purdetail (MBillNo, SrNo, Descr, ItemID, Qty, SalePrice) values "
                             "(900, 1, 'Washer', 60, 10, 1.2), (901, 1, 'Washer', 60, 5, 1.75), "
                             "(902, 1, 'Washer', 60, 1, 1.75)"));
    forms::Rpt_Reorder w;
    w.ShwReport();
    keep(w, QStringLiteral("reorder"));
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("Reorder List"));
    // Listed by name: Gasket (5 against a minimum of 5), Spring (−3 against 4) and Washer (4
    // against 10); Hinge (6 against 5), Latch with no minimum and the disabled Old Clip are left
    // out.
    QCOMPARE(column(w, 1), (QStringList{"Gasket", "Spring", "Washer"}));
    // The washer shows its last purchase price, 1.75, in place of the item's own 1.5; the items
    // never bought keep their own prices.
    QCOMPARE(column(w, 5), (QStringList{"4.00", "2.00", "1.75"}));
    QCOMPARE(column(w, 6), (QStringList{"", "", "New Vendor"}));
    // Each figure is twice the minimum less the stock: 10 − 5, 8 + 3 and 20 − 4.
    QCOMPARE(column(w, 7), (QStringList{"5.000", "11.000", "16.000"}));
    // Removes every row this case added, so the shared database is as it was for any case after
    // it.
    g.execute(QStringLiteral("delete from purdetail where MBillNo >= 900"));
    g.execute(QStringLiteral("delete from purmain where BillNo >= 900"));
    g.execute(QStringLiteral("delete from items where itmID >= 60"));
    g.execute(QStringLiteral("delete from ac_subcodes where Id >= 70"));
}

QTEST_MAIN(TestListings)
#include "tst_listings.moc"
