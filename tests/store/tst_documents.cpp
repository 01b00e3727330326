// The document store with the bill kind: numbers, lines, and stock and
// balances that always equal what the stored bills add up to.
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Schema.h"
#include "store/Document.h"
#include "store/Refusal.h"
#include "support/Figures.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QTest>

using db::Gateway;
using store::Document;
using store::DocumentKind;
using store::DocumentStore;
using testing::balanceOf;
using testing::stockOf;

// Qt Test runs each private slot below as one test, with initTestCase once before all of them and
// init before each, so every test starts from the same two items and two accounts.
class TestDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void saleAndReturnMoveStockAndBalance_data();
    void saleAndReturnMoveStockAndBalance();
    void updateTwiceIsOneSaveOfTheLastVersion();
    void deleteTakesBackItsMovements();
    void onlyTheChosenAccountMoves();
    void failureLeavesNoTrace();
    void keptTotalsFollowEverySave();
    void changesSkipTheStatementReset();
    void kindsNameTheirTablesColumns();
};

void TestDocuments::initTestCase()
{
    testing::freshDatabase();
    testing::createSchema();
}

void TestDocuments::init()
{
    // Emptying before each test keeps one test's bills, stock and balances out of the next test's
    // figures.
    testing::emptyAllTables();
    Gateway& g = Gateway::shared();
    // Bolt starts with 40 in stock and O'Ring with 10; the doubled quote stores the name O'Ring
    // that the tests look up.
    g.execute(QStringLiteral(
        "insert into items (itmID, ItmName, PrcStk) values (1, 'Bolt', 40), (2, 'O''Ring', 10)"));
    // Two accounts share a name: only the chosen one may move.
    g.execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ProcessBalance) values (1, 'Acme', 100), "
                             "(2, 'Acme', 100)"));
}

void TestDocuments::saleAndReturnMoveStockAndBalance_data()
{
    // Each row gives the bill's TRANS text and the Bolt stock and account 1 balance expected after
    // a five-Bolt bill is saved.
    QTest::addColumn<QString>("trans");
    QTest::addColumn<double>("stockAfter");
    QTest::addColumn<double>("balanceAfter");
    // A sale of 5 Bolt takes stock from 40 to 35 and account 1 from 100 to 150; a return moves
    // both the other way, to 45 and 50.
    QTest::newRow("sale") << "Sale" << 35.0 << 150.0;
    QTest::newRow("sale return") << "Sale Return" << 45.0 << 50.0;
}

void TestDocuments::saleAndReturnMoveStockAndBalance()
{
    QFETCH(QString, trans);
    QFETCH(double, stockAfter);
    QFETCH(double, balanceAfter);
    DocumentStore store(DocumentKind::bill());
    QCOMPARE(store.proposedNumber(), 0);
    QCOMPARE(store.save(testing::SampleBill(trans, 1, {{"Bolt", 5}})), 0); // the first bill is number 0
    QCOMPARE(stockOf(QStringLiteral("Bolt")), stockAfter);
    QCOMPARE(balanceOf(1), balanceAfter);
    // Loading the bill back checks that its one line and its TRANS header field were stored, and
    // not only its movements.
    const Document loaded = store.load(0);
    QCOMPARE(loaded.lines.size(), 1);
    QCOMPARE(loaded.header.value(QStringLiteral("TRANS")).toString(), trans);
}

void TestDocuments::updateTwiceIsOneSaveOfTheLastVersion()
{
    DocumentStore store(DocumentKind::bill());
    Document d = testing::SampleBill(QStringLiteral("Sale"), 1, {{"Bolt", 5}, {"O'Ring", 2}});
    d.number = store.save(d);
    d = testing::SampleBill(QStringLiteral("Sale"), 1, {{"Bolt", 1}});
    // Number 0 names the stored bill, so both saves below replace it and add no second bill.
    d.number = 0;
    store.save(d);
    QCOMPARE(store.save(d), 0);
    // Only the last version counts: 40 less its 1 Bolt is 39, O'Ring is back at 10, and account 1
    // is 100 plus the one-Bolt bill, so the repeated save moved nothing again.
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 39.0);
    QCOMPARE(stockOf(QStringLiteral("O'Ring")), 10.0);
    QCOMPARE(balanceOf(1), 110.0);
    QCOMPARE(testing::rowCount(QStringLiteral("billdetail")), 1);
    QCOMPARE(testing::rowCount(QStringLiteral("billmain")), 1);
}

void TestDocuments::deleteTakesBackItsMovements()
{
    DocumentStore store(DocumentKind::bill());
    store.save(testing::SampleBill(QStringLiteral("Sale"), 1, {{"Bolt", 5}}));
    store.remove(0);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 40.0);
    QCOMPARE(balanceOf(1), 100.0);
    QCOMPARE(testing::rowCount(QStringLiteral("billmain")), 0);
    // A second delete of the same number finds no bill and throws RecordGone, and moves no stock
    // again.
    QVERIFY_THROWS_EXCEPTION(store::RecordGone, store.remove(0));
}

void TestDocuments::onlyTheChosenAccountMoves()
{
    // Both accounts carry one name; the bill names account 2 by Id, so only that balance goes from
    // 100 to 110.
    DocumentStore(DocumentKind::bill()).save(testing::SampleBill(QStringLiteral("Sale"), 2, {{"Bolt", 1}}));
    QCOMPARE(balanceOf(1), 100.0);
    QCOMPARE(balanceOf(2), 110.0);
}

