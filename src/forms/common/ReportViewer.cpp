#include "forms/common/ReportViewer.h"

#include "forms/common/Messenger.h"
#include "reports/PageRenderer.h"
#include "reports/Writers.h"

#include <QApplication>
#include <QFileDialog>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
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

} // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CRViewer1"));
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setFullPage(true);
    m_preview = new QPrintPreviewWidget(m_printer, this);
    m_preview->setObjectName(QStringLiteral("preview"));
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
    auto* pdf = tool(this, "cmdExportPdf", tr("PDF"), tr("Save as PDF"));
    auto* xlsx = tool(this, "cmdExportXlsx", tr("Excel"), tr("Save as an Excel workbook"));
    auto* csv = tool(this, "cmdExportCsv", tr("CSV"), tr("Save as CSV"));
    for (QWidget* w :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(prev), static_cast<QWidget*>(m_pageLabel),
          static_cast<QWidget*>(next), static_cast<QWidget*>(last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    for (QToolButton* b : {zoomOut, zoomIn, actual, fit})
        bar->addWidget(b);
    bar->addStretch();
    for (QToolButton* b : {print, pdf, xlsx, csv})
        bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (m_table)
            reports::PageRenderer(*m_table).render(printer);
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportViewer::updatePageLabel);
    connect(first, &QToolButton::clicked, this, [this] {
        m_preview->setCurrentPage(1);
        updatePageLabel();
    });
    connect(prev, &QToolButton::clicked, this, [this] {
        m_preview->setCurrentPage(qMax(1, m_preview->currentPage() - 1));
        updatePageLabel();
    });
    connect(next, &QToolButton::clicked, this, [this] {
        m_preview->setCurrentPage(qMin(pageCount(), m_preview->currentPage() + 1));
        updatePageLabel();
    });
    connect(last, &QToolButton::clicked, this, [this] {
        m_preview->setCurrentPage(pageCount());
        updatePageLabel();
    });
    connect(zoomIn, &QToolButton::clicked, this, [this] { m_preview->zoomIn(); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { m_preview->zoomOut(); });
    connect(actual, &QToolButton::clicked, this, [this] { setZoomPercent(100); });
    connect(fit, &QToolButton::clicked, m_preview, &QPrintPreviewWidget::fitToWidth);
    connect(print, &QToolButton::clicked, this, [this] {
        if (!m_table)
            return;
        QPrintDialog dialog(m_printer, this);
        if (dialog.exec() == QDialog::Accepted)
            reports::PageRenderer(*m_table).render(m_printer);
    });
    connect(pdf, &QToolButton::clicked, this, [this] { exportAs(QStringLiteral("PDF")); });
    connect(xlsx, &QToolButton::clicked, this, [this] { exportAs(QStringLiteral("Excel")); });
    connect(csv, &QToolButton::clicked, this, [this] { exportAs(QStringLiteral("CSV")); });
    // The keyboard works the pages too.
    const auto key = [this](const QKeySequence& seq, QToolButton* button) {
        auto* s = new QShortcut(seq, this);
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
    delete m_preview;
    delete m_printer;
}

void ReportViewer::showReport(const reports::ComputedTable& table)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_table = std::make_unique<reports::ComputedTable>(table);
    m_printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         table.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
    m_preview->updatePreview();
    setZoomPercent(100);
    m_preview->setCurrentPage(1);
    // The top of the first page, where the heading is, comes first.
    if (auto* view = m_preview->findChild<QGraphicsView*>())
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    updatePageLabel();
    QApplication::restoreOverrideCursor();
}

void ReportViewer::clear()
{
    m_table.reset();
    m_preview->updatePreview();
    updatePageLabel();
}

int ReportViewer::pageCount() const
{
    return m_table ? reports::PageRenderer(*m_table).pageCount() : 0;
}

int ReportViewer::currentPage() const
{
    return m_preview->currentPage();
}

void ReportViewer::setZoomPercent(int percent)
{
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The preview's factor 1 is the page at the screen's size for its dpi.
    m_preview->setZoomFactor(percent / 100.0);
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
    if (!m_table)
        Messenger::information(tr("There is no report to save: show one first."), QString());
    return m_table != nullptr;
}

bool ReportViewer::exportTo(const QString& format, const QString& path)
{
    if (!hasReportToSave())
        return false;
    const std::unique_ptr<reports::ReportWriter> writer = reports::writerFor(format);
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
    const QString base = (m_table->title.isEmpty() ? m_table->name : m_table->title).simplified();
    const QString suggested = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' +
                              (base.isEmpty() ? QStringLiteral("report") : base) + u'.' + writer->suffix();
    QString path = QFileDialog::getSaveFileName(this, tr("Save the report as %1").arg(format), suggested,
                                                writer->fileFilter());
    if (path.isEmpty())
        return;
    if (!path.endsWith(u'.' + writer->suffix(), Qt::CaseInsensitive))
        path += u'.' + writer->suffix();
    exportTo(format, path);
}

} // namespace forms
