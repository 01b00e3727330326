// The document prints: what each layout receives from its statement, the
// refusals of the number box, and a bill as a PDF read back.
#include "app/Session.h"
#include "core/Clock.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/reports/DocumentPrints.h"
#include "forms/reports/Rpt_Bill.h"
#include "reports/Writers.h"
#include "support/FormDriver.h"
#include "support/Golden.h"
#include "support/TestDb.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using db::Gateway;
using forms::Messenger;
using namespace testing;

// Qt Test fixture for the document print windows. Before each test, fillDocuments lays down the
// same rows, and messages are recorded so each test can read them.
class TestPrints : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void numberBoxRefusals_data();
    void numberBoxRefusals();
    void billTable();
    void quotationTable();
    void unknownNumberIsAnEmptyReport();
    void billPdfReadsBack();
    void purchasePrint();
    void paymentSlip();

private:
    // Empties every table, then inserts one sales bill (7), one quotation (3), one purchase (12)
    // and one payment adjustment (5), with the accounts and items they name. init calls it before
    // every test, so rows a test adds or changes, such as the repair quotation or the TRANS
    // update, do not reach the next test.
    static void fillDocuments();
    // Renders the viewer's current table as CSV text. It dereferences the table, so call it only
    // after a print that built one.
    static QString csvOf(forms::Rpt_Bill& w)
    {
        return QString::fromUtf8(reports::CsvWriter::toCsv(*w.viewer()->table()));
    }
    // Types the number into the bill number box and calls ShwReport directly, so refusals land in
    // the message recorder and results in the viewer.
    static void print(forms::Rpt_Bill& w, const QString& number)
    {
        setText(&w, "txtBillNo", number);
        w.ShwReport();
    }
};

void TestPrints::initTestCase()
{
    // The database is rebuilt once per run. The address and phone lines set below come back as the
    // second and third report headings in billTable and billPdfReadsBack.
    freshDatabase();
    createSchema();
    app::InitSession();
    app::session().AddressLine = QStringLiteral("12 Mall Road, Lahore");
    app::session().PhoneLine = QStringLiteral("Phone 042-111");
    // From here on messages are recorded, so tests can compare their texts and titles.
    Messenger::startRecording();
}

void TestPrints::init()
{
    // A database error while filling becomes a failure of the current test, carrying the server's
    // description, instead of an exception leaving the test function.
    try {
        fillDocuments();
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.description()));
    }
    // Clearing here means each test sees only the messages its own steps raise.
    Messenger::clearRecorded();
}

void TestPrints::fillDocuments()
{
    emptyAllTables();
    Gateway& g = Gateway::shared();
    // The doubled quote is the SQL escape for one apostrophe, so the client prints as O'Brien
    // Traders, the text billTable and the PDF check expect.
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, Address, Districts, ContactPerson, Mobile) values "
        "(4, 'O''Brien Traders', '5 Canal View', 'Lahore', 'Bilal', '0300-1')"));
    // Item 1's name is in Urdu script; billPdfReadsBack looks for it in the text pulled out of the
    // PDF.
    g.execute(QStringLiteral("insert into items (itmID, ItmName) values (1, 'کتاب'), (2, 'Globe')"));
    // Bill 7: total 1,500 less discount 50, plus freight 10, plus GSTRS 231.7, gives NETBILL
    // 1,691.7. It prints as "1,691.70" in the footer.
    g.execute(QStringLiteral(
        "insert into billmain (BillNo, DAT, ClientID, InvoiceNo, TOTALBILL, DISCOUT, FREIGHT, NETBILL, GST, "
        "GSTRS, "
        "Remarks, Condtion, drvrPhone, ClientOrderNo, Broker) values (7, '2026-12-01', 4, 77, 1500, 50, 10, "
        "1691.7, 17, 231.7, 'Thank you', '', '', '', '')"));
    // The second line's item was renamed after the sale: it prints all the same.
    g.execute(QStringLiteral("insert into billdetail (MBillNo, SrNo, Descr, Qty, SalePrice, Amount, TaxPer, "
                             "TaxRs, wtPackPerkG, NoofPack) "
                             "values (7, 1, 'کتاب', 2, 500, 1000, 17, 170, 0, 0), (7, 2, 'Old Globe', 1, "
                             "500, 500, 0, 0, 1.5, 2)"));
    // Quotation 3 uses the same client 4 as the bill. Its CP and Subj become the Attn and Subject
    // lines that quotationTable checks.
    g.execute(QStringLiteral(
        "insert into qoutmain (BillNo, DAT, ClientID, CP, Subj, TOTALBILL, DISCOUT, FREIGHT, NETBILL, "
        "Condtion, "
        "drvrPhone, ClientOrderNo, Broker) values (3, '2026-12-02', 4, 'Mr Asif', 'Globes for the library', "
        "900, 0, 0, 900, '', '', '', '')"));
    g.execute(
        QStringLiteral("insert into qoutdetail (MBillNo, SrNo, Descr, Qty, SalePrice, Amount, wtPackPerkG, "
                       "NoofPack) values (3, 1, 'Globe', 3, 300, 900, 4, 5)"));
    // Account 9 is a vendor. Purchase 12 names it as Vendor and adjustment 5 as Paid to.
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, ClientType) values (9, 'Paper Mills', 'Vendor')"));
    g.execute(
        QStringLiteral("insert into purmain (BillNo, DAT, CLNT, TRANS, BLTYPE, TOTALBILL, DISCOUT, FREIGHT, "
                       "NETBILL, PoNo, Remarks) values (12, '2026-12-03', 9, 'Credit', 'Purchase', 2000, 0, "
                       "150, 2150, 31, 'Rush')"));
    g.execute(QStringLiteral(
        "insert into purdetail (MBillNo, SrNo, Descr, Qty, SalePrice, Amount, SerialNo) values "
        "(12, 1, 'Globe', 10, 150, 1500, 'G-77'), (12, 2, 'کتاب', 5, 100, 500, '')"));
    // A DEBIT adjustment paid by cheque, which paymentSlip loads by RcID 5.
    g.execute(
        QStringLiteral("insert into adjustments (RcID, dat, Operation, Clnt, Amnt, Mde, Chq, Catagory, "
                       "Remarks, Dbt, Credit) values (5, '2026-12-04', 'DEBIT', 9, 25000, 'CHQ', '778899', "
                       "'Paper', 'December paper', 25000, 0)"));
    Messenger::clearRecorded();
}

