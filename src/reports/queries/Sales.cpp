#include "reports/queries/Sales.h"

#include "reports/Conditions.h"

namespace reports::queries {

namespace {

// The columns the item report prints, of the invoice lines with their bill,
// client and item (the full list of the bill's and client's columns made a
// month of lines take seconds to read).
QString itemColumns()
{
    return QStringLiteral(
        "billmain.BillNo, billmain.DAT, billmain.TRANS, billmain.InvoiceNo, billdetail.SrNo, "
        "billdetail.Descr, billdetail.SalePrice, "
        // A return's goods came back: its quantity and amount count against the item.
        "CASE WHEN billmain.TRANS = 'Sale Return' THEN -billdetail.Qty ELSE billdetail.Qty END AS Qty, "
        "CASE WHEN billmain.TRANS = 'Sale Return' THEN -billdetail.Amount ELSE billdetail.Amount END AS "
        "Amount, "
        "billdetail.PurpRICE, "
        "ac_subcodes.SubAc, ac_subcodes.Districts, items.ItmType, items.Language ");
}

} // namespace

Query itemSales(const ItemSalesFilter& f)
{
    // A client's or a district's lines are few: the server finds them by
    // the bills and sorts them. Otherwise the lines are walked in the key
    // of item and date, each read through its row id, so the first page
    // comes while the rest is read rather than after the server has sorted
    // every line of the period; each item's lines of a day are put in
    // invoice order as they come.
    const bool byItem = f.client.isEmpty() && f.district.isEmpty();
    Query q;
    if (byItem) {
        q.sql = QStringLiteral("SELECT STRAIGHT_JOIN ") + itemColumns() +
                QStringLiteral("FROM billdetail byitem FORCE INDEX (ix_billdetail_item_date) "
                               "JOIN billdetail ON billdetail.RowID = byitem.RowID "
                               "JOIN billmain ON billmain.BillNo = billdetail.MBillNo "
                               "JOIN ac_subcodes ON ac_subcodes.Id = billmain.ClientID "
                               "JOIN items ON items.ItmName = billdetail.Descr "
                               "where byitem.BillDate >= ? and byitem.BillDate < ?");
        q.params = {f.from, f.to.addDays(1)};
        q.orderBy = QStringLiteral(" ORDER BY byitem.Descr, byitem.BillDate, byitem.MBillNo");
        q.leading = 2;
    } else {
        const Filter period = Filter::dateRange(QStringLiteral("billmain.DAT"), f.from, f.to);
        q.sql =
            QStringLiteral("SELECT ") + itemColumns() +
            QStringLiteral("  FROM items INNER JOIN "
                           "((ac_subcodes INNER JOIN billmain ON ac_subcodes.Id = billmain.ClientID) INNER "
                           "JOIN billdetail "
                           "ON billmain.BillNo = billdetail.MBillNo) ON items.ItmName = billdetail.Descr ") +
            period.sql;
        q.params = period.params;
    }
    q.title = QStringLiteral("Item Report from ") + periodWords(f.from, f.to);
    q.addChosen(QStringLiteral(" and items.Language = ?"), f.category, QStringLiteral(" ") + f.category);
    q.addChosen(QStringLiteral(" and items.ItmType = ?"), f.subCategory, QStringLiteral(" ") + f.subCategory);
    q.addChosen(QStringLiteral(" and billmain.CLNT = ?"), f.client,
                QStringLiteral(" ( ") + f.client + QStringLiteral(" ) "));
    q.addChosen(QStringLiteral(" and billmain.DIST = ?"), f.district,
                QStringLiteral(" Distt : ") + f.district);
    q.addChosen(byItem ? QStringLiteral(" and byitem.Descr = ?")
                       : QStringLiteral(" and billdetail.Descr = ?"),
                f.item, QStringLiteral(" ( ") + f.item + QStringLiteral(" )"));
    if (f.detail)
        q.title += QStringLiteral(" With Detail");
    return q;
}

Query invoices(const InvoiceFilter& f)
{
    // Every bill, or those of a period, are walked in the listing's order
    // (date, invoice) from their key, so the first page comes while the
    // rest is read; a client's or a district's bills, and the listing by
    // customer, are found and sorted by the server.
    const bool byDate = !f.customerWise && f.client.isEmpty() && f.district.isEmpty();
    Query q;
    QString where;
    QString title = f.customerWise ? QStringLiteral("Customer Outstanding Payment Report ")
                                   : QStringLiteral("Invoice Listing Report");
    if (f.dated) {
        const Filter period = Filter::dateRange(
            byDate ? QStringLiteral("bydate.DAT") : QStringLiteral("billmain.DAT"), f.from, f.to);
        where = period.sql;
        q.params = period.params;
        title += QStringLiteral(" from ") + periodWords(f.from, f.to);
    } else {
        where = byDate ? QStringLiteral(" Where bydate.BillNo <> -1")
                       : QStringLiteral(" Where billmain.BillNo <> -1");
    }
    // The columns the two layouts print (the full list of the bill's and
    // client's columns made a large customer's listing take seconds to read).
    // A sale return shows as one, its figures against the client; cost is
    // quantity × unit cost; Owed is what the recoveries on the invoice have
    // not yet covered.
    const QString columns = QStringLiteral(
        "billmain.BillNo, billmain.DAT, billmain.TRANS, billmain.CLNT, "
        "billmain.TOTALBILL * (CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) AS "
        "TOTALBILL, "
        "billmain.DISCOUT * (CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) AS DISCOUT, "
        "billmain.NETBILL * (CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) AS NETBILL, "
        "billmain.CREDIT * (CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) AS CREDIT, "
        "ac_subcodes.Districts as DIST, billmain.InvoiceNo, billmain.RecoveryManualNo, billmain.Clearon, "
        "billmain.ClearedBY, billmain.taxper, "
        "(CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) * %1 as cost, "
        "(CASE WHEN billmain.TRANS = 'Sale Return' THEN -billmain.CREDIT ELSE billmain.CREDIT - "
        "coalesce(rc.got, 0) END) as Owed ");
    // The recoveries, summed once per bill they name.
    const QString recoveries = QStringLiteral("LEFT JOIN ") + recoveredPerBill() +
                               QStringLiteral(" rc ON rc.bill = billmain.BillNo ");
    if (byDate) {
        q.sql = QStringLiteral("SELECT STRAIGHT_JOIN ") +
                // Each bill's cost as its row is sent, from the key that
                // holds quantity and unit cost.
                columns.arg(QStringLiteral("(SELECT sum(Qty * PurpRICE) FROM billdetail FORCE INDEX "
                                           "(ix_billdetail_cost) WHERE MBillNo = billmain.BillNo)")) +
                QStringLiteral("FROM billmain bydate FORCE INDEX (ix_billmain_listing) "
                               "JOIN billmain ON billmain.BillNo = bydate.BillNo "
                               "JOIN ac_subcodes ON ac_subcodes.Id = billmain.ClientID ") +
                recoveries + where;
        q.orderBy = QStringLiteral(" ORDER BY bydate.DAT, bydate.InvoiceNo");
        q.leading = 2;
    } else {
        q.sql = QStringLiteral("SELECT ") + columns.arg(QStringLiteral("bc.cost")) +
                QStringLiteral("FROM ac_subcodes INNER JOIN billmain ON ac_subcodes.Id = billmain.ClientID "
                               // Each bill's cost from its lines, grouped once (the
                               // server groups only the bills chosen when they are
                               // few), read from the key that holds quantity and unit
                               // cost.
                               "LEFT JOIN (SELECT MBillNo, sum(Qty * PurpRICE) as cost FROM billdetail "
                               "FORCE INDEX (ix_billdetail_cost) GROUP BY MBillNo) bc "
                               "ON bc.MBillNo = billmain.BillNo ") +
                recoveries + where;
    }
    q.title = title;
    q.addChosen(QStringLiteral(" and billmain.CLNT = ?"), f.client,
                QStringLiteral(" ( ") + f.client + QStringLiteral(" ) "));
    q.addChosen(QStringLiteral(" and ac_subcodes.Districts = ?"), f.district,
                QStringLiteral(" Distt : ") + f.district);
    switch (f.cleared) {
    case InvoiceFilter::Cleared::Receivable:
        q.add(QStringLiteral(" and billmain.RecoveryID is null"), {}, QStringLiteral(" ( Receivable )"));
        break;
    case InvoiceFilter::Cleared::Received:
        q.add(QStringLiteral(" and billmain.RecoveryID is not null"), {}, QStringLiteral(" ( Received )"));
        break;
    case InvoiceFilter::Cleared::All:
        q.title += QStringLiteral(" ( ALL )");
        break;
    case InvoiceFilter::Cleared::None:
        break;
    }
    return q;
}

} // namespace reports::queries
