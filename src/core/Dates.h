#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace core {

// "yyyy-MM-dd HH:mm:ss", the form every date-time is written to the database in.
QString FormatDbDateTime(const QDateTime& value);
QString FormatDbDateTime(const QDate& value);
// A date, a date-time or a text that reads as a date; a text that does not
// throws TypeMismatch.
QString FormatDbDateTime(const QVariant& value);

// Reads the texts users and the database hand over as dates: the database
// form, ISO dates, "dd-MMM-yy", "dd-MMM-yyyy", "yyyy/MM/dd" and "dd/MM/yyyy".
// Returns an invalid QDateTime when the text is not a date.
QDateTime parseDateTime(const QString& text);

// Dates as the forms show them: "dd-MMM-yy" with English month names,
// whatever the workstation's language.
QString shortDate(const QDate& date);
// The date pickers' display format.
inline constexpr const char* kDatePickerFormat = "dd-MMM-yyyy";
// Report conditions compare date(...) with texts of this form.
QString reportDate(const QDate& date);

} // namespace core
