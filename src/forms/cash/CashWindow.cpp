/*
 * Holds what the cash windows share and keeps their mode in two places: the Save button's caption
 * and m_loadedNumber. proposeNumber puts a window into new-entry mode and loaded puts it into
 * change mode. replacing later reads the caption back, so a save knows which stored entry, if any,
 * it overwrites. previous and next step from the number box through the kind's table by the RcID
 * column, and hand the key they reach to the subclass's FndNavMain.
 */
#include "forms/cash/CashWindow.h"

#include "forms/common/Controls.h"
#include "forms/common/EntryWatch.h"
#include "forms/common/Figures.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/MasterFrame.h"
#include "store/Cash.h"
#include "store/Failure.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

CashWindow::CashWindow(const char* objectName, const QString& caption, const store::CashKind& kind,
                       QWidget* parent)
    : QWidget(parent), m_cash(kind)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    m_frame = new MasterFrame(caption, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_txtRecID = LineEdit(m_frame->entryPanel(), "txtRecID");
    m_save = Button(m_frame->entryPanel(), "CmdSave", QStringLiteral("&Save"));
    m_frame->showEntry();
}

void CashWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first field takes the focus only when nothing inside the window already has it, so
    // showing the window again does not move the user's cursor.
    if (m_firstField && !isAncestorOf(QApplication::focusWidget()))
        m_firstField->setFocus();
}

void CashWindow::FormActivate()
{
    SetWhiteBackground(this, nullptr);
}

void CashWindow::layOut(QLayout* form, const QList<QPushButton*>& buttons, int width)
{
    QWidget* entry = m_frame->entryPanel();
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    auto* narrow = new QWidget(entry);
    narrow->setMaximumWidth(width);
    auto* narrowLayout = new QVBoxLayout(narrow);
    narrowLayout->addLayout(form);
    narrowLayout->addLayout(row);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addWidget(narrow);
    entryLayout->addStretch();
}

void CashWindow::proposeNumber()
{
    m_save->setText(QStringLiteral("&Save"));
    // No stored entry is shown any more, so a save from here adds an entry rather than replacing
    // one.
    m_loadedNumber = -1;
    // The box is locked while the store proposes the number; loaded unlocks it again.
    m_txtRecID->setReadOnly(true);
    try {
        m_txtRecID->setText(figure(double(store::CashStore(m_cash).proposedNumber())));
    } catch (const store::Failure&) {
        // The store numbers the entry when it is saved; only the proposal is missing.
    }
    if (m_watch)
        m_watch->clean();
}

void CashWindow::loaded(qint64 number, bool found, const QString& saveCaption)
{
    m_loadedNumber = found ? number : -1;
    m_txtRecID->setReadOnly(false);
    m_save->setText(saveCaption);
    if (m_watch)
        m_watch->clean();
}

qint64 CashWindow::replacing(const QString& changeCaption) const
{
    // The caption is the mode. After loaded(42, true, "Update") the caption reads "Update" and
    // this returns 42. After proposeNumber it reads "&Save" and this returns -1. A load that found
    // nothing also gives -1, because m_loadedNumber was left at -1.
    return m_save->text() == changeCaption ? m_loadedNumber : -1;
}

void CashWindow::previous()
{
    StepRecords(m_txtRecID, QStringLiteral("RcID"), m_cash.table, true,
                [this](double key) { FndNavMain(key); });
}

void CashWindow::next()
{
    StepRecords(m_txtRecID, QStringLiteral("RcID"), m_cash.table, false,
                [this](double key) { FndNavMain(key); });
}

} // namespace forms
