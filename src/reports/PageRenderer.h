#pragma once

#include "reports/ComputedTable.h"

class QPainter;
class QRectF;
class QPagedPaintDevice;

namespace reports {

// Paints a computed table on A4 pages: the heading lines and title on every
// page, the heading block on the first, the column headers repeated on each
// page, a group header never alone at a page's foot, the footing block kept
// together, and "Page n of m" with the print date at every foot. A column is
// never narrower than its header; a long text of the footing block (the
// remarks) wraps by words; other long texts are shortened with an ellipsis;
// nothing overlaps.
class PageRenderer
{
public:
    explicit PageRenderer(const ComputedTable& table);

    int pageCount() const { return int(m_pages.size()); }
    // Paints one page (0-based) on a painter whose device is one page.
    void paintPage(QPainter& painter, int page) const;
    // Paints every page on the device (a printer or a PDF writer), which
    // must be set to A4 in the table's orientation.
    bool render(QPagedPaintDevice* device) const;

private:
    struct Page
    {
        int firstRow = 0;
        int rowCount = 0;
        bool headerBlock = false;
        bool footerBlock = false;
    };
    void paginate();
    double headerHeight(bool withBlock) const;
    // The rows of the header block: two fields a row.
    int blockRows() const { return int((m_table.headerBlock.size() + 1) / 2); }
    double footerBlockHeight() const;
    void paintChart(QPainter& painter, const QRectF& area) const;

    const ComputedTable& m_table;
    QVector<Page> m_pages;
    QVector<double> m_columnX, m_columnW;
    double m_pageW = 0, m_pageH = 0;
};

} // namespace reports
