/*
 * Builds the SQL text for the monthly profit figures. Both statements use a CASE factor of -1 for
 * 'Sale Return' bills, so those bills count against the period.
 */
#include "reports/ProfitQueries.h"

namespace reports {

QString annualStatement()
{
    const QString sign = QStringLiteral("(CASE WHEN m.TRANS = 'Sale Return' THEN -1 ELSE 1 END)");
    // The per-bill subquery totals the detail lines first, so each bill joins once and its
    // TOTALBILL and taxper enter the sums only once.
    return QStringLiteral(
               "SELECT sum(%1 * l.cost) as Cost, sum(%1 * l.sale) as Sale, min(m.DAT) as DAT, month(m.DAT) "
               "as "
               "Mnth, year(m.DAT) as Yer, IFNULL(SUM(%1 * (m.TOTALBILL - (m.TOTALBILL * m.taxper / 100))), "
               "0) "
               "AS TAX FROM billmain m INNER JOIN (SELECT MBillNo, sum(Amount) as sale, sum(Qty * PurpRICE) "
               "as "
               "cost FROM billdetail GROUP BY MBillNo) l ON l.MBillNo = m.BillNo GROUP BY month(m.DAT), "
               "year(m.DAT)")
        .arg(sign);
}

QString profitStatement()
{
    // Two positional parameters, the first and last date, both inclusive, are compared against
    // date(m.DAT). Returns are summed as positive amounts.
    return QStringLiteral(
        "SELECT min(m.DAT) as DAT, year(m.DAT) as Yer, month(m.DAT) as Mnth, "
        "sum(CASE WHEN m.TRANS = 'Sale Return' THEN 0 ELSE d.Amount END) as Sales, "
        "sum(CASE WHEN m.TRANS = 'Sale Return' THEN d.Amount ELSE 0 END) as Returns, "
        "sum(CASE WHEN m.TRANS = 'Sale Return' THEN -1 ELSE 1 END * d.Qty * d.PurpRICE) as Cost "
        "FROM billmain m INNER JOIN billdetail d ON d.MBillNo = m.BillNo "
        "WHERE date(m.DAT) >= ? AND date(m.DAT) <= ? GROUP BY year(m.DAT), month(m.DAT)");
}

} // namespace reports