// Each row is something typed into the number box that must be refused, with the single message
// expected for it.
void TestPrints::numberBoxRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "Enter Bill No";
    // Text that is not a plain number is refused, and the message quotes it back in full.
    QTest::newRow("words") << "7 or 1=1"
                           << "The bill number \"7 or 1=1\" is not a number.";
}

void TestPrints::numberBoxRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    forms::Rpt_Bill w;
    print(w, typed);
    // Exactly one message is raised, and no report table is built for a refused number.
    QCOMPARE(Messenger::recordedTexts(), QStringList{message});
    QCOMPARE(Messenger::recorded()[0].title, QStringLiteral("Quorbe"));
    QVERIFY(!w.viewer()->table());
    // The bill row count stays 1, so the typed text changed nothing in the database.
    QCOMPARE(rowCount(QStringLiteral("billmain")), 1);
}

void TestPrints::billTable()
{
    forms::Rpt_Bill w;
    print(w, QStringLiteral("7"));
    // A number that exists raises no message.
    QCOMPARE(Messenger::recorded().size(), 0);
    const reports::ComputedTable& t = *w.viewer()->table();
    // The headings are the company title, then the address and phone lines set in initTestCase.
    QCOMPARE(t.headings, (QStringList{app::session().CompanyTitle, "12 Mall Road, Lahore", "Phone 042-111"}));
    QCOMPARE(t.title, QStringLiteral("SALES INVOICE"));
    // headerBlock and footerBlock are ordered label/value pairs. Header index 2 is the client;
    // footer index 4 is the net bill, with a thousands separator and two decimals.
    QCOMPARE(t.headerBlock.value(2), qMakePair(QStringLiteral("Client"), QStringLiteral("O'Brien Traders")));
    QCOMPARE(t.footerBlock.value(4), qMakePair(QStringLiteral("Net Bill"), QStringLiteral("1,691.70")));
    const QString csv = csvOf(w);
    // The whole table, as CSV, must match the stored golden file for bill 7.
    QCOMPARE(csv, testing::golden(QStringLiteral(QUORBE_GOLDEN_DIR "/bill.csv"), csv));
}

