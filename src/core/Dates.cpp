/*
 * Writes and reads dates in fixed English (C locale) forms, so the workstation's language never
 * changes the text. parseDateTime tries date-time formats, then date-only formats, then ISO, and
 * returns the first valid result. The QVariant overload of FormatDbDateTime falls back to
 * parseDateTime for anything that is not already a date.
 */
#include "core/Dates.h"

#include "core/Numbers.h"

#include <QLocale>

namespace core {

namespace {
const QLocale& english()
{
    // The C locale gives English month abbreviations for "MMM" and never depends on the system's
    // settings.
    static const QLocale locale = QLocale::c();
    return locale;
}
} // namespace

QString FormatDbDateTime(const QDateTime& value)
{
    return english().toString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString FormatDbDateTime(const QDate& value)
{
    return FormatDbDateTime(QDateTime(value, QTime(0, 0)));
}

QDateTime parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The order of the formats matters, because the first format that gives a valid result wins.
    static const char* const dateTimeFormats[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",  "yyyy-MM-dd HH:mm",
        "yyyy/MM/dd HH:mm:ss", "dd-MMM-yyyy HH:mm:ss", "dd/MM/yyyy HH:mm:ss",
    };
    for (const char* f : dateTimeFormats) {
        QDateTime dt = english().toDateTime(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    static const char* const dateFormats[] = {
        "yyyy-MM-dd", "yyyy/MM/dd", "dd-MMM-yyyy", "d-MMM-yyyy",
        "dd-MMM-yy",  "d-MMM-yy",   "dd/MM/yyyy",  "d/M/yyyy",
    };
    for (const char* f : dateFormats) {
        QDate d = english().toDate(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // Two-digit years are of this century, as the forms show them.
            if (QString::fromLatin1(f).endsWith(QLatin1String("-yy")) && d.year() < 2000)
                d = d.addYears(100);
            return QDateTime(d, QTime(0, 0));
        }
    }
    // The last resort; it returns an invalid QDateTime when nothing matched.
    QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    return iso;
}

QString FormatDbDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return FormatDbDateTime(value.toDateTime());
    case QMetaType::QDate:
        return FormatDbDateTime(value.toDate());
    default:
        break;
    }
    // Texts and any other types go through their string form, so a number that does not read as a
    // date throws.
    const QDateTime dt = parseDateTime(value.toString());
    if (!dt.isValid())
        throw TypeMismatch();
    return FormatDbDateTime(dt);
}

QString shortDate(const QDate& date)
{
    return english().toString(date, QStringLiteral("dd-MMM-yy"));
}

QString reportDate(const QDate& date)
{
    return english().toString(date, QStringLiteral("yyyy/MM/dd"));
}

} // namespace core
