#include "forms/reports/DocumentPrints.h"

#include "forms/reports/Feed.h"
#include "store/Document.h"

#include "app/Session.h"
#include "forms/common/Controls.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace forms {

namespace {

QLineEdit* numberBox(QWidget* parent, QHBoxLayout* filters, const QString& label)
{
    auto* caption = new QLabel(label, parent);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    QLineEdit* box = LineEdit(parent, "txtBillNo", 12);
    box->setMaximumWidth(140);
    caption->setBuddy(box);
    filters->insertWidget(0, caption);
    filters->insertWidget(1, box);
    return box;
}

} // namespace

NumberPrintWindow::NumberPrintWindow(const QString& objectName, const QString& caption,
                                     const QString& heading, bool scheme, const QString& boxLabel,
                                     const QString& documentWord, QWidget* parent)
    : ToolbarReportWindow(objectName, caption, heading, scheme, parent), m_documentWord(documentWord)
{
    m_number = numberBox(this, filters(), boxLabel);
    connect(m_number, &QLineEdit::returnPressed, this, &NumberPrintWindow::search);
    Clear();
}

void NumberPrintWindow::Clear()
{
    m_number->clear();
}

void NumberPrintWindow::search()
{
    if (const auto n = TypedNumber(m_number, m_documentWord))
        printNumber(*n);
}

rpt_PurPrint::rpt_PurPrint(QWidget* parent)
    : NumberPrintWindow(QStringLiteral("rpt_PurPrint"), QStringLiteral("Bill Report"),
                        QStringLiteral("PURCHASE PRINT"), true, tr("Bill No"), tr("purchase"), parent)
{
}

void rpt_PurPrint::ShwReport(qint64 purchaseNumber)
{
    // Lines of a vendor removed since still print.
    // A purchase return prints as one.
    const bool back = store::DocumentStore(store::DocumentKind::purchase()).transactionOf(purchaseNumber) ==
                      QLatin1String("Purchase Return");
    FeedReport(
        viewer(), back ? QStringLiteral("Cr_PurReturnPrint") : QStringLiteral("Cr_PurPrint"),
        QStringLiteral(
            "SELECT purmain.BillNo, purmain.DAT, purmain.TRANS, purmain.BLTYPE, purmain.CLNT, purmain.DIST, "
            "purmain.TEH, purmain.PRVBAL, purmain.WITHbill, purmain.TOTALBILL, purmain.DISCOUT, "
            "purmain.FREIGHT, purmain.NETBILL, purmain.CASH, purmain.CREDIT, purmain.EBY, purmain.EDATE, "
            "purmain.Remarks, purmain.Dated, purdetail.MBillNo, purdetail.SrNo, purdetail.Descr, "
            "purdetail.Stock, purdetail.SalePrice, purdetail.Qty, purdetail.Amount, purdetail.PurpRICE, "
            "ac_subcodes.SubAc, purmain.PoNo, purdetail.SerialNo FROM (purmain INNER JOIN purdetail ON "
            "purmain.BillNo = purdetail.MBillNo) LEFT JOIN ac_subcodes ON purmain.CLNT = ac_subcodes.Id "
            "where purmain.BillNo = ? ORDER BY purdetail.SrNo"),
        {purchaseNumber}, QString());
}

Rpt_RecSlip::Rpt_RecSlip(QWidget* parent)
    : NumberPrintWindow(QStringLiteral("Rpt_RecSlip"), QString(), QStringLiteral("PRINT RECEIPT"), false,
                        tr("Enter Receipt No"), tr("payment"), parent)
{
}

void Rpt_RecSlip::ShwReport(const QString& paymentNumber)
{
    heading()->setText(QStringLiteral("PRINT PAYMENT"));
    // The slip names whom it was paid to.
    FeedReport(
        viewer(), QStringLiteral("Cr_RecverySlip"),
        QStringLiteral("select adjustments.*, ac_subcodes.SubAc from adjustments LEFT JOIN ac_subcodes ON "
                       "ac_subcodes.Id = adjustments.Clnt where RcID = ?"),
        {paymentNumber}, QStringLiteral("PAYMENT"));
}

} // namespace forms
