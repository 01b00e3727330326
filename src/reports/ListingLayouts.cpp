/*
 * Defines the listing reports as ReportDefinition values and registers a builder for each under
 * its report name: ledgers, items, clients, purchases, payments, recoveries, invoices, item sales
 * and trading summaries. Each builder names the columns it reads from the row by field, the group
 * and sort keys, and where sections and totals go. Computed columns derive a value from other
 * fields of the same row through a FieldReader. Some layouts extend others: statement copies
 * ledger, and invoicesByCustomer adds an owed amount, an age and four age buckets to invoices.
 */
#include "reports/ListingLayouts.h"

#include "reports/Report.h"

#include "core/Clock.h"

namespace reports {

namespace {

// A party ledger: the account, its opening balance, every movement in date
// order (ties by kind and number) with debit, credit and the running
// balance, and the totals with the closing balance.
ReportDefinition ledger()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Ledger");
    // The header reads the account's row. The Mobile label shows the Voice field, not Mobile.
    d.headerBlock = {BlockField(QStringLiteral("Account"), QStringLiteral("SubAc")),
                     BlockField(QStringLiteral("Code"), QStringLiteral("SubCode")),
                     BlockField(QStringLiteral("District"), QStringLiteral("Districts")),
                     BlockField(QStringLiteral("Contact"), QStringLiteral("ContactPerson")),
                     BlockField(QStringLiteral("Mobile"), QStringLiteral("Voice"))};
    const Column number = Column::key(QStringLiteral("vID"), QStringLiteral("No"), 0.7);
    // The balance column is built from the Debit and Crdit fields. OpDebit and OpCredit are named
    // as its opening fields, so the running figure starts from the account's opening amounts
    // rather than from zero.
    Column balance =
        Column::balance({QStringLiteral("Debit"), QStringLiteral("Crdit")}, QStringLiteral("Balance"), 1.4);
    balance.openingFields = {QStringLiteral("OpDebit"), QStringLiteral("OpCredit")};
    d.columns = {Column::date(QStringLiteral("Dated"), QStringLiteral("Date"), 1.5),
                 Column::text(QStringLiteral("VType"), QStringLiteral("Type"), 1.7),
                 number,
                 Column::text(QStringLiteral("Narration"), QStringLiteral("Narration"), 2.4),
                 Column::text(QStringLiteral("Chq"), QStringLiteral("Ref"), 1.7),
                 Column::number(QStringLiteral("Debit"), QStringLiteral("Debit"), 1.3, true),
                 Column::number(QStringLiteral("Crdit"), QStringLiteral("Credit"), 1.3, true),
                 balance};
    // LedgerPart and SrNo are sort keys only, not columns, so every row must carry them. They
    // settle the order of entries that share a date, type and number.
    d.sortBy = {QStringLiteral("Dated"), QStringLiteral("VType"), QStringLiteral("vID"),
                QStringLiteral("LedgerPart"), QStringLiteral("SrNo")};
    // The account's own row when it has no voucher is no movement.
    d.lineWhenAnyOf = {QStringLiteral("Dated"), QStringLiteral("Debit"), QStringLiteral("Crdit")};
    // The report total is labelled Closing Balance, so the last line states where the balance
    // ends.
    d.reportTotal = true;
    d.totalLabel = QStringLiteral("Closing Balance");
    d.emptyText = QStringLiteral("No such account.");
    return d;
}

// A client's statement for a period: the ledger's columns from the balance
// before the period to the closing balance, then what is still unpaid.
ReportDefinition statement()
{
    // Starts from the whole ledger layout, so any change to ledger's columns, sort or line rule
    // also changes the statement.
    ReportDefinition d = ledger();
    d.caption = QStringLiteral("Statement of Account");
    // Prepended with an empty label, the Company field heads the block before Account.
    d.headerBlock.prepend(BlockField(QString(), QStringLiteral("Company")));
    d.openingLabel = QStringLiteral("Balance brought forward");
    // The footer reads a single Unpaid field from the row, after the closing balance.
    d.footerBlock = {BlockField(QStringLiteral("Unpaid invoices"), QStringLiteral("Unpaid"))};
    d.emptyText = QStringLiteral("No such account.");
    return d;
}

// The items in use with their prices and stock (opening + processed), by
// sub-category.
ReportDefinition itemDetail()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Items Detail");
    d.columns = {
        Column::text(QStringLiteral("ItmCod"), QStringLiteral("Stock No"), 1.2),
        Column::text(QStringLiteral("ItmName"), QStringLiteral("Item"), 2.6),
        Column::text(QStringLiteral("Language"), QStringLiteral("Catagory"), 1.4),
        Column::text(QStringLiteral("unit"), QStringLiteral("Unit"), 0.8),
        Column::number(QStringLiteral("PurpRICE"), QStringLiteral("Purchase"), 1.3),
        Column::number(QStringLiteral("SalePrice"), QStringLiteral("Sale"), 1.1),
        Column::number(QStringLiteral("OpStk"), QStringLiteral("Opening"), 1.3, false, {3, true, false}),
        Column::number(QStringLiteral("PrcStk"), QStringLiteral("Processed"), 1.5, false, {3, true, false}),
        Column::sum({QStringLiteral("OpStk"), QStringLiteral("PrcStk")}, QStringLiteral("Stock"), 1, true)};
    // Column::sum is given no format, so the Stock column takes the same format as Opening and
    // Processed here. last() relies on Stock staying the final column.
    d.columns.last().format = {3, true, false};
    // ItmType is both the group and the first sort key, so each sub-category's items come
    // together, ordered by name within it.
    d.groups = {Group(QStringLiteral("ItmType"), QStringLiteral("Sub Catagory: "))};
    d.sortBy = {QStringLiteral("ItmType"), QStringLiteral("ItmName")};
    d.reportTotal = true;
    d.emptyText = QStringLiteral("No item matches.");
    return d;
}

