#include "db/DirectStatements.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <mysql.h>
#include <vector>

namespace db {

namespace {

// One value in the form the client library sends it: numbers as numbers,
// everything else as UTF-8 text the server converts to the column's type
// (dates as ISO text).
struct Bound
{
    enum_field_types type = MYSQL_TYPE_NULL;
    long long integer = 0;
    double real = 0;
    QByteArray bytes;
    bool isUnsigned = false;
};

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
        b.bytes = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
        return b;
    case QMetaType::QTime:
        if (!v.toTime().isValid())
            return b;
        b.type = MYSQL_TYPE_STRING;
        b.bytes = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8();
        return b;
    case QMetaType::QByteArray:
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

} // namespace

DirectStatements::~DirectStatements()
{
    clear();
}

void DirectStatements::clear()
{
    for (MYSQL_STMT* s : std::as_const(m_statements))
        mysql_stmt_close(s);
    m_statements.clear();
    m_handle = nullptr;
}

std::optional<qint64> DirectStatements::execute(MYSQL* handle, const QString& sql, const QVariantList& params,
                                                Failure& failure)
{
    if (handle != m_handle) {
        clear();
        m_handle = handle;
    }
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
        m_statements.insert(sql, stmt);
    }
    const auto fail = [&]() -> std::optional<qint64> {
        failure = {int(mysql_stmt_errno(stmt)), QString::fromUtf8(mysql_stmt_error(stmt))};
        // A statement that failed is prepared again next time.
        m_statements.remove(sql);
        mysql_stmt_close(stmt);
        return std::nullopt;
    };
    if (mysql_stmt_param_count(stmt) != static_cast<unsigned long>(params.size())) {
        failure = {2034, QStringLiteral("The statement has %1 marks for %2 values.")
                             .arg(mysql_stmt_param_count(stmt))
                             .arg(params.size())};
        return std::nullopt;
    }
    std::vector<Bound> values;
    values.reserve(params.size());
    for (const QVariant& v : params)
        values.push_back(bound(v));
    std::vector<MYSQL_BIND> binds(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        MYSQL_BIND& b = binds[i];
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
    if (!binds.empty() && mysql_stmt_bind_param(stmt, binds.data()) != 0)
        return fail();
    if (mysql_stmt_execute(stmt) != 0)
        return fail();
    const qint64 touched = static_cast<qint64>(mysql_stmt_affected_rows(stmt));
    // A statement that answered with rows (none of the program's changes
    // does) is read to the end, so the connection is free again.
    if (mysql_stmt_field_count(stmt) > 0) {
        mysql_stmt_store_result(stmt);
        mysql_stmt_free_result(stmt);
    }
    return touched;
}

} // namespace db
