/*
 * Fills drop-downs from store lists or plain strings. Each public filler ignores a null box and
 * hands on to one of two private fill overloads.
 */
#include "forms/common/ListFill.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace forms {

namespace {
void fill(QComboBox* combo, const QVector<store::Choice>& items)
{
    // Blocking signals keeps the clear and refill from firing selection-change handlers for
    // passing indexes; the blocker unblocks when it leaves scope.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const store::Choice& item : items)
        combo->addItem(item.text, item.data);
}

void fill(QComboBox* combo, const QStringList& texts)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(texts);
}
} // namespace

void FillCombo(QComboBox* combo, const QVector<store::Choice>& entries)
{
    if (combo)
        fill(combo, entries);
}

void FillCombo(QComboBox* combo, const QStringList& entries)
{
    if (combo)
        fill(combo, entries);
}

void FillAccountTypes(QComboBox* combo)
{
    if (combo)
        fill(combo, store::Lists::accountTypes());
}

void FillPaymentModes(QComboBox* combo)
{
    if (combo)
        fill(combo, store::Lists::paymentModes());
}

QComboBox* FindCombo(QWidget* form, const QString& controlName)
{
    return form ? form->findChild<QComboBox*>(controlName) : nullptr;
}

} // namespace forms