void TestPrints::quotationTable()
{
    forms::Rpt_Bill w;
    // A plain widget stands in for the edit screen. Only its object name is set, and that name
    // decides which document tables the print reads.
    QWidget quotationForm;
    quotationForm.setObjectName(QStringLiteral("frmQuotation"));
    w.setEditScreen(&quotationForm);
    // Number 3 exists both as a quotation and, further down, as a repair quotation, so the printed
    // rows show which tables the object name chose.
    print(w, QStringLiteral("3"));
    QVERIFY2(Messenger::recordedTexts().isEmpty(), qPrintable(Messenger::recordedTexts().join(u'|')));
    // When the keep-prints environment variable names a folder, the quotation is also written
    // there as a PDF to look at. Nothing is asserted about that file.
    if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS"))
        w.viewer()->exportTo(QStringLiteral("PDF"),
                             qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/quotation.pdf"));
    const reports::ComputedTable& t = *w.viewer()->table();
    QCOMPARE(t.title, QStringLiteral("QUOTATION"));
    // Addressed: to whom and about what.
    QCOMPARE(t.headerBlock.value(3), qMakePair(QStringLiteral("Attn"), QStringLiteral("Mr Asif")));
    QCOMPARE(t.headerBlock.last(),
             qMakePair(QStringLiteral("Subject"), QStringLiteral("Globes for the library")));
    const QString csv = csvOf(w); // packs and weight print as nothing (zero)
    QCOMPARE(csv, testing::golden(QStringLiteral(QUORBE_GOLDEN_DIR "/quotation.csv"), csv));

    // A repair quotation prints from its own tables with the same layout.
    Gateway::shared().execute(
        QStringLiteral("insert into repiarmain (BillNo, DAT, ClientID, CP, TOTALBILL, NETBILL, Condtion, "
                       "drvrPhone, ClientOrderNo, "
                       "Broker) values (3, '2026-12-05', 4, 'Mr Asif', 250, 250, '', '', '', '')"));
    Gateway::shared().execute(
        QStringLiteral("insert into repiardetail (MBillNo, SrNo, Descr, Qty, SalePrice, Amount) "
                       "values (3, 1, 'Binding repair', 1, 250, 250)"));
    // Renaming the same widget switches the print to the repair tables while the number stays 3.
    quotationForm.setObjectName(QStringLiteral("frmQuotationRepair"));
    print(w, QStringLiteral("3"));
    QVERIFY2(Messenger::recordedTexts().isEmpty(), qPrintable(Messenger::recordedTexts().join(u'|')));
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("QUOTATION"));
    // Texts index 1 of row 0 holds the description: the repair line, not quotation 3's globe line.
    QCOMPARE(w.viewer()->table()->rows.value(0).texts.value(1), QStringLiteral("Binding repair"));
}

void TestPrints::unknownNumberIsAnEmptyReport()
{
    forms::Rpt_Bill w;
    // Bill 99 has no row. The report is still built, with no rows and one page, and no message is
    // raised.
    print(w, QStringLiteral("99"));
    QCOMPARE(Messenger::recorded().size(), 0);
    QVERIFY(w.viewer()->table());
    QCOMPARE(w.viewer()->table()->rows.size(), 0);
    QCOMPARE(w.viewer()->pageCount(), 1);
}