// The items to order again: at or below their minimum, with what to order.
ReportDefinition reorder()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Reorder List");
    d.landscape = true;
    // Stock, Minimum and Order share this one quantity format.
    const NumberFormat quantity{3, true, false};
    d.columns = {Column::text(QStringLiteral("ItmCod"), QStringLiteral("Stock No"), 1.0),
                 Column::text(QStringLiteral("ItmName"), QStringLiteral("Item"), 2.8),
                 Column::text(QStringLiteral("unit"), QStringLiteral("Unit"), 0.8),
                 Column::number(QStringLiteral("Stock"), QStringLiteral("Stock"), 1.1, false, quantity),
                 Column::number(QStringLiteral("MinStk"), QStringLiteral("Minimum"), 1.1, false, quantity),
                 Column::number(QStringLiteral("LastPrice"), QStringLiteral("Last Price"), 1.2),
                 Column::text(QStringLiteral("Vendor"), QStringLiteral("Last Vendor"), 2.2),
                 Column::number(QStringLiteral("Suggested"), QStringLiteral("Order"), 1.1, false, quantity)};
    // Sorted by item name alone, with no groups.
    d.sortBy = {QStringLiteral("ItmName")};
    d.emptyText = QStringLiteral("No item is at or below its minimum stock.");
    return d;
}

// The client accounts by district with their opening, processed and
// current balance (curbal: opening + processed), subtotalled.
ReportDefinition clients()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Client List");
    d.landscape = true;
    // Current is the sum of OpeningBalance and ProcessBalance on each row; for example, 1,000 and
    // -250 give 750.
    d.columns = {Column::text(QStringLiteral("SubCode"), QStringLiteral("Code"), 0.9),
                 Column::text(QStringLiteral("SubAc"), QStringLiteral("Name"), 2.8),
                 Column::text(QStringLiteral("ClientType"), QStringLiteral("Type"), 1.1),
                 Column::text(QStringLiteral("Tehsil"), QStringLiteral("Tehsil"), 1.2),
                 Column::text(QStringLiteral("ContactPerson"), QStringLiteral("Contact"), 1.5),
                 Column::text(QStringLiteral("Mobile"), QStringLiteral("Mobile"), 1.3),
                 Column::number(QStringLiteral("CreditLimit"), QStringLiteral("Credit Limit"), 1.2),
                 Column::number(QStringLiteral("OpeningBalance"), QStringLiteral("Opening"), 1.2, true),
                 Column::number(QStringLiteral("ProcessBalance"), QStringLiteral("Processed"), 1.2, true),
                 Column::sum({QStringLiteral("OpeningBalance"), QStringLiteral("ProcessBalance")},
                             QStringLiteral("Current"), 1.3, true)};
    // Districts is both the group and the first sort key, so each district's clients sit under one
    // heading, ordered by name.
    d.groups = {Group(QStringLiteral("Districts"), QStringLiteral("District: "))};
    d.sortBy = {QStringLiteral("Districts"), QStringLiteral("SubAc")};
    d.reportTotal = true;
    d.emptyText = QStringLiteral("No client matches.");
    return d;
}

