/*
 * Lays out a computed table on A4 pages measured in points, then paints it. The constructor fixes
 * every column's x and width, and paginate splits the rows into Page records using heights that
 * paintPage draws with later. paintPage scales the painter from device dots to points and draws,
 * top to bottom: the headings, the header block and chart (first page only), the column header
 * band, the page's rows, the footer block when the page carries it, and the foot. headerHeight and
 * footerBlockHeight must keep matching what paintPage advances, or rows run into the foot.
 */
#include "reports/PageRenderer.h"

#include "core/Dates.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// All layout is in points (1/72 inch) on an A4 page.
constexpr double kMargin = 32;
constexpr double kLine = 13;         // one table line
constexpr double kBodySize = 8.5;    // table text, points
constexpr double kFootSpace = 22;    // the page foot
// Only the first page reserves this height; paintChart gets 10 points less, which leaves a gap
// above the column headers.
constexpr double kChartHeight = 190; // a chart above the table, first page

// The painter is scaled to points, so a font is sized in device points
// divided by the same scale: `size` ends up `size` points on paper.
QFont font(const QPainter& p, double size, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The point size is converted to device pixels as size × dpi / 72, so this yields `size`
    // pixels, which the painter's dpi/72 scale restores. At 300 dpi, 8.5 becomes about 2.04
    // "points", 8.5 pixels before scaling and about 35.4 after, which is 8.5 points on paper.
    f.setPointSizeF(size * 72.0 / p.device()->logicalDpiY());
    f.setBold(bold);
    return f;
}

QFontMetricsF metrics(const QPainter& p)
{
    // Taking the device as well as the font measures in the same scaled units that font() sized
    // for.
    return QFontMetricsF(p.font(), p.device());
}

// Metrics in points, before any painter exists (for laying out).
QFontMetricsF pointMetrics(double size, bool bold = false)
{
    // Built once, on the first call, and reused by every later call.
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(2835); // 72 dots per inch: a dot is a point
        i.setDotsPerMeterY(2835);
        return i;
    }();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(size);
    f.setBold(bold);
    return QFontMetricsF(f, &device);
}

// A footer value wider than its box wraps, by words, in this width.
constexpr double kFooterValueW = 100;
constexpr double kFooterWideW = 220;

// Returns one line when the value fits the narrow box. Otherwise it returns a label line plus the
// wrapped text height, rounded up to whole lines: a wrapped height of 30 gives ceil(30/13) = 3
// lines, so 13 + 39 = 52. paintPage calls this too, so the reserved and the drawn heights agree.
double footerValueHeight(const QString& value)
{
    const QFontMetricsF fm = pointMetrics(kBodySize);
    if (fm.horizontalAdvance(value) <= kFooterValueW)
        return kLine;
    return kLine +
           std::ceil(fm.boundingRect(QRectF(0, 0, kFooterWideW, 1e5), Qt::TextWordWrap, value).height() /
                     kLine) *
               kLine;
}

} // namespace

