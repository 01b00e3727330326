#include "store/Recalculation.h"

#include "db/QueryHelpers.h"
#include "db/Unit.h"

namespace store {

namespace {

// What each account's documents add up to, one row per account Id.
const char* const kBalances = "select cast(id as signed) as id, sum(v) as v from ("
                              " select ClientID as id, sum(case TRANS when 'Sale' then CREDIT when 'Sale "
                              "Return' then -CREDIT else 0 end)"
                              " as v from billmain group by ClientID"
                              " union all select ClientID, -sum(Amnt) from recovery group by ClientID"
                              " union all select Clnt, sum(Amnt) from adjustments group by Clnt"
                              " union all select AccountID, sum(coalesce(Debit, 0)) - sum(coalesce(Crdit, "
                              "0)) from vouchers group by AccountID"
                              " union all select CLNT, sum(case TRANS when 'Purchase Return' then CREDIT "
                              "when 'Purchase' then -CREDIT else 0"
                              " end) from purmain group by CLNT"
                              ") moves where id is not null group by cast(id as signed)";

// What each item's documents add up to, one row per item Id: the lines
// keep the Id of their item, so the grouping is by number, read from the
// lines' (document, item, quantity) key.
const char* const kStock =
    "select id, sum(v) as v from ("
    " select d.ItemID as id, sum(case m.TRANS when 'Sale' then -d.Qty when 'Sale Return' then d.Qty else 0 "
    "end) as v from billmain m join billdetail d on m.BillNo = d.MBillNo where d.ItemID is not null"
    " group by d.ItemID"
    " union all select d.ItemID, sum(case m.TRANS when 'Purchase' then d.Qty when 'Purchase Return' then "
    "-d.Qty else 0 end) from purmain m join purdetail d on m.BillNo = d.MBillNo where d.ItemID is not null"
    " group by d.ItemID"
    " union all select d.ItemID, sum(case m.StkTyp when 'In' then d.Qty when 'Out' then -d.Qty else 0 end)"
    " from stkmain m join stkdetail d on m.StKMnID = d.MainID where d.ItemID is not null group by d.ItemID"
    ") moves group by id";

} // namespace

QVector<FigureChange> Recalculation::run(const QString& rebuiltSql, const QString& changesSql,
                                         const QString& updateSql, const QString& countSql,
                                         const QStringList& turns, bool write)
{
    QVector<FigureChange> changes;
    // Read committed: each statement sees what is committed when it runs,
    // and no other station commits a document while the turns are held.
    // (Inside a caller's unit its level stands; the turns are what count.)
    if (!m_gateway.inTransaction())
        m_gateway.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    db::runUnit(m_gateway, [&] {
        changes.clear();
        for (const QString& t : turns)
            db::TakeTurn(t, m_gateway);
        // The rebuilt figures, keyed, so the comparison and the update join
        // them by the key instead of scanning a derived table.
        m_gateway.execute(QStringLiteral("drop temporary table if exists rebuilt_figures"));
        m_gateway.execute(QStringLiteral("create temporary table rebuilt_figures (primary key (id)) ") +
                          rebuiltSql);
        for (db::ResultSet rs = m_gateway.query(changesSql); !rs.eof(); rs.moveNext())
            changes << FigureChange{rs.field(0).toLongLong(), rs.text(1), rs.field(2).toDouble(),
                                    rs.field(3).toDouble()};
        if (write) {
            m_gateway.execute(updateSql);
            // The kept totals of these kinds are counted afresh when next read.
            for (const QString& t : turns)
                m_gateway.execute(QStringLiteral("delete from doctotals where name = ?"), {t});
        }
        m_processed = m_gateway.query(countSql).field(0).toLongLong();
        m_gateway.execute(QStringLiteral("drop temporary table rebuilt_figures"));
    });
    return changes;
}

QVector<FigureChange> Recalculation::balances(bool write)
{
    return run(QString::fromLatin1(kBalances),
               QStringLiteral(
                   "select a.Id, a.SubAc, a.ProcessBalance, coalesce(r.v, 0) from ac_subcodes a left join "
                   "rebuilt_figures r on r.id = a.Id where coalesce(a.ProcessBalance, 0) <> coalesce(r.v, 0) "
                   "order by a.Id"),
               QStringLiteral(
                   "update ac_subcodes a left join rebuilt_figures r on r.id = a.Id set a.ProcessBalance = "
                   "coalesce(r.v, 0), a.CurBal = coalesce(r.v, 0) where coalesce(a.ProcessBalance, 0) <> "
                   "coalesce(r.v, 0) or coalesce(a.CurBal, 0) <> coalesce(r.v, 0)"),
               QStringLiteral("select count(*) from ac_subcodes"),
               {QStringLiteral("billmain"), QStringLiteral("purmain"), QStringLiteral("recovery"),
                QStringLiteral("adjustments")},
               write);
}

QVector<FigureChange> Recalculation::stock(bool write)
{
    return run(
        QString::fromLatin1(kStock),
        QStringLiteral("select i.itmID, i.ItmName, i.PrcStk, coalesce(r.v, 0) from items i left join "
                       "rebuilt_figures r on r.id = i.itmID where coalesce(i.PrcStk, 0) <> coalesce(r.v, 0) "
                       "order by i.itmID"),
        QStringLiteral("update items i left join rebuilt_figures r on r.id = i.itmID set i.PrcStk = "
                       "coalesce(r.v, 0) where coalesce(i.PrcStk, 0) <> coalesce(r.v, 0)"),
        QStringLiteral("select count(*) from items"), {QStringLiteral("billmain"), QStringLiteral("purmain")},
        write);
}

qint64 DetachedRecalculation::run(const std::function<void(Recalculation&)>& work) const
{
    db::Gateway gateway;
    gateway.open(m_settings);
    Recalculation r(gateway);
    work(r);
    return r.processed();
}

} // namespace store
