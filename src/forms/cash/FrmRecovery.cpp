/*
 * Records money received against one invoice. The user types an invoice number, and find (or
 * Return) looks it up through the cash store. FndInvoiceDetail then fills the client, the totals,
 * the sale tax and the component for each service type, and proposes what is still owed as the
 * amount. Editing the amount or any of the four tax lists reruns FndTax, which recomputes the
 * nets, the withheld tax and the paid amount; m_loading stops that while FndNavMain shows a stored
 * recovery. save checks the boxes and writes one row under an audit entry, as a new recovery or,
 * when Save reads "Update", over the loaded one.
 */
#include "forms/cash/FrmRecovery.h"

#include "app/Services.h"
#include "app/Session.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "forms/common/Controls.h"
#include "forms/common/EntryWatch.h"
#include "forms/common/Figures.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ListFill.h"
#include "forms/common/MasterFrame.h"
#include "forms/common/Messenger.h"
#include "forms/common/StoreCalls.h"
#include "store/Audited.h"
#include "store/Cash.h"
#include "store/Document.h"
#include "store/Failure.h"
#include "store/Lists.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace forms {

namespace {

// A percentage from the tax list: an entry that is not a number counts 0.
double percentOf(const QComboBox* list)
{
    // An index below 0 means nothing is chosen, and the list's text is then ignored; a chosen
    // entry such as "5.5" gives 5.5.
    const QString t = list->currentIndex() < 0 ? QString() : list->currentText();
    return core::isStrictNumber(t) ? core::strictNumber(t) : 0;
}

} // namespace

