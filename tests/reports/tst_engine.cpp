// The report engine without windows: a layout and rows in, a computed
// table, pages and export files out.
#include "core/Clock.h"
#include "reports/ComputedTable.h"
#include "reports/PageRenderer.h"
#include "reports/Report.h"
#include "reports/Writers.h"
#include "support/Golden.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;

namespace {

// A party's movements: two parties, debit and credit, in date order.
core::Rows movements()
{
    // Two parties with debits 1200.5 and 250 (total 1450.5) and one credit of 1000; the null
    // Credit, the apostrophe, the ampersand and the Urdu text each exercise a separate case in
    // formatting and export.
    return core::Rows({"Party", "Dat", "Detail", "Debit", "Credit"},
                      {{"O'Brien Traders", QDateTime(QDate(2026, 1, 5), QTime()), "Bill 1", 1200.5, 0.0},
                       {"O'Brien Traders", QDateTime(QDate(2026, 1, 9), QTime()), "Recovery", 0.0, 1000.0},
                       {"Zafar & Sons", QDateTime(QDate(2026, 1, 7), QTime()), "کتاب", 250.0, QVariant()}});
}

// Detail rows are grouped by Party with a "Party: " header, and a report total is added. The
// balance column is built from Debit and Credit and placed in the "Balance" section so that it can
// be suppressed by name.
ReportDefinition ledgerLayout()
{
    ReportDefinition d;
    d.name = QStringLiteral("Ledger");
    Column balance = Column::balance({"Debit", "Credit"}, "Balance", 1.5);
    balance.section = QStringLiteral("Balance");
    d.columns = {Column::date("Dat", "Date", 1.2), Column::text("Detail", "Detail", 3),
                 Column::number("Debit", "Debit", 1.5, true), Column::number("Credit", "Credit", 1.5, true),
                 balance};
    d.groups = {Group{"Party", "Party: "}};
    d.reportTotal = true;
    d.footerBlock = {BlockField{"Printed for", "Party"}};
    return d;
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT
private slots:
    void headersAndRemarksPrintWhole();
    void groupsSubtotalsTotalsAndBalance();
    void selectionAndHiddenSections();
    void emptyResultIsAnEmptyReport();
    void pagesRepeatHeadersAndKeepGroups();
    void pdfReadsBack();
    void xlsxHasNumberCells();
    void longTablesKeepTheirLinesAside();
};

void TestEngine::groupsSubtotalsTotalsAndBalance()
{
    ReportInput in;
    in.rows = movements();
    in.title = QStringLiteral("Ledger");
    const ComputedTable t = compute(ledgerLayout(), in);
    const QString csv = QString::fromUtf8(CsvWriter::toCsv(t));
    // The CSV text of the computed table must match the stored ledger.csv golden file.
    QCOMPARE(csv, testing::golden(QStringLiteral(QUORBE_GOLDEN_DIR "/ledger.csv"), csv));
    // One detail row for each input row; group headers, subtotals and the total are not counted.
    QCOMPARE(t.detailCount(), 3);
    // The footer block takes Party from the first row, which is O'Brien Traders.
    QCOMPARE(t.footerBlock.value(0).second, QStringLiteral("O'Brien Traders"));
}

void TestEngine::selectionAndHiddenSections()
{
    Report r(ledgerLayout());
    r.setDataSource(movements());
    r.discardSavedData();
    // The field is asked for as "debit" while the column is "Debit". Only Bill 1 (1200.5) and
    // Zafar's 250 pass, giving the two detail rows checked below, so the lookup must ignore case.
    r.setRecordSelection(
        [](const core::Rows& row) { return row.field(QStringLiteral("debit")).toDouble() > 0; });
    r.setTitle(QStringLiteral("Debits"));
    r.setFormulaField(1, QStringLiteral("Zorvane Solution"));
    r.setFormulaField(3, QStringLiteral("Phone 042-111"));
    r.suppress(QStringLiteral("Balance"), true);
    const ComputedTable t = r.table();
    QCOMPARE(t.headings, (QStringList{"Zorvane Solution", "Phone 042-111"})); // an empty line is left out
    // Five layout columns minus the suppressed Balance section.
    QCOMPARE(t.columns.size(), 4);
    QCOMPARE(t.detailCount(), 2);
    QCOMPARE(t.rows.last().kind, TableRow::Kind::Total);
    // The total row leaves Date and Detail blank. Debit is 1200.5 + 250 = 1,450.50, and Credit is
    // 0.00 because the only selected credits are 0 and a null.
    QCOMPARE(t.rows.last().texts, (QStringList{"", "", "1,450.50", "0.00"}));
}

// With no rows there are no group, subtotal or total rows and no footer block, yet rendering still
// gives one page.
void TestEngine::emptyResultIsAnEmptyReport()
{
    ReportInput in;
    in.rows = core::Rows({"Party", "Dat", "Detail", "Debit", "Credit"}, {});
    const ComputedTable t = compute(ledgerLayout(), in);
    QVERIFY(t.rows.isEmpty());
    QVERIFY(t.footerBlock.isEmpty());
    QCOMPARE(PageRenderer(t).pageCount(), 1);
}

void TestEngine::pagesRepeatHeadersAndKeepGroups()
{
    QVector<QVariantList> rows;
    // i / 7 puts seven lines in each party, so 300 rows make 43 groups, and the last group holds 6
    // lines.
    for (int i = 0; i < 300; ++i)
        rows << QVariantList{QStringLiteral("Party %1").arg(i / 7), QDateTime(QDate(2026, 2, 1), QTime()),
                             QStringLiteral("Line %1").arg(i), 10.0, 0.0};
    ReportInput in;
    in.rows = core::Rows({"Party", "Dat", "Detail", "Debit", "Credit"}, rows);
    const ComputedTable t = compute(ledgerLayout(), in);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    PdfWriter writer;
    QVERIFY2(writer.write(t, pdf), qPrintable(writer.errorString()));
    const int pages = PageRenderer(t).pageCount();
    QVERIFY(pages > 5);
    QProcess p;
    // -layout keeps the columns on their lines. pdftotext ends each page with a form feed, and
    // SkipEmptyParts drops the empty text after the last one, so one part remains per page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QStringList pageTexts =
        QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages);
    for (int i = 0; i < pages; ++i) {
        // The column headings, including Balance, must repeat on every page, along with a "Page i
        // of n" footer.
        QVERIFY2(pageTexts[i].contains(QStringLiteral("Balance")), qPrintable(QString::number(i)));
        QVERIFY(pageTexts[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages)));
        // No page ends with a group header alone.
        QStringList lines = pageTexts[i].split(u'\n', Qt::SkipEmptyParts);
        // The page footer and blank lines are dropped first, so the last line checked is the last
        // body line of the page.
        while (!lines.isEmpty() &&
               (lines.last().contains(QStringLiteral("Page ")) || lines.last().trimmed().isEmpty()))
            lines.removeLast();
        QVERIFY2(!lines.last().trimmed().startsWith(QStringLiteral("Party:")), qPrintable(lines.last()));
    }
}

