/*
 * Runs SQL on a MySQL client handle through prepared statements and reports failures as a Failure
 * instead of throwing. execute() keeps one prepared statement per exact SQL text for the current
 * handle, binds the values again on each call and returns the affected row count. streamRows()
 * prepares a statement for one use, fetches each row as text, turns the text into QVariants and
 * hands rows to a callback until it declines or the rows run out. Both convert their QVariant
 * values through bound() and BoundValues. Moving to another handle, or calling clear(), closes
 * every kept statement.
 */
#include "db/DirectStatements.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <mysql.h>
#include <vector>

namespace db {

namespace {

// When this many are kept, all are closed at once, not only the oldest.
constexpr qsizetype kKeptStatements = 200;

// One value in the form the client library sends it: numbers as numbers,
// everything else as UTF-8 text the server converts to the column's type
// (dates as ISO text).
struct Bound
{
    // MYSQL_TYPE_NULL, with no buffer, sends SQL NULL.
    enum_field_types type = MYSQL_TYPE_NULL;
    long long integer = 0;
    double real = 0;
    QByteArray bytes;
    bool isUnsigned = false;
};

// An invalid or null QVariant, and an invalid date, time or datetime, stay NULL. true is sent as
// the integer 1, a float as a double, and any other type as its toString() text.
Bound bound(const QVariant& v)
{
    Bound b;
    if (!v.isValid() || v.isNull())
        return b;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        b.type = MYSQL_TYPE_LONGLONG;
        b.integer = v.toLongLong();
        return b;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        b.type = MYSQL_TYPE_LONGLONG;
        // The unsigned value keeps its bits in the signed field. isUnsigned tells the library how
        // to read them.
        b.integer = static_cast<long long>(v.toULongLong());
        b.isUnsigned = true;
        return b;
    case QMetaType::Double:
    case QMetaType::Float:
        b.type = MYSQL_TYPE_DOUBLE;
        b.real = v.toDouble();
        return b;
    case QMetaType::QDate:
        if (!v.toDate().isValid())
            return b;
        b.type = MYSQL_TYPE_STRING;
        b.bytes = v.toDate().toString(Qt::ISODate).toUtf8();
        return b;
    case QMetaType::QDateTime:
        if (!v.toDateTime().isValid())
            return b;
        b.type = MYSQL_TYPE_STRING;
        // Sent in the form "yyyy-MM-dd hh:mm:ss.zzz", with a space, not a 'T', between date and
        // time.
        b.bytes = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
        return b;
    case QMetaType::QTime:
        if (!v.toTime().isValid())
            return b;
        b.type = MYSQL_TYPE_STRING;
        b.bytes = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8();
        return b;
    case QMetaType::QByteArray:
        // A null byte array is sent as NULL, while an empty non-null one becomes a zero-length
        // blob.
        if (v.toByteArray().isNull())
            return b;
        b.type = MYSQL_TYPE_BLOB;
        b.bytes = v.toByteArray();
        return b;
    default:
        // A null text is sent empty, as the gateway binds it elsewhere.
        b.type = MYSQL_TYPE_STRING;
        b.bytes = v.toString().toUtf8();
        return b;
    }
}

// The bindings of a statement's values (kept alive until it executes).
struct BoundValues
{
    // The binds point into the members of these values. The vector is filled completely before any
    // pointer is taken and never grows afterwards, so the pointers stay valid while the object
    // lives.
    std::vector<Bound> values;
    std::vector<MYSQL_BIND> binds;