FrmRecovery::FrmRecovery(QWidget* parent)
    : CashWindow("FrmRecovery", QStringLiteral(" Recovery"), store::CashKind::recovery(), parent)
{
    auto* about =
        new QLabel(QStringLiteral("Recovery                       Clearance of pending Bills / Invoices"));
    about->setWordWrap(true);
    m_frame->explorer()->addWidget(about);
    m_frame->explorer()->addStretch();

    QWidget* entry = m_frame->entryPanel();
    m_txtBillInv = LineEdit(entry, "txtBillInv");
    auto* find = Button(entry, "cmdFind", QStringLiteral("Find"));
    // Boxes wrapped in readOnly are filled by look-ups and calculation, never typed.
    m_txtClient = readOnly(LineEdit(entry, "txtClient"));
    m_txtInvDated = readOnly(LineEdit(entry, "txtInvDated"));
    m_txtAmnt = LineEdit(entry, "txtAmnt");
    m_txtChq = LineEdit(entry, "txtChq");
    m_CmbCatagory = Named<QComboBox>(entry, "CmbCatagory");
    m_txtDate = Named<QDateTimeEdit>(entry, "txtDate");
    // The C locale keeps month names in English whatever the system language is, matching the
    // dd-MMM-yyyy text this form writes for the invoice date.
    m_txtDate->setLocale(QLocale::c());
    m_txtDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy hh:mm"));
    m_txtDate->setCalendarPopup(true);
    m_CmbMode = Named<QComboBox>(entry, "CmbMode");
    m_txtReceiptNo = LineEdit(entry, "txtReceiptNo");
    m_TxtRemarks = LineEdit(entry, "TxtRemarks");
    const char* components[] = {"txtSupplies", "txtServices", "txtOther"};
    const char* lists[] = {"cmbt1", "cmbt2", "cmbt3"};
    const char* nets[] = {"txtA1", "txtA2", "txtA3"};
    // Index 0, 1 and 2 stand for Supply, Services and None throughout. Components, withholding
    // lists and nets line up by index, as do the labels below and the types FndSrvAmounts asks
    // for.
    for (int i = 0; i < 3; ++i) {
        m_components[i] = readOnly(LineEdit(entry, components[i]));
        m_withholding[i] = Named<QComboBox>(entry, lists[i]);
        m_nets[i] = readOnly(LineEdit(entry, nets[i]));
    }
    m_txtTotalBill = readOnly(LineEdit(entry, "txtTotalBill"));
    m_txtSaleRs = readOnly(LineEdit(entry, "txtSaleRs"));
    m_cmbTax = Named<QComboBox>(entry, "cmbTax");
    m_txtTax = readOnly(LineEdit(entry, "txtTax"));
    m_txtPaidAmount = readOnly(LineEdit(entry, "txtPaidAmount"));
    m_txtOwed = readOnly(LineEdit(entry, "txtOwed"));
    m_txtOwed->setFocusPolicy(Qt::NoFocus);
    auto* fromLines = Button(entry, "cmdFromLines", QStringLiteral("From Lines"));
    m_lblPaid = Named<QLabel>(entry, "lblPaid");
    m_lblPaid->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // The record number stays hidden, but it still carries the loaded RcID that previous and next
    // step from.
    m_txtRecID->hide();
    // The hidden bill reference: the sale-tax, service-amount and standing look-ups and the saved
    // BillRef all go by it, not by the typed invoice number.
    m_txtBillNO = LineEdit(entry, "txtBillNO");
    m_txtBillNO->hide();
    auto* clear = Button(entry, "cmdClear", QStringLiteral("&Clear"));
    auto* prev = Button(entry, "cmdPrevious", QStringLiteral("<<"));
    auto* nextButton = Button(entry, "cmdNext", QStringLiteral(">>"));

    auto* form = new QFormLayout;
    auto* invoice = new QHBoxLayout;
    invoice->addWidget(m_txtBillInv);
    invoice->addWidget(find);
    form->addRow(QStringLiteral("Bill / Invoice No"), invoice);
    form->addRow(QStringLiteral("Client"), m_txtClient);
    form->addRow(QStringLiteral("Invoice Dated"), m_txtInvDated);
    form->addRow(QStringLiteral("Total Bill"), m_txtTotalBill);
    form->addRow(QStringLiteral("Sale Tax"), m_txtSaleRs);
    auto* split = new QGridLayout;
    const char* labels[] = {"Supply", "Services", "None"};
    for (int i = 0; i < 3; ++i) {
        split->addWidget(new QLabel(QString::fromLatin1(labels[i])), i, 0);
        split->addWidget(m_components[i], i, 1);
        split->addWidget(m_withholding[i], i, 2);
        split->addWidget(m_nets[i], i, 3);
    }
    auto* helper = new QHBoxLayout;
    helper->addStretch();
    helper->addWidget(fromLines);
    split->addLayout(helper, 3, 3);
    form->addRow(QString(), split);
    form->addRow(QStringLiteral("Still Owed"), m_txtOwed);
    form->addRow(QStringLiteral("Amount"), m_txtAmnt);
    auto* tax = new QHBoxLayout;
    tax->addWidget(new QLabel(QStringLiteral("%")));
    tax->addWidget(m_cmbTax);
    tax->addWidget(new QLabel(QStringLiteral("Rs")));
    tax->addWidget(m_txtTax);
    form->addRow(QStringLiteral("Tax"), tax);
    form->addRow(QStringLiteral("Paid Amount"), m_txtPaidAmount);
    form->addRow(QStringLiteral("Pay Order"), m_txtChq);
    form->addRow(QStringLiteral("Catagory"), m_CmbCatagory);
    form->addRow(QStringLiteral("Date"), m_txtDate);
    form->addRow(QStringLiteral("Mode"), m_CmbMode);
    form->addRow(QStringLiteral("Receipt No"), m_txtReceiptNo);
    form->addRow(QStringLiteral("Remarks"), m_TxtRemarks);
    form->addRow(QString(), m_lblPaid);
    layOut(form, {m_save, clear, prev, nextButton}, 720);

    // Only boxes the user can change are in the tab chain; the read-only results are left out.
    SetTabOrder({m_txtBillInv, find, m_txtAmnt, m_cmbTax, m_withholding[0], m_withholding[1],
                 m_withholding[2], fromLines, m_txtChq, m_CmbCatagory, m_txtDate, m_CmbMode, m_txtReceiptNo,
                 m_TxtRemarks, m_save, clear, prev, nextButton});
    m_txtBillInv->installEventFilter(this);

    connect(find, &QPushButton::clicked, this, &FrmRecovery::find);
    connect(m_save, &QPushButton::clicked, this, &FrmRecovery::save);
    connect(clear, &QPushButton::clicked, this, &FrmRecovery::Clear);
    connect(prev, &QPushButton::clicked, this, &FrmRecovery::previous);
    connect(nextButton, &QPushButton::clicked, this, &FrmRecovery::next);
    // Typing another invoice number empties what the last look-up filled, so a save cannot pair a
    // new number with the old client.
    connect(m_txtBillInv, &QLineEdit::textChanged, this, &FrmRecovery::ClearFndInv);
    connect(m_txtAmnt, &QLineEdit::textChanged, this, &FrmRecovery::FndTax);
    connect(fromLines, &QPushButton::clicked, this, &FrmRecovery::fillFromLines);
    // activated is connected as well as currentIndexChanged, so choosing the entry already shown
    // still recalculates.
    for (QComboBox* list : {m_cmbTax, m_withholding[0], m_withholding[1], m_withholding[2]}) {
        connect(list, &QComboBox::currentIndexChanged, this, &FrmRecovery::FndTax);
        connect(list, &QComboBox::activated, this, &FrmRecovery::FndTax);
    }
    m_firstField = m_txtBillInv;
    // The watch is handed save as its callback. It must exist before Clear, because proposeNumber
    // calls its clean().
    m_watch = new EntryWatch(this, [this] { save(); });
    Clear();
}

