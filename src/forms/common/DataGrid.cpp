/*
 * A read-only table of text rows for the list grids. GridModel holds column definitions and rows
 * in memory and serves display text, alignment and headers; an optional merged column blanks a
 * value that repeats the row above. DataGrid puts the model in a single-row-selection view, hides
 * or sizes columns from their twip widths, and turns a double-click into the row number.
 */
#include "forms/common/DataGrid.h"

#include <QHeaderView>

namespace forms {

void GridModel::setColumns(const QVector<GridColumn>& columns)
{
    // Changing columns drops all rows, so setRows must follow setColumns.
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    endResetModel();
}

void GridModel::setRows(QVector<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString GridModel::text(int row, int column) const
{
    // An out-of-range row gives empty text, and value gives empty text for a column past the row's
    // end.
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(column);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const QString& value = m_rows[index.row()].at(index.column());
        // Each value is compared with the raw value above it, so the merged values A, A, A, B show
        // as A, "", "", B.
        if (index.column() == m_merged && index.row() > 0 && m_rows[index.row() - 1].value(m_merged) == value)
            return QString();
        return value;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.value(index.column()).alignment | Qt::AlignVCenter);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.value(section).header;
    return {};
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(false);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
}

void DataGrid::setColumns(const QVector<GridColumn>& columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        // A width of 0 hides the column. A negative width neither hides it nor sets its width.
        setColumnHidden(i, columns[i].widthTwips == 0);
        // Never narrower than its header: a header is read whole.
        if (columns[i].widthTwips > 0)
            setColumnWidth(i,
                           qMax(twipsToPixels(columns[i].widthTwips),
                                horizontalHeader()->fontMetrics().horizontalAdvance(columns[i].header) + 16));
    }
}

void DataGrid::setRows(QVector<QStringList> rows)
{
    m_model->setRows(std::move(rows));
}

int DataGrid::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return rows.first().row();
    // With no selection, this falls back to the current cell's row, then to -1.
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

} // namespace forms
