/*
 * Builds a shop of many years in a freshly created schema with one set-based insert per table,
 * each taking its row numbers from a seq_1_to_N table so that no rows travel from the client.
 * Accounts and items are inserted first at fixed counts. Bills, purchases and recoveries follow,
 * sized from `bills`, and bill and purchase lines come from cross joins with ten line numbers. A
 * closing analyze refreshes the statistics the planner uses on the new rows. All statements run on
 * a private gateway opened from the shared one's settings and closed at the end.
 */
#include "ShopHistory.h"

namespace bench {

void makeShopHistory(int bills)
{
    // The shared gateway's settings are copied so the private connection reaches the same
    // database; only the timeout is changed here.
    db::ConnectionSettings s = db::Gateway::shared().settingsInUse();
    // 3600 s, so a single statement may run for up to an hour.
    s.timeout = 3600;
    db::Gateway g;
    g.open(s);
    // A fifth of the bills with a floor of 1: 100 bills give 20 purchases and 20 recoveries, and 3
    // bills give 1 of each, so no insert below selects from seq_1_to_0.
    const int purchases = std::max(1, bills / 5), recoveries = std::max(1, bills / 5);
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, SubCode, ClientType, FormName, Districts, dsable, "
        "OpeningBalance, ProcessBalance) select seq, concat('Client ', seq), seq, if(seq <= 4500, "
        "'Clients', 'Vendor'), 'Clients', concat('District ', seq % 30), 0, 0, 0 from seq_1_to_5000"));
    g.execute(QStringLiteral(
        "insert into items (itmID, ItmName, ItmType, Language, PurpRICE, SalePrice, OpStk, PrcStk, dsable) "
        "select seq, concat('Item ', seq), concat('Type ', seq % 20), 'Hardware', 8, 10, 100, 0, 0 from "
        "seq_1_to_20000"));
    // Every fifth bill (seq % 5 = 0) goes to account 1, and the rest cycle over 1 + seq % 4500,
    // which stays among the client accounts. Dates step back one day per bill from the fixed end
    // day and repeat every 1500 bills.
    g.execute(
        QStringLiteral(
            "insert into billmain (BillNo, DAT, TRANS, BLTYPE, ClientID, CLNT, TOTALBILL, NETBILL, CASH, "
            "CREDIT, Remarks, InvoiceNo, Incident, drvrPhone, ClientOrderNo, Condtion, Broker, Driver, "
            "Vehicle) select seq, date_sub('2026-12-31', interval seq % 1500 day), 'Sale', 'Sale', "
            "if(seq % 5 = 0, 1, 1 + seq % 4500), concat('Client ', if(seq % 5 = 0, 1, 1 + seq % 4500)), "
            "1000, 1000, 0, 1000, '-', seq, '', '', '', '', '', concat('Driver ', seq % 40), "
            "concat('LHR-', seq % 60) from seq_1_to_%1")
            .arg(bills));
    g.execute(
        QStringLiteral("insert into billdetail (MBillNo, SrNo, Descr, ItemID, Qty, SalePrice, Amount, "
                       "PurpRICE, SrvType, BillDate) select b.seq, l.seq, concat('Item ', 1 + (b.seq * 7 + "
                       "l.seq) % 20000), 1 + (b.seq * 7 + l.seq) % 20000, 1, 100, 100, 80, 'Supply', "
                       "date_sub('2026-12-31', interval b.seq % 1500 day) from seq_1_to_%1 b, seq_1_to_10 l")
            .arg(bills));
    // Suppliers are 4501 + seq % 500, which is accounts 4501 to 5000, the ones inserted above as
    // 'Vendor'.
    g.execute(
        QStringLiteral("insert into purmain (BillNo, DAT, TRANS, BLTYPE, CLNT, TOTALBILL, NETBILL, CASH, "
                       "CREDIT, Remarks, PoNo) select seq, date_sub('2026-12-31', interval seq % 1500 "
                       "day), 'Purchase', 'New', 4501 + seq % 500, 500, 500, 0, 500, '-', seq from "
                       "seq_1_to_%1")
            .arg(purchases));
    g.execute(QStringLiteral("insert into purdetail (MBillNo, SrNo, Descr, ItemID, Qty, SalePrice, Amount, "
                             "PurpRICE, SerialNo) select p.seq, l.seq, concat('Item ', 1 + (p.seq + l.seq) % "
                             "20000), 1 + (p.seq + l.seq) % 20000, 5, 10, 50, 12, concat('SN-', p.seq, '-', "
                             "l.seq) from seq_1_to_%1 p, seq_1_to_10 l")
                  .arg(purchases));
    // Recoveries use the same client rule as bills, so account 1 also carries a fifth of them.
    g.execute(
        QStringLiteral("insert into recovery (RcID, dat, ClientID, Clnt, Amnt, PaidAmount, Tax, TaxRs, "
                       "SaleTaxRs, BillRef, Mde) select seq, date_sub('2026-12-31', interval seq % 1500 "
                       "day), if(seq % 5 = 0, 1, 1 + seq % 4500), concat('Client ', if(seq % 5 = 0, 1, 1 "
                       "+ seq % 4500)), 1000, 950, if(seq % 2 = 0, '5', '0'), 50, 0, seq, 'Cash' from "
                       "seq_1_to_%1")
            .arg(recoveries));
    g.execute(QStringLiteral(
        "analyze table billmain, billdetail, purmain, purdetail, recovery, ac_subcodes, items"));
    g.close();
}

} // namespace bench
