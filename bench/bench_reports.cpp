// How long a report takes from its statement to what the user sees and
// exports: a 200-line bill through its print window to a PDF, and an item
// listing of N rows (default 5,000) grouped by category, read from the test
// server. Prints the figures; with a folder as second argument it leaves the
// PDF and XLSX files there.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/reports/Rpt_Bill.h"
#include "reports/PageRenderer.h"
#include "reports/Report.h"
#include "reports/Writers.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The first argument is the listing's row count; text that is not a number gives 0 rows.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir scratch;
    // An empty second argument counts as none. The scratch folder is removed when main returns, so
    // the files survive only in a named folder.
    const QString out = argc > 2 && *argv[2] ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    QDir().mkpath(out);
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
    forms::Messenger::startRecording();
    db::Gateway& g = db::Gateway::shared();
    g.execute(
        QStringLiteral("insert into ac_subcodes (Id, SubAc, Address, Districts) values (1, 'Counter Client', "
                       "'Mall Road', 'Lahore')"));
    g.execute(QStringLiteral(
        "insert into billmain (BillNo, DAT, ClientID, TOTALBILL, NETBILL, Condtion, drvrPhone, "
        "ClientOrderNo, Broker) values (1, '2026-12-01', 1, 20000, 20000, '', '', '', '')"));
    // Two hundred lines of 100 each add up to the header's 20,000.
    g.execute(
        QStringLiteral("insert into billdetail (MBillNo, SrNo, Descr, Qty, SalePrice, Amount) select 1, seq, "
                       "concat('Item number ', seq), 1, 100, 100 from seq_1_to_200"));
    {
        // This timing covers building the print window, its statement, its pages and the PDF
        // export.
        QElapsedTimer bill;
        bill.start();
        forms::Rpt_Bill print;
        // Enters bill 1 in the window's bill-number field, as a user would, before showing the
        // report.
        print.findChild<QLineEdit*>(QStringLiteral("txtBillNo"))->setText(QStringLiteral("1"));
        print.ShwReport();
        print.viewer()->exportTo(QStringLiteral("PDF"), out + QStringLiteral("/bill.pdf"));
        std::printf("200-line bill, statement to PDF (%d pages): %lld ms\n", print.viewer()->pageCount(),
                    bill.elapsed());
    }
    // The items are inserted after the bill is timed, in 40 categories (seq % 40).
    g.execute(QStringLiteral(
                  "insert into items (itmID, ItmName, Language, ItmType, SalePrice, PurpRICE, OpStk, "
                  "PrcStk, dsable) select seq, concat('Item number ', seq), concat('Category ', seq % 40), "
                  "'General', 100 + seq % 900, 80 + seq % 700, seq % 50, seq % 13, 0 from seq_1_to_%1")
                  .arg(rows));

    reports::ReportDefinition d;
    d.columns = {reports::Column::text(QStringLiteral("ItmName"), QStringLiteral("Item"), 4),
                 reports::Column::text(QStringLiteral("ItmType"), QStringLiteral("Type"), 2),
                 reports::Column::number(QStringLiteral("Stock"), QStringLiteral("Stock"), 1.2, true),
                 reports::Column::number(QStringLiteral("SalePrice"), QStringLiteral("Sale Price"), 1.5),
                 reports::Column::number(QStringLiteral("Worth"), QStringLiteral("Worth"), 1.8, true)};
    // Grouping on Language works because the statement below orders by Language first, so each
    // category's rows come together.
    d.groups = {reports::Group(QStringLiteral("Language"), QStringLiteral("Category: "))};
    d.reportTotal = true;
    // Registers the definition under a name so that reports::report can fetch it; the lambda holds
    // its own copy of d.
    reports::registerDefinition(QStringLiteral("BenchListing"), [d] { return d; });

    QElapsedTimer clock;
    clock.start();
    // Stock and Worth are computed in SQL under the names the numeric columns ask for.
    const db::ResultSet rs = g.query(QStringLiteral("select Language, ItmName, ItmType, OpStk + PrcStk as "
                                                    "Stock, SalePrice, (OpStk + PrcStk) * SalePrice as "
                                                    "Worth from items order by Language, ItmName"));
    // Each restart returns the time since the last one and starts again, so each figure times one
    // stage only.
    const qint64 statement = clock.restart();
    reports::Report r = reports::report(QStringLiteral("BenchListing"));
    r.setDataSource(rs);
    r.setTitle(QStringLiteral("Stock Report"));
    r.setFormulaField(1, QStringLiteral("Zorvane Solution"));
    const reports::ComputedTable table = r.table();
    const qint64 computed = clock.restart();
    const reports::PageRenderer renderer(table);
    QImage page(794, 1123, QImage::Format_RGB32); // A4 at 96 dpi, as the viewer shows it at 100 %
    page.fill(Qt::white);
    {
        QPainter p(&page);
        // Paints page 0, the first page, the one a viewer shows before the rest.
        renderer.paintPage(p, 0);
    }
    const qint64 firstPage = clock.restart();
    reports::PdfWriter pdf;
    pdf.write(table, out + QStringLiteral("/listing.pdf"));
    const qint64 wholePdf = clock.restart();
    reports::XlsxWriter xlsx;
    xlsx.write(table, out + QStringLiteral("/listing.xlsx"));
    const qint64 workbook = clock.restart();
    // The image is saved after the last timing, so saving it counts toward no figure.
    page.save(out + QStringLiteral("/listing-page1.png"));

    std::printf("listing of %d rows (%d pages):\n", rows, renderer.pageCount());
    std::printf("  statement            %6lld ms\n", statement);
    std::printf("  computed table       %6lld ms\n", computed);
    std::printf("  first page painted   %6lld ms\n", firstPage);
    std::printf("  whole PDF            %6lld ms\n", wholePdf);
    std::printf("  XLSX                 %6lld ms\n", workbook);
    return 0;
}
