/*
 * Checks typed numbers against the numeric column that will store them, before anything is
 * written. numberColumns reads a table's column types from information_schema once and caches
 * them. numberDoesNotFit compares an exact decimal text with one of three limits: a whole-number
 * type's limit, a decimal's precision and scale, or a float's or double's significant digits.
 * FieldCheck records every problem with its caption and throws them all together from
 * throwIfFailed, so callers check each field first and call throwIfFailed before writing.
 */
#include "store/Fields.h"

#include "core/Numbers.h"
#include "store/Refusal.h"

#include <QHash>
#include <QMutex>

namespace store {

namespace {

// Precision and scale matter only for decimal columns, and isUnsigned only for whole-number types.
struct NumberColumn
{
    QString dataType; // int, bigint, decimal, double, ...
    int precision = 0;
    int scale = 0;
    bool isUnsigned = false;
};

using ColumnMap = QHash<QString, NumberColumn>; // lower-case column name

// Column types do not change while the program runs: read once per table.
const ColumnMap& numberColumns(const QString& table, db::Gateway& gateway)
{
    // The cache and mutex are shared by every gateway. The key includes the database name, so a
    // table of the same name in another database is read again. The lock is held across the query,
    // so two threads asking for one table read it once. A table with no rows here caches an empty
    // map, and every column of it then fits.
    static QHash<QString, ColumnMap> cache;
    static QMutex mutex;
    const QString key = gateway.databaseName().toLower() + u'.' + table.toLower();
    QMutexLocker lock(&mutex);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    ColumnMap columns;
    db::ResultSet rs = gateway.query(
        QStringLiteral("select COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, COLUMN_TYPE from "
                       "information_schema.COLUMNS where TABLE_SCHEMA = DATABASE() and TABLE_NAME = ?"),
        {table.toLower()});
    for (; !rs.eof(); rs.moveNext()) {
        NumberColumn c;
        c.dataType = rs.text(1).toLower();
        c.precision = rs.field(2).toInt();
        c.scale = rs.field(3).toInt();
        // DATA_TYPE never says unsigned; only COLUMN_TYPE (such as "int(10) unsigned") does.
        c.isUnsigned = rs.text(4).contains(QStringLiteral("unsigned"), Qt::CaseInsensitive);
        columns.insert(rs.text(0).toLower(), c);
    }
    return *cache.insert(key, columns);
}

// The largest magnitude of each whole-number type, as digits.
QString integerLimit(const QString& type, bool isUnsigned)
{
    // The limits are digit texts because the unsigned bigint limit is beyond qint64. Any other
    // type returns empty, which sends numberDoesNotFit on to the decimal and floating checks.
    if (type == QLatin1String("tinyint"))
        return isUnsigned ? QStringLiteral("255") : QStringLiteral("127");
    if (type == QLatin1String("smallint"))
        return isUnsigned ? QStringLiteral("65535") : QStringLiteral("32767");
    if (type == QLatin1String("mediumint"))
        return isUnsigned ? QStringLiteral("16777215") : QStringLiteral("8388607");
    if (type == QLatin1String("int"))
        return isUnsigned ? QStringLiteral("4294967295") : QStringLiteral("2147483647");
    if (type == QLatin1String("bigint"))
        return isUnsigned ? QStringLiteral("18446744073709551615") : QStringLiteral("9223372036854775807");
    return {};
}

// A signed type holds one more below zero than above: -2147483648.
QString plusOne(QString digits)
{
    // Adds one with carry from the right: "2147483647" becomes "2147483648", and "999" becomes
    // "1000" through the final prepend.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

// For digit texts without leading zeros, more digits means larger. Equal lengths compare as text,
// since digits sort in order: "2147483648" is above "2147483647".
bool magnitudeAbove(const QString& digits, const QString& limit)
{
    return digits.size() != limit.size() ? digits.size() > limit.size() : digits > limit;
}

} // namespace

QString numberDoesNotFit(const QString& table, const QString& column, const QString& decimal,
                         db::Gateway& gateway)
{
    const ColumnMap& columns = numberColumns(table, gateway);
    const auto it = columns.find(column.toLower());
    // A column the catalogue does not list is not checked.
    if (it == columns.end())
        return {};
    const NumberColumn& c = *it;
    const int whole = core::integerDigits(decimal);
    const int fraction = core::fractionDigits(decimal);
    const bool negative = decimal.startsWith(u'-');
    const QString limit = integerLimit(c.dataType, c.isUnsigned);
    // For a signed int, "-2147483648" is compared with plusOne(limit) and fits, while "2147483648"
    // is too large. Any negative value in an unsigned column gets the "too large" message.
    if (!limit.isEmpty()) {
        if (fraction > 0)
            return QStringLiteral("must be a whole number");
        const QString digits = negative ? decimal.mid(1) : decimal;
        if ((negative && c.isUnsigned) || magnitudeAbove(digits, negative ? plusOne(limit) : limit))
            return QStringLiteral("is too large (at most %1)").arg(limit);
        return {};
    }
    // For decimal(10,2), "12.345" has 3 decimals and is refused. "123456789.5" has 9 whole digits,
    // above the 8 allowed, and is refused too.
    if (c.dataType == QLatin1String("decimal")) {
        if (fraction > c.scale)
            return c.scale == 0 ? QStringLiteral("must be a whole number")
                                : QStringLiteral("has more than %1 decimals").arg(c.scale);
        if (whole > c.precision - c.scale)
            return QStringLiteral("is too large (at most %1 digits before the point)")
                .arg(c.precision - c.scale);
        return {};
    }
    // Significant digits are counted after dropping the sign, the point and leading and trailing
    // zeros: "-0.00012300" keeps "123", which is 3. Text, date and other types fall through and
    // fit.
    if (c.dataType == QLatin1String("double") || c.dataType == QLatin1String("float")) {
        QString digits = decimal;
        digits.remove(u'-').remove(u'.');
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        while (digits.endsWith(u'0'))
            digits.chop(1);
        const int kept = c.dataType == QLatin1String("float") ? 6 : 15;
        if (digits.size() > kept)
            return QStringLiteral("has more than %1 significant digits").arg(kept);
    }
    return {};
}

FieldCheck::FieldCheck(QString table, db::Gateway& gateway) : m_table(std::move(table)), m_gateway(gateway) {}

// A blank field gives null, or 0 with Empty::Zero. Refused records a problem and returns null. A
// value that is not a number or does not fit returns invalid, so callers must call throwIfFailed
// before binding it. Otherwise the exact decimal text comes back as a string.
QVariant FieldCheck::number(const QString& column, const QString& caption, const QString& text, Empty empty)
{
    if (text.trimmed().isEmpty()) {
        if (empty == Empty::Refused)
            fail(caption, QStringLiteral("must be filled in"));
        return empty == Empty::Zero ? QVariant(0) : QVariant();
    }
    const QString decimal = core::exactDecimal(text);
    if (decimal.isEmpty()) {
        fail(caption, QStringLiteral("\"%1\" is not a number").arg(text));
        return {};
    }
    const QString problem = numberDoesNotFit(m_table, column, decimal, m_gateway);
    if (!problem.isEmpty()) {
        fail(caption, QStringLiteral("\"%1\" %2").arg(text.trimmed(), problem));
        return {};
    }
    return decimal;
}

QString FieldCheck::required(const QString& caption, const QString& text)
{
    if (text.trimmed().isEmpty())
        fail(caption, QStringLiteral("must be filled in"));
    // The text comes back untrimmed; only the emptiness test trims it.
    return text;
}

void FieldCheck::fail(const QString& caption, const QString& problem)
{
    // Captions are kept apart from the messages so InvalidInput can name the failed fields.
    m_captions << caption;
    m_problems << caption + QStringLiteral(": ") + problem + u'.';
}

void FieldCheck::throwIfFailed() const
{
    if (m_problems.isEmpty())
        return;
    // Problems are listed one per line, in the order they were recorded.
    throw InvalidInput(QStringLiteral("Not saved:\n") + m_problems.join(u'\n'), m_captions);
}

} // namespace store
