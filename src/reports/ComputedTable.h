#pragma once

#include "core/Rows.h"
#include "reports/ReportDefinition.h"

#include <QDateTime>
#include <QSet>
#include <functional>
#include <memory>

namespace reports {

// One printed line of a report's table.
struct TableRow
{
    enum class Kind {
        GroupHeader,
        Detail,
        Subtotal,
        Total,
        Opening, // the balance brought forward, before the first line
    };
    Kind kind = Kind::Detail;
    int level = 0;       // group depth (0 = outermost)
    QString label;       // group headers, subtotals, total
    QVariantList values; // one per visible column (numbers as double)
    QStringList texts;   // the same, as printed
};

// The lines of a computed report, appended once and then read by
// position. They are kept serialized, and a long report's go to a
// temporary file, so a report of a million lines takes the memory of a
// few thousand; copies share what was appended before they were made.
class TableRows
{
public:
    TableRows();
    // Throws std::runtime_error when the temporary file cannot be written
    // (a full disk).
    void append(const TableRow& row);
    TableRows& operator<<(const TableRow& row)
    {
        append(row);
        return *this;
    }
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    TableRow at(qsizetype i) const;
    TableRow operator[](qsizetype i) const { return at(i); }
    TableRow value(qsizetype i) const { return i >= 0 && i < m_count ? at(i) : TableRow(); }
    TableRow first() const { return at(0); }
    TableRow last() const { return at(m_count - 1); }

    class const_iterator
    {
    public:
        const_iterator(const TableRows* rows, qsizetype i) : m_rows(rows), m_i(i) {}
        TableRow operator*() const { return m_rows->at(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const TableRows* m_rows;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_count}; }

private:
    void flush() const;
    struct Store;
    std::shared_ptr<Store> m_store;
    qsizetype m_count = 0;
};

// A bar chart of a report: one group of bars a label, one bar a series.
struct ChartData
{
    QStringList labels;
    QVector<QPair<QString, QVector<double>>> series; // name, one value a label
    bool isEmpty() const { return labels.isEmpty(); }
};

// A report computed from its rows: what the renderer paints and the
// writers export, and what tests read. No painting here.
struct ComputedTable
{
    QString name;
    QStringList headings; // the company heading lines, empty ones left out
    QString title;
    QVector<QPair<QString, QString>> headerBlock;
    QVector<Column> columns; // the visible ones
    TableRows rows;
    ChartData chart; // above the table on the first page
    QVector<QPair<QString, QString>> footerBlock;
    QString emptyText;
    QDateTime printedAt;
    bool landscape = false;

    int detailCount() const;
    // The table as text rows (header row first): golden files compare this.
    QVector<QStringList> asTextRows(bool withHeader = true) const;
};

using RowFilter = std::function<bool(const core::Rows& row)>;

// Everything a report is fed: the rows, a selection, the title, the heading
// lines and the hide switches (section or field names).
struct ReportInput
{
    core::Rows rows;
    RowFilter selection; // rows for which it is false are left out
    QString title;
    QStringList headings;
    QSet<QString> hidden;
};

ComputedTable compute(const ReportDefinition& definition, const ReportInput& input);

// Computes a report from rows handed one at a time, in the layout's order
// already (a statement ordered by orderClause()): nothing but the lines
// made so far is kept. `input`'s rows are not read; its selection, title,
// headings and hide switches are.
class TableBuilder
{
public:
    TableBuilder(const ReportDefinition& definition, const ReportInput& input);
    ~TableBuilder();
    // The current row of `row`.
    void add(const core::Rows& row);
    // The rows come in the order of the layout's first `fields` sort fields
    // only (the order a key gives): each run of rows alike in those is put
    // in the order of the rest before its rows are added.
    void finishSortPast(int fields);
    // The header and footer blocks from this row rather than from the
    // first row added.
    void takeBlocksFrom(const core::Rows& row);
    // Both may be asked from another thread while rows are added.
    qsizetype linesSoFar() const;
    // The table as built so far (no closing totals): to show while the
    // rest is read.
    ComputedTable soFar() const;
    ComputedTable finish();

private:
    struct State;
    std::unique_ptr<State> m;
};

// " ORDER BY ..." for the layout's sort fields; empty when it has none.
QString orderClause(const ReportDefinition& definition);

// A value as a column or block prints it.
QString formatValue(const QVariant& value, Column::Kind kind, const NumberFormat& format);

} // namespace reports
