#pragma once

#include <QString>

class QAbstractItemView;
class QComboBox;
class QDateEdit;
class QLabel;
class QWidget;

namespace forms {

// Type-ahead in an editable drop-down: the typed character replaces the
// selection, the first entry beginning with the text before the caret (any
// letter case) is chosen, and its remainder is left selected. Backspace
// ('\b') is left to the box. Sets `key` to 0 when it handled it.
void ComboAutoComplete(QComboBox* combo, QChar& key);
// Makes a drop-down complete as above on every key typed into it.
void EnableAutoComplete(QComboBox* combo);

// The confirmation prompts; true for Yes.
bool ConfirmClear();
bool ConfirmSave();
bool ConfirmExit();
void ShowSaved();

// Window placement; each step is best effort.
void CenterForm(QWidget* form, QWidget* frame);
void SetWhiteBackground(QWidget* form, QWidget* frame);
void CenterReportForm(QWidget* form, QWidget* frame);

// The named date picker shows now, formatted "dd-MMM-yyyy" in English.
void SetDatePickerFormat(QWidget* form, const QString& controlName);
// A date picker of that name on `form`, with its calendar and that format,
// and its caption (the picker its buddy).
QDateEdit* DatePicker(QWidget* form, const char* name, const QString& caption, QLabel** label);

// The gradient colours of the user's forms.
struct FormColorsValue
{
    int color1 = 188, color2 = 255, color3 = 255; // first colour (red, green, blue)
    int color4 = 255, color5 = 255, color6 = 255; // second colour
};
FormColorsValue& FormColors();

// How the report windows draw their buttons.
struct ButtonStyleValue
{
    QString backColor, backColorOver, foreColor, foreColorOver, buttonType, handPointer, specialEffect;
};
ButtonStyleValue& ButtonStyle();

// Reads the logged-in user's colour scheme; the last matching row wins,
// defaults stay when there is none or the read fails.
void LoadColorScheme();

// Ticks every check box of the form whose caption the user's rights name.
void CheckRightsBoxes(const QString& userName, QWidget* form);

// Brings the newest row of a document grid into view.
void SendGridMessage(QAbstractItemView* grid);

} // namespace forms