// Purchase lines by transaction (purchases, then returns, each with its
// subtotals), with what the goods would fetch at the sale price the item had
// when bought and the margin that leaves (for a return: the margin given
// back).
ReportDefinition purchases()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Purchase Report");
    d.landscape = true;
    const Column po = Column::key(QStringLiteral("PoNo"), QStringLiteral("PO No"), 0.8);
    // Price shows SalePrice, the price paid on a purchase line, while the Sale Price column shows
    // PurpRICE.
    d.columns = {Column::date(QStringLiteral("DAT"), QStringLiteral("Date"), 1.1),
                 po,
                 Column::text(QStringLiteral("SubAc"), QStringLiteral("Vendor"), 2.0),
                 Column::text(QStringLiteral("Descr"), QStringLiteral("Item"), 2.4),
                 Column::text(QStringLiteral("SerialNo"), QStringLiteral("Serial No"), 1.3),
                 Column::number(QStringLiteral("Qty"), QStringLiteral("Qty"), 0.9, true, {3, true, false}),
                 Column::number(QStringLiteral("SalePrice"), QStringLiteral("Price"), 1.1),
                 Column::number(QStringLiteral("Amount"), QStringLiteral("Amount"), 1.3, true),
                 Column::number(QStringLiteral("PurpRICE"), QStringLiteral("Sale Price"), 1.1),
                 Column::computed(
                     [](const auto& field) {
                         // Sale value is PurpRICE times Qty: 5 units at 120 give 600. A null field
                         // reads as 0, so a line without PurpRICE is worth 0.
                         return QVariant(field(QStringLiteral("PurpRICE")).toDouble() *
                                         field(QStringLiteral("Qty")).toDouble());
                     },
                     QStringLiteral("Sale Value"), 1.3, true),
                 Column::computed(
                     [](const auto& field) {
                         // Margin is the sale value less the amount paid: 600 - 500 = 100. A line
                         // with no PurpRICE shows the amount as a loss, -500.
                         return QVariant(field(QStringLiteral("PurpRICE")).toDouble() *
                                             field(QStringLiteral("Qty")).toDouble() -
                                         field(QStringLiteral("Amount")).toDouble());
                     },
                     QStringLiteral("Margin"), 1.3, true)};
    // Groups by TRANS with an empty label, so each heading is the transaction name alone. TRANS
    // leads the sort, so each kind's lines come together before date, bill and line order.
    d.groups = {Group(QStringLiteral("TRANS"), QString())};
    d.sortBy = {QStringLiteral("TRANS"), QStringLiteral("DAT"), QStringLiteral("BillNo"),
                QStringLiteral("SrNo")};
    d.emptyText = QStringLiteral("No purchase in this period.");
    return d;
}

