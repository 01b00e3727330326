/*
 * Writes a computed report to disk as PDF, workbook or CSV, and lists those formats by name. Each
 * writer takes the finished ComputedTable and writes its output aside first, through a ".part"
 * file and rename for the PDF and through QSaveFile for the CSV and the workbook, so the target
 * path is replaced only at the end. A failure stores a message through fail and returns false,
 * which the caller then reads with errorString. writerNames and writerFor both walk one static
 * list of factories, so that list's order is the order offered, and a lookup builds writers until
 * a name matches.
 */
#include "reports/Writers.h"

#include "reports/PageRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace reports {

namespace {

// Quotes a field only when it holds a comma, a quote or a line break, and doubles inner quotes, so
// a"b becomes "a""b" while plain text passes unchanged.
QString csvField(const QString& s)
{
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Excel's number format for a layout's: "#,##0.00".
QByteArray excelFormat(const NumberFormat& f)
{
    // Grouping picks "#,##0" over "0", then one zero per decimal follows the point: 2 decimals
    // with grouping give "#,##0.00", and 0 decimals without grouping give "0"; zero or negative
    // decimals add no point.
    QByteArray fmt = f.grouping ? "#,##0" : "0";
    if (f.decimals > 0)
        fmt += '.' + QByteArray(f.decimals, '0');
    return fmt;
}

} // namespace

bool PdfWriter::write(const ComputedTable& table, const QString& path)
{
    // The PDF is drawn to path plus ".part" first, so a failed render leaves any file already at
    // path untouched.
    const QString aside = path + QStringLiteral(".part");
    {
        // The inner scope ends before the rename so that the QPdfWriter is destroyed, which
        // finishes and closes the file it writes.
        QPdfWriter pdf(aside);
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("Quorbe"));
        pdf.setTitle(table.title.isEmpty() ? table.name : table.title);
        // A4 with zero margins hands the whole sheet to PageRenderer, and the table's landscape
        // flag picks the orientation.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      table.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        if (!PageRenderer(table).render(&pdf)) {
            QFile::remove(aside);
            return fail(QStringLiteral("The PDF file %1 could not be written.").arg(path));
        }
    }
    // QFile::rename does not overwrite an existing file, so the old one is removed first; if the
    // rename still fails, the side file is dropped too.
    QFile::remove(path);
    if (!QFile::rename(aside, path)) {
        QFile::remove(aside);
        return fail(QStringLiteral("The PDF file %1 could not be written.").arg(path));
    }
    return true;
}

QByteArray CsvWriter::toCsv(const ComputedTable& table)
{
    QByteArray out;
    // Each text row becomes one line of comma-joined, quoted-as-needed fields, encoded as UTF-8
    // and ended with CRLF.
    for (const QStringList& row : table.asTextRows(true)) {
        QStringList fields;
        for (const QString& f : row)
            fields << csvField(f);
        out += fields.join(u',').toUtf8() + "\r\n";
    }
    return out;
}