PageRenderer::PageRenderer(const ComputedTable& table) : m_table(table)
{
    // A4 is 595 × 842 points; landscape swaps the two.
    m_pageW = table.landscape ? 842 : 595;
    m_pageH = table.landscape ? 595 : 842;
    double weights = 0;
    for (const Column& c : table.columns)
        weights += c.width;
    double x = kMargin;
    const double usable = m_pageW - 2 * kMargin;
    // Each column as wide as its share, but never narrower than its header
    // (read whole); what that takes comes off the columns wider than theirs.
    // A short text column (a type, a mode) also fits its widest entry when
    // the page has the room: "Purchase Return" is read whole.
    const QFontMetricsF body = pointMetrics(kBodySize), bold = pointMetrics(kBodySize, true);
    QVector<double> headerLeast, cellLeast;
    double cellsTotal = 0;
    for (int c = 0; c < table.columns.size(); ++c) {
        const Column& col = table.columns[c];
        // A column of zero weight gets no minimum. The 6 points leave room for the 2-point inset
        // on each side that paintPage uses when it draws the text.
        const double header = col.width > 0 ? bold.horizontalAdvance(col.header) + 6 : 0;
        double widest = header;
        if (col.width > 0 && col.kind == Column::Kind::Text)
            for (int r = 0; r < table.rows.size() && r < 500; ++r)
                widest = qMax(widest, body.horizontalAdvance(table.rows[r].texts.value(c)) + 6);
        headerLeast << header;
        // A cell-driven minimum never exceeds a quarter of the usable width.
        cellLeast << qMin(widest, usable / 4);
        cellsTotal += cellLeast.last();
    }
    // The cell minimums apply only while they sum to at most 90% of the usable width; otherwise
    // only the headers set the minimums.
    const QVector<double>& least = cellsTotal <= usable * 0.9 ? cellLeast : headerLeast;
    QVector<double> minimum, width;
    double extra = 0, room = 0;
    for (int c = 0; c < table.columns.size(); ++c) {
        const Column& col = table.columns[c];
        const double share = weights > 0 ? usable * col.width / weights : 0;
        const double leastW = least[c];
        minimum << leastW;
        width << qMax(share, leastW);
        // extra is what the minimums take beyond the shares; room is what the other columns have
        // above their minimums.
        extra += qMax(0.0, leastW - share);
        room += qMax(0.0, share - leastW);
    }
    // Every column above its minimum gives up the same fraction, extra / room, of its surplus,
    // capped at 1 so that none drops below its minimum. Example: usable 531, weights 1 and 3 give
    // shares 132.75 and 398.25. With minimums 160 and 50, extra is 27.25 and room is 348.25, so
    // the second column shrinks by 27.25 to 371 and the total stays 531.
    for (int i = 0; i < width.size() && extra > 0 && room > 0; ++i)
        if (width[i] > minimum[i])
            width[i] -= qMin(1.0, extra / room) * (width[i] - minimum[i]);
    for (const double w : width) {
        m_columnX << x;
        m_columnW << w;
        x += w;
    }
    // Runs last, once m_pageW and m_pageH are set, because its heights depend on them.
    paginate();
}

// Mirrors paintPage step by step. It starts at the top margin, adds 20 for the first heading line
// and 12 for each other, 18 for the title, and 6 for the 2 + 4 around the rule. The header block
// and chart are added only when withBlock is set, and the column header band takes kLine + 4.
double PageRenderer::headerHeight(bool withBlock) const
{
    double h = kMargin;
    for (int i = 0; i < m_table.headings.size(); ++i)
        h += i == 0 ? 20 : 12;
    if (!m_table.title.isEmpty())
        h += 18;
    h += 6;
    if (withBlock && !m_table.headerBlock.isEmpty())
        h += blockRows() * kLine + 8;
    if (withBlock && !m_table.chart.isEmpty())
        h += kChartHeight;
    return h + kLine + 4; // column headers
}

double PageRenderer::footerBlockHeight() const
{
    // A table without a footer block reserves nothing for it.
    if (m_table.footerBlock.isEmpty())
        return 0;
    double h = 10;
    for (const auto& field : m_table.footerBlock)
        h += footerValueHeight(field.second);
    return h;
}

// The do-while yields at least one page, even for a table with no rows.
void PageRenderer::paginate()
{
    const TableRows& rows = m_table.rows;
    // Rows must end above the foot band. In portrait with no headings, title or block, the header
    // ends at 32 + 6 + 17 = 55 and the bottom is 788, so 56 rows fit (55 + 57 × 13 = 796 > 788).
    const double bottom = m_pageH - kMargin - kFootSpace;
    int row = 0;
    bool first = true;
    do {
        Page page;
        page.headerBlock = first;
        page.firstRow = row;
        double y = headerHeight(first);
        while (row < rows.size() && y + kLine <= bottom) {
            // A group header goes with the line after it.
            if (y + 2 * kLine > bottom && page.rowCount > 0 && rows[row].kind == TableRow::Kind::GroupHeader)
                break;
            y += kLine;
            ++row;
            ++page.rowCount;
        }
        // The footer block stays on the last row's page only if all of it fits there. An empty
        // table also reserves the line for emptyText.
        if (row >= rows.size() && y + footerBlockHeight() + (rows.isEmpty() ? kLine : 0) <= bottom)
            page.footerBlock = true;
        m_pages << page;
        first = false;
        // Otherwise a page with no rows and no header block carries the footer block. Because row
        // has reached the end, the loop then stops.
        if (row >= rows.size() && !page.footerBlock) {
            Page last;
            last.firstRow = row;
            last.footerBlock = true;
            m_pages << last;
        }
    } while (row < rows.size());
}

