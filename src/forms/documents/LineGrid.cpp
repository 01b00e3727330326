/*
 * A read-only table that selects whole rows and numbers its lines from 1, while Qt numbers rows
 * from 0; each method shifts by one. reset lays out the columns and keeps their alignments. Cells
 * are made on first write, and each holds a shown text and a key.
 */
#include "forms/documents/LineGrid.h"

#include <QHeaderView>

namespace forms {

LineGrid::LineGrid(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit lineDoubleClicked(row + 1); });
}

void LineGrid::reset(const QVector<GridColumn>& columns)
{
    // clear() drops the items and headers but keeps the size, so the row count is zeroed
    // separately.
    clear();
    setRowCount(0);
    setColumnCount(int(columns.size()));
    QStringList headers;
    for (const GridColumn& c : columns)
        headers << c.header;
    setHorizontalHeaderLabels(headers);
    for (int i = 0; i < columns.size(); ++i) {
        // A width of 0 hides the column, but its cells can still be written.
        setColumnHidden(i, columns[i].widthTwips == 0);
        // Never narrower than its header: a header is read whole.
        if (columns[i].widthTwips > 0)
            setColumnWidth(i,
                           qMax(twipsToPixels(columns[i].widthTwips),
                                horizontalHeader()->fontMetrics().horizontalAdvance(columns[i].header) + 16));
        horizontalHeaderItem(i)->setTextAlignment(Qt::AlignCenter);
    }
    // The item name takes the room the other columns leave.
    if (columns.size() > 1)
        horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Kept for the cells that cell() creates later, each with vertical centring added.
    m_alignments.clear();
    for (const GridColumn& c : columns)
        m_alignments << (c.alignment | Qt::AlignVCenter);
}

int LineGrid::appendLine()
{
    const int row = rowCount();
    insertRow(row);
    // Returns the new line's number; on an empty grid row 0 is inserted and 1 returned.
    return row + 1;
}

void LineGrid::removeLine(int line)
{
    // A line outside 1..rowCount, such as 0, is ignored.
    if (line >= 1 && line <= rowCount())
        removeRow(line - 1);
}

QString LineGrid::text(int line, int column) const
{
    const QTableWidgetItem* cell = item(line - 1, column);
    // A cell never written reads as empty text.
    return cell ? cell->text() : QString();
}

QTableWidgetItem* LineGrid::cell(int line, int column)
{
    QTableWidgetItem* c = item(line - 1, column);
    if (!c) {
        c = new QTableWidgetItem;
        // A column beyond those given to reset gets centred text.
        c->setTextAlignment(column < m_alignments.size() ? m_alignments[column] : Qt::AlignCenter);
        setItem(line - 1, column, c);
    }
    return c;
}

void LineGrid::setText(int line, int column, const QString& text)
{
    cell(line, column)->setText(text);
}

QVariant LineGrid::key(int line, int column) const
{
    const QTableWidgetItem* cell = item(line - 1, column);
    return cell ? cell->data(Qt::UserRole) : QVariant();
}

void LineGrid::setKey(int line, int column, const QVariant& key)
{
    // The key sits beside the shown text under Qt::UserRole; key() gives an invalid QVariant for a
    // cell never made.
    cell(line, column)->setData(Qt::UserRole, key);
}

int LineGrid::selectedLine() const
{
    // With no current row, currentRow is -1, so this returns 0, meaning no line.
    return currentRow() + 1;
}

void LineGrid::selectLine(int line)
{
    // Making column 0 current selects the whole line, since selection is by row.
    setCurrentCell(line - 1, 0);
}

} // namespace forms
