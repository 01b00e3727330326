/*
 * Shows a computed report as a scrolling column of A4 pages, with a toolbar for moving between
 * pages, zoom, printing and export. The private PageView scroll area owns a PageRenderer built
 * from the viewer's copy of the table, plus a Pages child that paints only the pages in the
 * exposed area. Pages sit at a fixed pitch of page height plus kGap, and the current page is
 * worked out from the scroll position. PageView reports each possible page change through
 * onChange, which the viewer points at updatePageLabel. Printing and each per-format export work
 * from the stored table.
 */
#include "forms/common/ReportViewer.h"

#include "forms/common/Messenger.h"
#include "reports/PageRenderer.h"
#include "reports/Writers.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

namespace {

QToolButton* tool(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

constexpr int kGap = 12; // between pages, pixels

} // namespace

class ReportViewer::PageView : public QScrollArea
{
public:
    explicit PageView(QWidget* parent) : QScrollArea(parent), m_pages(new Pages(this))
    {
        setObjectName(QStringLiteral("preview"));
        setWidget(m_pages);
        setAlignment(Qt::AlignHCenter);
        setBackgroundRole(QPalette::Dark);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emitChanged(); });
    }

    void setReport(const reports::ComputedTable* table)
    {
        // The renderer is rebuilt for each report and dropped for a null table, which makes
        // pageCount 0 and leaves only the dark background.
        m_renderer.reset(table ? new reports::PageRenderer(*table) : nullptr);
        m_landscape = table && table->landscape;
        relayout();
        verticalScrollBar()->setValue(0);
    }
    int pageCount() const { return m_renderer ? m_renderer->pageCount() : 0; }
    // The page at the top of the view (1-based).
    int currentPage() const
    {
        // A page slot is pitch pixels tall, and adding a third of it makes a page current once the
        // view is that close to its slot. At 96 dpi and zoom 1 a portrait page is 1122 pixels with
        // pitch 1134, so scroll values from 756 on give page 2. With no pages the result is 0.
        const int pitch = pageSize().height() + kGap;
        return pageCount() == 0
                   ? 0
                   : qBound(1, (verticalScrollBar()->value() + pitch / 3) / pitch + 1, pageCount());
    }
    void setCurrentPage(int page)
    {
        // The page is clamped to 1..pageCount (1 when empty) and the view scrolls to the start of
        // its slot, which leaves the gap above the page in view.
        verticalScrollBar()->setValue((qBound(1, page, qMax(1, pageCount())) - 1) *
                                      (pageSize().height() + kGap));
    }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom)
    {
        // The page is read before relayout changes the pitch and restored after it, so zooming
        // keeps the same page at the top.
        const int page = currentPage();
        // Zoom is bounded to 10 to 500 %. With the toolbar's factor of 1.25 the steps from 100 %
        // are 125, 156.25 and so on up to the cap. Setting a zoom leaves fit-width mode.
        m_zoom = qBound(0.1, zoom, 5.0);
        m_fitWidth = false;
        relayout();
        setCurrentPage(page);
    }
    void fitToWidth()
    {
        const int page = currentPage();
        m_fitWidth = true;
        relayout();
        setCurrentPage(page);
    }

    // Called when the page in sight may have changed.
    std::function<void()> onChange;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // Only fit-width scaling depends on the viewport width, so other modes keep their layout
        // on resize.
        if (m_fitWidth)
            relayout();
    }

