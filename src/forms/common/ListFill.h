#pragma once

#include "db/QueryHelpers.h"

class QComboBox;
class QWidget;

namespace forms {

// The drop-down fillers every form uses. Each clears the list first; the
// database helpers behind them decide what a failure does (silent for lists).
void FillComboFromTable(QComboBox* combo, const QString& table, const QString& field, int dataPosition,
                        const db::Clause& clause = {});
void FillComboFromSql(QComboBox* combo, const QString& sql, const QVariantList& params = {});
void FillAccountTypes(QComboBox* combo);
void FillPaymentModes(QComboBox* combo);

// The same, with the list named among a form's controls.
QComboBox* FindCombo(QWidget* form, const QString& controlName);

} // namespace forms