// Payments by payee, with their subtotals; the summary leaves the lines out.
ReportDefinition payments()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Payment Report");
    const Column number = Column::key(QStringLiteral("RcID"), QStringLiteral("No"), 0.7);
    d.columns = {Column::date(QStringLiteral("dat"), QStringLiteral("Date"), 1.1),
                 number,
                 Column::text(QStringLiteral("Catagory"), QStringLiteral("Head"), 1.4),
                 Column::text(QStringLiteral("Mde"), QStringLiteral("Mode"), 1.0),
                 Column::text(QStringLiteral("Chq"), QStringLiteral("Cheque / PO"), 1.3),
                 Column::text(QStringLiteral("Remarks"), QStringLiteral("Remarks"), 2.4),
                 Column::number(QStringLiteral("Amnt"), QStringLiteral("Amount"), 1.4, true)};
    // Index 5 is the Remarks column, which gets its own section. Adding a column ahead of it moves
    // this index.
    d.columns[5].section = QStringLiteral("Remarks");
    // SubAc, the payee, is both the group and the first sort key. Date and RcID order the payments
    // within each payee.
    d.groups = {Group(QStringLiteral("SubAc"), QStringLiteral("Paid to: "))};
    d.sortBy = {QStringLiteral("SubAc"), QStringLiteral("dat"), QStringLiteral("RcID")};
    // The lines sit in the Details section, which the summary leaves out, so only the payee
    // subtotals remain.
    d.detailSection = QStringLiteral("Details");
    d.reportTotal = true;
    d.emptyText = QStringLiteral("No payment in this period.");
    return d;
}

// Recoveries by client with the withholding tax, the sale tax and what was
// paid, subtotalled.
ReportDefinition recoveries()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Recovery Report");
    d.landscape = true;
    const Column number = Column::key(QStringLiteral("RcID"), QStringLiteral("No"), 0.6);
    // Tax holds the rate and is read as text. The amounts beside it are number columns.
    d.columns = {Column::date(QStringLiteral("dat"), QStringLiteral("Date"), 1.0),
                 number,
                 Column::text(QStringLiteral("ReceiptNo"), QStringLiteral("Receipt"), 0.9),
                 Column::text(QStringLiteral("BillInvNo"), QStringLiteral("Invoice"), 0.9),
                 Column::text(QStringLiteral("Mde"), QStringLiteral("Mode"), 0.9),
                 Column::text(QStringLiteral("Chq"), QStringLiteral("Pay Order"), 1.1),
                 Column::text(QStringLiteral("Catagory"), QStringLiteral("Catagory"), 0.9),
                 Column::number(QStringLiteral("Amnt"), QStringLiteral("Amount"), 1.2, true),
                 Column::text(QStringLiteral("Tax"), QStringLiteral("Tax %"), 0.6),
                 Column::number(QStringLiteral("TaxRs"), QStringLiteral("Tax"), 1.0, true),
                 Column::number(QStringLiteral("SaleTaxRs"), QStringLiteral("Sale Tax"), 1.0, true),
                 Column::number(QStringLiteral("PaidAmount"), QStringLiteral("Paid"), 1.2, true)};
    // Clnt groups and sorts the rows but is not a column, so each row must carry it for the client
    // headings.
    d.groups = {Group(QStringLiteral("Clnt"), QStringLiteral("Client: "))};
    d.sortBy = {QStringLiteral("Clnt"), QStringLiteral("dat"), QStringLiteral("RcID")};
    d.reportTotal = true;
    d.emptyText = QStringLiteral("No recovery in this period.");
    return d;
}

// The tax withheld from a client's payments, invoice by invoice: what a
// certificate of deduction states.
ReportDefinition certificate()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Certificate of Tax Deduction");
    d.headerBlock = {BlockField(QStringLiteral("Client"), QStringLiteral("SubAc")),
                     BlockField(QStringLiteral("Address"), QStringLiteral("Address")),
                     BlockField(QStringLiteral("District"), QStringLiteral("Districts"))};
    // Invoice Date reads InvoiceDated as text, while Paid on is a date column read from dat.
    d.columns = {Column::text(QStringLiteral("BillInvNo"), QStringLiteral("Invoice No"), 1.0),
                 Column::text(QStringLiteral("InvoiceDated"), QStringLiteral("Invoice Date"), 1.2),
                 Column::date(QStringLiteral("dat"), QStringLiteral("Paid on"), 1.1),
                 Column::text(QStringLiteral("Chq"), QStringLiteral("Pay Order"), 1.2),
                 Column::number(QStringLiteral("Amnt"), QStringLiteral("Amount"), 1.3, true),
                 Column::text(QStringLiteral("Tax"), QStringLiteral("Tax %"), 0.7),
                 Column::number(QStringLiteral("TaxRs"), QStringLiteral("Tax Deducted"), 1.3, true)};
    // Grouped and sorted like the recovery report, by Clnt, then date and RcID, so both list a
    // client's payments in the same order.
    d.groups = {Group(QStringLiteral("Clnt"), QStringLiteral("Client: "))};
    d.sortBy = {QStringLiteral("Clnt"), QStringLiteral("dat"), QStringLiteral("RcID")};
    d.reportTotal = true;
    d.emptyText = QStringLiteral("No tax was withheld in this period.");
    return d;
}