void TestEngine::pdfReadsBack()
{
    // Fixes the time that gives the "Printed 12-Dec-26" text expected below.
    const core::FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
    Report r(ledgerLayout());
    r.setDataSource(movements());
    r.setTitle(QStringLiteral("Ledger of January"));
    r.setFormulaField(1, QStringLiteral("Zorvane Solution"));
    r.setFormulaField(2, QStringLiteral("12 Mall Road, Lahore"));
    r.setFormulaField(3, QStringLiteral("042-111"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ledger.pdf"));
    PdfWriter writer;
    QVERIFY(writer.write(r.table(), pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    // Shaped Arabic letters come back as presentation forms: compare them
    // by their compatibility form, without direction marks.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // Removes the left-to-right and right-to-left marks and the embedding and override marks
    // U+202A to U+202E, which the PDF text can carry around right-to-left runs.
    text.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}]")));
    // 1,200.50 is a detail debit and 1,450.50 is the report total of debits.
    for (const char* expected :
         {"Zorvane Solution", "12 Mall Road, Lahore", "042-111", "Ledger of January",
          "Party: O'Brien Traders", "1,200.50", "1,450.50", "Printed 12-Dec-26", "Page 1 of 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY2(text.contains(QStringLiteral("کتاب")), qPrintable(text));
}

void TestEngine::xlsxHasNumberCells()
{
    ReportInput in;
    in.rows = movements();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.xlsx"));
    XlsxWriter writer;
    QVERIFY2(writer.write(compute(ledgerLayout(), in), path), qPrintable(writer.errorString()));
    QProcess p;
    // -p writes the worksheet XML of the xlsx archive to standard output instead of to disk.
    p.start(QStringLiteral("unzip"),
            {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(p.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(p.readAllStandardOutput());
    // 1200.5 is a number cell (no t="s"), in the layout's number format.
    QVERIFY2(
        sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C\\d+\" s=\"\\d+\"><v>1200.5</v></c>"))),
        qPrintable(sheet.left(2000)));
    // A pane element in the sheet view shows that the sheet has split or frozen rows.
    QVERIFY(sheet.contains(QStringLiteral("<pane ")));
}

// A narrow column still shows its header and short entries whole, and long remarks under
// the table wrap by words instead of being cut.
// A table long enough to go to its temporary file reads back every line
// as appended; a copy keeps the lines it had when it was made, and
// appending to it leaves the original as it was.
void TestEngine::longTablesKeepTheirLinesAside()
{
    // Every seventh line is a subtotal. The values mix a fraction, a null and a date, and the
    // 200-character text makes each row large. line(-1) gives a label that no appended line has.
    const auto line = [](int i) {
        TableRow r;
        r.kind = i % 7 == 0 ? TableRow::Kind::Subtotal : TableRow::Kind::Detail;
        r.level = i % 3;
        r.label = QStringLiteral("Line %1 کتاب").arg(i);
        r.values = {double(i) / 4, QVariant(), QDate(2026, 1, 1).addDays(i % 365)};
        r.texts = {QString::number(i), QString(200, u'x'), QStringLiteral("O'Brien")};
        return r;
    };
    TableRows rows;
    const int n = 60000; // well over the part kept in memory
    for (int i = 0; i < n; ++i)
        rows << line(i);
    // Taken before any appends, so the later appends to rows and to other check that each one
    // leaves the other two unchanged.
    const TableRows copy = rows;
    QCOMPARE(rows.size(), n);
    // The first line, the last line and lines in the middle, read back by position.
    for (int i : {0, 1, 12345, n / 2, n - 1}) {
        const TableRow r = rows.at(i);
        QCOMPARE(r.kind, line(i).kind);
        QCOMPARE(r.level, line(i).level);
        QCOMPARE(r.label, line(i).label);
        QCOMPARE(r.values, line(i).values);
        QCOMPARE(r.texts, line(i).texts);
    }
    int seen = 0;
    // seen is also the expected index, and it grows only on a match, so it reaches n only if every
    // label comes back in order.
    for (const TableRow& r : rows)
        seen += r.label == line(seen).label ? 1 : 0;
    QCOMPARE(seen, n);
    rows << line(n);
    TableRows other = copy;
    other << line(-1);
    QCOMPARE(copy.size(), n);
    QCOMPARE(rows.size(), n + 1);
    QCOMPARE(rows.last().label, line(n).label);
    QCOMPARE(other.size(), n + 1);
    QCOMPARE(other.last().label, line(-1).label);
    QCOMPARE(other.at(n - 1).label, line(n - 1).label);
}

void TestEngine::headersAndRemarksPrintWhole()
{
    ReportDefinition d;
    // The 0.2 width is far narrower than "Service Type", which must still print whole.
    d.columns = {Column::text("Kind", "Service Type", 0.2), Column::text("Detail", "Description", 8),
                 Column::number("Amount", "Amount", 1.5, true)};
    const QString remarks = QStringLiteral("Deliver to the back gate after five in the evening and ask for "
                                           "the store keeper who signs the receipt, then call the office to "
                                           "confirm the delivery was complete and undamaged");
    // Remarks is not a table column; the footer block reads it from the input rows.
    d.footerBlock = {BlockField{"Remarks", "Remarks"}};
    ReportInput in;
    QVector<QVariantList> rows;
    rows << QVariantList{QStringLiteral("Supply"), QStringLiteral("Globe"), 10.0, remarks}
         << QVariantList{QStringLiteral("Purchase Return"), QStringLiteral("Atlas"), 5.0, remarks};
    in.rows = core::Rows({"Kind", "Detail", "Amount", "Remarks"}, rows);
    const ComputedTable t = compute(d, in);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("whole.pdf"));
    PdfWriter writer;
    QVERIFY2(writer.write(t, pdf), qPrintable(writer.errorString()));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    // simplified() joins the wrapped lines into one, so single words are checked below, because
    // the wrapping may split the sentence across lines.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("Service Type")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Purchase Return")), qPrintable(text)); // a short text, whole
    QVERIFY2(text.contains(QStringLiteral("Description")), qPrintable(text));
    for (const QString& word :
         {QStringLiteral("Deliver"), QStringLiteral("keeper"), QStringLiteral("undamaged")})
        QVERIFY2(text.contains(word), qPrintable(text));
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
