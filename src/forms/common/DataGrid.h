#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace forms {

// A list grid's column: header, width in twips (0 hides it) and alignment.
struct GridColumn
{
    QString header;
    int widthTwips;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Rows of text held in memory; tens of thousands fill at once. A column may
// be "merged": a value equal to the one above it is shown once.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QVector<GridColumn>& columns);
    void setRows(QVector<QStringList> rows);
    void setMergedColumn(int column) { m_merged = column; }
    const QVector<GridColumn>& columns() const { return m_columns; }
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<GridColumn> m_columns;
    QVector<QStringList> m_rows;
    int m_merged = -1;
};

// The list grid of the master-data forms: a header row, hidden zero-width
// columns, whole-row selection, and a double-click that names a row.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Resets the grid to its header row.
    void setColumns(const QVector<GridColumn>& columns);
    void setRows(QVector<QStringList> rows);
    void setMergedColumn(int column) { m_model->setMergedColumn(column); }
    int rows() const { return m_model->rowCount(); }
    QString text(int row, int column) const { return m_model->text(row, column); }
    // The selected row, -1 when none.
    int selectedRow() const;

signals:
    void rowDoubleClicked(int row);

private:
    GridModel* m_model;
};

inline int twipsToPixels(int twips)
{
    return twips / 15;
}

} // namespace forms
