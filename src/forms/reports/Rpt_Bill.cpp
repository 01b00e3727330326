#include "forms/reports/Rpt_Bill.h"

#include "forms/reports/Feed.h"

#include "app/Session.h"
#include "forms/common/Controls.h"
#include "forms/common/Messenger.h"
#include "store/Document.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace forms {

namespace {

// The lines of a sale document with its client. Lines whose item has been
// renamed or deleted since still print, and so does the document of an
// account removed since.
QString saleStatement(const QString& main, const QString& detail, bool isBill, const QString& lineTax)
{
    const QString packs = isBill ? QStringLiteral("d.wtPackPerkG, d.NoofPack")
                                 : QStringLiteral("0 AS wtPackPerkG, 0 AS NoofPack");
    const QString gst = isBill ? QStringLiteral("m.GST, m.GSTRS") : QStringLiteral("0 AS GST, 0 AS GSTRS");
    // A quotation keeps whom it is for (its Attn) and its subject itself.
    const QString contact = isBill ? QStringLiteral("a.ContactPerson")
                                   : QStringLiteral("m.CP AS ContactPerson, m.Subj AS Subject");
    return QStringLiteral(
               "SELECT m.BillNo, m.DAT, m.InvoiceNo, m.TOTALBILL, m.DISCOUT, m.FREIGHT, m.NETBILL, "
               "m.Remarks, %1, d.SrNo, d.Descr, d.Qty, d.SalePrice, d.Amount, %2, %3, a.SubAc, "
               "a.Address, a.Districts, a.Mobile, %4 FROM %5 m INNER JOIN %6 d ON m.BillNo = d.MBillNo "
               "LEFT JOIN ac_subcodes a ON a.Id = m.ClientID WHERE m.BillNo = ? ORDER BY d.SrNo")
        .arg(gst, lineTax, packs, contact, main, detail);
}

} // namespace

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
    const QString caller = m_editScreen ? m_editScreen->objectName() : QString();
    if (caller == QLatin1String("frmQuotation"))
        return Kind::Quotation;
    if (caller == QLatin1String("frmQuotationRepair"))
        return Kind::RepairQuotation;
    return Kind::Bill;
}

void Rpt_Bill::ShwReport()
{
    if (m_number->text().isEmpty()) {
        Messenger::information(QStringLiteral("Enter Bill No"), app::session().MessageTitle);
        m_number->setFocus();
        return;
    }
    const std::optional<qint64> number = TypedNumber(m_number, tr("bill"));
    if (!number)
        return;
    const Kind k = kind();
    // A bill and a quotation carry GST per line, a repair quotation none.
    const QString sql =
        k == Kind::Bill        ? saleStatement(QStringLiteral("billmain"), QStringLiteral("billdetail"), true,
                                               QStringLiteral("d.TaxPer, d.TaxRs"))
        : k == Kind::Quotation ? saleStatement(QStringLiteral("qoutmain"), QStringLiteral("qoutdetail"),
                                               false, QStringLiteral("d.GstPer AS TaxPer, d.GstRs AS TaxRs"))
                               : saleStatement(QStringLiteral("repiarmain"), QStringLiteral("repiardetail"),
                                               false, QStringLiteral("0 AS TaxPer, 0 AS TaxRs"));
    QString layout = k == Kind::Bill ? QStringLiteral("Cr_Bill") : QStringLiteral("cr_Qout");
    // A sale return prints as one.
    if (k == Kind::Bill && store::DocumentStore(store::DocumentKind::bill()).transactionOf(*number) ==
                               QLatin1String("Sale Return"))
        layout = QStringLiteral("Cr_BillReturn");
    FeedReport(viewer(), layout, sql, {*number}, QString());
}

} // namespace forms