bool CsvWriter::write(const ComputedTable& table, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(toCsv(table));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool XlsxWriter::write(const ComputedTable& table, const QString& path)
{
    // The temporary folder holds both the finished workbook and the library's scratch files, and
    // it is deleted with its contents when dir goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid())
        return fail(QStringLiteral("No temporary folder for the workbook."));
    const QByteArray aside = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));
    // Rows are written in order and flushed as they go: a long report
    // takes the memory of one row, whatever its length.
    const QByteArray scratch = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(scratch.constData());
    // A null workbook means the file could not be set up, and nothing has been written yet.
    lxw_workbook* book = workbook_new_opt(aside.constData(), &options);
    if (!book)
        return fail(QStringLiteral("The workbook could not be created."));
    // Worksheet names are limited to 31 characters, so a longer report name is cut, and an empty
    // name becomes "Report".
    const QByteArray sheetName =
        (table.name.isEmpty() ? QStringLiteral("Report") : table.name).left(31).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 13);

    lxw_row_t row = 0;
    for (const QString& h : table.headings) {
        // Only the first heading line gets the larger bold title format; the later headings are
        // plain.
        worksheet_write_string(sheet, row, 0, h.toUtf8().constData(), row == 0 ? title : nullptr);
        ++row;
    }
    if (!table.title.isEmpty())
        worksheet_write_string(sheet, row++, 0, table.title.toUtf8().constData(), bold);
    for (const auto& [label, value] : table.headerBlock) {
        worksheet_write_string(sheet, row, 0, label.toUtf8().constData(), bold);
        worksheet_write_string(sheet, row++, 1, value.toUtf8().constData(), nullptr);
    }
    // One blank row separates the heading lines from the column headers, but only when something
    // was written above them.
    if (row > 0)
        ++row;

    // A number format per column, plain and bold.
    QVector<lxw_format*> plain, strong;
    for (int c = 0; c < table.columns.size(); ++c) {
        const Column& col = table.columns[c];
        lxw_format* f = workbook_add_format(book);
        lxw_format* b = workbook_add_format(book);
        format_set_bold(b);
        if (col.kind == Column::Kind::Number) {
            const QByteArray nf = excelFormat(col.format);
            format_set_num_format(f, nf.constData());
            format_set_num_format(b, nf.constData());
        }
        plain << f;
        strong << b;
        // Layout widths are scaled by 6 and held between 6 and 60 characters: width 1 gives 6,
        // width 2 gives 12, and width 15 is capped at 60.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(6.0, col.width * 6, 60.0), nullptr);
        worksheet_write_string(sheet, row, lxw_col_t(c), col.header.toUtf8().constData(), bold);
    }
    // Freezing at row + 1 keeps every line down to the column headers in view while the sheet
    // scrolls.
    worksheet_freeze_panes(sheet, row + 1, 0);
    ++row;

    for (const TableRow& r : table.rows) {
        // Group headers, subtotals and totals use the bold formats; only detail rows use the plain
        // ones.
        const bool isStrong = r.kind != TableRow::Kind::Detail;
        // A group header is written as its label alone, in the first column.
        if (r.kind == TableRow::Kind::GroupHeader) {
            worksheet_write_string(sheet, row++, 0, r.label.toUtf8().constData(), bold);
            continue;
        }
        for (int c = 0; c < table.columns.size() && c < r.values.size(); ++c) {
            const QVariant& v = r.values[c];
            lxw_format* f = isStrong ? strong[c] : plain[c];
            // A subtotal or total line with nothing in its first column shows its label there
            // instead.
            if (c == 0 && isStrong && v.isNull()) {
                worksheet_write_string(sheet, row, 0, r.label.toUtf8().constData(), bold);
            } else if (table.columns[c].kind == Column::Kind::Number && !v.isNull()) {
                worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), f);
            } else if (!r.texts.value(c).isEmpty()) {
                worksheet_write_string(sheet, row, lxw_col_t(c), r.texts[c].toUtf8().constData(), f);
            }
        }
        ++row;
    }
    // A blank row comes before the footing block when that block has any field.
    if (!table.footerBlock.isEmpty())
        ++row;
    for (const auto& [label, value] : table.footerBlock) {
        worksheet_write_string(sheet, row, 0, label.toUtf8().constData(), bold);
        worksheet_write_string(sheet, row++, 1, value.toUtf8().constData(), nullptr);
    }
    // workbook_close is where the file is actually written, so write errors surface here as the
    // library's message.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return fail(QStringLiteral("The workbook could not be written: %1")
                        .arg(QString::fromUtf8(lxw_strerror(closed))));

    // The finished workbook is copied from the temporary folder into a QSaveFile in 1 MiB chunks,
    // so path is replaced only when the copy commits.
    QFile written(QFile::decodeName(aside));
    QSaveFile file(path);
    if (!written.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    while (!written.atEnd())
        if (file.write(written.read(1 << 20)) < 0)
            break;
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

namespace {
using WriterFactory = std::unique_ptr<ReportWriter> (*)();

// Every export format, once; a new one is added here and nowhere else.
const std::vector<WriterFactory>& formats()
{
    // The list is built once, on first use. Each factory returns a fresh writer, in the order PDF,
    // workbook, CSV.
    static const std::vector<WriterFactory> all = {
        [] { return std::unique_ptr<ReportWriter>(std::make_unique<PdfWriter>()); },
        [] { return std::unique_ptr<ReportWriter>(std::make_unique<XlsxWriter>()); },
        [] { return std::unique_ptr<ReportWriter>(std::make_unique<CsvWriter>()); }};
    return all;
}
} // namespace

QStringList writerNames()
{
    QStringList names;
    // Each writer is built only to ask its name and is destroyed straight away.
    for (const WriterFactory make : formats())
        names << make()->name();
    return names;
}

std::unique_ptr<ReportWriter> writerFor(const QString& name)
{
    // The first writer whose name matches exactly is returned; an unknown name yields null.
    for (const WriterFactory make : formats())
        if (std::unique_ptr<ReportWriter> w = make(); w->name() == name)
            return w;
    return nullptr;
}

} // namespace reports