// Builds the invoice listing's twelve columns, used by invoices and, through it, by
// invoicesByCustomer.
QVector<Column> invoiceColumns()
{
    const Column invoice = Column::key(QStringLiteral("InvoiceNo"), QStringLiteral("Invoice"), 0.8);
    QVector<Column> c{Column::date(QStringLiteral("DAT"), QStringLiteral("Date"), 1.0),
                      invoice,
                      Column::text(QStringLiteral("CLNT"), QStringLiteral("Client"), 2.0),
                      Column::text(QStringLiteral("TRANS"), QStringLiteral("Type"), 1.0),
                      Column::text(QStringLiteral("DIST"), QStringLiteral("District"), 1.1),
                      Column::number(QStringLiteral("TOTALBILL"), QStringLiteral("Total Bill"), 1.2, true),
                      Column::number(QStringLiteral("DISCOUT"), QStringLiteral("Discount"), 1.0, true),
                      Column::number(QStringLiteral("CREDIT"), QStringLiteral("Net"), 1.2, true),
                      Column::number(QStringLiteral("cost"), QStringLiteral("Cost"), 1.1, true),
                      Column::date(QStringLiteral("Clearon"), QStringLiteral("Cleared"), 1.0),
                      Column::text(QStringLiteral("RecoveryManualNo"), QStringLiteral("Receipt"), 0.8),
                      Column::text(QStringLiteral("ClearedBY"), QStringLiteral("By"), 0.8)};
    // Indexes 9 to 11 are Cleared, Receipt and By, placed under one Received section. They must
    // stay the last three columns of the list above.
    for (int i = 9; i < 12; ++i)
        c[i].section = QStringLiteral("Received");
    return c;
}

// Every invoice of the selection with what it cost and whether and when it
// was cleared.
ReportDefinition invoices()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Invoice Listing Report");
    d.landscape = true;
    d.columns = invoiceColumns();
    // Invoices run by date, and by invoice number within a day.
    d.sortBy = {QStringLiteral("DAT"), QStringLiteral("InvoiceNo")};
    d.reportTotal = true;
    d.emptyText = QStringLiteral("No invoice matches.");
    return d;
}

// The invoices by customer with subtotals; an unpaid invoice shows its age
// in days and its amount in the age bucket it has reached (0-30, 31-60,
// 61-90, over 90 days), totalled per customer.
ReportDefinition invoicesByCustomer()
{
    // Starts from the full listing, keeping its landscape page, report total and empty text, then
    // appends columns after its twelve.
    ReportDefinition d = invoices();
    d.caption = QStringLiteral("Customer Outstanding Payment Report");
    // Age in days of an unpaid invoice. It is null when the invoice has a receipt number, a clear
    // date or no date. Otherwise it counts the days from DAT to core::today() at print time, so
    // the same invoice moves into older buckets as days pass.
    const auto age = [](const Column::FieldReader& field) -> QVariant {
        const QVariant dated = field(QStringLiteral("DAT"));
        if (!field(QStringLiteral("RecoveryManualNo")).isNull() ||
            !field(QStringLiteral("Clearon")).isNull() || dated.isNull())
            return {};
        return double(dated.toDate().daysTo(core::today()));
    };
    // What is still owed on each invoice (a return: what it takes off).
    d.columns << Column::number(QStringLiteral("Owed"), QStringLiteral("Owed"), 1.1, true);
    // Days shows the age itself. Its format is set afterwards, because Column::computed is given
    // none.
    Column days = Column::computed(age, QStringLiteral("Days"), 0.6);
    days.format = {0, false, false};
    d.columns << days;
    // Both bounds are inclusive: an invoice 30 days old falls in 0-30, and one 31 days old in
    // 31-60. 1 << 30 serves as no upper limit. A negative age, from a date after today, matches no
    // bucket.
    const int bounds[][2] = {{0, 30}, {31, 60}, {61, 90}, {91, 1 << 30}};
    const char* headers[] = {"0-30", "31-60", "61-90", "Over 90"};
    // Adds one column per bucket. Each lambda captures its own copy of age and its two bounds.
    for (int b = 0; b < 4; ++b) {
        const int low = bounds[b][0], high = bounds[b][1];
        d.columns << Column::computed(
            [age, low, high](const Column::FieldReader& field) -> QVariant {
                const QVariant days = age(field);
                // A paid invoice, or an age outside the bucket, leaves the cell null. Inside, the
                // cell holds the row's Owed field: an invoice 45 days old owing 2,000 puts 2,000
                // under 31-60 only.
                if (days.isNull() || days.toDouble() < low || days.toDouble() > high)
                    return {};
                return field(QStringLiteral("Owed")).toDouble();
            },
            QString::fromLatin1(headers[b]), 1.0, true);
        // blankZero is set on each bucket column as it is added, through last().
        d.columns.last().format.blankZero = true;
    }
    // CLNT is the group and first sort key, replacing the listing's date order. The Over 90 rule
    // (no receipt number, no clear date, dated more than 90 days back) matches the one
    // readReceivable in Glance.cpp uses, so both must change together.
    d.groups = {Group(QStringLiteral("CLNT"), QStringLiteral("Customer: "))};
    d.sortBy = {QStringLiteral("CLNT"), QStringLiteral("DAT"), QStringLiteral("InvoiceNo")};
    return d;
}