bool FrmRecovery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtBillInv && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            find();
            // Returning true consumes the key, so no other handler sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmRecovery::fillTaxLists()
{
    for (QComboBox* list : {m_cmbTax, m_withholding[0], m_withholding[1], m_withholding[2]}) {
        // Each list gets the Tax descriptions. The reset to no choice runs under a signal blocker,
        // so it does not start FndTax once for each list.
        FillCombo(list, store::Lists().descriptions(QStringLiteral("Tax")));
        const QSignalBlocker block(list);
        list->setCurrentIndex(-1);
    }
}

void FrmRecovery::Clear()
{
    ClearSub();
    // ClearSub empties the boxes and proposeNumber then switches to new-entry mode. FndNavMain
    // calls only ClearSub, because it sets the mode itself through loaded.
    proposeNumber();
}

void FrmRecovery::ClearSub()
{
    m_txtDate->setDateTime(core::now());
    fillTaxLists();
    FillPaymentModes(m_CmbMode);
    SetFixedList(m_CmbCatagory, store::Lists::recoveryCategories());
    // Clearing a filled invoice box also runs ClearFndInv through textChanged.
    for (QLineEdit* e : {m_txtBillInv, m_txtClient, m_txtInvDated, m_txtChq, m_txtReceiptNo, m_TxtRemarks,
                         m_nets[0], m_nets[1], m_nets[2], m_txtTotalBill, m_txtSaleRs, m_txtTax,
                         m_txtPaidAmount, m_txtBillNO, m_txtOwed})
        e->clear();
    m_lblPaid->clear();
    // Clearing the amount triggers FndTax only when the box held text, so FndTax is called
    // directly to reset the tax, paid and net boxes in every case.
    m_txtAmnt->clear();
    FndTax();
}

void FrmRecovery::ClearFndInv()
{
    // Only what the invoice look-up fills is emptied; the components, nets and totals keep their
    // values until the next look-up.
    for (QLineEdit* e : {m_txtClient, m_txtBillNO, m_txtInvDated, m_txtOwed})
        e->clear();
    m_txtAmnt->clear();
    m_lblPaid->clear();
}

void FrmRecovery::find()
{
    const QString typed = m_txtBillInv->text().trimmed();
    // A number typed with spaces around it is accepted, and the message quotes the box's text as
    // typed.
    if (!core::isStrictNumber(typed)) {
        Messenger::information(
            typed.isEmpty()
                ? QStringLiteral("Type the Bill / Invoice No to find.")
                : QStringLiteral("Bill / Invoice No must be a number, not \"%1\".").arg(m_txtBillInv->text()),
            app::session().MessageTitle);
        m_txtBillInv->setFocus();
        return;
    }
    FndInvoiceDetail(core::strictNumber(typed));
}

