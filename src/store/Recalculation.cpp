#include "store/Recalculation.h"

#include "db/QueryHelpers.h"
#include "db/Unit.h"

namespace store {

namespace {

// What each account's documents add up to, one row per account.
const char* const kBalances = "select id, sum(v) as v from ("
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
                              ") moves where id is not null group by id";

// What each item's documents add up to, by item name.
const char* const kStock =
    "select name, sum(q) as q from ("
    " select d.Descr as name, sum(case m.TRANS when 'Sale' then -d.Qty when 'Sale Return' then d.Qty else 0 "
    "end)"
    " as q from billmain m join billdetail d on m.BillNo = d.MBillNo group by d.Descr"
    " union all select d.Descr, sum(case m.TRANS when 'Purchase' then d.Qty when 'Purchase Return' then "
    "-d.Qty"
    " else 0 end) from purmain m join purdetail d on m.BillNo = d.MBillNo group by d.Descr"
    " union all select d.Descrp, sum(case m.StkTyp when 'In' then d.Qty when 'Out' then -d.Qty else 0 end)"
    " from stkmain m join stkdetail d on m.StKMnID = d.MainID group by d.Descrp"
    ") moves where name is not null group by name";

} // namespace

QVector<FigureChange> Recalculation::run(const QString& changesSql, const QString& updateSql,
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
        for (db::ResultSet rs = m_gateway.query(changesSql); !rs.eof(); rs.moveNext())
            changes << FigureChange{rs.field(0).toLongLong(), rs.text(1), rs.field(2).toDouble(),
                                    rs.field(3).toDouble()};
        if (write && !changes.isEmpty())
            m_gateway.execute(updateSql);
    });
    return changes;
}

QVector<FigureChange> Recalculation::balances(bool write)
{
    const QString rebuilt = QString::fromLatin1(kBalances);
    return run(
        QStringLiteral("select a.Id, a.SubAc, a.ProcessBalance, coalesce(s.v, 0) from ac_subcodes a left "
                       "join (%1) s on s.id = a.Id where coalesce(a.ProcessBalance, 0) <> coalesce(s.v, 0) "
                       "or coalesce(a.CurBal, 0) <> coalesce(s.v, 0) order by a.Id")
            .arg(rebuilt),
        QStringLiteral("update ac_subcodes a left join (%1) s on s.id = a.Id set a.ProcessBalance = "
                       "coalesce(s.v, 0), a.CurBal = coalesce(s.v, 0)")
            .arg(rebuilt),
        {QStringLiteral("billmain"), QStringLiteral("purmain"), QStringLiteral("recovery"),
         QStringLiteral("adjustments")},
        write);
}

QVector<FigureChange> Recalculation::stock(bool write)
{
    const QString rebuilt = QString::fromLatin1(kStock);
    return run(
        QStringLiteral("select i.itmID, i.ItmName, i.PrcStk, coalesce(s.q, 0) from items i left join (%1) s "
                       "on s.name = i.ItmName where coalesce(i.PrcStk, 0) <> coalesce(s.q, 0) order by "
                       "i.itmID")
            .arg(rebuilt),
        QStringLiteral(
            "update items i left join (%1) s on s.name = i.ItmName set i.PrcStk = coalesce(s.q, 0)")
            .arg(rebuilt),
        {QStringLiteral("billmain"), QStringLiteral("purmain")}, write);
}

} // namespace store