    explicit BoundValues(const QVariantList& params)
    {
        values.reserve(params.size());
        for (const QVariant& v : params)
            values.push_back(bound(v));
        binds.resize(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            MYSQL_BIND& b = binds[i];
            // Zeroed first, so the length pointer stays null and the library takes buffer_length
            // as the size of a text or blob.
            b = MYSQL_BIND{};
            Bound& v = values[i];
            b.buffer_type = v.type;
            b.is_unsigned = v.isUnsigned;
            switch (v.type) {
            case MYSQL_TYPE_LONGLONG:
                b.buffer = &v.integer;
                break;
            case MYSQL_TYPE_DOUBLE:
                b.buffer = &v.real;
                break;
            case MYSQL_TYPE_NULL:
                break;
            default:
                b.buffer = v.bytes.data();
                b.buffer_length = static_cast<unsigned long>(v.bytes.size());
                break;
            }
        }
    }
};

// A column's text as the server sent it, as the value the Qt driver makes.
QVariant fieldValue(enum_field_types type, unsigned int flags, const QByteArray& text)
{
    switch (type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_YEAR:
        // YEAR arrives as text and is read as a plain integer.
        return (flags & UNSIGNED_FLAG) ? QVariant(text.toUInt()) : QVariant(text.toInt());
    case MYSQL_TYPE_LONGLONG:
        return (flags & UNSIGNED_FLAG) ? QVariant(text.toULongLong()) : QVariant(text.toLongLong());
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        // Decimal columns become doubles, so digits past a double's precision are lost.
        return text.toDouble();
    case MYSQL_TYPE_DATE:
        return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        // The server sends "yyyy-MM-dd hh:mm:ss", possibly with a fraction. The space becomes 'T'
        // so the ISO parser accepts it.
        return QDateTime::fromString(QString::fromLatin1(text).replace(u' ', u'T'), Qt::ISODateWithMs);
    case MYSQL_TYPE_TIME:
        return QTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    default:
        // Every other type, including blobs, comes back as UTF-8 text.
        return QString::fromUtf8(text);
    }
}

// Binds `params` to a prepared statement and executes it; false, with
// `failure` said, when the values do not fit its marks or the server
// refused it.
bool executeBound(MYSQL_STMT* stmt, const QVariantList& params, DirectStatements::Failure& failure)
{
    // The number of marks is checked before binding, so a mismatch fails with code 2034 and this
    // message, not the library's.
    if (mysql_stmt_param_count(stmt) != static_cast<unsigned long>(params.size())) {
        failure = {2034, QStringLiteral("The statement has %1 marks for %2 values.")
                             .arg(mysql_stmt_param_count(stmt))
                             .arg(params.size())};
        return false;
    }
    BoundValues values(params);
    // With no values, binding is skipped and the statement runs as prepared.
    if ((!values.binds.empty() && mysql_stmt_bind_param(stmt, values.binds.data()) != 0) ||
        mysql_stmt_execute(stmt) != 0) {
        failure = {int(mysql_stmt_errno(stmt)), QString::fromUtf8(mysql_stmt_error(stmt))};
        return false;
    }
    return true;
}

} // namespace

bool DirectStatements::streamRows(MYSQL* handle, const QString& sql, const QVariantList& params,
                                  const std::function<bool(const QStringList&, QVariantList&)>& take,
                                  Failure& failure)
{
    // The statement is used once and closed on every path before the method returns.
    MYSQL_STMT* stmt = mysql_stmt_init(handle);
    if (!stmt) {
        failure = {int(mysql_errno(handle)), QString::fromUtf8(mysql_error(handle))};
        return false;
    }
    const auto fail = [&] {
        failure = {int(mysql_stmt_errno(stmt)), QString::fromUtf8(mysql_stmt_error(stmt))};
        mysql_stmt_close(stmt);
        return false;
    };
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(stmt, text.constData(), text.size()) != 0)
        return fail();
    if (!executeBound(stmt, params, failure)) {
        mysql_stmt_close(stmt);
        return false;
    }
    // Without result metadata the statement returned no rows (an UPDATE, for example). take is
    // never called, and the call still succeeds.
    MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
    if (!meta) {
        mysql_stmt_close(stmt);
        return true; // no rows to read
    }
    const unsigned int count = mysql_num_fields(meta);
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    QStringList columns;
    for (unsigned int i = 0; i < count; ++i)
        columns << QString::fromUtf8(fields[i].name);
    // Every column is read as text into a buffer of its own; a longer
    // value is read again whole.
    constexpr unsigned long kBuffer = 256;
    // Each column reads into its own 256-byte buffer. The length field still receives the full
    // length of a longer value.
    std::vector<QByteArray> buffers(count, QByteArray(int(kBuffer), Qt::Uninitialized));
    std::vector<unsigned long> lengths(count, 0);
    std::vector<my_bool> nulls(count, 0), truncated(count, 0);
    std::vector<MYSQL_BIND> results(count);
    for (unsigned int i = 0; i < count; ++i) {
        results[i] = MYSQL_BIND{};
        results[i].buffer_type = MYSQL_TYPE_STRING;
        results[i].buffer = buffers[i].data();
        results[i].buffer_length = kBuffer;
        results[i].length = &lengths[i];
        results[i].is_null = &nulls[i];
        results[i].error = &truncated[i];
    }
    // The metadata is freed first, then fail() closes the statement.
    if (count > 0 && mysql_stmt_bind_result(stmt, results.data()) != 0) {
        mysql_free_result(meta);
        return fail();
    }
    bool ok = true;
    QVariantList row;
    for (;;) {
        // 0 is a row and 1 an error. MYSQL_DATA_TRUNCATED also falls through as a row, and its
        // long columns are read again below.
        const int fetched = mysql_stmt_fetch(stmt);
        if (fetched == MYSQL_NO_DATA)
            break;
        if (fetched == 1) {
            ok = false;
            break;
        }
        row.clear();
        row.reserve(int(count));
        for (unsigned int i = 0; i < count; ++i) {
            if (nulls[i]) {
                row << QVariant();
                continue;
            }
            QByteArray value;
            // A 300-byte value reports length 300 > 256, so the column is fetched again from
            // offset 0 into a 300-byte array.
            if (lengths[i] > kBuffer) {
                value = QByteArray(int(lengths[i]), Qt::Uninitialized);
                MYSQL_BIND whole{};
                whole.buffer_type = MYSQL_TYPE_STRING;
                whole.buffer = value.data();
                whole.buffer_length = lengths[i];
                if (mysql_stmt_fetch_column(stmt, &whole, i, 0) != 0) {
                    ok = false;
                    break;
                }
            } else {
                // Short values are copied using the length the server reported, not the buffer
                // size.
                value = QByteArray(buffers[i].constData(), int(lengths[i]));
            }
            row << fieldValue(fields[i].type, fields[i].flags, value);
        }
        // When take returns false, reading stops. Closing the statement then drops the rows not
        // yet read.
        if (!ok || !take(columns, row))
            break;
    }
    mysql_free_result(meta);
    // A fetch failure is reported with the statement's own error text, then the statement is
    // closed.
    if (!ok)
        return fail();
    mysql_stmt_close(stmt);
    return true;
}