private:
    class Pages : public QWidget
    {
    public:
        explicit Pages(PageView* view) : m_view(view) {}

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            QPainter p(this);
            p.fillRect(event->rect(), palette().dark());
            if (!m_view->m_renderer)
                return;
            const QSize page = m_view->pageSize();
            const int x = (width() - page.width()) / 2;
            const int pitch = page.height() + kGap;
            // Page i's slot starts at i times the pitch, so dividing the exposed area's edges by
            // the pitch gives the first and last index to paint. The last is clamped to the final
            // page.
            const int first = qMax(0, (event->rect().top() - kGap) / pitch);
            const int last = qMin(m_view->pageCount() - 1, event->rect().bottom() / pitch);
            for (int i = first; i <= last; ++i) {
                const QRect r(x, kGap + i * pitch, page.width(), page.height());
                // A dark copy three pixels down and right, drawn first, acts as a shadow behind
                // the white sheet.
                p.fillRect(r.translated(3, 3), QColor(60, 60, 60));
                p.fillRect(r, Qt::white);
                p.save();
                p.translate(r.topLeft());
                // The renderer paints in points at the device's resolution:
                // the zoom scales that on to the screen.
                p.scale(m_view->scale(), m_view->scale());
                // The clip is the page in renderer units (the pixel size divided by the scale), so
                // nothing spills past the sheet into the gap.
                p.setClipRect(QRectF(0, 0, page.width() / m_view->scale(), page.height() / m_view->scale()));
                m_view->m_renderer->paintPage(p, i);
                p.restore();
            }
        }

    private:
        PageView* m_view;
    };

    // One page on screen, in pixels.
    QSize pageSize() const
    {
        // A4 is 595 by 842 points, swapped for landscape; dividing by 72 gives inches, and the
        // logical dpi turns those into pixels.
        const double w = (m_landscape ? 842 : 595) / 72.0 * logicalDpiX();
        const double h = (m_landscape ? 595 : 842) / 72.0 * logicalDpiY();
        return QSize(int(w * scale()), int(h * scale()));
    }
    double scale() const
    {
        if (!m_fitWidth)
            return m_zoom;
        const double w = (m_landscape ? 842 : 595) / 72.0 * logicalDpiX();
        // Fit width fills the viewport less one gap on each side. A portrait page at 96 dpi in an
        // 820-pixel viewport gives (820 − 24) / 793.3 ≈ 1.003. The scale never drops below 0.1.
        return qMax(0.1, (viewport()->width() - 2 * kGap) / w);
    }
    void relayout()
    {
        const QSize page = pageSize();
        const int pages = pageCount();
        // The content is at least as wide as the viewport so centring works, and as tall as all
        // page slots plus the top gap; with no pages it just fills the viewport.
        m_pages->resize(qMax(page.width() + 2 * kGap, viewport()->width()),
                        pages == 0 ? viewport()->height() : kGap + pages * (page.height() + kGap));
        m_pages->update();
        emitChanged();
    }
    void emitChanged()
    {
        if (onChange)
            onChange();
    }

    Pages* m_pages;
    std::unique_ptr<reports::PageRenderer> m_renderer;
    double m_zoom = 1.0;
    bool m_fitWidth = false;
    bool m_landscape = false;
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CRViewer1"));
    // High resolution in full-page mode makes the printer's page the whole sheet, which matches
    // the zero margins showReport sets.
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setFullPage(true);
    m_preview = new PageView(this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));

    auto* bar = new QHBoxLayout;
    auto* first = tool(this, "cmdFirstPage", QStringLiteral("|<"), tr("First page"));
    auto* prev = tool(this, "cmdPrevPage", QStringLiteral("<"), tr("Previous page (Page Up)"));
    auto* next = tool(this, "cmdNextPage", QStringLiteral(">"), tr("Next page (Page Down)"));
    auto* last = tool(this, "cmdLastPage", QStringLiteral(">|"), tr("Last page"));
    auto* zoomOut = tool(this, "cmdZoomOut", QStringLiteral("-"), tr("Zoom out"));
    auto* zoomIn = tool(this, "cmdZoomIn", QStringLiteral("+"), tr("Zoom in"));
    auto* actual = tool(this, "cmdZoom100", QStringLiteral("100 %"), tr("Actual size"));
    auto* fit = tool(this, "cmdFitWidth", tr("Fit width"), tr("Fit the page width"));
    auto* print = tool(this, "cmdPrint", tr("&Print..."), tr("Print the report (Ctrl+P)"));
    // A button for each export format the report layer has, named by its
    // file suffix ("cmdExportPdf").
    QList<QToolButton*> exports;
    for (const QString& format : reports::writerNames()) {
        const std::unique_ptr<reports::ReportWriter> writer = reports::writerFor(format);
        QString suffix = writer->suffix();
        suffix[0] = suffix[0].toUpper();
        const QByteArray objectName = "cmdExport" + suffix.toLatin1();
        QToolButton* b = tool(this, objectName.constData(), format, tr("Save as %1").arg(writer->what()));
        // The format is captured by value, so each button still exports in its own format after
        // the loop has moved on.
        connect(b, &QToolButton::clicked, this, [this, format] { exportAs(format); });
        exports << b;
    }
    for (QWidget* w :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(prev), static_cast<QWidget*>(m_pageLabel),
          static_cast<QWidget*>(next), static_cast<QWidget*>(last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    for (QToolButton* b : {zoomOut, zoomIn, actual, fit})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(print);
    for (QToolButton* b : exports)
        bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);

    // Scrolling, zoom and relayout all reach updatePageLabel through this callback; the button
    // handlers also call it straight after moving.
    m_preview->onChange = [this] { updatePageLabel(); };
    connect(first, &QToolButton::clicked, this, [this] {
        m_preview->setCurrentPage(1);
        updatePageLabel();
    });
    connect(prev, &QToolButton::clicked, this, [this] {
        m_preview->setCurrentPage(qMax(1, m_preview->currentPage() - 1));
        updatePageLabel();
    });
    connect(next, &QToolButton::clicked, this, [this] {
        // With no pages qMin gives 0, which setCurrentPage clamps to 1, scrolling to the top.
        m_preview->setCurrentPage(qMin(pageCount(), m_preview->currentPage() + 1));
        updatePageLabel();
    });
    connect(last, &QToolButton::clicked, this, [this] {
        m_preview->setCurrentPage(pageCount());
        updatePageLabel();
    });
    connect(zoomIn, &QToolButton::clicked, this, [this] { m_preview->setZoom(m_preview->zoom() * 1.25); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { m_preview->setZoom(m_preview->zoom() / 1.25); });
    connect(actual, &QToolButton::clicked, this, [this] { setZoomPercent(100); });
    connect(fit, &QToolButton::clicked, this, [this] { m_preview->fitToWidth(); });
    connect(print, &QToolButton::clicked, this, [this] {
        if (!m_table)
            return;
        QPrintDialog dialog(m_printer, this);
        if (dialog.exec() == QDialog::Accepted)
            reports::PageRenderer(*m_table).render(m_printer);
    });
    // The keyboard works the pages too.
    const auto key = [this](const QKeySequence& seq, QToolButton* button) {
        auto* s = new QShortcut(seq, this);
        // The shortcuts work only while focus is inside the viewer, and they click the buttons, so
        // keys and mouse take the same path.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, button, &QToolButton::click);
    };
    key(QKeySequence(Qt::Key_PageUp), prev);
    key(QKeySequence(Qt::Key_PageDown), next);
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), first);
    key(QKeySequence(Qt::CTRL | Qt::Key_End), last);
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), zoomIn);
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), zoomOut);
    key(QKeySequence::Print, print);
    updatePageLabel();
}