// What each item sold: quantity, amount and its cost, with the invoice lines
// under each item when asked for.
ReportDefinition itemSales()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Item Report");
    d.landscape = true;
    const Column invoice = Column::key(QStringLiteral("InvoiceNo"), QStringLiteral("Invoice"), 0.8);
    d.columns = {Column::date(QStringLiteral("DAT"), QStringLiteral("Date"), 1.0),
                 invoice,
                 Column::text(QStringLiteral("SubAc"), QStringLiteral("Client"), 2.2),
                 Column::text(QStringLiteral("TRANS"), QStringLiteral("Type"), 1.0),
                 Column::number(QStringLiteral("Qty"), QStringLiteral("Qty"), 0.9, true, {3, true, false}),
                 Column::number(QStringLiteral("SalePrice"), QStringLiteral("Rate"), 1.0),
                 Column::number(QStringLiteral("Amount"), QStringLiteral("Amount"), 1.2, true),
                 Column::computed(
                     [](const Column::FieldReader& field) {
                         // Cost is PurpRICE times Qty: 2 units at 150 cost 300. A missing PurpRICE
                         // gives 0.
                         return QVariant(field(QStringLiteral("PurpRICE")).toDouble() *
                                         field(QStringLiteral("Qty")).toDouble());
                     },
                     QStringLiteral("Cost"), 1.2, true)};
    // Descr, the item, is both the group and the first sort key. The Details section holds each
    // invoice line under its item.
    d.groups = {Group(QStringLiteral("Descr"), QStringLiteral("Item: "))};
    d.sortBy = {QStringLiteral("Descr"), QStringLiteral("DAT"), QStringLiteral("InvoiceNo")};
    d.detailSection = QStringLiteral("Details");
    d.reportTotal = true;
    d.emptyText = QStringLiteral("No item was sold in this period.");
    return d;
}

