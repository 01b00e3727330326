/*
 * Describes the sale bill form by building its DocumentFormKind and handing that to DocumentForm,
 * which does all the screen work and the arithmetic. The kind switches on line and bill GST, the
 * credit warning, the transaction list, the client's position and item lookup by code. Its line
 * fields tie each stored column of the bill's lines to a cell of the 15-column grid. The
 * constructor only calls start() once the base is built.
 */
#include "forms/documents/FrmBill.h"

namespace forms {

const DocumentFormKind& FrmBill::kind()
{
    // Built once, on the first call, and the same object is returned after that; DocumentForm
    // holds it by reference, so it must outlive every form.
    static const DocumentFormKind k = [] {
        DocumentFormKind d;
        d.objectName = QStringLiteral("FrmBill");
        d.caption = QStringLiteral("-  Bill / Invoice ") + QStringLiteral(" - ");
        d.panelCaption = QStringLiteral("Bill / Invoices");
        d.searchCaption = QStringLiteral("Looking for Invoice No");
        d.numberCaption = QStringLiteral("Invoice No");
        d.documentWord = QStringLiteral("bill");
        d.auditWord = QStringLiteral("Bill");
        d.creditWarning = true;
        d.store = &store::DocumentKind::bill();
        d.printKey = QStringLiteral("Rpt_Bill");
        d.tax = DocumentFormKind::Tax::LineAndBill;
        d.gridColumns = 15;
        // "Sale" or "Sale Return", and where the client stands.
        d.transactionShown = true;
        d.showsPosition = true;
        d.findsItems = true;
        using F = LineField;
        // Cells 0 to 14 fill the 15 grid columns. TaxTotal has no cell (-1) and takes the
        // document's sum of line GST. TaxPer and TaxRs keep only their leading number.
        d.lineFields = {
            {"SrNo", 0, F::Number},       {"Descr", 1, F::Text},           {"Stock", 2, F::Number},
            {"SalePrice", 3, F::Number},  {"Qty", 4, F::Number},           {"Amount", 5, F::Number},
            {"PurpRICE", 6, F::Number},   {"NoofPack", 7, F::Number},      {"wtPackPerkG", 8, F::Number},
            {"Unit", 9, F::BlankIfEmpty}, {"Bardana", 10, F::ZeroIfEmpty}, {"TaxPer", 11, F::Lenient},
            {"TaxRs", 12, F::Lenient},    {"TaxTotal", -1, F::Lenient},    {"SrvType", 13, F::Text},
            {"Descrtext", 14, F::Text}};
        return d;
    }();
    return k;
}

FrmBill::FrmBill(QWidget* parent) : DocumentForm(kind(), parent)
{
    start();
}

} // namespace forms
