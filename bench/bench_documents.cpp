// Saving a 20-line bill through the document store (one unit: number under
// the bills' turn, header, lines, stock and balance), median of N saves
// (default 200), beside the same rows written by the fewest plain
// statements in one transaction. Prints the figures.
#include "db/Gateway.h"
#include "db/Transaction.h"
#include "store/Document.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

double median(QVector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2] / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int saves = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    testing::freshDatabase();
    testing::createSchema();
    db::Gateway& g = db::Gateway::shared();
    g.execute(QStringLiteral("insert into ac_subcodes (Id, SubAc) values (1, 'Client')"));
    g.execute(
        QStringLiteral("insert into items (itmID, ItmName, PrcStk) select seq, concat('Item ', seq), 1000 "
                       "from seq_1_to_20"));
    QVector<QPair<QString, double>> items;
    for (int l = 1; l <= 20; ++l)
        items << qMakePair(QStringLiteral("Item %1").arg(l), 2.0);
    store::Document bill = testing::SampleBill(QStringLiteral("Sale"), 1, items, 50);
    // Each line with the Id of the item chosen, as the bill window saves it.
    for (int l = 0; l < bill.lines.size(); ++l)
        bill.lines[l].insert(QStringLiteral("ItemID"), l + 1);
    store::DocumentStore store(store::DocumentKind::bill());
    QVector<qint64> viaStore, plain;
    QElapsedTimer t;
    for (int i = 0; i < saves; ++i) {
        t.start();
        store.save(bill);
        viaStore << t.nsecsElapsed() / 1000;
    }
    // The same rows and movements with the fewest statements: one header
    // insert, one multi-row line insert, one stock update, one balance update.
    QString lines =
        QStringLiteral("insert into billdetail (MBillNo,SrNo,Descr,Qty,SalePrice,Amount,Unit,Bardana,"
                       "TaxPer,TaxRs,TaxTotal,BillDate) values ");
    for (int l = 1; l <= 20; ++l)
        lines += QStringLiteral("%1(?,%2,'Item %2',2,50,100,' ',0,0,0,0,'2026-12-01')")
                     .arg(l > 1 ? "," : "")
                     .arg(l);
    for (int i = 0; i < saves; ++i) {
        const qint64 number = 100000 + i;
        t.start();
        db::Transaction unit(g);
        g.execute(
            QStringLiteral("insert into billmain (BillNo,DAT,TRANS,BLTYPE,ClientID,CLNT,TOTALBILL,NETBILL,"
                           "CASH,CREDIT,Remarks,drvrPhone,ClientOrderNo,Condtion,Broker) values "
                           "(?,'2026-12-01','Sale','Sale',1,'Client',2000,2000,0,2000,'-','','','','')"),
            {number});
        QVariantList params;
        for (int l = 0; l < 20; ++l)
            params << number;
        g.execute(lines, params);
        g.execute(QStringLiteral("update items set PrcStk = PrcStk - 2 where ItmName like 'Item %'"));
        g.execute(
            QStringLiteral("update ac_subcodes set ProcessBalance = ProcessBalance + 2000 where Id = 1"));
        unit.commit();
        plain << t.nsecsElapsed() / 1000;
    }
    const double s = median(viaStore), p = median(plain);
    std::printf("20-line bill, median of %d saves:\n", saves);
    std::printf("  through the store      %7.2f ms\n", s);
    std::printf("  fewest plain statements %6.2f ms\n", p);
    std::printf("  ratio                  %7.2f\n", p > 0 ? s / p : 0.0);
    return 0;
}
