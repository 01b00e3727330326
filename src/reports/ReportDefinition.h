#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <Qt>
#include <functional>

namespace reports {

// How a number prints: fixed decimals, digit grouping, blank instead of 0.
struct NumberFormat
{
    int decimals = 2;
    bool grouping = true;
    bool blankZero = false;
};

// One column of the table: the result column it reads (by name or alias,
// any letter case), its header, its share of the page width, alignment and,
// for numbers, the format. A column may add up in group and report totals,
// or carry a running balance of another column's movement.
struct Column
{
    enum class Kind {
        Text,
        Number,
        Date,  // "dd-MMM-yy"
        Month, // "Dec 2026"
    };
    QString field;
    QString header;
    double width = 1; // relative to the other columns
    Kind kind = Kind::Text;
    Qt::Alignment align = Qt::AlignLeft;
    NumberFormat format;
    bool total = false; // summed in group subtotals and the report total
    // A running balance instead of a field: the sum so far of the first
    // field minus the others (debit, credit), row by row.
    QStringList signedFields;
    // Where the running balance starts: the first field minus the others of
    // the first row (opening debit, opening credit); empty: from nothing.
    QStringList openingFields;
    QString section; // a name the hide switches address; empty: always shown
    // A figure of the row instead of a field: the sum of these fields
    // (opening stock + processed stock).
    QStringList sumOf;
    // Or a figure worked out from the row's fields (a null: printed empty).
    using FieldReader = std::function<QVariant(const QString& field)>;
    std::function<QVariant(const FieldReader& field)> figure;

    static Column text(const QString& field, const QString& header, double width = 1)
    {
        Column c;
        c.field = field;
        c.header = header;
        c.width = width;
        return c;
    }
    static Column number(const QString& field, const QString& header, double width = 1, bool total = false,
                         NumberFormat format = {})
    {
        Column c = text(field, header, width);
        c.kind = Kind::Number;
        c.align = Qt::AlignRight;
        c.total = total;
        c.format = format;
        return c;
    }
    // A document's number: shown as stored, to the right.
    static Column key(const QString& field, const QString& header, double width = 1)
    {
        Column c = text(field, header, width);
        c.align = Qt::AlignRight;
        return c;
    }
    static Column date(const QString& field, const QString& header, double width = 1)
    {
        Column c = text(field, header, width);
        c.kind = Kind::Date;
        return c;
    }
    // The sum of fields of the row.
    static Column sum(const QStringList& fields, const QString& header, double width = 1, bool total = false)
    {
        Column c = number(QString(), header, width, total);
        c.sumOf = fields;
        return c;
    }
    // A figure worked out from the row (`field` reads the row's fields).
    static Column computed(std::function<QVariant(const FieldReader& field)> f, const QString& header,
                           double width = 1, bool total = false)
    {
        Column c = number(QString(), header, width, total);
        c.figure = std::move(f);
        return c;
    }
    // The running balance of the first field minus the others.
    static Column balance(const QStringList& signedFields, const QString& header, double width = 1)
    {
        Column c = number(QString(), header, width);
        c.signedFields = signedFields;
        return c;
    }
};

// A group: rows with the same value of `field` print under a header line
// and end with a subtotal line of the columns that total.
struct Group
{
    QString field;
    QString headerLabel; // printed before the value, e.g. "Customer: "
    bool subtotal = true;

    Group(QString f = {}, QString label = {}, bool withSubtotal = true)
        : field(std::move(f)), headerLabel(std::move(label)), subtotal(withSubtotal)
    {
    }
};

// A label and a value printed once: the document's heading block (client,
// number, date) from the first row, or its footing block (totals).
struct BlockField
{
    QString label;
    QString field;
    Column::Kind kind = Column::Kind::Text;
    NumberFormat format;
    QString section; // hide switch name

    BlockField(QString l = {}, QString f = {}, Column::Kind k = Column::Kind::Text, NumberFormat fmt = {})
        : label(std::move(l)), field(std::move(f)), kind(k), format(fmt)
    {
    }
};

// A report layout, in code: what the page header, the table and the blocks
// show. It holds no data; a Report feeds it each time.
struct ReportDefinition
{
    QString name;
    QString caption; // printed as the title when the window hands none
    bool landscape = false;
    QVector<BlockField> headerBlock; // under the title, from the first row
    QVector<Column> columns;
    QVector<Group> groups; // outermost first
    // The order the rows print in, by these fields (dates, numbers or texts;
    // an empty value first); empty: as the statement gave them.
    QStringList sortBy;
    // A row whose fields named here are all empty is no line of the table
    // (it still feeds the blocks and the opening balance).
    QStringList lineWhenAnyOf;
    QString openingLabel = QStringLiteral("Opening Balance"); // with an opening balance
    // The hide switch that leaves the detail lines out (a summary: group
    // headers, subtotals and total only); empty: none.
    QString detailSection;
    // A bar chart above the table, one bar group a row: the label field and
    // the fields charted (header, field); empty: no chart.
    QString chartLabel;
    QVector<QPair<QString, QString>> chartSeries;
    bool reportTotal = false; // a total line after the last row
    QString totalLabel = QStringLiteral("Total");
    QVector<BlockField> footerBlock; // after the table, from the first row
    QString emptyText = QStringLiteral("Nothing to show.");
};

} // namespace reports
