#pragma once

#include "reports/ComputedTable.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPrinter;

namespace forms {

// The lower part of every report window: the pages of the shown report,
// zoom (100 % at start, fit width, in and out), first / previous / next /
// last page with "Page n of m", printing through the system's print dialog
// and export to PDF, Excel and CSV.
class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Shows a computed report (the viewer keeps its own copy).
    void showReport(const reports::ComputedTable& table);
    void clear();
    const reports::ComputedTable* table() const { return m_table.get(); }
    int pageCount() const;
    int currentPage() const; // 1-based
    void setZoomPercent(int percent);

    // Writes the shown report with the export format named `format` ("PDF",
    // "Excel", "CSV") to `path`; false with a message shown when it cannot.
    bool exportTo(const QString& format, const QString& path);

    // The pages on screen: each is painted when it comes into sight, so a
    // report of hundreds of pages shows its first at once.
    class PageView;

private:
    void exportAs(const QString& format);
    // Says so when nothing is shown.
    bool hasReportToSave() const;
    void updatePageLabel();

    QPrinter* m_printer;
    PageView* m_preview;
    QLabel* m_pageLabel;
    std::unique_ptr<reports::ComputedTable> m_table;
};

} // namespace forms
