/*
 * Keeps one query's rows, cursor position, column types and a cache of looked-up names in one
 * shared Data block, so every copy of a Rows reads and moves the same cursor. The position runs
 * from 0 to rowCount(), where rowCount() means past the last row. Field reads check the column
 * first, then that there is a current row, and throw DataError with one of the two fixed texts.
 */
#include "core/Rows.h"

#include <algorithm>

#include "core/DataError.h"

namespace core {

namespace {
const QString kNotFound =
    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
} // namespace

const QString kNoCurrentRecord = QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                "deleted. Requested operation requires a current "
                                                "record.");

// No columns and no rows, so eof() is true from the start.
Rows::Rows() : m_data(std::make_shared<Data>()) {}

Rows::Rows(QStringList columns, QVector<QVariantList> rows) : m_data(std::make_shared<Data>())
{
    m_data->columns = std::move(columns);
    m_data->rows = std::move(rows);
}

bool Rows::eof() const
{
    // A position equal to the row count is past the end, so an empty set is at eof at once.
    return m_data->position >= m_data->rows.size();
}

void Rows::moveNext()
{
    // Stepping at the end does nothing, so the position never passes rowCount().
    if (!eof())
        ++m_data->position;
}

void Rows::moveFirst()
{
    m_data->position = 0;
}

QString Rows::typeName(int index) const
{
    // value() gives the empty text for an index with no type; length() gives -1 the same way.
    return m_data->types.value(index);
}

int Rows::length(int index) const
{
    return m_data->lengths.value(index, -1);
}

void Rows::setColumnTypes(QStringList types, QVector<int> lengths)
{
    m_data->types = std::move(types);
    m_data->lengths = std::move(lengths);
}

void Rows::setOnlyRow(QVariantList row)
{
    // Only the rows change: the columns stay, so the cached name lookups still point at the right
    // fields.
    m_data->rows.resize(1);
    m_data->rows[0] = std::move(row);
    m_data->position = 0;
}

void Rows::moveTo(qsizetype row)
{
    // Out-of-range targets are pulled in: moveTo(-3) goes to the first row, and moveTo(rowCount()
    // + 5) lands at eof.
    m_data->position = std::clamp<qsizetype>(row, 0, m_data->rows.size());
}

int Rows::columnCount() const
{
    return int(m_data->columns.size());
}

QString Rows::columnName(int index) const
{
    return m_data->columns.value(index);
}

int Rows::indexOf(const QString& name) const
{
    // Reports read the same few names row after row: each is looked for once.
    const auto known = m_data->lookup.constFind(name);
    if (known != m_data->lookup.constEnd())
        return known.value();
    const auto& cols = m_data->columns;
    int at = -1;
    // The first match wins: with columns "Name" and "NAME", asking for "name" gives 0.
    for (int i = 0; i < cols.size() && at < 0; ++i)
        if (cols[i].compare(name, Qt::CaseInsensitive) == 0)
            at = i;
    // Misses are cached too, as -1. The key is the name as asked, so "Name" and "name" are two
    // entries for one column.
    m_data->lookup.insert(name, at);
    return at;
}

qsizetype Rows::rowCount() const
{
    return m_data->rows.size();
}

QVariant Rows::field(int index) const
{
    // The index is checked before eof, so a bad index on an empty result reports kNotFound, not
    // kNoCurrentRecord.
    if (index < 0 || index >= columnCount())
        throw DataError(kNotFound);
    if (eof())
        throw DataError(kNoCurrentRecord);
    // A row shorter than the column list gives an invalid QVariant here, which reads as null.
    return m_data->rows[m_data->position].value(index);
}

QVariant Rows::field(const QString& name) const
{
    const int index = indexOf(name);
    if (index < 0)
        throw DataError(kNotFound);
    return field(index);
}

QString Rows::text(const QString& name) const
{
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}

QString Rows::text(int index) const
{
    const QVariant v = field(index);
    return v.isNull() ? QString() : v.toString();
}

const QVector<QVariantList>& Rows::rows() const
{
    return m_data->rows;
}

} // namespace core
