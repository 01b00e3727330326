// Rebuilding balances and stock from the stored documents: the figures,
// what is left out, lines of an older database, a renamed item, the dry run, a failure half-way and a
// document saved on another connection during a run.
#include "app/Session.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Schema.h"
#include "db/Unit.h"
#include "forms/cash/RebuildWindow.h"
#include "forms/common/Messenger.h"
#include "store/Cash.h"
#include "store/Document.h"
#include "store/Recalculation.h"
#include "store/Refusal.h"
#include "support/Figures.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <thread>

using db::Gateway;
using store::Recalculation;
using namespace testing;

class TestRecalculation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void stockFromDocuments();
    void balancesFromDocuments();
    void olderLinesFindTheirItemByName();
    void renamedItemKeepsItsDocuments();
    void stockMovesAsTheLinesKeepTheirQuantities();
    void dryRunListsWhatTheRunChanges();
    void failureChangesNothing();
    void documentSavedDuringARunIsKept();
    void windowShowsThenWrites();
};

void TestRecalculation::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    forms::Messenger::startRecording();
}

void TestRecalculation::init()
{
    emptyAllTables();
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("insert into items (itmID, ItmName, OpStk, PrcStk) values (1, 'Bolt', 50, 999), "
                             "(2, 'O''Ring', 0, 7), (3, 'Idle', 5, 3)"));
    g.execute(
        QStringLiteral("insert into ac_subcodes (Id, SubAc, OpeningBalance, ProcessBalance, CurBal) values "
                       "(1, 'Acme', 500, 123, 0), (2, 'Steel Co', 0, 9, 9), (3, 'Quiet', 1000, 55, 55)"));
    // The documents, written as rows: the figures above are wrong on purpose.
    g.execute(
        QStringLiteral("insert into purmain (BillNo, TRANS, CLNT, CREDIT) values (0, 'Purchase', 2, 100), "
                       "(1, 'Purchase Return', 2, 20)"));
    // Lines keep their item's Id, as a save sets it.
    g.execute(
        QStringLiteral("insert into purdetail (MBillNo, SrNo, Descr, Qty, ItemID) values (0, 1, 'Bolt', "
                       "10, 1), (0, 2, 'O''Ring', 3, 2), (1, 1, 'O''Ring', 1, 2)"));
    g.execute(QStringLiteral(
        "insert into billmain (BillNo, DAT, TRANS, ClientID, CREDIT, drvrPhone, ClientOrderNo, "
        "Condtion, Broker) values (0, '2026-12-01', 'Sale', 1, 400, '', '', '', ''), "
        "(1, '2026-12-02', 'Sale Return', 1, 50, '', '', '', '')"));
    g.execute(
        QStringLiteral("insert into billdetail (MBillNo, SrNo, Descr, Qty, ItemID) values (0, 1, 'Bolt', "
                       "4, 1), (1, 1, 'Bolt', 1, 1)"));
    g.execute(QStringLiteral("insert into recovery (RcID, ClientID, Clnt, Amnt) values (0, 1, 'Acme', 100)"));
    g.execute(
        QStringLiteral("insert into adjustments (RcID, Clnt, Amnt, Operation) values (0, 2, 30, 'DEBIT')"));
    g.execute(
        QStringLiteral("insert into vouchers (vID, SrNo, AccountID, Debit, Crdit) values (1, 1, 1, 0, 5)"));
    // A quotation moves nothing.
    g.execute(QStringLiteral(
        "insert into qoutmain (BillNo, DAT, TRANS, ClientID, CREDIT, drvrPhone, ClientOrderNo, "
        "Condtion, Broker) values (0, '2026-12-01', 'Sale', 1, 999, '', '', '', '')"));
    g.execute(QStringLiteral("insert into qoutdetail (MBillNo, SrNo, Descr, Qty) values (0, 1, 'Bolt', 99)"));
}

void TestRecalculation::stockFromDocuments()
{
    Recalculation().stock(true);
    // Bought 10, sold 4, 1 back: 7 whatever the opening stock.
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 7.0);
    QCOMPARE(stockOf(QStringLiteral("O'Ring")), 2.0);
    QCOMPARE(stockOf(QStringLiteral("Idle")), 0.0);
    QCOMPARE(numberOf(QStringLiteral("select OpStk from items where itmID = 1")), 50.0);
    QCOMPARE(Recalculation().stock(false).size(), 0);
}

