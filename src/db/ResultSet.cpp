/*
 * Holds a query's column names and rows with a cursor over the rows, all in one Data block.
 * moveFirst, moveNext and moveTo move the cursor and eof tells when it has passed the last row.
 * field and text read the current row by index, or by a name matched without regard to case; an
 * unknown column or a read at the end throws DbError.
 */
#include "db/ResultSet.h"

#include <algorithm>

#include "db/DbError.h"

namespace db {

namespace {
const QString kNotFound =
    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
} // namespace

const QString kNoCurrentRecord = QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                "deleted. Requested operation requires a current "
                                                "record.");

ResultSet::ResultSet() : m_data(std::make_shared<Data>()) {}

ResultSet::ResultSet(QStringList columns, QVector<QVariantList> rows) : m_data(std::make_shared<Data>())
{
    m_data->columns = std::move(columns);
    m_data->rows = std::move(rows);
}

// With no rows, position 0 is already at the end, so an empty set reports eof at once.
bool ResultSet::eof() const
{
    return m_data->position >= m_data->rows.size();
}

void ResultSet::moveNext()
{
    // Stops at rows.size(): calling it at the end leaves the cursor there.
    if (!eof())
        ++m_data->position;
}

void ResultSet::moveFirst()
{
    m_data->position = 0;
}

QString ResultSet::typeName(int index) const
{
    return m_data->types.value(index);
}

int ResultSet::length(int index) const
{
    // -1 when no length was set for that column.
    return m_data->lengths.value(index, -1);
}

void ResultSet::setColumnTypes(QStringList types, QVector<int> lengths)
{
    m_data->types = std::move(types);
    m_data->lengths = std::move(lengths);
}

void ResultSet::setOnlyRow(QVariantList row)
{
    // Any other rows are dropped; the set then holds exactly this row, as the current one.
    m_data->rows.resize(1);
    m_data->rows[0] = std::move(row);
    m_data->position = 0;
}

void ResultSet::moveTo(qsizetype row)
{
    // With 3 rows, moveTo(7) lands on 3 (eof) and moveTo(-2) on 0.
    m_data->position = std::clamp<qsizetype>(row, 0, m_data->rows.size());
}

int ResultSet::columnCount() const
{
    return int(m_data->columns.size());
}

QString ResultSet::columnName(int index) const
{
    return m_data->columns.value(index);
}

int ResultSet::indexOf(const QString& name) const
{
    // Reports read the same few names row after row: each is looked for once.
    const auto known = m_data->lookup.constFind(name);
    if (known != m_data->lookup.constEnd())
        return known.value();
    const auto& cols = m_data->columns;
    int at = -1;
    // The first column matching without regard to case wins; a miss is cached too, as -1, keyed by
    // the name exactly as given.
    for (int i = 0; i < cols.size() && at < 0; ++i)
        if (cols[i].compare(name, Qt::CaseInsensitive) == 0)
            at = i;
    m_data->lookup.insert(name, at);
    return at;
}

qsizetype ResultSet::rowCount() const
{
    return m_data->rows.size();
}

QVariant ResultSet::field(int index) const
{
    if (index < 0 || index >= columnCount())
        throw DbError(kNotFound);
    if (eof())
        throw DbError(kNoCurrentRecord);
    // A row shorter than the column list yields an invalid QVariant instead of throwing.
    return m_data->rows[m_data->position].value(index);
}

QVariant ResultSet::field(const QString& name) const
{
    const int index = indexOf(name);
    if (index < 0)
        throw DbError(kNotFound);
    return field(index);
}

QString ResultSet::text(const QString& name) const
{
    const QVariant v = field(name);
    // A NULL becomes an empty QString.
    return v.isNull() ? QString() : v.toString();
}

QString ResultSet::text(int index) const
{
    const QVariant v = field(index);
    return v.isNull() ? QString() : v.toString();
}

const QVector<QVariantList>& ResultSet::rows() const
{
    return m_data->rows;
}

} // namespace db