void PageRenderer::paintPage(QPainter& p, int index) const
{
    const Page& page = m_pages.at(index);
    // save and restore leave the caller's painter transform, pen and font as they were.
    p.save();
    const double scale = p.device()->logicalDpiX() / 72.0;
    // Each axis is scaled by its own dpi, so from here on one unit is one point.
    p.scale(scale, p.device()->logicalDpiY() / 72.0);
    p.setPen(Qt::black); // whatever the device's painter started with
    const double usable = m_pageW - 2 * kMargin;
    double y = kMargin;

    // Heading lines and title.
    for (int i = 0; i < m_table.headings.size(); ++i) {
        p.setFont(i == 0 ? font(p, 15, true) : font(p, 9));
        const double h = i == 0 ? 20 : 12;
        p.drawText(QRectF(kMargin, y, usable, h), Qt::AlignHCenter | Qt::AlignVCenter, m_table.headings[i]);
        y += h;
    }
    if (!m_table.title.isEmpty()) {
        p.setFont(font(p, 11, true));
        p.drawText(QRectF(kMargin, y, usable, 18), Qt::AlignHCenter | Qt::AlignVCenter, m_table.title);
        y += 18;
    }
    // The 2 points above the rule and the 4 below it make the 6 counted in headerHeight.
    y += 2;
    p.setPen(QPen(Qt::black, 0.8));
    p.drawLine(QPointF(kMargin, y), QPointF(m_pageW - kMargin, y));
    y += 4;

    // The heading block, in two columns of label and value.
    if (page.headerBlock && !m_table.headerBlock.isEmpty()) {
        const double half = usable / 2;
        for (int i = 0; i < m_table.headerBlock.size(); ++i) {
            // Even-indexed fields go in the left half and odd-indexed fields in the right, so
            // fields 0 and 1 share the first row.
            const double x = kMargin + (i % 2) * half;
            const int row = i / 2; // two fields a row
            const double rowY = y + row * kLine;
            p.setFont(font(p, kBodySize, true));
            const QFontMetricsF labels = metrics(p);
            const double labelW = 80;
            p.drawText(QRectF(x, rowY, labelW, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                       labels.elidedText(m_table.headerBlock[i].first, Qt::ElideRight, labelW));
            p.setFont(font(p, kBodySize));
            const QFontMetricsF values = metrics(p);
            p.drawText(QRectF(x + labelW, rowY, half - labelW - 6, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                       values.elidedText(m_table.headerBlock[i].second, Qt::ElideRight, half - labelW - 6));
        }
        y += blockRows() * kLine + 8;
    }

    if (page.headerBlock && !m_table.chart.isEmpty()) {
        paintChart(p, QRectF(kMargin, y, usable, kChartHeight - 10));
        y += kChartHeight;
    }

    // Column headers, on every page.
    p.fillRect(QRectF(kMargin, y, usable, kLine + 2), QColor(225, 232, 240));
    p.setFont(font(p, kBodySize, true));
    const QFontMetricsF bold = metrics(p);
    for (int c = 0; c < m_table.columns.size(); ++c) {
        const Column& col = m_table.columns[c];
        p.drawText(QRectF(m_columnX[c] + 2, y, m_columnW[c] - 4, kLine + 2), col.align | Qt::AlignVCenter,
                   bold.elidedText(col.header, Qt::ElideRight, m_columnW[c] - 4));
    }
    y += kLine + 4;

    // The lines of this page.
    if (m_table.rows.isEmpty() && index == 0) {
        p.setFont(font(p, kBodySize));
        p.drawText(QRectF(kMargin, y, usable, kLine), Qt::AlignLeft | Qt::AlignVCenter, m_table.emptyText);
        y += kLine;
    }
    for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
        const TableRow& row = m_table.rows[r];
        // Every row kind except Detail is drawn bold.
        const bool strong = row.kind != TableRow::Kind::Detail;
        p.setFont(font(p, kBodySize, strong));
        const QFontMetricsF fm = metrics(p);
        if (row.kind == TableRow::Kind::GroupHeader) {
            // Each nesting level indents the group label by 8 points.
            p.drawText(QRectF(kMargin + 2 + row.level * 8, y, usable - 4, kLine),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(row.label, Qt::ElideRight, usable - 4));
        } else {
            if (row.kind != TableRow::Kind::Detail) {
                p.setPen(QPen(Qt::black, 0.5));
                p.drawLine(QPointF(kMargin, y), QPointF(m_pageW - kMargin, y));
            }
            int from = 0;
            // Example: texts "", "", "12.00" with a label. from becomes 2, the label spans from
            // the left margin to 4 points short of column 2, and cells are drawn from column 2 on.
            // If every cell is empty, the label runs to the right margin.
            if (row.kind != TableRow::Kind::Detail && !row.label.isEmpty()) {
                // The label takes the empty cells at the left.
                while (from < row.texts.size() && row.texts[from].isEmpty())
                    ++from;
                const double w =
                    (from < m_columnX.size() ? m_columnX[from] : m_pageW - kMargin) - kMargin - 4;
                p.drawText(QRectF(kMargin + 2, y, w, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                           fm.elidedText(row.label, Qt::ElideRight, w));
            }
            // Bounded by both counts, so a row with fewer or more texts than columns draws only
            // the cells they share.
            for (int c = from; c < m_table.columns.size() && c < row.texts.size(); ++c)
                p.drawText(QRectF(m_columnX[c] + 2, y, m_columnW[c] - 4, kLine),
                           m_table.columns[c].align | Qt::AlignVCenter,
                           fm.elidedText(row.texts[c], Qt::ElideRight, m_columnW[c] - 4));
        }
        y += kLine;
    }

    // The footing block, right-aligned under the table.
    if (page.footerBlock && !m_table.footerBlock.isEmpty()) {
        y += 6;
        p.setPen(QPen(Qt::black, 0.8));
        p.drawLine(QPointF(m_pageW - kMargin - 220, y - 3), QPointF(m_pageW - kMargin, y - 3));
        for (const auto& [label, value] : m_table.footerBlock) {
            p.setFont(font(p, kBodySize, true));
            p.drawText(QRectF(m_pageW - kMargin - 220, y, 120, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                       label);
            p.setFont(font(p, kBodySize));
            const double h = footerValueHeight(value);
            // footerValueHeight decides between the right-aligned one-line value and the wrapped
            // text set under its label.
            if (h <= kLine) {
                p.drawText(QRectF(m_pageW - kMargin - kFooterValueW, y, kFooterValueW, kLine),
                           Qt::AlignRight | Qt::AlignVCenter, value);
            } else {
                // A long text (the remarks) under its label, wrapped by words.
                p.drawText(QRectF(m_pageW - kMargin - kFooterWideW, y + kLine, kFooterWideW, h - kLine),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
            }
            // Advancing by the same height footerBlockHeight counted keeps the block inside the
            // space paginate reserved.
            y += h;
        }
    }

    // The foot: print date and "Page n of m".
    const double footY = m_pageH - kMargin - kLine;
    p.setPen(QPen(Qt::black, 0.5));
    p.drawLine(QPointF(kMargin, footY - 2), QPointF(m_pageW - kMargin, footY - 2));
    p.setFont(font(p, 7.5));
    p.drawText(QRectF(kMargin, footY, usable / 2, kLine), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Printed ") + core::shortDate(m_table.printedAt.date()) + u' ' +
                   QLocale::c().toString(m_table.printedAt.time(), QStringLiteral("hh:mm")));
    p.drawText(QRectF(kMargin + usable / 2, footY, usable / 2, kLine), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Page %1 of %2").arg(index + 1).arg(pageCount()));
    p.restore();
}

bool PageRenderer::render(QPagedPaintDevice* device) const
{
    QPainter p;
    // A device the painter cannot open paints nothing and yields false.
    if (!p.begin(device))
        return false;
    for (int i = 0; i < pageCount(); ++i) {
        // A paged device starts on its first page, so a new page is requested only between pages.
        if (i > 0)
            device->newPage();
        paintPage(p, i);
    }
    // The result is whether the painter finished cleanly on the device.
    return p.end();
}

void PageRenderer::paintChart(QPainter& p, const QRectF& area) const
{
    // Grouped bars, one group a label, on a scale from 0 (or the lowest
    // value below it) to the highest, with a legend and the labels below.
    const ChartData& chart = m_table.chart;
    static const QColor colours[] = {QColor(46, 110, 180), QColor(230, 140, 40), QColor(80, 160, 90),
                                     QColor(170, 70, 70)};
    // Starting both bounds at 0 keeps zero on the scale even when every value is positive or every
    // value is negative.
    double high = 0, low = 0;
    for (const auto& series : chart.series)
        for (double v : series.second) {
            high = std::max(high, v);
            low = std::min(low, v);
        }
    // With no data or all values equal, a span of 1 keeps yOf from dividing by zero.
    if (high == low)
        high = low + 1;
    p.setFont(font(p, 7.5));
    const QFontMetricsF fm = metrics(p);
    // axisW leaves 54 points at the left for the scale numbers.
    const double legendH = kLine, labelsH = kLine, axisW = 54;
    const QRectF plot(area.left() + axisW, area.top() + legendH, area.width() - axisW,
                      area.height() - legendH - labelsH);
    // Legend.
    double x = plot.left();
    for (int s = 0; s < chart.series.size(); ++s) {
        // Series colours repeat after four.
        p.fillRect(QRectF(x, area.top() + 3, 8, 7), colours[s % 4]);
        p.drawText(QPointF(x + 11, area.top() + 10), chart.series[s].first);
        x += 16 + fm.horizontalAdvance(chart.series[s].first);
    }
    // Scale: five lines.
    const auto yOf = [&](double v) { return plot.bottom() - (v - low) / (high - low) * plot.height(); };
    p.setPen(QPen(QColor(200, 200, 200), 0.5));
    // Five grid lines, at 0, ¼, ½, ¾ and all of the span. The pen switches to black for each
    // number and back to grey for the next line.
    for (int i = 0; i <= 4; ++i) {
        const double v = low + (high - low) * i / 4;
        p.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), yOf(v) - 6, axisW - 4, 12), Qt::AlignRight | Qt::AlignVCenter,
                   QLocale::c().toString(v, 'f', 0));
        p.setPen(QPen(QColor(200, 200, 200), 0.5));
    }
    p.setPen(Qt::black);
    const int groups = int(chart.labels.size());
    // With no labels the divisor stays 1, and no group is drawn.
    const double groupW = plot.width() / std::max(1, groups);
    // The bars of a group fill its middle 80% (10% margin on each side), and each bar is drawn at
    // 92% of its slot so that neighbours stay apart.
    const double barW = groupW * 0.8 / std::max<qsizetype>(1, chart.series.size());
    for (int g = 0; g < groups; ++g) {
        const double gx = plot.left() + g * groupW + groupW * 0.1;
        for (int s = 0; s < chart.series.size(); ++s) {
            // value() gives 0 for a series with fewer values than labels.
            const double v = chart.series[s].second.value(g);
            // A bar always spans from zero toward its value, so a negative value hangs below the
            // zero line.
            const double top = yOf(std::max(v, 0.0)), bottom = yOf(std::min(v, 0.0));
            p.fillRect(QRectF(gx + s * barW, top, barW * 0.92, bottom - top), colours[s % 4]);
        }
        p.drawText(QRectF(plot.left() + g * groupW, plot.bottom() + 1, groupW, labelsH),
                   Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(chart.labels[g], Qt::ElideRight, groupW));
    }
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
}

} // namespace reports
