// The balance and stock rebuild, set-based, beside the per-row method (a
// reference inside this benchmark only: eight sums an account, six an
// item, one update each) on the same generated data. Checks that both give
// the same figure for every account and item, and prints both times.
// Sizes: S (1,000 accounts, 5,000 items, 100,000 bill lines) or M (10,000,
// 50,000, 1,000,000), with purchases, recoveries and payments in proportion.
#include "db/Gateway.h"
#include "store/Recalculation.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <cstdio>

namespace {

// Runs a one-parameter aggregate and reads its first column. An aggregate over no matching rows
// still returns one row, but its value is NULL, so an account with no purchases gets 0 rather than
// a null that would spoil the sum.
double sum(db::Gateway& g, const QString& sql, const QVariant& key)
{
    const db::ResultSet rs = g.query(sql, {key});
    return rs.eof() || rs.isNull(0) ? 0 : rs.field(0).toDouble();
}

// Rebuilds each account's balance the slow way: one pass over the accounts, with eight separate
// sums per account (sales, sale returns, recoveries, payments, voucher debits and credits,
// purchases, purchase returns). Each balance is written back, and the returned map, keyed by
// account Id, is later compared with what the set-based rebuild writes.
QHash<qint64, double> perRowBalances(db::Gateway& g)
{
    QHash<qint64, double> out;
    for (db::ResultSet a = g.query(QStringLiteral("select Id from ac_subcodes")); !a.eof(); a.moveNext()) {
        const QVariant id = a.field(0);
        const double sale = sum(
            g, QStringLiteral("select sum(CREDIT) from billmain where ClientID = ? and TRANS = 'Sale'"), id);
        const double back = sum(
            g,
            QStringLiteral("select sum(CREDIT) from billmain where ClientID = ? and TRANS = 'Sale Return'"),
            id);
        const double received =
            sum(g, QStringLiteral("select sum(Amnt) from recovery where ClientID = ?"), id);
        const double paid = sum(g, QStringLiteral("select sum(Amnt) from adjustments where Clnt = ?"), id);
        const double debit =
            sum(g, QStringLiteral("select sum(Debit) from vouchers where AccountID = ?"), id);
        const double credit =
            sum(g, QStringLiteral("select sum(Crdit) from vouchers where AccountID = ?"), id);
        const double bought = sum(
            g, QStringLiteral("select sum(CREDIT) from purmain where CLNT = ? and TRANS = 'Purchase'"), id);
        const double returned = sum(
            g, QStringLiteral("select sum(CREDIT) from purmain where CLNT = ? and TRANS = 'Purchase Return'"),
            id);
        // Example: sale 800, sale return 100, received 160, paid 40, bought 300, no vouchers and
        // no purchase returns give (800 + 0 + 0 + 40) - (100 + 160 + 0 + 300) = 280.
        const double balance = (sale + debit + returned + paid) - (back + received + credit + bought);
        // Both columns get the same figure; the later check reads ProcessBalance only.
        g.execute(QStringLiteral("update ac_subcodes set CurBal = ?, ProcessBalance = ? where Id = ?"),
                  {balance, balance, id});
        out.insert(id.toLongLong(), balance);
    }
    return out;
}

// Rebuilds each item's stock with six sums per item (sales, sale returns, purchases, purchase
// returns, stock in and stock out). It writes PrcStk and returns a map keyed by itmID.
QHash<qint64, double> perRowStock(db::Gateway& g)
{
    QHash<qint64, double> out;
    for (db::ResultSet i = g.query(QStringLiteral("select itmID, ItmName from items")); !i.eof();
         i.moveNext()) {
        // Detail lines match items by name (Descr, Descrp), so the lookups use ItmName. The update
        // and the map key use itmID.
        const QVariant n = i.field(1);
        // Captures the gateway and the item name by reference, so every query in this pass binds
        // the same name.
        const auto q = [&](const char* sql) { return sum(g, QString::fromLatin1(sql), n); };
        const double sold = q("select sum(Qty) from billmain join billdetail on BillNo = MBillNo where TRANS "
                              "= 'Sale' and Descr = ?");
        const double back = q("select sum(Qty) from billmain join billdetail on BillNo = MBillNo where TRANS "
                              "= 'Sale Return' and Descr = ?");
        const double bought = q("select sum(Qty) from purmain join purdetail on BillNo = MBillNo where TRANS "
                                "= 'Purchase' and Descr = ?");
        const double returned = q("select sum(Qty) from purmain join purdetail on BillNo = MBillNo where "
                                  "TRANS = 'Purchase Return' and Descr = ?");
        const double in = q("select sum(Qty) from stkmain join stkdetail on StKMnID = MainID where StkTyp = "
                            "'In' and Descrp = ?");
        const double outQ = q("select sum(Qty) from stkmain join stkdetail on StKMnID = MainID where StkTyp "
                              "= 'Out' and Descrp = ?");
        // Example: sold 20, sale returns 2, bought 30, returned to vendor 3, no stock in or out
        // give (2 + 0 + 30) - (20 + 0 + 3) = 9.
        const double stock = (back + in + bought) - (sold + outQ + returned);
        g.execute(QStringLiteral("update items set PrcStk = ? where itmID = ?"), {stock, i.field(0)});
        out.insert(i.field(0).toLongLong(), stock);
    }
    return out;
}

// Turns a two-column result (id, figure) into a map of the same shape as the per-row maps, so the
// two can be compared with QHash equality: same keys, exactly equal doubles.
QHash<qint64, double> figures(db::Gateway& g, const QString& sql)
{
    QHash<qint64, double> out;
    for (db::ResultSet rs = g.query(sql); !rs.eof(); rs.moveNext())
        out.insert(rs.field(0).toLongLong(), rs.field(1).toDouble());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Only an argument that is exactly "M" picks the medium size; no argument, or any other, gives
    // S.
    const bool medium = argc > 1 && QByteArray(argv[1]) == "M";
    // bills counts bill headers. Each gets ten lines below, so S has 100,000 lines and M has
    // 1,000,000.
    const int accounts = medium ? 10000 : 1000, items = medium ? 50000 : 5000,
              bills = medium ? 100000 : 10000;
    testing::freshDatabase();
    testing::createSchema();
    db::Gateway& g = db::Gateway::shared();
    // seq_1_to_N is the sequence table of MariaDB's sequence engine, giving one row per number
    // from 1 to N.
    g.execute(
        QStringLiteral("insert into ac_subcodes (Id, SubAc, OpeningBalance, ProcessBalance) select seq, "
                       "concat('Account ', seq), 100, 0 from seq_1_to_%1")
            .arg(accounts));
    g.execute(QStringLiteral(
                  "insert into items (itmID, ItmName, OpStk, PrcStk) select seq, concat('Item ', seq), 5, 0 "
                  "from seq_1_to_%1")
                  .arg(items));
    // Every ninth bill (seq % 9 = 0) is a sale return. Clients run from 1 to accounts by 1 + seq %
    // accounts; for example, in S bill 9 is a return for account 10.
    g.execute(QStringLiteral(
                  "insert into billmain (BillNo, DAT, TRANS, ClientID, CREDIT, drvrPhone, ClientOrderNo, "
                  "Condtion, Broker) select seq, '2026-12-01', if(seq % 9 = 0, 'Sale Return', 'Sale'), "
                  "1 + seq % %2, 100, '', '', '', '' from seq_1_to_%1")
                  .arg(bills)
                  .arg(accounts));
    g.execute(
        QStringLiteral(
            "insert into billdetail (MBillNo, SrNo, Descr, Qty, ItemID) select b.seq, l.seq, concat('Item ', "
            "1 + (b.seq * 7 + l.seq) % %2), 1, 1 + (b.seq * 7 + l.seq) % %2 from seq_1_to_%1 b, "
            "seq_1_to_10 l")
            .arg(bills)
            .arg(items));
    // One purchase for every five bills, every seventh of them a return, all at 300.
    g.execute(QStringLiteral("insert into purmain (BillNo, TRANS, CLNT, CREDIT) select seq, if(seq % 7 = 0, "
                             "'Purchase Return', 'Purchase'), 1 + seq % %2, 300 from seq_1_to_%1")
                  .arg(bills / 5)
                  .arg(accounts));
    // Ten lines per purchase, at three units each, on item 1 + (p + l) % items.
    g.execute(
        QStringLiteral(
            "insert into purdetail (MBillNo, SrNo, Descr, Qty, ItemID) select p.seq, l.seq, concat('Item ', "
            "1 + (p.seq + l.seq) % %2), 3, 1 + (p.seq + l.seq) % %2 from seq_1_to_%1 p, seq_1_to_10 l")
            .arg(bills / 5)
            .arg(items));
    // The per-row balance sums recoveries by ClientID, so Clnt is left empty here.
    g.execute(QStringLiteral(
                  "insert into recovery (RcID, ClientID, Clnt, Amnt) select seq, 1 + seq % %2, '', 80 from "
                  "seq_1_to_%1")
                  .arg(bills / 5)
                  .arg(accounts));
    // Payments, one for every ten bills, are matched to accounts through Clnt, the column the
    // per-row balance sums by.
    g.execute(QStringLiteral("insert into adjustments (RcID, Clnt, Amnt) select seq, 1 + seq % %2, 40 from "
                             "seq_1_to_%1")
                  .arg(bills / 10)
                  .arg(accounts));
    // Refreshes index statistics after the bulk inserts, so both methods are planned from the
    // same, current figures.
    g.execute(QStringLiteral(
        "analyze table billmain, billdetail, purmain, purdetail, recovery, adjustments, items, "
        "ac_subcodes"));
    std::printf("size %s: %d accounts, %d items, %d bill lines, %d purchases, %d recoveries, %d payments\n",
                medium ? "M" : "S", accounts, items, bills * 10, bills / 5, bills / 5, bills / 10);

    QElapsedTimer t;
    t.start();
    // QUORBE_BENCH_SET_ONLY=1 leaves the (slow) per-row method out.
    const bool setOnly = qEnvironmentVariableIntValue("QUORBE_BENCH_SET_ONLY") == 1;
    // In set-only mode the maps stay empty, and the comparisons below are skipped through the
    // setOnly || short-circuit.
    const QHash<qint64, double> rowBalances = setOnly ? QHash<qint64, double>() : perRowBalances(g);
    // This time includes the per-row writes, not only the reads.
    const qint64 rowBalanceMs = t.elapsed();
    t.start();
    const QHash<qint64, double> rowStock = setOnly ? QHash<qint64, double>() : perRowStock(g);
    const qint64 rowStockMs = t.elapsed();
    // Spoil the figures, then rebuild them set-based: three times, the
    // first run and the best printed (the first also reads what the per-row
    // method pushed out of the server's cache).
    store::Recalculation r;
    // The best times start at 0, so run 0 must set them before std::min runs; otherwise they would
    // stay 0.
    qint64 setBalanceMs = 0, setStockMs = 0, firstBalanceMs = 0, firstStockMs = 0;
    for (int run = 0; run < 3; ++run) {
        // Setting -1 everywhere means an account or item the rebuild skipped keeps -1 and fails
        // the comparison.
        g.execute(QStringLiteral("update ac_subcodes set ProcessBalance = -1, CurBal = -1"));
        g.execute(QStringLiteral("update items set PrcStk = -1"));
        t.start();
        r.balances(true);
        const qint64 b = t.elapsed();
        t.start();
        r.stock(true);
        const qint64 s = t.elapsed();
        if (run == 0) {
            firstBalanceMs = setBalanceMs = b;
            firstStockMs = setStockMs = s;
        }
        setBalanceMs = std::min(setBalanceMs, b);
        setStockMs = std::min(setStockMs, s);
    }
    // Compares the stored figures with the per-row results, on key set and exact values.
    const bool sameBalances =
        setOnly || figures(g, QStringLiteral("select Id, ProcessBalance from ac_subcodes")) == rowBalances;
    const bool sameStock =
        setOnly || figures(g, QStringLiteral("select itmID, PrcStk from items")) == rowStock;
    // The speed-up is per-row time divided by the best set-based time. The divisor is held at 1 ms
    // or more, so a 0 ms run cannot divide by zero. Example: 12,000 ms against 40 ms prints 300x.
    const auto line = [](const char* what, qint64 perRow, qint64 first, qint64 best, bool same) {
        std::printf("  %-9s per row %8lld ms, set-based %6lld ms (first run %6lld ms), %6.0fx, same figures: "
                    "%s\n",
                    what, perRow, best, first, double(perRow) / std::max<qint64>(1, best),
                    same ? "yes" : "NO");
    };
    line("balances:", rowBalanceMs, firstBalanceMs, setBalanceMs, sameBalances);
    line("stock:", rowStockMs, firstStockMs, setStockMs, sameStock);
    line("both:", rowBalanceMs + rowStockMs, firstBalanceMs + firstStockMs, setBalanceMs + setStockMs,
         sameBalances && sameStock);
    // Returns 1 when either comparison failed; set-only runs always return 0.
    return sameBalances && sameStock ? 0 : 1;
}