void TestDocuments::failureLeavesNoTrace()
{
    DocumentStore store(DocumentKind::bill());
    Document d = testing::SampleBill(QStringLiteral("Sale"), 1, {{"Bolt", 5}, {"O'Ring", 2}});
    // The database refuses the text two in a quantity, so the save throws DbError.
    d.lines[1][QStringLiteral("Qty")] = QStringLiteral("two"); // the second line cannot be stored
    QVERIFY_THROWS_EXCEPTION(db::DbError, store.save(d));
    // No header, no line, no stock change and no balance change remain, so the whole save is
    // undone together.
    QCOMPARE(testing::rowCount(QStringLiteral("billmain")), 0);
    QCOMPARE(testing::rowCount(QStringLiteral("billdetail")), 0);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 40.0);
    QCOMPARE(balanceOf(1), 100.0);
}

// The totals over every document that the bill and purchase windows show
// are kept by the saves: after new documents, a return, an update and a
// delete they equal a count over the stored documents. A rebuild drops
// them, to be counted again.
void TestDocuments::keptTotalsFollowEverySave()
{
    // Account 5 is the vendor the sample purchases name; the bills use account 1 from init.
    Gateway::shared().execute(QStringLiteral("insert into ac_subcodes (Id, SubAc) values (5, 'Steel Co')"));
    for (const DocumentKind* kind : {&DocumentKind::bill(), &DocumentKind::purchase()}) {
        DocumentStore store(*kind);
        // The comparison relies on bill() handing back the same object on each call.
        const bool bill = kind == &DocumentKind::bill();
        const auto sample = [&](const QString& trans, const QVector<QPair<QString, double>>& lines) {
            return bill ? testing::SampleBill(trans, 1, lines, 12.5)
                        : testing::SamplePurchase(trans, 5, lines, 7.25);
        };
        const QString sale = bill ? QStringLiteral("Sale") : QStringLiteral("Purchase");
        QCOMPARE(store.sideTotals().count, 0); // counted (nothing) the first time
        store.save(sample(sale, {{"Bolt", 5}, {"O'Ring", 2}}));
        Document second = sample(sale, {{"Bolt", 3}});
        second.number = store.save(second);
        store.save(sample(sale + QStringLiteral(" Return"), {{"Bolt", 1}}));
        // Only lines and header are replaced; second keeps the number it was saved under, so the
        // save that follows updates it and adds no document.
        second.lines = sample(sale, {{"Bolt", 4}, {"O'Ring", 1}}).lines;
        second.header = sample(sale, {{"Bolt", 4}, {"O'Ring", 1}}).header;
        store.save(second, false, true);
        store.save(sample(sale, {{"O'Ring", 1}}));
        // Removing document 0 leaves the second, the return and the last one, hence a count of 3.
        store.remove(0);
        const DocumentStore::SideTotals kept = store.sideTotals();
        QCOMPARE(kept.count, 3);
        // Deleting this kind's doctotals row makes the next sideTotals count over the stored
        // documents again, giving the figures the kept ones must equal.
        Gateway::shared().execute(QStringLiteral("delete from doctotals where name = ?"), {kind->mainTable});
        const DocumentStore::SideTotals counted = store.sideTotals();
        QCOMPARE(kept.amount, counted.amount);
        QCOMPARE(kept.cost, counted.cost);
        QCOMPARE(kept.count, counted.count);
        // A non-zero amount keeps the comparison from passing only because both sides are empty.
        QVERIFY(counted.amount != 0);
    }
}

// A save's changes run on the client library's handle: the server sees
// no statement reset (one round trip each) before them.
void TestDocuments::changesSkipTheStatementReset()
{
    const auto resets = [] {
        // Field 1 of the status row is its value: the statement resets this session has sent so
        // far.
        return Gateway::shared()
            .query(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_reset'"))
            .field(1)
            .toLongLong();
    };
    DocumentStore store(DocumentKind::bill());
    // A first save runs before the count is read, so only the second save's statements are
    // measured.
    store.save(testing::SampleBill(QStringLiteral("Sale"), 1, {{"Bolt", 1}}));
    const qint64 before = resets();
    store.save(testing::SampleBill(QStringLiteral("Sale"), 1, {{"Bolt", 2}, {"O'Ring", 1}}));
    QCOMPARE(resets(), before);
    // 40 less 1 and 2 sold is 37, showing the measured save still moved stock.
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 37.0);
}

// What each kind writes is a column of its tables, as the program makes
// them: a misspelt name fails here, not at a shop's first save.
void TestDocuments::kindsNameTheirTablesColumns()
{
    QHash<QString, QSet<QString>> columns;
    // Names are lowered on both sides, so a difference only in case does not count as a
    // misspelling.
    for (const db::TableColumns& t : db::schema::expectedTables())
        for (const QString& c : t.columns)
            columns[t.table].insert(c.toLower());
    for (const DocumentKind* kind : {&DocumentKind::bill(), &DocumentKind::quotation(),
                                     &DocumentKind::repairQuotation(), &DocumentKind::purchase()}) {
        // Unknown names are gathered as table.column, so one failure lists every one for a kind.
        QStringList unknown;
        for (const QString& c : kind->headerColumns + kind->keptColumns)
            if (!columns.value(kind->mainTable).contains(c.toLower()))
                unknown << kind->mainTable + u'.' + c;
        for (const QString& c : kind->lineColumns)
            if (!columns.value(kind->detailTable).contains(c.toLower()))
                unknown << kind->detailTable + u'.' + c;
        QCOMPARE(unknown, QStringList{});
    }
}

QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
