#pragma once

#include "db/ResultSet.h"
#include "reports/ReportDefinition.h"

#include <QDateTime>
#include <QSet>
#include <functional>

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
    QVector<TableRow> rows;
    ChartData chart; // above the table on the first page
    QVector<QPair<QString, QString>> footerBlock;
    QString emptyText;
    QDateTime printedAt;
    bool landscape = false;

    int detailCount() const;
    // The table as text rows (header row first): golden files compare this.
    QVector<QStringList> asTextRows(bool withHeader = true) const;
};

using RowFilter = std::function<bool(const db::ResultSet& row)>;

// Everything a report is fed: the rows, a selection, the title, the heading
// lines and the hide switches (section or field names).
struct ReportInput
{
    db::ResultSet rows;
    RowFilter selection; // rows for which it is false are left out
    QString title;
    QStringList headings;
    QSet<QString> hidden;
};

ComputedTable compute(const ReportDefinition& definition, const ReportInput& input);

// A value as a column or block prints it.
QString formatValue(const QVariant& value, Column::Kind kind, const NumberFormat& format);

} // namespace reports
