#pragma once

#include "reports/ComputedTable.h"

#include <QString>
#include <memory>

namespace reports {

// One export format of a computed report. A write lands whole or not at
// all: the file is written aside and moved into place at the end.
class ReportWriter
{
public:
    virtual ~ReportWriter() = default;
    virtual QString name() const = 0;       // "PDF"
    virtual QString fileFilter() const = 0; // "PDF files (*.pdf)"
    virtual QString suffix() const = 0;     // "pdf"
    virtual QString what() const = 0;       // "an Excel workbook": what a file of it is
    virtual bool write(const ComputedTable& table, const QString& path) = 0;
    QString errorString() const { return m_error; }

protected:
    bool fail(const QString& why)
    {
        m_error = why;
        return false;
    }
    QString m_error;
};

// The pages as printed.
class PdfWriter : public ReportWriter
{
public:
    QString name() const override { return QStringLiteral("PDF"); }
    QString fileFilter() const override { return QStringLiteral("PDF files (*.pdf)"); }
    QString suffix() const override { return QStringLiteral("pdf"); }
    QString what() const override { return QStringLiteral("PDF"); }
    bool write(const ComputedTable& table, const QString& path) override;
};

// UTF-8 with a header row; group, subtotal and total lines are marked in a
// first "kind" column so that a spreadsheet can filter them.
class CsvWriter : public ReportWriter
{
public:
    QString name() const override { return QStringLiteral("CSV"); }
    QString fileFilter() const override { return QStringLiteral("CSV files (*.csv)"); }
    QString suffix() const override { return QStringLiteral("csv"); }
    QString what() const override { return QStringLiteral("CSV"); }
    bool write(const ComputedTable& table, const QString& path) override;
    static QByteArray toCsv(const ComputedTable& table);
};

// A workbook: real number cells in the layout's format, bold frozen header
// row, column widths, bold group, subtotal and total lines.
class XlsxWriter : public ReportWriter
{
public:
    QString name() const override { return QStringLiteral("Excel"); }
    QString fileFilter() const override { return QStringLiteral("Excel workbooks (*.xlsx)"); }
    QString suffix() const override { return QStringLiteral("xlsx"); }
    QString what() const override { return QStringLiteral("an Excel workbook"); }
    bool write(const ComputedTable& table, const QString& path) override;
};

// The export formats, in the order a window offers them ("PDF", "Excel",
// "CSV"); the viewer makes a button of each.
QStringList writerNames();
// The export format of that name; null for none.
std::unique_ptr<ReportWriter> writerFor(const QString& name);

} // namespace reports
