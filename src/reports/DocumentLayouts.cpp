/*
 * Describes the layout of each printed trade document (its heading fields, line columns and
 * totals) and registers a builder for each under its report name. Sale invoices, sale returns and
 * quotations share saleDocument, which joins the saleHeading and saleTotals field lists to one set
 * of line columns. The variants change only the caption, a label or an added field. Purchases and
 * purchase returns share purchase(), and the payment slip is built on its own.
 */
#include "reports/DocumentLayouts.h"

#include "reports/Report.h"

namespace reports {

namespace {

// What a printed sale document shows about its client and itself.
QVector<BlockField> saleHeading(const QString& numberLabel)
{
    // The heading reads the bill's fields by name. The quotation builder finds the Contact entry
    // by its label, so renaming that label here silently stops the Attn swap.
    return {BlockField(numberLabel, QStringLiteral("BillNo")),
            BlockField(QStringLiteral("Date"), QStringLiteral("DAT"), Column::Kind::Date),
            BlockField(QStringLiteral("Client"), QStringLiteral("SubAc")),
            BlockField(QStringLiteral("Contact"), QStringLiteral("ContactPerson")),
            BlockField(QStringLiteral("Address"), QStringLiteral("Address")),
            BlockField(QStringLiteral("Mobile"), QStringLiteral("Mobile")),
            BlockField(QStringLiteral("District"), QStringLiteral("Districts")),
            BlockField(QStringLiteral("Ref"), QStringLiteral("InvoiceNo"))};
}

QVector<BlockField> saleTotals()
{
    // The FREIGHT field, which a purchase labels Freight, is labelled Adjustment on sale
    // documents. Every entry but Remarks is read as a number.
    return {BlockField(QStringLiteral("Total"), QStringLiteral("TOTALBILL"), Column::Kind::Number),
            BlockField(QStringLiteral("Discount"), QStringLiteral("DISCOUT"), Column::Kind::Number),
            BlockField(QStringLiteral("Adjustment"), QStringLiteral("FREIGHT"), Column::Kind::Number),
            BlockField(QStringLiteral("GST"), QStringLiteral("GSTRS"), Column::Kind::Number),
            BlockField(QStringLiteral("Net Bill"), QStringLiteral("NETBILL"), Column::Kind::Number),
            BlockField(QStringLiteral("Remarks"), QStringLiteral("Remarks"))};
}

// Builds the common sale layout. Callers choose the caption and the label of the number field, and
// may edit the result afterwards, as the quotation does.
ReportDefinition saleDocument(const QString& caption, const QString& numberLabel)
{
    ReportDefinition d;
    d.caption = caption;
    d.headerBlock = saleHeading(numberLabel);
    // Used only by the Qty column. The packs columns below pass their own formats inline.
    const NumberFormat quantity{3, true, false};
    // The line number is a key column. purchase() builds an identical one of its own.
    const Column sr = Column::key(QStringLiteral("SrNo"), QStringLiteral("Sr"), 0.7);
    d.columns = {
        sr,
        Column::text(QStringLiteral("Descr"), QStringLiteral("Item"), 3.8),
        Column::number(QStringLiteral("NoofPack"), QStringLiteral("Packs"), 0.9, false, {0, true, true}),
        Column::number(QStringLiteral("wtPackPerkG"), QStringLiteral("Wt/Pack"), 1.3, false, {0, true, true}),
        Column::number(QStringLiteral("Qty"), QStringLiteral("Qty"), 1, false, quantity),
        Column::number(QStringLiteral("SalePrice"), QStringLiteral("Rate"), 1.2),
        Column::number(QStringLiteral("Amount"), QStringLiteral("Amount"), 1.4, true),
        Column::number(QStringLiteral("TaxPer"), QStringLiteral("GST %"), 1.2, false, {2, true, true}),
        Column::number(QStringLiteral("TaxRs"), QStringLiteral("GST"), 1.1, true, {2, true, true})};
    // Indexes 2 and 3 are Packs and Wt/Pack, placed under one Packs section. Inserting or moving a
    // column ahead of them shifts these indexes, and the section lands on the wrong pair.
    d.columns[2].section = d.columns[3].section = QStringLiteral("Packs");
    d.footerBlock = saleTotals();
    // All three sale variants share this text, so a missing quotation also reports that no
    // document has this number.
    d.emptyText = QStringLiteral("No document has this number.");
    return d;
}

} // namespace

// Purchase layout, also the base of the purchase return. The return changes only the caption, so
// it keeps the Purchase No label and the empty text about a purchase.
ReportDefinition purchase()
{
    ReportDefinition d;
    d.caption = QStringLiteral("PURCHASE");
    d.headerBlock = {BlockField(QStringLiteral("Purchase No"), QStringLiteral("BillNo")),
                     BlockField(QStringLiteral("Date"), QStringLiteral("DAT"), Column::Kind::Date),
                     BlockField(QStringLiteral("Vendor"), QStringLiteral("SubAc")),
                     BlockField(QStringLiteral("PO No"), QStringLiteral("PoNo")),
                     BlockField(QStringLiteral("Bill Type"), QStringLiteral("BLTYPE")),
                     BlockField(QStringLiteral("Transaction"), QStringLiteral("TRANS"))};
    const Column sr = Column::key(QStringLiteral("SrNo"), QStringLiteral("Sr"), 0.7);
    d.columns = {sr, Column::text(QStringLiteral("Descr"), QStringLiteral("Item"), 4.5),
                 Column::text(QStringLiteral("SerialNo"), QStringLiteral("Serial No"), 1.6),
                 Column::number(QStringLiteral("Qty"), QStringLiteral("Qty"), 1, false, {3, true, false}),
                 // The price paid: a purchase line keeps it as SalePrice.
                 Column::number(QStringLiteral("SalePrice"), QStringLiteral("Rate"), 1.2),
                 Column::number(QStringLiteral("Amount"), QStringLiteral("Amount"), 1.4, true)};
    // Unlike the sale totals, this has no GST line, and FREIGHT is labelled Freight here.
    d.footerBlock = {BlockField(QStringLiteral("Total"), QStringLiteral("TOTALBILL"), Column::Kind::Number),
                     BlockField(QStringLiteral("Discount"), QStringLiteral("DISCOUT"), Column::Kind::Number),
                     BlockField(QStringLiteral("Freight"), QStringLiteral("FREIGHT"), Column::Kind::Number),
                     BlockField(QStringLiteral("Net Bill"), QStringLiteral("NETBILL"), Column::Kind::Number),
                     BlockField(QStringLiteral("Remarks"), QStringLiteral("Remarks"))};
    d.emptyText = QStringLiteral("No purchase has this number.");
    return d;
}

// Payment slip layout. No caption is set, so it keeps the one ReportDefinition starts with. The
// header reads the payment's own fields by name, including the lower-case dat.
ReportDefinition paymentSlip()
{
    ReportDefinition d;
    d.headerBlock = {BlockField(QStringLiteral("Payment No"), QStringLiteral("RcID")),
                     BlockField(QStringLiteral("Date"), QStringLiteral("dat"), Column::Kind::Date),
                     BlockField(QStringLiteral("Paid to"), QStringLiteral("SubAc")),
                     BlockField(QStringLiteral("Head"), QStringLiteral("Catagory"))};
    // The lines show the operation, mode, Chq, remarks and amount. Only Amnt is a number column.
    d.columns = {Column::text(QStringLiteral("Operation"), QStringLiteral("Operation"), 1.4),
                 Column::text(QStringLiteral("Mde"), QStringLiteral("Mode"), 1.4),
                 // The payment window keeps the purchase order's number here.
                 Column::text(QStringLiteral("Chq"), QStringLiteral("Purchase Order No"), 1.6),
                 Column::text(QStringLiteral("Remarks"), QStringLiteral("Remarks"), 3.5),
                 Column::number(QStringLiteral("Amnt"), QStringLiteral("Amount"), 1.6, true)};
    // The total repeats the Amnt field. The Received by and Signature entries carry only a label,
    // with an empty field name.
    d.footerBlock = {BlockField(QStringLiteral("Amount Paid"), QStringLiteral("Amnt"), Column::Kind::Number),
                     BlockField(QStringLiteral("Received by"), QString()),
                     BlockField(QStringLiteral("Signature"), QString())};
    d.emptyText = QStringLiteral("No payment has this number.");
    return d;
}

void registerDocumentLayouts()
{
    static bool done = false; // once: the reports are made on first use and reused
    if (done)
        return;
    done = true;
    // Each entry passes a builder, not a built definition. These lambdas wrap saleDocument with
    // the caption and number label of each document kind.
    registerDefinition(QStringLiteral("Cr_Bill"), [] {
        return saleDocument(QStringLiteral("SALES INVOICE"), QStringLiteral("Invoice No"));
    });
    // A sale return prints as what it is: goods taken back, owed back.
    registerDefinition(QStringLiteral("Cr_BillReturn"), [] {
        // The return reuses the invoice layout whole, including the Invoice No label and the sale
        // totals.
        return saleDocument(QStringLiteral("SALE RETURN"), QStringLiteral("Invoice No"));
    });
    registerDefinition(QStringLiteral("cr_Qout"), [] {
        // A quotation is addressed: to whom (Attn) and about what.
        ReportDefinition d = saleDocument(QStringLiteral("QUOTATION"), QStringLiteral("Quotation No"));
        // Matches the label text set in saleHeading. If no entry matches, the heading keeps
        // Contact and no error is raised.
        for (BlockField& f : d.headerBlock)
            if (f.label == QLatin1String("Contact"))
                f.label = QStringLiteral("Attn");
        // Appended last, after Ref, so Subject prints at the end of the heading.
        d.headerBlock.append(BlockField(QStringLiteral("Subject"), QStringLiteral("Subject")));
        return d;
    });
    // purchase is passed as a plain function. The return below calls it and then overrides only
    // the caption.
    registerDefinition(QStringLiteral("Cr_PurPrint"), purchase);
    // A purchase return prints as what it is: goods sent back.
    registerDefinition(QStringLiteral("Cr_PurReturnPrint"), [] {
        ReportDefinition d = purchase();
        d.caption = QStringLiteral("PURCHASE RETURN");
        return d;
    });
    // paymentSlip is passed as a plain function, registered under the name exactly as spelled
    // here.
    registerDefinition(QStringLiteral("Cr_RecverySlip"), paymentSlip);
}

} // namespace reports
