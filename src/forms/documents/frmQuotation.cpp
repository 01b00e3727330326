/*
 * Describes the two offer forms, the quotation and the repair quotation, as DocumentFormKind
 * values that the shared DocumentForm is built from. offer() sets what both share, and each kind()
 * copies it and overrides captions, the store, tax handling and the map from stored line columns
 * to grid columns. Each kind is built once, on its first call, and every form of that type uses
 * the same copy. Each constructor passes its kind to DocumentForm and then calls start().
 */
#include "forms/documents/frmQuotation.h"

namespace forms {

namespace {

// What the two offers share.
DocumentFormKind offer()
{
    // Both offers hide cost, skip the entry check, take free item text, read commission from a
    // setting, show Attn and Subject, and may be turned into bills.
    DocumentFormKind d;
    d.numberCaption = QStringLiteral("Qout No");
    d.auditWord = QStringLiteral("Bill"); // every sale document's audit text begins so
    d.printKey = QStringLiteral("Rpt_Bill");
    d.showsCost = false;
    d.checksEntry = false;
    d.freeItems = true;
    d.serviceAndNote = false;
    d.sideTotals = false;
    d.commissionBySetting = true;
    d.attnAndSubject = true;
    d.makesBill = true;
    return d;
}

} // namespace

const DocumentFormKind& frmQuotation::kind()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid until the program ends.
    static const DocumentFormKind k = [] {
        DocumentFormKind d = offer();
        d.objectName = QStringLiteral("frmQuotation");
        d.caption = QStringLiteral("-  Quotation ") + QStringLiteral(" - ");
        d.panelCaption = QStringLiteral("Qoutation");
        d.searchCaption = QStringLiteral("Looking for QouationNo");
        d.documentWord = QStringLiteral("quotation");
        d.store = &store::DocumentKind::quotation();
        d.tax = DocumentFormKind::Tax::Line;
        d.typeAhead = true;
        d.gridColumns = 13;
        using F = LineField;
        // Each entry pairs a stored line column with a grid column index and how its cell text is
        // read. Columns 0 to 12 fit the 13 grid columns; no field is mapped to column 10.
        d.lineFields = {
            {"SrNo", 0, F::Number},      {"Descr", 1, F::Text},       {"Stock", 2, F::Lenient},
            {"SalePrice", 3, F::Number}, {"Qty", 4, F::Number},       {"Amount", 5, F::Number},
            {"PurpRICE", 6, F::Lenient}, {"NoofPack", 7, F::Lenient}, {"wtPackPerkG", 8, F::Lenient},
            {"Unit", 9, F::Text},        {"GstPer", 11, F::Lenient},  {"GstRs", 12, F::Lenient}};
        return d;
    }();
    return k;
}

frmQuotation::frmQuotation(QWidget* parent) : DocumentForm(kind(), parent)
{
    start();
}

const DocumentFormKind& frmQuotationRepair::kind()
{
    static const DocumentFormKind k = [] {
        DocumentFormKind d = offer();
        d.objectName = QStringLiteral("frmQuotationRepair");
        d.caption = QStringLiteral("-  Repair && Maintaince ") + QStringLiteral(" - ");
        d.panelCaption = QStringLiteral("Repair && Maintaince");
        d.searchCaption = QStringLiteral("Looking for ");
        // Overrides the "Qout No" caption set by offer().
        d.numberCaption = QStringLiteral("M. No");
        d.documentWord = QStringLiteral("repair quotation");
        d.store = &store::DocumentKind::repairQuotation();
        d.tax = DocumentFormKind::Tax::None;
        d.gridColumns = 11;
        using F = LineField;
        // Indices 0 to 10 fill the 11 grid columns. There are no GstPer or GstRs fields, which
        // matches Tax::None.
        d.lineFields = {
            {"SrNo", 0, F::Number},       {"Descr", 1, F::Text},          {"Stock", 2, F::Lenient},
            {"SalePrice", 3, F::Number},  {"Qty", 4, F::Number},          {"Amount", 5, F::Number},
            {"PurpRICE", 6, F::Number},   {"NoofPack", 7, F::Number},     {"wtPackPerkG", 8, F::Number},
            {"Unit", 9, F::BlankIfEmpty}, {"Bardana", 10, F::ZeroIfEmpty}};
        return d;
    }();
    return k;
}

frmQuotationRepair::frmQuotationRepair(QWidget* parent) : DocumentForm(kind(), parent)
{
    start();
}

} // namespace forms
