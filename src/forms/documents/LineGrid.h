#pragma once

#include "forms/common/DataGrid.h"

#include <QTableWidget>

namespace forms {

// The line grid of a document form. Lines are numbered from 1 as the
// document numbers them (the header row is row 0); every cell holds the
// text it was given, hidden columns included.
class LineGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit LineGrid(QWidget* parent = nullptr);

    // Empties the grid down to its header row with these columns.
    void reset(const QVector<GridColumn>& columns);
    using QTableWidget::reset;
    int lineCount() const { return rowCount(); }
    // Appends an empty line; returns its number.
    int appendLine();
    void removeLine(int line);
    QString text(int line, int column) const;
    void setText(int line, int column, const QString& text);
    // The key of what a cell names (an item's Id), kept beside its text;
    // null when there is none.
    QVariant key(int line, int column) const;
    void setKey(int line, int column, const QVariant& key);
    // The line the cursor is on, 0 when none.
    int selectedLine() const;
    void selectLine(int line);

signals:
    void lineDoubleClicked(int line);

private:
    // The cell, made (aligned as its column) when it has none yet.
    QTableWidgetItem* cell(int line, int column);

    QVector<Qt::Alignment> m_alignments;
};

} // namespace forms
