/*
 * Builds the statements that print one document by its number: a sale of one of three kinds, a
 * purchase, or a payment slip. Each function fills a Query with its SQL and binds the number as
 * its only value. The sale statement is put together from table names and column lists chosen by
 * kind, so one text serves every kind. The party's account is joined with LEFT JOIN, so a
 * document's lines still come back when its account row is gone.
 */
#include "reports/queries/Prints.h"

namespace reports::queries {

Query saleDocument(SaleKind kind, qint64 number)
{
    const bool isBill = kind == SaleKind::Bill;
    // Bill and Quotation each pick their own header and line tables; any other kind falls to the
    // repair tables.
    const QString main = isBill                        ? QStringLiteral("billmain")
                         : kind == SaleKind::Quotation ? QStringLiteral("qoutmain")
                                                       : QStringLiteral("repiarmain");
    const QString detail = isBill                        ? QStringLiteral("billdetail")
                           : kind == SaleKind::Quotation ? QStringLiteral("qoutdetail")
                                                         : QStringLiteral("repiardetail");
    // A kind that lacks a column gets a constant zero under the same alias, so the print layout
    // reads TaxPer, TaxRs, wtPackPerkG, NoofPack, GST and GSTRS alike for every kind.
    const QString lineTax = isBill ? QStringLiteral("d.TaxPer, d.TaxRs")
                            : kind == SaleKind::Quotation
                                ? QStringLiteral("d.GstPer AS TaxPer, d.GstRs AS TaxRs")
                                : QStringLiteral("0 AS TaxPer, 0 AS TaxRs");
    const QString packs = isBill ? QStringLiteral("d.wtPackPerkG, d.NoofPack")
                                 : QStringLiteral("0 AS wtPackPerkG, 0 AS NoofPack");
    const QString gst = isBill ? QStringLiteral("m.GST, m.GSTRS") : QStringLiteral("0 AS GST, 0 AS GSTRS");
    // A quotation keeps whom it is for (its Attn) and its subject itself.
    const QString contact = isBill ? QStringLiteral("a.ContactPerson")
                                   : QStringLiteral("m.CP AS ContactPerson, m.Subj AS Subject");
    Query q;
    // The six pieces fill %1 to %6 in the order passed to arg: gst, lineTax, packs, contact, main,
    // detail. Only the number is bound; the table names come from the fixed choices above.
    q.sql = QStringLiteral(
                "SELECT m.BillNo, m.DAT, m.InvoiceNo, m.TOTALBILL, m.DISCOUT, m.FREIGHT, m.NETBILL, "
                "m.Remarks, %1, d.SrNo, d.Descr, d.Qty, d.SalePrice, d.Amount, %2, %3, a.SubAc, "
                "a.Address, a.Districts, a.Mobile, %4 FROM %5 m INNER JOIN %6 d ON m.BillNo = d.MBillNo "
                "LEFT JOIN ac_subcodes a ON a.Id = m.ClientID WHERE m.BillNo = ? ORDER BY d.SrNo")
                .arg(gst, lineTax, packs, contact, main, detail);
    q.params = {number};
    return q;
}

Query purchaseDocument(qint64 number)
{
    Query q;
    // Header and lines are joined on the bill number, the vendor's name comes from ac_subcodes by
    // CLNT, and the lines come in SrNo order.
    q.sql = QStringLiteral(
        "SELECT purmain.BillNo, purmain.DAT, purmain.TRANS, purmain.BLTYPE, purmain.CLNT, purmain.DIST, "
        "purmain.TEH, purmain.PRVBAL, purmain.WITHbill, purmain.TOTALBILL, purmain.DISCOUT, "
        "purmain.FREIGHT, purmain.NETBILL, purmain.CASH, purmain.CREDIT, purmain.EBY, purmain.EDATE, "
        "purmain.Remarks, purmain.Dated, purdetail.MBillNo, purdetail.SrNo, purdetail.Descr, "
        "purdetail.Stock, purdetail.SalePrice, purdetail.Qty, purdetail.Amount, purdetail.PurpRICE, "
        "ac_subcodes.SubAc, purmain.PoNo, purdetail.SerialNo FROM (purmain INNER JOIN purdetail ON "
        "purmain.BillNo = purdetail.MBillNo) LEFT JOIN ac_subcodes ON purmain.CLNT = ac_subcodes.Id "
        "where purmain.BillNo = ? ORDER BY purdetail.SrNo");
    q.params = {number};
    return q;
}

Query paymentSlip(const QString& number)
{
    Query q;
    // RcID is bound as the text given; adjustments.* returns every column of the slip, with the
    // payee's name added.
    q.sql =
        QStringLiteral("select adjustments.*, ac_subcodes.SubAc from adjustments LEFT JOIN ac_subcodes ON "
                       "ac_subcodes.Id = adjustments.Clnt where RcID = ?");
    q.params = {number};
    // Only the payment slip sets a title here.
    q.title = QStringLiteral("PAYMENT");
    return q;
}

} // namespace reports::queries
