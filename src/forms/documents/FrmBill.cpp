#include "forms/documents/FrmBill.h"

namespace forms {

const DocumentFormKind& FrmBill::kind()
{
    static const DocumentFormKind k{
        QStringLiteral("FrmBill"),         QStringLiteral("-  Bill / Invoice ") + QStringLiteral(" - "),
        QStringLiteral("Bill / Invoices"), QStringLiteral("Looking for Invoice No"),
        QStringLiteral("Invoice No"),      QStringLiteral("Bill"),
        &store::DocumentKind::bill(),      QStringLiteral("Rpt_Bill")};
    return k;
}

FrmBill::FrmBill(QWidget* parent) : DocumentForm(kind(), parent) {}

} // namespace forms
