/*
 * Prints one sale document by its number. kind() reads the object name of the form that asked for
 * the print to choose between a bill, a quotation and a repair quotation. ShwReport then builds
 * the matching query and layout and feeds them to the viewer. Pressing Enter in the number box
 * runs the report.
 */
#include "forms/reports/Rpt_Bill.h"

#include "forms/reports/Feed.h"
#include "reports/queries/Prints.h"

#include "app/Session.h"
#include "forms/common/Controls.h"
#include "forms/common/Messenger.h"
#include "store/Document.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace forms {

Rpt_Bill::Rpt_Bill(QWidget* parent)
    : FramedReportWindow(QStringLiteral("Rpt_Bill"), QStringLiteral("Bill Report"), parent)
{
    auto* label = new QLabel(tr("Bill No"), this);
    m_number = LineEdit(this, "txtBillNo", 12);
    m_number->setMaximumWidth(140);
    label->setBuddy(m_number);
    filters()->insertWidget(0, label);
    filters()->insertWidget(1, m_number);
    connect(m_number, &QLineEdit::returnPressed, this, &Rpt_Bill::ShwReport);
    Clear();
}

void Rpt_Bill::Clear()
{
    m_number->clear();
}

Rpt_Bill::Kind Rpt_Bill::kind() const
{
    // m_editScreen is a QPointer, so a caller that has been destroyed reads as null; with no
    // caller, or any other name, the document is treated as a bill.
    const QString caller = m_editScreen ? m_editScreen->objectName() : QString();
    if (caller == QLatin1String("frmQuotation"))
        return Kind::Quotation;
    if (caller == QLatin1String("frmQuotationRepair"))
        return Kind::RepairQuotation;
    return Kind::Bill;
}

void Rpt_Bill::ShwReport()
{
    // An empty number prompts and puts the focus back in the box; a value TypedNumber does not
    // accept also stops the report here.
    if (m_number->text().isEmpty()) {
        Messenger::information(QStringLiteral("Enter Bill No"), app::session().MessageTitle);
        m_number->setFocus();
        return;
    }
    const std::optional<qint64> number = TypedNumber(m_number, tr("bill"));
    if (!number)
        return;
    const Kind k = kind();
    using reports::queries::SaleKind;
    const reports::queries::Query q =
        reports::queries::saleDocument(k == Kind::Bill        ? SaleKind::Bill
                                       : k == Kind::Quotation ? SaleKind::Quotation
                                                              : SaleKind::RepairQuotation,
                                       *number);
    // Both quotation kinds share one layout; only bills choose between the bill layout and the
    // sale-return layout.
    QString layout = k == Kind::Bill ? QStringLiteral("Cr_Bill") : QStringLiteral("cr_Qout");
    // A sale return prints as one.
    if (k == Kind::Bill && store::DocumentStore(store::DocumentKind::bill()).transactionOf(*number) ==
                               QLatin1String("Sale Return"))
        layout = QStringLiteral("Cr_BillReturn");
    FeedReport(viewer(), layout, q.sql, q.params, QString());
}

} // namespace forms
