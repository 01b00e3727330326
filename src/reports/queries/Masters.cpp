/*
 * Builds the queries for the item stock list, the reorder list and the client list. Each one fills
 * a Query with SQL, bound parameters and a title. The client list can also set a selection that
 * judges each row by its current balance.
 */
#include "reports/queries/Masters.h"

#include "db/QueryHelpers.h"
#include "reports/Conditions.h"

namespace reports::queries {

Query itemStock(const ItemStockFilter& f)
{
    Query q;
    // Items with dsable = 1 are never listed.
    q.sql = QStringLiteral("select * from Items where dsable <> 1");
    q.addChosen(QStringLiteral(" and ItmType = ?"), f.subCategory);
    if (!f.nameHolds.isEmpty())
        q.add(QStringLiteral(" and itmName LIKE ?"), {containsPattern(f.nameHolds)});
    q.title = f.subCategory.isEmpty() ? QStringLiteral("Items Detail")
                                      : QStringLiteral("Items Detail of ") + f.subCategory;
    return q;
}

Query reorderList()
{
    // The low CTE holds the items matching the reorder condition, with their stock as OpStk +
    // PrcStk. Suggested orders up to twice the minimum: a minimum of 10 and a stock of 4 suggest
    // 16. The left joins keep items never purchased, with their own PurpRICE as LastPrice and no
    // vendor.
    Query q;
    // The items to order, and the last purchase of each: the latest by
    // date, then by number, then the last line of it.
    q.sql =
        QStringLiteral(
            "with low as (select itmID, ItmCod, ItmName, unit, OpStk + PrcStk as Stock, MinStk, PurpRICE "
            "from items where %1) "
            "select i.itmID, i.ItmCod, i.ItmName, i.unit, i.Stock, i.MinStk, "
            "coalesce(p.SalePrice, i.PurpRICE) as LastPrice, v.SubAc as Vendor, 2 * i.MinStk - i.Stock as "
            "Suggested from low i "
            "left join (select d.ItemID, d.SalePrice, m.CLNT, row_number() over (partition by d.ItemID order "
            "by m.DAT desc, m.BillNo desc, d.SrNo desc) as latest from purdetail d join purmain m on "
            "m.BillNo = d.MBillNo where m.TRANS = 'Purchase' and d.ItemID in (select itmID from low)) p on "
            "p.ItemID = i.itmID and p.latest = 1 "
            "left join ac_subcodes v on v.Id = p.CLNT")
            .arg(db::ItemsToReorder());
    q.title = QStringLiteral("Reorder List");
    return q;
}

Query clients(const ClientFilter& f)
{
    Filter narrowed;
    narrowed.title = QStringLiteral("Client List");
    narrowed.addChosen(QStringLiteral(" and Districts = ?"), f.city, QStringLiteral(" Distt:  ") + f.city);
    narrowed.addChosen(QStringLiteral(" and Tehsil = ?"), f.tehsil, QStringLiteral(" Teh:  ") + f.tehsil);
    narrowed.addChosen(QStringLiteral(" and ClientType = ?"), f.type,
                       QStringLiteral(" Client Type  ") + f.type);
    Query q;
    QString suffix;
    // Disabled clients are picked by dsable alone; otherwise only rows whose FormName is 'Clients'
    // are listed.
    if (f.disabled) {
        q.sql = QStringLiteral("select * from ac_subcodes where dsable = 1") + narrowed.sql;
        q.params = narrowed.params;
        suffix = QStringLiteral(" ( DISABLED Clients )");
    } else {
        q.sql =
            QStringLiteral("select * from ac_subcodes where dsable <> 1 and  FormName =? ") + narrowed.sql;
        q.params = QVariantList{QStringLiteral("Clients")} + narrowed.params;
    }
    // The current balance (opening plus processed) decides payable and
    // receivable; with no option chosen every account is listed.
    const auto current = [](const core::Rows& r) {
        return r.field(QStringLiteral("OpeningBalance")).toDouble() +
               r.field(QStringLiteral("ProcessBalance")).toDouble();
    };
    // Payable, Receivable and All each set the title suffix, replacing the disabled note; None
    // leaves the suffix as it was.
    switch (f.balance) {
    case ClientFilter::Balance::Payable:
        q.selection = [current](const core::Rows& r) { return current(r) < 0; };
        suffix = QStringLiteral(" (Payable)");
        break;
    case ClientFilter::Balance::Receivable:
        q.selection = [current](const core::Rows& r) { return current(r) > 0; };
        suffix = QStringLiteral(" (Receivable)");
        break;
    case ClientFilter::Balance::All:
        suffix = QStringLiteral(" (All)");
        break;
    case ClientFilter::Balance::None:
        break;
    }
    q.title = narrowed.title + suffix;
    return q;
}

} // namespace reports::queries