void FrmRecovery::FndInvoiceDetail(double invoiceNo)
{
    // The totals are reset first. If the look-up finds no bill, the form stops here with Total
    // Bill empty and Sale Tax at 0.
    m_lblPaid->clear();
    m_txtTotalBill->clear();
    m_txtSaleRs->setText(QStringLiteral("0"));
    try {
        const QVariantMap bill = store::CashStore(m_cash).invoice(invoiceNo);
        if (bill.isEmpty())
            return;
        const auto field = [&](const char* column) {
            return store::columnValue(bill, QString::fromLatin1(column));
        };
        m_txtClient->setText(field("CLNT").toString());
        m_clientId = field("ClientID");
        m_txtTotalBill->setText(valueText(field("Credit")));
        m_txtBillNO->setText(field("BillNo").toString());
        m_txtInvDated->setText(QLocale::c().toString(field("DAT").toDate(), QStringLiteral("dd-MMM-yyyy")));
        FndSaleTax();
        FndSrvAmounts();
        // What is still owed, leaving out the recovery being changed; it is
        // proposed as the amount received.
        const store::InvoiceStanding st =
            store::CashStore(m_cash).standing(m_txtBillNO->text(), replacing(QStringLiteral("Update")));
        m_txtOwed->setText(st.owed().text());
        // When nothing or less is owed, the red paid label is shown instead of an amount, and save
        // refuses while that label has text. Otherwise setting the amount runs FndTax.
        if (st.owed() <= store::Money())
            m_lblPaid->setText(st.isReturn ? QStringLiteral("Sale Return: nothing is owed")
                                           : QStringLiteral("Inoice is already Paid"));
        else
            m_txtAmnt->setText(st.owed().text());
    } catch (const store::Failure&) {
        // A failed look-up ends quietly; the boxes show what was found.
    }
}

void FrmRecovery::FndSaleTax()
{
    // 0 is shown before the store call, so a look-up that throws leaves 0 and the exception
    // reaches FndInvoiceDetail's handler.
    m_txtSaleRs->setText(QStringLiteral("0"));
    const QVariant tax = store::CashStore(m_cash).lineTax(m_txtBillNO->text());
    m_txtSaleRs->setText(figure(lenient(tax.isNull() ? QString() : valueText(tax))));
}

void FrmRecovery::FndSrvAmounts()
{
    const char* types[] = {"Supply", "Services", "None"};
    for (int i = 0; i < 3; ++i) {
        // Each component shows 0 until its own look-up returns. A throw leaves this one at 0 and
        // the later ones as they were.
        m_components[i]->setText(QStringLiteral("0"));
        const QVariant amount =
            store::CashStore(m_cash).serviceAmount(m_txtBillNO->text(), QString::fromLatin1(types[i]));
        m_components[i]->setText(figure(lenient(amount.isNull() ? QString() : valueText(amount))));
    }
}

void FrmRecovery::FndNets()
{
    for (int i = 0; i < 3; ++i) {
        // A component that is not a number is rewritten as 0 on screen before it is used.
        if (!core::isStrictNumber(m_components[i]->text()))
            m_components[i]->setText(QStringLiteral("0"));
        const store::Money component = store::Money::fromText(m_components[i]->text());
        // The net is the component less component.percent of that service type's withholding
        // percentage. With no choice the percentage is 0, and the net equals the component.
        m_nets[i]->setText((component - component.percent(percentOf(m_withholding[i]))).text());
    }
}

void FrmRecovery::fillFromLines()
{
    // The helper: the invoice's lines by service type, less what is
    // withheld on each, as the amount.
    FndNets();
    store::Money sum;
    for (QLineEdit* net : m_nets)
        sum += store::Money::fromText(net->text());
    m_txtAmnt->setText(sum.text());
}

