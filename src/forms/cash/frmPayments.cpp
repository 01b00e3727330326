/*
 * The payment entry window. The constructor builds the entry panel's fields and buttons, makes
 * Enter step along a chain of fields, and ends by clearing the form so it opens with its lists
 * filled and a number proposed. Choosing a vendor fills the read-only balance from the account
 * store. save checks the amount and vendor, builds one row, and writes it through the cash store
 * under an audit entry; it then clears the form and prints the slip for the saved number.
 * FndNavMain loads a payment by its number into the same fields and always reports the outcome
 * through loaded.
 */
#include "forms/cash/frmPayments.h"

#include "app/Services.h"
#include "app/Session.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "forms/common/Controls.h"
#include "forms/common/EntryWatch.h"
#include "forms/common/Figures.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ListFill.h"
#include "forms/common/MasterFrame.h"
#include "forms/common/Messenger.h"
#include "forms/common/StoreCalls.h"
#include "forms/reports/DocumentPrints.h"
#include "forms/shell/MDIForm1.h"
#include "store/AccountStore.h"
#include "store/Audited.h"
#include "store/Cash.h"
#include "store/Document.h"
#include "store/Failure.h"
#include "store/Lists.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace forms {

frmPayments::frmPayments(QWidget* parent)
    : CashWindow("frmPayments", QStringLiteral("Payments"), store::CashKind::payment(), parent)
{
    m_frame->explorer()->addStretch();

    QWidget* entry = m_frame->entryPanel();
    m_txtDate = Named<QDateTimeEdit>(entry, "txtDate");
    m_txtDate->setCalendarPopup(true);
    m_txtPrvBal = LineEdit(entry, "txtPrvBal");
    m_txtPrvBal->setReadOnly(true);
    m_CmbClient = Named<QComboBox>(entry, "CmbClient");
    m_txtAmnt = LineEdit(entry, "txtAmnt");
    m_CmbCatagory = Named<QComboBox>(entry, "CmbCatagory");
    m_CmbMode = Named<QComboBox>(entry, "CmbMode");
    m_txtChq = LineEdit(entry, "txtChq");
    m_TxtRemarks = LineEdit(entry, "TxtRemarks");
    m_CmbOperation = Named<QComboBox>(entry, "CmbOperation");
    // The operation is never picked by the user: save sets it to DEBIT, and a loaded record sets
    // it to its stored value.
    m_CmbOperation->hide();
    auto* print = Button(entry, "cmdPrint", QStringLiteral("Print"));
    auto* clear = Button(entry, "cmdClear", QStringLiteral("&Clear"));
    auto* prev = Button(entry, "cmdPrevious", QStringLiteral("<<"));
    auto* nextButton = Button(entry, "cmdNext", QStringLiteral(">>"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID"), m_txtRecID);
    form->addRow(QStringLiteral("Date"), m_txtDate);
    form->addRow(QStringLiteral("Vendor"), m_CmbClient);
    form->addRow(QStringLiteral("Balance"), m_txtPrvBal);
    form->addRow(QStringLiteral("Amount"), m_txtAmnt);
    form->addRow(QStringLiteral("Catagory"), m_CmbCatagory);
    form->addRow(QStringLiteral("Mode"), m_CmbMode);
    form->addRow(QStringLiteral("Purchase Order No"), m_txtChq);
    form->addRow(QStringLiteral("Remarks"), m_TxtRemarks);
    layOut(form, {m_save, print, clear, prev, nextButton}, 560);

    // Enter in each of these moves focus to the next one. Remarks is last, so Enter there goes on
    // to normal handling. Date and category are not in the chain, so Enter on them is not caught
    // here.
    m_enterChain = {m_CmbClient, m_txtAmnt, m_CmbMode, m_txtChq, m_TxtRemarks};
    for (QWidget* w : m_enterChain)
        w->installEventFilter(this);
    // The number box is filtered on its own path: typing there empties the other fields, and Enter
    // loads that number.
    m_txtRecID->installEventFilter(this);
    SetTabOrder({m_txtRecID, m_txtDate, m_CmbClient, m_txtAmnt, m_CmbCatagory, m_CmbMode, m_txtChq,
                 m_TxtRemarks, m_save, print, clear, prev, nextButton});

    connect(m_save, &QPushButton::clicked, this, &frmPayments::save);
    connect(print, &QPushButton::clicked, this, &frmPayments::PrintBill);
    connect(clear, &QPushButton::clicked, this, &frmPayments::Clear);
    connect(prev, &QPushButton::clicked, this, &frmPayments::previous);
    connect(nextButton, &QPushButton::clicked, this, &frmPayments::next);
    // Both signals refresh the balance. currentIndexChanged covers code and keyboard changes, and
    // activated covers the user re-picking the same entry. An index of -1, as after
    // FillSortedList, skips the lookup.
    const auto vendor = [this] {
        if (m_CmbClient->currentIndex() >= 0)
            FndVendorBalance(m_CmbClient->currentData());
    };
    connect(m_CmbClient, &QComboBox::currentIndexChanged, this, vendor);
    connect(m_CmbClient, &QComboBox::activated, this, vendor);
    m_firstField = m_CmbClient;
    // The watch collects the window's fields when it is made, so it must come after every field
    // exists. Its save is the same save the button runs.
    m_watch = new EntryWatch(this, [this] { save(); });
    Clear();
}

bool frmPayments::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Number-box handling only applies while the box can be edited.
    if (watched == m_txtRecID && !m_txtRecID->isReadOnly()) {
        // Typing a number starts from an empty form; Enter loads it.
        ClearSub();
        if (enter) {
            // For example, "12" loads payment 12, while "12a" only shows the message. In both
            // cases Enter is consumed.
            if (core::isStrictNumber(m_txtRecID->text()))
                FndNavMain(core::strictNumber(m_txtRecID->text()));
            else
                Messenger::information(
                    QStringLiteral("The payment number \"%1\" is not a number.").arg(m_txtRecID->text()),
                    app::session().MessageTitle);
            return true;
        }
        // Other keys go on to the box so they are typed.
        return false;
    }
    // indexOf gives -1 for a watched widget that is not in the chain.
    const qsizetype at = m_enterChain.indexOf(static_cast<QWidget*>(watched));
    if (enter && at >= 0 && at + 1 < m_enterChain.size()) {
        m_enterChain.at(at + 1)->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPayments::Clear()
{
    ClearSub();
    proposeNumber();
}

void frmPayments::ClearSub()
{
    for (QLineEdit* e : {m_txtPrvBal, m_txtAmnt, m_txtChq, m_TxtRemarks})
        e->clear();
    // The lists are refilled on every clear, so newly added vendors and heads appear. Nothing is
    // chosen after filling, so no balance lookup runs.
    FillSortedList(m_CmbClient, store::Lists().accounts(QStringLiteral("Vendor")));
    FillCombo(m_CmbCatagory, store::Lists().descriptions(QStringLiteral("Accounts Head")));
    FillPaymentModes(m_CmbMode);
    // Blocks change handlers while the hidden operation list is refilled.
    const QSignalBlocker block(m_CmbOperation);
    m_CmbOperation->clear();
    m_CmbOperation->addItems({QStringLiteral("DEBIT"), QStringLiteral("CREDIT")});
    SetDatePickerFormat(this, QStringLiteral("txtDate"));
}

void frmPayments::FndVendorBalance(const QVariant& id)
{
    // Cleared first, so a vendor with no balance (an empty optional) or a failed lookup leaves the
    // box empty.
    m_txtPrvBal->clear();
    try {
        if (const std::optional<double> b = store::AccountStore().balance(id))
            m_txtPrvBal->setText(figure(*b));
    } catch (const store::Failure& e) {
        // An empty balance would read as none owed: say why it is empty.
        Messenger::error(e.description());
    }
}

void frmPayments::save()
{
    const QString title = app::session().MessageTitle;
    // Forced before the row is built, so debit is true here. An amount of 250 saves Dbt 250 and
    // Credit 0.
    m_CmbOperation->setCurrentText(QStringLiteral("DEBIT"));
    const QString amount = m_txtAmnt->text();
    // Empty, non-numeric or negative amounts are refused. Zero is accepted.
    if (!core::isStrictNumber(amount) || core::strictNumber(amount) < 0) {
        Messenger::information(QStringLiteral("Invalid Amount "), title);
        return;
    }
    if (m_CmbClient->currentIndex() < 0) {
        Messenger::information(QStringLiteral("Select Client"), title);
        m_CmbClient->setFocus();
        return;
    }
    const double paid = core::strictNumber(amount);
    const bool debit = m_CmbOperation->currentText() == QLatin1String("DEBIT");
    const QVariantMap row{{QStringLiteral("Clnt"), m_CmbClient->currentData()},
                          {QStringLiteral("Operation"), m_CmbOperation->currentText()},
                          {QStringLiteral("Amnt"), paid},
                          {QStringLiteral("Mde"), m_CmbMode->currentText()},
                          {QStringLiteral("Chq"), m_txtChq->text()},
                          {QStringLiteral("Remarks"), m_TxtRemarks->text()},
                          {QStringLiteral("dat"), m_txtDate->dateTime()},
                          {QStringLiteral("Catagory"), m_CmbCatagory->currentText()},
                          {QStringLiteral("Dbt"), debit ? paid : 0.0},
                          {QStringLiteral("Credit"), debit ? 0.0 : paid},
                          {QStringLiteral("Eby"), app::session().CurrentUser}};
    // replacing gives the number of the record being overwritten, or a negative value for a new
    // one. m_loadedRow is passed only in the overwrite case.
    const qint64 replaced = replacing(QStringLiteral("&Update"));
    qint64 number = -1;
    const QVariantMap loaded = replaced >= 0 ? m_loadedRow : QVariantMap();
    // RunWrite calls this with the overwrite flag. number receives the key the cash store saved
    // under.
    const auto saveAudited = [&](bool overwrite) {
        number =
            store::Audited([&] { return store::CashStore(m_cash).save(row, replaced, loaded, overwrite); },
                           [&] {
                               return QStringLiteral("Adjustments Saved - ") + figure(double(number)) +
                                      QStringLiteral(" -- >") + m_CmbClient->currentText() +
                                      QStringLiteral(" - ") + figure(paid);
                           });
    };
    // When nothing is written, the form is left as typed: it is not cleared and no slip is
    // printed.
    if (!RunWrite(saveAudited, {}, title)) // No keeps what is typed on screen
        return;
    // Kept so PrintBill can still print the saved number after Clear has emptied the fields.
    m_CurrentPaymentId = double(number);
    Messenger::information(QStringLiteral("Record is Saved"), QStringLiteral("QUORBE"));
    Clear();
    m_txtDate->setFocus();
    // PrintBill reads m_CurrentPaymentId, not the fields, so calling it after Clear still prints
    // this payment.
    PrintBill();
}

void frmPayments::PrintBill()
{
    try {
        auto* slip = qobject_cast<Rpt_RecSlip*>(MDIForm1::openAnywhere(QStringLiteral("Rpt_RecSlip")));
        // If the slip window cannot be opened as that report type, nothing is printed and nothing
        // is said.
        if (!slip)
            return;
        slip->ShwReport(figure(m_CurrentPaymentId));
        slip->show();
        slip->raise();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

void frmPayments::FndNavMain(double number)
{
    // Emptied first so fields from the previously shown record do not linger, and so the lists are
    // refilled before entries are picked by data.
    ClearSub();
    bool found = false;
    try {
        const QVariantMap row = store::CashStore(m_cash).load(qint64(number));
        // Stored even when empty, so a number that is not found leaves no loaded row behind.
        m_loadedRow = row;
        if (!row.isEmpty()) {
            const auto field = [&](const char* c) { return store::columnValue(row, QString::fromLatin1(c)); };
            m_txtRecID->setText(figure(field("RcID").toDouble()));
            m_CurrentPaymentId = field("RcID").toDouble();
            // Setting the vendor fires the handler wired in the constructor, which refills the
            // balance. A vendor missing from the list gives index -1, leaving nothing chosen and
            // no balance.
            m_CmbClient->setCurrentIndex(m_CmbClient->findData(field("Clnt").toLongLong()));
            m_txtAmnt->setText(figure(field("Amnt").toDouble()));
            m_CmbMode->setCurrentIndex(m_CmbMode->findText(field("Mde").toString()));
            m_txtChq->setText(field("Chq").toString());
            m_TxtRemarks->setText(field("Remarks").toString());
            m_txtDate->setDateTime(field("dat").toDateTime());
            m_CmbOperation->setCurrentText(field("Operation").toString());
            m_CmbCatagory->setCurrentIndex(m_CmbCatagory->findText(field("Catagory").toString()));
            found = true;
        }
    } catch (const store::Failure& e) {
        // A failure with number 0 is not shown. Either way found stays false.
        if (e.number() != 0)
            Messenger::error(e.description());
    }
    // Runs on success, on not found and on failure alike.
    loaded(qint64(number), found, QStringLiteral("&Update"));
}

} // namespace forms