void TestPrints::billPdfReadsBack()
{
    forms::Rpt_Bill w;
    print(w, QStringLiteral("7"));
    // A button for each format the report layer writes, in its order.
    QStringList exports;
    // Collects the object name, caption and tooltip of each tool button whose name starts with
    // cmdExport, in findChildren order.
    for (const QToolButton* b : w.viewer()->findChildren<QToolButton*>())
        if (b->objectName().startsWith(QLatin1String("cmdExport")))
            exports << b->objectName() + u' ' + b->text() + u' ' + b->toolTip();
    QCOMPARE(exports,
             (QStringList{"cmdExportPdf PDF Save as PDF", "cmdExportXlsx Excel Save as an Excel workbook",
                          "cmdExportCsv CSV Save as CSV"}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    // exportTo reports whether the file was written, and the read-back below depends on that file.
    QVERIFY(w.viewer()->exportTo(QStringLiteral("PDF"), pdf));
    if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS")) { // to look at it
        QFile::copy(pdf, qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/bill.pdf"));
        // Only when the environment variable is set: the window is shown at a fixed size and
        // grabbed, giving a screenshot beside the PDF.
        w.resize(1100, 760);
        w.show();
        QTest::qWait(200);
        w.grab().save(qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/window.png"));
    }
    QProcess p;
    // pdftotext must be on the path. With "-" as its output, it writes the extracted text to
    // standard output.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    // NFKC folds compatibility forms, such as the Arabic presentation forms a PDF can carry, back
    // to the plain letters the expected strings use.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // Strips the left-to-right and right-to-left marks and the embedding and override controls
    // U+202A to U+202E, which would otherwise split the expected strings.
    text.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}]")));
    // Each value only has to appear somewhere in the text, in any order. On failure the message
    // prints the whole extracted text.
    for (const QString& expected :
         {app::session().CompanyTitle, QStringLiteral("12 Mall Road, Lahore"),
          QStringLiteral("Phone 042-111"), QStringLiteral("O'Brien Traders"), QStringLiteral("کتاب"),
          QStringLiteral("Old Globe"), QStringLiteral("1,691.70"), QStringLiteral("1,500.00"),
          QStringLiteral("SALES INVOICE")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
}

void TestPrints::purchasePrint()
{
    forms::rpt_PurPrint w;
    // The heading is set before any number is entered.
    QCOMPARE(w.heading()->text(), QStringLiteral("PURCHASE PRINT"));
    setText(&w, "txtBillNo", QStringLiteral("x"));
    // search() reads the number box. The letter x is refused and no table is built.
    w.search();
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{QStringLiteral("The purchase number \"x\" is not a number.")});
    QVERIFY(!w.viewer()->table());
    Messenger::clearRecorded();
    // ShwReport takes the number directly, skipping the box.
    w.ShwReport(12);
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    const reports::ComputedTable& t = *w.viewer()->table();
    QCOMPARE(t.headings.size(), 3);
    QCOMPARE(t.headerBlock.value(2), qMakePair(QStringLiteral("Vendor"), QStringLiteral("Paper Mills")));
    // Purchase 12: total 2,000 plus freight 150 with no discount gives 2,150.00, at footer index
    // 3.
    QCOMPARE(t.footerBlock.value(3), qMakePair(QStringLiteral("Net Bill"), QStringLiteral("2,150.00")));
    const QString csv = QString::fromUtf8(reports::CsvWriter::toCsv(t));
    QCOMPARE(csv, testing::golden(QStringLiteral(QUORBE_GOLDEN_DIR "/purchase.csv"), csv));
    // The row's TRANS is 'Credit', and it prints as PURCHASE.
    QCOMPARE(t.title, QStringLiteral("PURCHASE"));
    // A purchase return is headed as one.
    Gateway::shared().execute(
        QStringLiteral("update purmain set TRANS = 'Purchase Return' where BillNo = 12"));
    // Printing again after the update shows that the title follows TRANS.
    w.ShwReport(12);
    QCOMPARE(w.viewer()->table()->title, QStringLiteral("PURCHASE RETURN"));
    // TRANS is put back so the row is as filled for the rest of this function.
    Gateway::shared().execute(QStringLiteral("update purmain set TRANS = 'Credit' where BillNo = 12"));
}

void TestPrints::paymentSlip()
{
    forms::Rpt_RecSlip w;
    // The window opens headed PRINT RECEIPT.
    QCOMPARE(w.heading()->text(), QStringLiteral("PRINT RECEIPT"));
    setText(&w, "txtBillNo", QStringLiteral("5"));
    // Enter in the number box loads the entry; no button is pressed.
    QTest::keyClick(child<QLineEdit>(&w, "txtBillNo"), Qt::Key_Return);
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    // Entry 5 is a DEBIT. Once it is loaded, the heading reads PRINT PAYMENT and the table is
    // titled PAYMENT.
    QCOMPARE(w.heading()->text(), QStringLiteral("PRINT PAYMENT"));
    const reports::ComputedTable& t = *w.viewer()->table();
    QCOMPARE(t.title, QStringLiteral("PAYMENT"));
    QCOMPARE(t.headerBlock.value(2), qMakePair(QStringLiteral("Paid to"), QStringLiteral("Paper Mills")));
    const QString csv = QString::fromUtf8(reports::CsvWriter::toCsv(t));
    QCOMPARE(csv, testing::golden(QStringLiteral(QUORBE_GOLDEN_DIR "/slip.csv"), csv));
    if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS"))
        w.viewer()->exportTo(QStringLiteral("PDF"),
                             qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/slip.pdf"));

    // Esc closes the window from its number box.
    w.show();
    // Key events need an exposed window with focus in the box, so the test waits for exposure and
    // sets focus first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    child<QLineEdit>(&w, "txtBillNo")->setFocus();
    QTest::keyClick(child<QLineEdit>(&w, "txtBillNo"), Qt::Key_Escape);
    // QTRY_VERIFY polls, since the window may close only after the key event returns.
    QTRY_VERIFY(!w.isVisible());
}

QTEST_MAIN(TestPrints)
#include "tst_prints.moc"