void FrmRecovery::FndTax()
{
    if (m_loading)
        return; // a loaded recovery shows its stored figures
    FndNets();
    // The amount is what the user typed (or was proposed); the tax the
    // client withheld is a percent of it and the rest is the money paid.
    const double amount = core::isStrictNumber(m_txtAmnt->text()) ? core::strictNumber(m_txtAmnt->text()) : 0;
    const store::RecoveryFigures f = store::recoveryFigures(
        store::Money::fromDouble(amount), m_cmbTax->currentIndex() >= 0 ? percentOf(m_cmbTax) : 0);
    m_txtTax->setText(f.tax.text());
    m_txtPaidAmount->setText(f.paid.text());
}

void FrmRecovery::save()
{
    const QString title = app::session().MessageTitle;
    // The checks run in this order, and each one stops the save with a message: a paid invoice, an
    // amount that is not a number or is negative, no client, then a receipt number that is not a
    // number.
    if (!m_lblPaid->text().isEmpty()) {
        Messenger::information(QStringLiteral("Invoice already paid"), title);
        return;
    }
    const QString amount = m_txtAmnt->text();
    if (!core::isStrictNumber(amount) || core::strictNumber(amount) < 0) {
        Messenger::information(QStringLiteral("Invalid Amount "), title);
        return;
    }
    if (m_txtClient->text().isEmpty()) {
        Messenger::information(QStringLiteral("Select Client"), title);
        m_txtClient->setFocus();
        return;
    }
    // The receipt number is kept as a number on the bill.
    if (!core::isStrictNumber(m_txtReceiptNo->text())) {
        Messenger::information(
            m_txtReceiptNo->text().trimmed().isEmpty()
                ? QStringLiteral("Type the Receipt No.")
                : QStringLiteral("Receipt No must be a number, not \"%1\".").arg(m_txtReceiptNo->text()),
            title);
        m_txtReceiptNo->setFocus();
        return;
    }
    const auto orZero = [](const QString& t) {
        return core::isStrictNumber(t) ? core::strictNumber(t) : 0.0;
    };
    // When no tax is chosen, it is stored as "0" rather than as empty text.
    const QString taxPercent = m_cmbTax->currentIndex() < 0 ? QString() : m_cmbTax->currentText();
    // SaleTaxRs and BillWithoutSaleTax go through lenient; TaxRs and PaidAmount go through orZero,
    // which counts non-numbers as 0.
    const QVariantMap row{{QStringLiteral("dat"), m_txtDate->dateTime()},
                          {QStringLiteral("Clnt"), m_txtClient->text()},
                          {QStringLiteral("Amnt"), core::strictNumber(amount)},
                          {QStringLiteral("Mde"), m_CmbMode->currentText()},
                          {QStringLiteral("Chq"), m_txtChq->text()},
                          {QStringLiteral("Remarks"), m_TxtRemarks->text()},
                          {QStringLiteral("Eby"), app::session().CurrentUser},
                          {QStringLiteral("Catagory"), m_CmbCatagory->currentText()},
                          {QStringLiteral("PaidAmount"), orZero(m_txtPaidAmount->text())},
                          {QStringLiteral("BillInvNo"), m_txtBillInv->text()},
                          {QStringLiteral("ClientID"), m_clientId},
                          {QStringLiteral("InvoiceDated"), m_txtInvDated->text()},
                          {QStringLiteral("BillRef"), m_txtBillNO->text()},
                          {QStringLiteral("Tax"), taxPercent.isEmpty() ? QStringLiteral("0") : taxPercent},
                          {QStringLiteral("TaxRs"), orZero(m_txtTax->text())},
                          {QStringLiteral("ReceiptNo"), core::strictNumber(m_txtReceiptNo->text())},
                          {QStringLiteral("SaleTaxRs"), lenient(m_txtSaleRs->text())},
                          {QStringLiteral("BillWithoutSaleTax"), lenient(m_txtTotalBill->text())}};
    // replaced is the loaded number only when Save reads "Update"; otherwise it is -1, which
    // stands for a new entry.
    const qint64 replaced = replacing(QStringLiteral("Update"));
    const bool change = replaced >= 0;
    qint64 number = -1;
    const QString tail = QStringLiteral(" -- >") + m_txtClient->text() + QStringLiteral(" - ") +
                         figure(core::strictNumber(amount));
    // The row as loaded goes to the store only for a change, so the store can compare it with what
    // is stored now. A new entry passes an empty map.
    const QVariantMap loaded = change ? m_loadedRow : QVariantMap();
    const auto saveAudited = [&](bool overwrite) {
        // The write and its audit entries are made together. number is set by the store's save and
        // then used in the entry text, so a change logs "Update Record" and then "Recovery Saved",
        // each followed by the number, the client and the amount.
        store::Audited([&] { number = store::CashStore(m_cash).save(row, replaced, loaded, overwrite); },
                       [&] {
                           QStringList entries;
                           if (change)
                               entries << QStringLiteral("Update Record - ") + figure(double(number)) + tail;
                           return entries
                                  << QStringLiteral("Recovery Saved - ") + figure(double(number)) + tail;
                       });
    };
    // saveAudited is handed to RunWrite, and the overwrite flag it is called with goes straight to
    // the store. On a false return nothing is cleared.
    if (!RunWrite(saveAudited, {}, title)) // No keeps what is typed on screen
        return;
    Messenger::information(QStringLiteral("Record is Saved"), QStringLiteral("QUORBE"));
    Clear();
    m_txtClient->setFocus();
}

