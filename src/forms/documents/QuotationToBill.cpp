// A saved quotation (or repair quotation) made into a new bill: the bill
// window takes its client, lines, discount and remarks, ready to change and
// save; the saved bill records the quotation, which then shows the invoice.
#include "forms/common/EntryWatch.h"
#include "forms/common/Figures.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/Messenger.h"
#include "forms/documents/DocumentForm.h"
#include "forms/shell/MDIForm1.h"
#include "store/Failure.h"
#include "store/ItemStore.h"

#include <QLabel>
#include <QLineEdit>

namespace forms {

namespace {

// The shell's name for the bill form; the right check and the opening below both use it, so a user
// who may not open bills is refused before any bill window appears.
const QString kBillForm = QStringLiteral("mnuInvoice");

} // namespace

// Asks the bill store which bills were made from this document, found by its kind's store name and
// its number, and writes them on the billed label before returning them. Without a label, or with
// no saved document shown (negative number), it returns an empty list and leaves the label as it
// was. Example: bills 12 and 15 give "Billed as Invoice 12, 15"; no bills blank the label.
QStringList DocumentForm::showBilledAs()
{
    QStringList bills;
    if (!m_lblBilled || m_loadedNumber < 0)
        return bills;
    bills =
        store::DocumentStore(store::DocumentKind::bill()).billsMadeFrom(m_kind.store->name, m_loadedNumber);
    m_lblBilled->setText(bills.isEmpty()
                             ? QString()
                             : QStringLiteral("Billed as Invoice ") + bills.join(QStringLiteral(", ")));
    return bills;
}

// Checks in order that a saved document is shown, that nothing typed is unsaved and that the user
// may open the bill form. It then loads the document again from the store, so the bill is made
// from the stored rows rather than from the screen. Each refusal only shows a message and leaves
// both windows as they were.
void DocumentForm::makeBill()
{
    if (m_loadedNumber < 0) {
        Messenger::information(QStringLiteral("Open a saved %1 first: the bill is made from what is stored.")
                                   .arg(m_kind.documentWord),
                               title());
        return;
    }
    if (m_watch->typed()) {
        Messenger::information(
            QStringLiteral("This %1 has changes not saved: save it first, so that the bill is "
                           "made from what is stored.")
                .arg(m_kind.documentWord),
            title());
        return;
    }
    if (!MDIForm1::mayOpenAnywhere(kBillForm)) {
        Messenger::information(QStringLiteral("You have no right to make bills."), title());
        return;
    }
    try {
        const store::Document quotation = store::DocumentStore(*m_kind.store).load(m_loadedNumber);
        // A number below zero from the load means no stored row was found.
        if (quotation.number < 0) {
            Messenger::information(
                QStringLiteral("This %1 is no longer stored: it was deleted, perhaps on another "
                               "workstation.")
                    .arg(m_kind.documentWord),
                title());
            return;
        }
        // Also refreshes the billed label. A document already billed needs the user's consent to
        // be billed again.
        const QStringList bills = showBilledAs();
        if (!bills.isEmpty() &&
            !Messenger::question(
                QStringLiteral("This %1 was billed as Invoice %2. Make another bill from it?")
                    .arg(m_kind.documentWord, bills.join(QStringLiteral(", "))),
                title()))
            return;
        auto* bill = qobject_cast<DocumentForm*>(MDIForm1::openAnywhere(kBillForm));
        // No form, or one that is not a DocumentForm, ends the action quietly.
        if (!bill)
            return;
        // A bill being typed there is the user's: saved, dropped or kept.
        if (bill->m_watch->typed() && !bill->m_watch->mayClose())
            return;
        // takeQuotation starts by clearing the bill window, which is why its unsaved typing is
        // settled just above.
        bill->takeQuotation(quotation, m_kind.store->name);
        bill->show();
    } catch (const store::Failure& e) {
        // Failures from any store call in the block end up here, including those raised while the
        // bill window is being filled.
        Messenger::error(e.description());
    }
}

// Clears the form, then takes the client by Id and name, its details and the remarks. Each
// quotation line is rebuilt in the bill's columns: Qty fills both Qty and NoofPack with a pack
// weight of 1, and GstPer and GstRs become TaxPer and TaxRs. The discount goes in only after the
// lines are in the grid. The quotation's kind and number are kept in m_quoteKind and m_quoteNo.
void DocumentForm::takeQuotation(const store::Document& quotation, const QString& quoteKind)
{
    Clear();
    const auto header = [&](const char* column) {
        return store::columnValue(quotation.header, QString::fromLatin1(column));
    };
    chooseAccount(header("ClientID"), header("CLNT").toString());
    FndClientDetail(chosenAccount());
    m_txtRemarks->setText(valueText(header("Remarks")));
    // Each line with the catalogue's item of its name: its Id, stock and
    // cost, as choosing it in the line editor gives them.
    store::Document bill;
    QStringList unknown;
    for (int i = 0; i < quotation.lines.size(); ++i) {
        const QVariantMap& line = quotation.lines[i];
        const auto value = [&](const char* column) {
            return store::columnValue(line, QString::fromLatin1(column));
        };
        const QString name = value("Descr").toString();
        QVariantMap row{{QStringLiteral("Descr"), name},
                        {QStringLiteral("SalePrice"), value("SalePrice")},
                        {QStringLiteral("Qty"), value("Qty")},
                        {QStringLiteral("NoofPack"), value("Qty")},
                        {QStringLiteral("wtPackPerkG"), 1},
                        {QStringLiteral("Amount"), value("Amount")},
                        {QStringLiteral("TaxPer"), value("GstPer")},
                        {QStringLiteral("TaxRs"), value("GstRs")}};
        const db::ResultSet item = store::ItemStore().byName(
            name, {QStringLiteral("itmID"), QStringLiteral("PurpRICE"), QStringLiteral("unit")});
        if (item.eof()) {
            unknown << QString::number(i + 1);
        } else {
            row.insert(QStringLiteral("ItemID"), item.field(QStringLiteral("itmID")));
            // Stock is the sum of the OpStk and PrcStk fields. Example: 10 and 4 give 14.
            row.insert(QStringLiteral("Stock"), item.field(QStringLiteral("OpStk")).toDouble() +
                                                    item.field(QStringLiteral("PrcStk")).toDouble());
            row.insert(QStringLiteral("PurpRICE"), item.field(QStringLiteral("PurpRICE")));
            row.insert(QStringLiteral("Unit"), item.field(QStringLiteral("unit")));
        }
        // A line with no catalogue item still goes in with its prices, just without ItemID, Stock,
        // PurpRICE or Unit.
        bill.lines << row;
    }
    AddGridRows(bill);
    bill.header.insert(QStringLiteral("DISCOUT"), header("DISCOUT"));
    restoreDiscount(bill);
    m_quoteKind = quoteKind;
    m_quoteNo = quotation.number;
    m_watch->touch();
    if (!unknown.isEmpty())
        Messenger::information(
            QStringLiteral("Line %1 of the %2 names an item that is not in the catalogue: choose "
                           "the item before saving the bill.")
                .arg(unknown.join(QStringLiteral(", ")), quoteKind.toLower()),
            title());
}

} // namespace forms