void TestRecalculation::balancesFromDocuments()
{
    Recalculation().balances(true);
    // Sale 400 − return 50 − recovery 100 − voucher credit 5.
    QCOMPARE(balanceOf(1), 245.0);
    // Purchase 100 owed (−), return 20 (+), payment 30 (+).
    QCOMPARE(balanceOf(2), -50.0);
    QCOMPARE(balanceOf(3), 0.0); // no documents, whatever its opening balance
    QCOMPARE(numberOf(QStringLiteral("select count(*) from ac_subcodes where CurBal <> ProcessBalance")),
             0.0);
}

// A database from before lines kept the item's Id and the bill's date: the
// columns are added and filled from the names and the bills once, and the
// rebuild counts those lines.
void TestRecalculation::olderLinesFindTheirItemByName()
{
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("alter table billdetail drop index ix_billdetail_moves, drop column ItemID, "
                             "drop index ix_billdetail_item_date, drop column BillDate"));
    g.execute(
        QStringLiteral("insert into billdetail (MBillNo, SrNo, Descr, Qty) values (0, 2, 'O''Ring', 1), "
                       "(0, 3, 'Not an item', 9)"));
    QCOMPARE(db::schema::addLineItemIds(g), QStringList{"billdetail"});
    QVERIFY(db::schema::addLineBillDates(g));
    QVERIFY(!db::schema::addLineBillDates(g));
    QCOMPARE(db::schema::addMissingIndexes(g),
             (QStringList{"ix_billdetail_moves", "ix_billdetail_item_date"}));
    QCOMPARE(
        numberOf(QStringLiteral("select count(*) from billdetail d join billmain m on m.BillNo = d.MBillNo "
                                "where d.BillDate = m.DAT")),
        4.0);
    QCOMPARE(rowsOf(QStringLiteral("select Descr, ItemID from billdetail order by RowID")),
             (QStringList{"Descr=Bolt|ItemID=1", "Descr=Bolt|ItemID=1", "Descr=O'Ring|ItemID=2",
                          "Descr=Not an item|ItemID="}));
    QCOMPARE(db::schema::addLineItemIds(g), QStringList{});
    Recalculation().stock(true);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 7.0);
    QCOMPARE(stockOf(QStringLiteral("O'Ring")), 1.0);
}

// Stock moves and is rebuilt by the item's Id, so a renamed item keeps
// what its documents moved, and taking a document back after the rename
// takes back exactly that.
void TestRecalculation::renamedItemKeepsItsDocuments()
{
    Recalculation().stock(true);
    store::DocumentStore bills(store::DocumentKind::bill());
    const qint64 number = bills.save(SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), 2}}));
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 5.0);
    Gateway::shared().execute(QStringLiteral("update items set ItmName = 'Bolt M8' where itmID = 1"));
    QCOMPARE(Recalculation().stock(false).size(), 0);
    bills.remove(number);
    QCOMPARE(stockOf(QStringLiteral("Bolt M8")), 7.0);
    QCOMPARE(Recalculation().stock(false).size(), 0);
}

// A quantity with more decimals than its line keeps moves stock by what
// the line keeps (a bill line two decimals, a purchase line three), so
// saves, updates and deletes leave nothing for the rebuild to mend. One
// too large to keep is refused before anything is written.
void TestRecalculation::stockMovesAsTheLinesKeepTheirQuantities()
{
    Recalculation().stock(true);
    store::DocumentStore bills(store::DocumentKind::bill());
    store::DocumentStore purchases(store::DocumentKind::purchase());
    const QVector<double> awkward{2.675, 0.125, 1.005, 0.0005, 3.3333, 1e-7, -0.015};
    QVector<qint64> saved;
    for (double q : awkward) {
        saved << bills.save(SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), q}}));
        purchases.save(SamplePurchase(QStringLiteral("Purchase"), 2, {{QStringLiteral("O'Ring"), q}}));
    }
    store::Document changed = SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), 0.335}});
    changed.number = saved[0];
    bills.save(changed, false, true);
    bills.remove(saved[1]);
    QCOMPARE(Recalculation().stock(false).size(), 0);
    QCOMPARE(rowsOf(QStringLiteral("select Qty from purdetail where MBillNo > 1 order by MBillNo")),
             (QStringList{"Qty=2.675", "Qty=0.125", "Qty=1.005", "Qty=0.001", "Qty=3.333", "Qty=0",
                          "Qty=-0.015"}));
    const double stock = stockOf(QStringLiteral("Bolt"));
    const double billsStored = numberOf(QStringLiteral("select count(*) from billmain"));
    const store::Document huge = SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), 1e13}});
    QVERIFY_THROWS_EXCEPTION(store::InvalidInput, bills.save(huge));
    QCOMPARE(stockOf(QStringLiteral("Bolt")), stock);
    QCOMPARE(numberOf(QStringLiteral("select count(*) from billmain")), billsStored);
}