void FrmRecovery::FndNavMain(double number)
{
    // ClearSub runs first, so any box the stored row does not fill is left empty rather than
    // showing the last entry.
    ClearSub();
    bool found = false;
    try {
        const QVariantMap row = store::CashStore(m_cash).load(qint64(number));
        // The row is kept for save, which passes it to the store only when making a change.
        m_loadedRow = row;
        if (!row.isEmpty()) {
            const auto field = [&](const char* c) {
                return valueText(store::columnValue(row, QString::fromLatin1(c)));
            };
            // This is set before m_loading on purpose. Its textChanged runs ClearFndInv, which
            // empties the client, the bill reference, the amount and the paid label, so those must
            // be filled after this line.
            m_txtBillInv->setText(field("BillInvNo"));
            // What was stored is shown as stored: nothing is recomputed
            // from the (empty) components.
            m_loading = true;
            m_txtRecID->setText(field("RcID"));
            m_txtAmnt->setText(field("Amnt"));
            m_txtClient->setText(field("Clnt"));
            // findText gives -1 for a value that is no longer in a list, which leaves that list
            // with no choice.
            m_CmbMode->setCurrentIndex(m_CmbMode->findText(field("Mde")));
            m_txtChq->setText(field("Chq"));
            m_TxtRemarks->setText(field("Remarks"));
            m_txtDate->setDateTime(store::columnValue(row, QStringLiteral("dat")).toDateTime());
            m_CmbCatagory->setCurrentIndex(m_CmbCatagory->findText(field("Catagory")));
            m_txtPaidAmount->setText(field("PaidAmount"));
            m_clientId = store::columnValue(row, QStringLiteral("ClientID"));
            m_txtInvDated->setText(field("InvoiceDated"));
            m_txtBillNO->setText(field("BillRef"));
            m_cmbTax->setCurrentIndex(m_cmbTax->findText(field("Tax")));
            m_txtTax->setText(field("TaxRs"));
            m_txtReceiptNo->setText(field("ReceiptNo"));
            m_txtSaleRs->setText(figure(lenient(field("SaleTaxRs"))));
            m_txtTotalBill->setText(figure(lenient(field("BillWithoutSaleTax"))));
            m_loading = false;
            found = true;
            // What the invoice owes besides this recovery.
            const store::InvoiceStanding st =
                store::CashStore(m_cash).standing(m_txtBillNO->text(), qint64(number));
            if (st.found)
                m_txtOwed->setText(st.owed().text());
        }
    } catch (const store::Failure& e) {
        // m_loading is reset here as well, so a failure cannot leave FndTax switched off.
        m_loading = false;
        if (e.number() != 0)
            Messenger::error(e.description());
    }
    // This is always reached, so Save reads "Update" even when nothing was found. m_loadedNumber
    // is then -1, and a save from that state adds a new recovery.
    loaded(qint64(number), found, QStringLiteral("Update"));
}

} // namespace forms