DirectStatements::~DirectStatements()
{
    clear();
}

void DirectStatements::clear()
{
    closeAll();
    // With the handle forgotten, the next execute() starts again on whatever handle it gets.
    m_handle = nullptr;
}

void DirectStatements::closeAll()
{
    for (MYSQL_STMT* s : std::as_const(m_statements))
        mysql_stmt_close(s);
    m_statements.clear();
}

std::optional<qint64> DirectStatements::execute(MYSQL* handle, const QString& sql, const QVariantList& params,
                                                Failure& failure)
{
    // Prepared statements belong to the handle they were prepared on, so a different handle, such
    // as after a reconnect, closes them all.
    if (handle != m_handle) {
        clear();
        m_handle = handle;
    }
    // The key is the exact SQL text, so texts that differ only in spacing are kept apart.
    MYSQL_STMT* stmt = m_statements.value(sql);
    if (!stmt) {
        stmt = mysql_stmt_init(handle);
        if (!stmt) {
            failure = {int(mysql_errno(handle)), QString::fromUtf8(mysql_error(handle))};
            return std::nullopt;
        }
        const QByteArray text = sql.toUtf8();
        if (mysql_stmt_prepare(stmt, text.constData(), text.size()) != 0) {
            failure = {int(mysql_stmt_errno(stmt)), QString::fromUtf8(mysql_stmt_error(stmt))};
            mysql_stmt_close(stmt);
            return std::nullopt;
        }
        // The statements of a document's lines and stock vary with their
        // number: the kept ones are bounded, well under the server's limit
        // of prepared statements across all workstations.
        if (m_statements.size() >= kKeptStatements)
            closeAll();
        m_statements.insert(sql, stmt);
    }
    if (!executeBound(stmt, params, failure)) {
        // A statement that failed is prepared again next time.
        m_statements.remove(sql);
        mysql_stmt_close(stmt);
        return std::nullopt;
    }
    // The affected row count is read before any result set is freed.
    const qint64 touched = static_cast<qint64>(mysql_stmt_affected_rows(stmt));
    // A statement that answered with rows (none of the program's changes
    // does) is read to the end, so the connection is free again.
    if (mysql_stmt_field_count(stmt) > 0) {
        // Storing and then freeing the result reads it to the end, leaving the connection ready
        // for the next statement.
        mysql_stmt_store_result(stmt);
        mysql_stmt_free_result(stmt);
    }
    return touched;
}

} // namespace db