ReportViewer::~ReportViewer()
{
    // QPrinter is not a QObject and has no parent, so it is deleted here; deleting the preview
    // removes it from the viewer's children first.
    delete m_preview;
    delete m_printer;
}

void ReportViewer::showReport(const reports::ComputedTable& table)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The viewer keeps its own copy of the table, which the preview's renderer, printing and the
    // exports all work from.
    m_table = std::make_unique<reports::ComputedTable>(table);
    m_printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         table.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
    m_preview->setReport(m_table.get());
    // A new report always opens at 100 %, which also leaves fit-width mode.
    setZoomPercent(100);
    // The top of the first page, where the heading is, comes first.
    m_preview->setCurrentPage(1);
    updatePageLabel();
    QApplication::restoreOverrideCursor();
}

void ReportViewer::clear()
{
    // The preview's renderer is dropped before the table it was built from is freed.
    m_preview->setReport(nullptr);
    m_table.reset();
    updatePageLabel();
}

int ReportViewer::pageCount() const
{
    return m_preview->pageCount();
}

int ReportViewer::currentPage() const
{
    return m_preview->currentPage();
}

void ReportViewer::setZoomPercent(int percent)
{
    // 100 % is the page at its paper size on the screen.
    m_preview->setZoom(percent / 100.0);
}

void ReportViewer::updatePageLabel()
{
    const int pages = pageCount();
    m_pageLabel->setText(
        pages == 0 ? QString()
                   : tr("Page %1 of %2").arg(qBound(1, m_preview->currentPage(), pages)).arg(pages));
}

bool ReportViewer::hasReportToSave() const
{
    // With no report, this query tells the user before returning false.
    if (!m_table)
        Messenger::information(tr("There is no report to save: show one first."), QString());
    return m_table != nullptr;
}

bool ReportViewer::exportTo(const QString& format, const QString& path)
{
    if (!hasReportToSave())
        return false;
    const std::unique_ptr<reports::ReportWriter> writer = reports::writerFor(format);
    // An unknown format returns false with no message.
    if (!writer)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = writer->write(*m_table, path);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Messenger::error(writer->errorString());
    return ok;
}

void ReportViewer::exportAs(const QString& format)
{
    const std::unique_ptr<reports::ReportWriter> writer = reports::writerFor(format);
    if (!hasReportToSave() || !writer)
        return;
    // The suggested name is the title, or the name when there is no title, with runs of whitespace
    // collapsed; an empty result becomes report. A title of "  Cash  Book " with suffix pdf
    // suggests Cash Book.pdf in the documents folder.
    const QString base = (m_table->title.isEmpty() ? m_table->name : m_table->title).simplified();
    const QString suggested = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' +
                              (base.isEmpty() ? QStringLiteral("report") : base) + u'.' + writer->suffix();
    QString path = QFileDialog::getSaveFileName(this, tr("Save the report as %1").arg(format), suggested,
                                                writer->fileFilter());
    if (path.isEmpty())
        return;
    // The suffix is added only when missing, compared ignoring case: ledger becomes ledger.pdf,
    // while ledger.PDF is kept.
    if (!path.endsWith(u'.' + writer->suffix(), Qt::CaseInsensitive))
        path += u'.' + writer->suffix();
    exportTo(format, path);
}

} // namespace forms
