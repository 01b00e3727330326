/*
 * Builds the purchase report's statement: each purchase line with its header and vendor name,
 * narrowed by a WHERE clause. Each q.add call appends a SQL piece, its bound values and words for
 * the title, so the title grows in step with the conditions. The clause is built first and the
 * SELECT is put in front of it at the end. The vendor is joined with INNER JOIN, so a purchase
 * whose account row is gone is not listed.
 */
#include "reports/queries/Purchases.h"

#include "reports/Conditions.h"

namespace reports::queries {

Query purchases(const PurchaseFilter& f)
{
    Query q;
    const QString period = QStringLiteral("From ") + periodWords(f.from, f.to);
    // With a serial, the serial condition opens the clause instead of the dates, so the title
    // still names the period even though no date bounds the rows.
    if (f.narrowed && !f.serial.isEmpty()) {
        // A serial number is looked for over all dates.
        q.add(QStringLiteral(" WHERE SerialNo Like ?"), {containsPattern(f.serial)},
              period + QStringLiteral("  ") + f.serial);
    } else {
        // This piece must open the clause, because every later piece starts with " and".
        const Filter dates = Filter::dateRange(QStringLiteral("DAT"), f.from, f.to);
        q.add(dates.sql, dates.params, period);
    }
    if (f.narrowed) {
        if (f.vendorId.isValid())
            q.add(QStringLiteral(" and CLNT = ?"), {f.vendorId}, QStringLiteral(" From ") + f.vendorName);
        // The text is matched against both the description and the serial, so the same pattern is
        // bound twice, once for each placeholder.
        if (!f.lookingFor.isEmpty())
            q.add(QStringLiteral(" and (Descr LIKE ? or SerialNo Like ?)"),
                  {containsPattern(f.lookingFor), containsPattern(f.lookingFor)},
                  QStringLiteral(" Item Like ") + f.lookingFor);
        q.addChosen(QStringLiteral(" and Descr = ?"), f.item, QStringLiteral(" Item ") + f.item);
        q.addChosen(QStringLiteral(" and TRANS = ?"), f.type, QStringLiteral(" Trancation Type : ") + f.type);
    }
    // The SELECT goes in front of the conditions built above; the bound values keep the order in
    // which their placeholders appear in the text.
    q.sql =
        QStringLiteral(
            "SELECT purmain.BillNo, purmain.DAT, purmain.TRANS, purmain.BLTYPE, purmain.CLNT, purmain.DIST, "
            "purmain.TEH, purmain.PRVBAL, purmain.WITHbill, purmain.TOTALBILL, purmain.DISCOUT, "
            "purmain.FREIGHT, purmain.NETBILL, purmain.CASH, purmain.CREDIT, purmain.EBY, purmain.EDATE, "
            "purmain.Remarks, purmain.Dated, purdetail.MBillNo, purdetail.SrNo, purdetail.Descr, "
            "purdetail.Stock, purdetail.SalePrice, "
            "purdetail.Qty, purdetail.Amount, purdetail.PurpRICE , ac_subcodes.SubAc, purmain.PoNo, "
            "purdetail.SerialNo"
            " FROM (purmain INNER JOIN purdetail ON purmain.BillNo = purdetail.MBillNo) INNER JOIN "
            "ac_subcodes ON purmain.CLNT = ac_subcodes.Id ") +
        q.sql;
    return q;
}

} // namespace reports::queries