void TestRecalculation::dryRunListsWhatTheRunChanges()
{
    const QStringList before = rowsOf(QStringLiteral("select Id, ProcessBalance, CurBal from ac_subcodes"));
    const QVector<store::FigureChange> planned = Recalculation().balances(false);
    QCOMPARE(rowsOf(QStringLiteral("select Id, ProcessBalance, CurBal from ac_subcodes")), before);
    QList<qint64> keys;
    for (const store::FigureChange& c : planned)
        keys << c.key;
    QCOMPARE(keys, (QList<qint64>{1, 2, 3}));
    QCOMPARE(planned.first().stored, 123.0);
    QCOMPARE(planned.first().rebuilt, 245.0);
    const QVector<store::FigureChange> made = Recalculation().balances(true);
    QCOMPARE(made.size(), planned.size());
    QCOMPARE(Recalculation().balances(false).size(), 0);
}

void TestRecalculation::failureChangesNothing()
{
    Gateway& g = Gateway::shared();
    g.execute(
        QStringLiteral("create trigger refuse_idle before update on items for each row begin if "
                       "new.ItmName = 'Idle' then signal sqlstate '45000' set message_text = 'item locked'; "
                       "end if; end"));
    const QStringList before = rowsOf(QStringLiteral("select itmID, PrcStk from items"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, Recalculation().stock(true));
    g.execute(QStringLiteral("drop trigger refuse_idle"));
    QCOMPARE(rowsOf(QStringLiteral("select itmID, PrcStk from items")), before);
}

// A bill saved on another connection while a run holds the documents'
// turns waits, and then moves the rebuilt figure: nothing is lost.
void TestRecalculation::documentSavedDuringARunIsKept()
{
    Gateway& g = Gateway::shared();
    std::atomic<bool> saved{false};
    std::thread other;
    db::runUnit(g, [&] {
        Recalculation(g).stock(true); // joins this unit: the turns stay held
        other = std::thread([&] {
            Gateway second;
            second.open(serverSettings(g.databaseName()));
            store::DocumentStore(store::DocumentKind::bill(), second)
                .save(SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), 2}}));
            saved = true;
        });
        QThread::msleep(500);
        QVERIFY(!saved); // it waits for the run
    });
    other.join();
    QVERIFY(saved);
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 5.0); // 7 rebuilt, then 2 sold
    QCOMPARE(Recalculation().stock(false).size(), 0);
}

// The window reads on its own connection, shows the changes, asks, and
// writes only on Yes; with nothing left it says so.
void TestRecalculation::windowShowsThenWrites()
{
    using forms::Messenger;
    forms::frmUpdateBalnce w;
    Messenger::clearRecorded();
    Messenger::setNextAnswers({false});
    w.SelectClients();
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->isEnabled()); // no second run meanwhile
    QTRY_VERIFY_WITH_TIMEOUT(!w.running() && !Messenger::recorded().isEmpty(), 10000);
    QCOMPARE(Messenger::recordedTexts(), QStringList{"Write the balance shown (3)?"});
    QCOMPARE(balanceOf(1), 123.0); // No: nothing written
    Messenger::clearRecorded();
    Messenger::setNextAnswers({true});
    w.SelectClients();
    QTRY_VERIFY_WITH_TIMEOUT(Messenger::recorded().size() == 2 && !w.running(), 10000);
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Process Completed.  3  Clients Updated"));
    QCOMPARE(w.progressLine()->text(), QStringLiteral("Process Completed.  3  Clients Updated"));
    QCOMPARE(balanceOf(1), 245.0);
    Messenger::clearRecorded();
    w.SelectClients();
    QTRY_VERIFY_WITH_TIMEOUT(!Messenger::recorded().isEmpty() && !w.running(), 10000);
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{"Nothing to change: every balance already equals what the documents add up to."});
}

QTEST_MAIN(TestRecalculation)
#include "tst_recalculation.moc"