// Sale, cost and margin month by month, subtotalled by year, with a chart
// of sale and cost by month; without "month wise" only the years' lines.
ReportDefinition annual()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Annual Report");
    // Reads DAT as a text column, then switches its kind to Month so the row's date prints as its
    // month.
    Column month = Column::text(QStringLiteral("DAT"), QStringLiteral("Month"), 1.4);
    month.kind = Column::Kind::Month;
    d.columns = {month, Column::number(QStringLiteral("Sale"), QStringLiteral("Sale"), 1.4, true),
                 Column::number(QStringLiteral("Cost"), QStringLiteral("Cost"), 1.4, true),
                 Column::computed(
                     [](const Column::FieldReader& field) {
                         // Margin is Sale less Cost on each row: 5,000 and 3,200 give 1,800.
                         return QVariant(field(QStringLiteral("Sale")).toDouble() -
                                         field(QStringLiteral("Cost")).toDouble());
                     },
                     QStringLiteral("Margin"), 1.4, true),
                 Column::number(QStringLiteral("TAX"), QStringLiteral("Tax"), 1.4, true)};
    // Grouped by Yer and sorted by Yer and Mnth. Mnth is a sort key only, not a column.
    d.groups = {Group(QStringLiteral("Yer"), QStringLiteral("Year "))};
    d.sortBy = {QStringLiteral("Yer"), QStringLiteral("Mnth")};
    // The month lines sit in the Months section, which the year-only form leaves out, keeping just
    // the yearly subtotals.
    d.detailSection = QStringLiteral("Months");
    d.reportTotal = true;
    // The chart takes its labels from DAT and draws the Sale and Cost fields.
    d.chartLabel = QStringLiteral("DAT");
    d.chartSeries = {{QStringLiteral("Sale"), QStringLiteral("Sale")},
                     {QStringLiteral("Cost"), QStringLiteral("Cost")}};
    d.emptyText = QStringLiteral("No sale yet.");
    return d;
}

// A period's trading result month by month: sales, what came back, the net
// sale, the cost of the goods that left (less those returned) and the gross
// profit, with the period's totals.
ReportDefinition profitLoss()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Profit / Loss");
    Column month = Column::text(QStringLiteral("DAT"), QStringLiteral("Month"), 1.4);
    month.kind = Column::Kind::Month;
    // Both computed columns share this, so Net Sales and Gross Profit always agree: Sales 1,000
    // and Returns 100 give 900.
    const auto netSales = [](const Column::FieldReader& field) {
        return field(QStringLiteral("Sales")).toDouble() - field(QStringLiteral("Returns")).toDouble();
    };
    d.columns = {
        month,
        Column::number(QStringLiteral("Sales"), QStringLiteral("Sales"), 1.3, true),
        Column::number(QStringLiteral("Returns"), QStringLiteral("Returns"), 1.3, true),
        Column::computed([netSales](const Column::FieldReader& field) { return QVariant(netSales(field)); },
                         QStringLiteral("Net Sales"), 1.3, true),
        Column::number(QStringLiteral("Cost"), QStringLiteral("Cost of Goods Sold"), 2.0, true),
        Column::computed(
            [netSales](const Column::FieldReader& field) {
                // Gross profit is net sales less Cost: 900 - 600 = 300.
                return QVariant(netSales(field) - field(QStringLiteral("Cost")).toDouble());
            },
            QStringLiteral("Gross Profit"), 1.4, true)};
    // Sorted by Yer and Mnth with no groups, so the months run in order above one report total.
    d.sortBy = {QStringLiteral("Yer"), QStringLiteral("Mnth")};
    d.reportTotal = true;
    d.emptyText = QStringLiteral("No sale in this period.");
    return d;
}

} // namespace

void registerListingLayouts()
{
    // A later call returns at once, so each name below is registered only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each builder is passed as a function, not as a definition already built.
    registerDefinition(QStringLiteral("Cr_Ac_Ledger"), ledger);
    registerDefinition(QStringLiteral("Cr_Statement"), statement);
    registerDefinition(QStringLiteral("ItemDetail"), itemDetail);
    registerDefinition(QStringLiteral("Cr_Reorder"), reorder);
    registerDefinition(QStringLiteral("Cr_Clients"), clients);
    registerDefinition(QStringLiteral("Cr_Purchase"), purchases);
    registerDefinition(QStringLiteral("Cr_Ac_Vouchers"), payments);
    registerDefinition(QStringLiteral("Cr_Recovery"), recoveries);
    registerDefinition(QStringLiteral("Cr_RecCertificate"), certificate);
    registerDefinition(QStringLiteral("Cr_Business"), invoices);
    registerDefinition(QStringLiteral("Cr_BusinessCustomerWise"), invoicesByCustomer);
    registerDefinition(QStringLiteral("Cr_ItemSale"), itemSales);
    registerDefinition(QStringLiteral("Cr_Annual"), annual);
    registerDefinition(QStringLiteral("Cr_ProfitLoss"), profitLoss);
}

} // namespace reports
