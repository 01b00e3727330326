#pragma once

#include "store/Lists.h"
#include "store/Rows.h"

#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace forms {

// Controls carry their names as objectName, so rights, tests and tooling find them.
template <class W> W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
QLineEdit* LineEdit(QWidget* parent, const char* name, int maxLength = 0, bool password = false);
QPushButton* Button(QWidget* parent, const char* name, const QString& caption);
// Tab goes through `order` as given: forms list their fields in the order
// they are shown, whatever order they were made in.
void SetTabOrder(const QList<QWidget*>& order);
// The caption box across the top of an entry form, repeating its caption.
QLabel* CaptionBox(QWidget* parent, const QString& caption);

// A drop-down of fixed entries, in the order given, with nothing chosen
// (its change handlers do not run while it is filled).
void SetFixedList(QComboBox* combo, const QStringList& entries);

// A drop-down of these entries, sorted, with nothing chosen.
void FillSortedList(QComboBox* combo, const QVector<store::Choice>& entries);

// A stored value as a field shows it: numbers in their shortest form
// (110.50 reads "110.5"), a null as the empty text.
QString FieldText(const db::ResultSet& rs, const QString& column);

// A number field's value to store: an empty field has none (null); otherwise
// the whole text must be a number, else *ok is false.
QVariant FieldNumber(const QString& text, bool* ok);

// Stepping through records in key order (see store::StepKey).
using store::StepKey;
using store::SteppedKey;
// "<<" / ">>" of a window: the number box gets the stepped key, which
// `load` shows; a failure is shown and nothing loaded.
void StepRecords(QLineEdit* numberBox, const QString& column, const QString& table, bool back,
                 const std::function<void(double)>& load);

} // namespace forms
