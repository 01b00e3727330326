#include "forms/common/ListFill.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace forms {

namespace {
void fill(QComboBox* combo, const QVector<db::ListItem>& items)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const db::ListItem& item : items)
        combo->addItem(item.text, item.data);
}

void fill(QComboBox* combo, const QStringList& texts)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(texts);
}
} // namespace

void FillComboFromTable(QComboBox* combo, const QString& table, const QString& field, int dataPosition,
                        const db::Clause& clause)
{
    if (combo)
        fill(combo, db::ListFromTable(table, field, dataPosition, clause));
}

void FillComboFromSql(QComboBox* combo, const QString& sql, const QVariantList& params)
{
    if (combo)
        fill(combo, db::ListFromSql(sql, params));
}

void FillAccountTypes(QComboBox* combo)
{
    if (combo)
        fill(combo, db::AccountTypes());
}

void FillPaymentModes(QComboBox* combo)
{
    if (combo)
        fill(combo, db::PaymentModes());
}

QComboBox* FindCombo(QWidget* form, const QString& controlName)
{
    return form ? form->findChild<QComboBox*>(controlName) : nullptr;
}

} // namespace forms
