/*
 * Builds the windows that print one document picked by its number. A shared base puts the number
 * box at the front of the toolbar's filter row. It turns Enter or a search into a checked whole
 * number, which each window's printNumber passes to its own ShwReport. The purchase print picks
 * its layout from the purchase's transaction, and the payment slip passes on its query's title.
 */
#include "forms/reports/DocumentPrints.h"

#include "forms/reports/Feed.h"
#include "reports/queries/Prints.h"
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
    // Inserted at indexes 0 and 1, so the caption and the box come before anything the row already
    // holds.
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
    // Clear is virtual, but when called from this constructor it runs NumberPrintWindow's own
    // version.
    Clear();
}

void NumberPrintWindow::Clear()
{
    m_number->clear();
}

void NumberPrintWindow::search()
{
    // An empty or non-whole entry gives nothing, after TypedNumber has already told the user; only
    // a whole number reaches printNumber.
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
    const reports::queries::Query q = reports::queries::purchaseDocument(purchaseNumber);
    // Any transaction other than "Purchase Return" gets the Cr_PurPrint layout, and the title
    // passed is empty.
    FeedReport(viewer(), back ? QStringLiteral("Cr_PurReturnPrint") : QStringLiteral("Cr_PurPrint"), q.sql,
               q.params, QString());
}

Rpt_RecSlip::Rpt_RecSlip(QWidget* parent)
    : NumberPrintWindow(QStringLiteral("Rpt_RecSlip"), QString(), QStringLiteral("PRINT RECEIPT"), false,
                        tr("Enter Receipt No"), tr("payment"), parent)
{
}

void Rpt_RecSlip::ShwReport(const QString& paymentNumber)
{
    // The heading set in the constructor is replaced each time a slip is shown.
    heading()->setText(QStringLiteral("PRINT PAYMENT"));
    // The slip names whom it was paid to.
    const reports::queries::Query q = reports::queries::paymentSlip(paymentNumber);
    FeedReport(viewer(), QStringLiteral("Cr_RecverySlip"), q.sql, q.params, q.title);
}

} // namespace forms
