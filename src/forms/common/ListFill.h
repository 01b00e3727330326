#pragma once

#include "store/Lists.h"

class QComboBox;
class QWidget;

namespace forms {

// The drop-down fillers every form uses. Each clears the list first; the
// stores behind them decide what a failure does (silent for lists).
void FillCombo(QComboBox* combo, const QVector<store::Choice>& entries);
void FillCombo(QComboBox* combo, const QStringList& entries);
void FillAccountTypes(QComboBox* combo);
void FillPaymentModes(QComboBox* combo);

// The same, with the list named among a form's controls.
QComboBox* FindCombo(QWidget* form, const QString& controlName);

} // namespace forms
