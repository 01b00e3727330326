/*
 * Sets up the purchase document form: a description, built once, of its columns, fields and boxes,
 * which the shared document form works from, plus the purchase-only steps it calls back into.
 * ClearSub resets the window for a new document. lineAccepted checks the line being entered.
 * FndTotal recomputes the bill from the grid's Amount column and the typed freight, discount and
 * cash. shownDocument adds the vendor Id to what is saved, and PrintBill hands the document number
 * to the purchase print window.
 */
#include "forms/purchase/FrmPurchase.h"

#include "app/Session.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "forms/common/Controls.h"
#include "forms/common/Figures.h"
#include "forms/common/ListFill.h"
#include "forms/common/Messenger.h"
#include "forms/documents/LineGrid.h"
#include "forms/reports/DocumentPrints.h"
#include "forms/shell/MDIForm1.h"
#include "store/Failure.h"
#include "store/Totals.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>

namespace forms {

const DocumentFormKind& FrmPurchase::kind()
{
    // Built once, on the first call, and then shared by every purchase form; C++ runs this
    // initialisation only once, even across threads.
    static const DocumentFormKind k = [] {
        DocumentFormKind d;
        d.objectName = QStringLiteral("FrmPurchase");
        d.caption = QStringLiteral("Purchase Order");
        d.panelCaption = QStringLiteral("Purchase Order");
        d.searchCaption = QStringLiteral("Purchase Order No");
        d.numberCaption = QStringLiteral("Purchase Order No");
        d.documentWord = QStringLiteral("purchase");
        d.auditWord = QStringLiteral("Bill");
        d.store = &store::DocumentKind::purchase();
        d.printKey = QStringLiteral("rpt_PurPrint");
        d.tax = DocumentFormKind::Tax::None;
        d.serviceAndNote = false;
        d.sale = false;
        d.partyType = QStringLiteral("Vendor");
        d.partyCaption = QStringLiteral("Vendor Name");
        d.userNumberName = QStringLiteral("txtPoNo");
        d.accountIdColumn = QStringLiteral("CLNT");
        d.accountNameColumn.clear();
        d.showsPartyDetails = false;
        d.transactionShown = true;
        const Qt::Alignment c = Qt::AlignHCenter;
        // Widths of 0 give the Stock and PurchasePrice columns no room on screen, though
        // lineFields below still maps them at indexes 2 and 6.
        d.columns = {
            {QStringLiteral("Sr #"), 700, c},        {QStringLiteral("Description"), 4200, Qt::AlignLeft},
            {QStringLiteral("Stock"), 0, c},         {QStringLiteral("Price"), 1000, c},
            {QStringLiteral("Qty"), 1000, c},        {QStringLiteral("Amount"), 1200, c},
            {QStringLiteral("PurchasePrice"), 0, c}, {QStringLiteral("Serial No"), 1500, c}};
        d.gridColumns = 8;
        using F = LineField;
        // Each entry ties a stored field to a grid column by index, so these indexes must stay in
        // step with the column list above. The stored SalePrice field sits in the visible Price
        // column (3), and PurpRICE sits in the hidden column (6).
        d.lineFields = {{"SrNo", 0, F::Number},          {"Descr", 1, F::Text},   {"Stock", 2, F::Number},
                        {"SalePrice", 3, F::Number},     {"Qty", 4, F::Number},   {"Amount", 5, F::Number},
                        {"PurpRICE", 6, F::ZeroIfEmpty}, {"SerialNo", 7, F::Text}};
        d.editorFields = {{QStringLiteral("Item"), QStringLiteral("CmbItem")},
                          {QStringLiteral("Purcahse Price"), QStringLiteral("txtPrice")},
                          {QStringLiteral("Qty"), QStringLiteral("txtQty")},
                          {QStringLiteral("Amount"), QStringLiteral("txtAmnt")},
                          {QStringLiteral("Serail No"), QStringLiteral("txtserialno")}};
        d.totalFields = {{QStringLiteral("Total Bill"), {QStringLiteral("txtTB")}},
                         {QStringLiteral("Discount"), {QStringLiteral("txtDiscount")}},
                         {QStringLiteral("Net Bill"), {QStringLiteral("txtNb")}}};
        // One entry per grid column, eight in all as gridColumns says, in the same order as the
        // column list.
        d.lineCells =
            QStringList{"#", "CmbItem", "txtStock", "txtPrice", "txtQty", "=", "txtPurPrice", "txtserialno"};
        // Pairs a grid column index with an editor box; the indexes follow the column list above,
        // and columns 0, 1 and 5 have no entry.
        d.editFromLine = {
            {2, "txtStock"}, {3, "txtPrice"}, {4, "txtQty"}, {6, "txtPurPrice"}, {7, "txtserialno"}};
        d.emptiedWhenOpen = 6;
        // The last price paid is proposed; the sale price is kept hidden.
        d.itemFields = {{QStringLiteral("PurpRICE"), QStringLiteral("txtPrice")},
                        {QStringLiteral("SalePrice"), QStringLiteral("txtPurPrice")}};
        d.enterChain = {{"CmbClients", "CmbItem"}, {"CmbItem", "txtPrice"}, {"txtPrice", "txtQty"},
                        {"txtQty", "txtserialno"}, {"txtserialno", ""},     {"txtRemarks", "txtDiscount"},
                        {"txtFrght", "txtFrght"}};
        d.sideCaptions = {QStringLiteral("Total PO Amount"), QString(), QStringLiteral("Total PO No")};
        d.creditWarning = true;
        return d;
    }();
    return k;
}

// kind() is static, so it can be passed to the base before this object's own members exist.
FrmPurchase::FrmPurchase(QWidget* parent) : DocumentForm(kind(), parent)
{
    // The client type list lives in the hidden container and is found by name. It is looked up
    // before start(), so the pointer is already set when ClearSub fills it.
    m_CmbClientTypes = Named<QComboBox>(m_hidden, "CmbClientTypes");
    start();
}

void FrmPurchase::ClearSub()
{
    const app::Session& s = app::session();
    // A new document is dated the day after the closing date when one is set; without a valid
    // closing date it takes today.
    m_txtDate->setDate(s.ClosingDate.isValid() ? s.ClosingDate.addDays(1).date() : core::today());
    // Both lists sorted.
    SetFixedList(m_CmbType, {QStringLiteral("New"), QStringLiteral("OLD"), QStringLiteral("Other"),
                             QStringLiteral("Repair"), QStringLiteral("Sample")});
    SetFixedList(m_CmbTrans, {QStringLiteral("Purchase"), QStringLiteral("Purchase Return")});
    fillAccounts();
    FillAccountTypes(m_CmbClientTypes);
    ClearClientInfo();
    fillItems();
    // Every line editor and total box is emptied, so no figure from the previous document is left
    // to be summed or saved.
    for (QLineEdit* e : {m_txtPrice, m_txtQty, m_txtAmnt, m_txtserialno, m_txtStock, m_txtPurPrice, m_txtTB,
                         m_txtDiscount, m_txtNb, m_txtCash, m_txtCredit, m_txtFrght})
        e->clear();
    // Index 0 selects "Purchase" and "New", the first entries of the lists set just above.
    m_CmbTrans->setCurrentIndex(0);
    m_CmbType->setCurrentIndex(0);
    GridHead();
    m_txtRemarks->clear();
    proposeUserNumber();
    FndTotalSides();
}

bool FrmPurchase::lineAccepted()
{
    // No line without its item (after a line the item box is empty, and a
    // second Enter must not add a blank one).
    if (m_CmbItem->currentText().trimmed().isEmpty()) {
        Messenger::information(QStringLiteral("Select Item"), title());
        m_CmbItem->setFocus();
        return false;
    }
    // The item check runs first, so Enter on an emptied line stops there with a single message.
    if (!lineNumbersKeptExactly())
        return false;
    if (!core::isStrictNumber(m_txtQty->text())) {
        Messenger::information(QStringLiteral("Invalid Qty"), title());
        m_txtQty->setFocus();
        return false;
    }
    // Reached only with a strictly numeric quantity. It rejects a quantity of exactly 0, a
    // quantity that reads as negative, and a line whose price or stock box is empty. Unlike the
    // checks above, it leaves the focus where it is.
    if (core::strictNumber(m_txtQty->text()) == 0 || lenient(m_txtQty->text()) < 0 ||
        m_txtPrice->text().isEmpty() || m_txtStock->text().isEmpty() || m_txtQty->text().isEmpty()) {
        Messenger::information(QStringLiteral("Invalid Entery"), title());
        return false;
    }
    return true;
}

void FrmPurchase::FndTotal()
{
    using core::Money;
    store::TotalsInput in;
    // Grid lines are numbered from 1, and column 5 is Amount, so the bill sums the amounts already
    // shown on the lines rather than price times quantity.
    for (int line = 1; line <= grid()->lineCount(); ++line)
        in.lineAmounts << Money::fromText(grid()->text(line, 5));
    in.freight = Money::fromText(m_txtFrght->text());
    in.discount = Money::fromText(m_txtDiscount->text());
    in.cash = Money::fromText(m_txtCash->text());
    in.previousBalance = Money::fromText(m_txtPrvBal->text());
    // What the vendor is owed falls by a purchase and rises by a return.
    in.balanceSign = m_CmbTrans->currentText() == QLatin1String("Purchase Return") ? 1 : -1;
    // Any transaction text other than "Purchase Return", an empty list included, counts as a
    // purchase and gets -1.
    const store::Totals t = store::computeTotals(in);
    // Cash is only read; just the four derived boxes are written back.
    m_txtTB->setText(t.totalBill.text());
    m_txtNb->setText(t.netBill.text());
    m_txtCredit->setText(t.credit.text());
    m_txtCurBal->setText(t.withBill.text());
}

store::Document FrmPurchase::shownDocument() const
{
    // A vendor without details has no previous balance: 0.
    if (m_txtPrvBal->text().isEmpty())
        m_txtPrvBal->setText(QStringLiteral("0"));
    // The 0 is put into the box before this base call, so the document built here gets 0 rather
    // than an empty previous balance; the box keeps the 0 afterwards.
    store::Document d = DocumentForm::shownDocument();
    // The vendor Id below is taken from the list item's data, not from its shown text.
    auto& h = d.header;
    // The purchase keeps its vendor by Id.
    h.insert(QStringLiteral("CLNT"), m_CmbClients->currentData());
    return d;
}

void FrmPurchase::PrintBill()
{
    try {
        // The window is opened by the print key. The cast gives null when nothing of the print's
        // type comes back, and then the method returns without printing or saying anything.
        auto* print = qobject_cast<rpt_PurPrint*>(MDIForm1::openAnywhere(kind().printKey));
        if (!print)
            return;
        print->ShwReport(qint64(printDocNo()));
        print->show();
        print->raise();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
