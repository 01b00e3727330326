#include "reports/Glance.h"

#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "reports/Conditions.h"

#include <QHash>

namespace reports {

namespace {

using core::Money;

Money money(const QVariant& v)
{
    return Money::fromDouble(v.toDouble());
}

// Each day's sales and returns of the last days: the invoice listing's Net
// of a period (bills of a known account, its period test), split by the
// bill's kind.
void readDays(db::Gateway& g, DayFigures& f)
{
    const QDate first = f.day.addDays(1 - kGlanceDays);
    const Filter period = Filter::dateRange(QStringLiteral("b.DAT"), first, f.day);
    db::ResultSet rs =
        g.query(QStringLiteral("SELECT date(b.DAT), "
                               "sum(CASE WHEN b.TRANS = 'Sale Return' THEN 0 ELSE b.CREDIT END), "
                               "sum(CASE WHEN b.TRANS = 'Sale Return' THEN b.CREDIT ELSE 0 END) "
                               "FROM billmain b INNER JOIN ac_subcodes a ON a.Id = b.ClientID") +
                    period.sql + QStringLiteral(" GROUP BY date(b.DAT)"),
                period.params);
    QHash<QDate, Money> net;
    for (; !rs.eof(); rs.moveNext()) {
        const QDate day = rs.field(0).toDate();
        net.insert(day, money(rs.field(1)) - money(rs.field(2)));
        if (day == f.day) {
            f.sales = money(rs.field(1));
            f.returns = money(rs.field(2));
        }
    }
    for (QDate d = first; d <= f.day; d = d.addDays(1))
        f.lastDays << qMakePair(d, net.value(d));
}

// The recovery report's Paid over the day: recoveries of a known account.
void readReceived(db::Gateway& g, DayFigures& f)
{
    const Filter today = Filter::dateRange(QStringLiteral("recovery.dat"), f.day, f.day);
    f.received = money(g.query(QStringLiteral("SELECT sum(recovery.PaidAmount) FROM ac_subcodes INNER JOIN "
                                              "recovery ON ac_subcodes.Id = recovery.ClientID") +
                                   today.sql,
                               today.params)
                           .field(0));
}

// The customer outstanding report over the receivable invoices of known
// accounts: what each still owes (a return: what it takes off), and the part
// of it on invoices open more than 90 days. Worked out as what the bills put
// on the accounts, read from their key, less what recoveries covered of the
// sales among them, each summed per account before the accounts are looked
// up: the same sums as the report's, bill by bill, without grouping every
// recovery of the years.
void readReceivable(db::Gateway& g, DayFigures& f)
{
    const QString old = QStringLiteral("%1RecoveryManualNo IS NULL AND %1Clearon IS NULL AND %1DAT < ?");
    const QString owed = QStringLiteral("(CASE WHEN TRANS = 'Sale Return' THEN -CREDIT ELSE CREDIT END)");
    const QDate ninetyDays = f.day.addDays(-90);
    const db::ResultSet rs = g.query(
        QStringLiteral("SELECT sum(t.owed), sum(t.old) FROM ("
                       "SELECT ClientID, sum(%1) AS owed, sum(CASE WHEN %2 THEN %1 ELSE 0 END) AS old "
                       "FROM billmain "
                       "WHERE RecoveryID IS NULL AND BillNo <> -1 GROUP BY ClientID "
                       "UNION ALL "
                       "SELECT b.ClientID, -sum(r.Amnt), -sum(CASE WHEN %3 THEN r.Amnt ELSE 0 END) "
                       "FROM recovery r JOIN billmain b ON b.BillNo = cast(r.BillRef as signed) "
                       "WHERE b.RecoveryID IS NULL AND b.BillNo <> -1 AND b.CREDIT IS NOT NULL "
                       "AND coalesce(b.TRANS, '') <> 'Sale Return' GROUP BY b.ClientID"
                       ") t INNER JOIN ac_subcodes a ON a.Id = t.ClientID")
            .arg(owed, old.arg(QString()), old.arg(QStringLiteral("b."))),
        {ninetyDays, ninetyDays});
    f.receivable = money(rs.field(0));
    f.overNinety = money(rs.field(1));
}

} // namespace

DayFigures readDayFigures(const QDate& today)
{
    db::Gateway& g = db::Gateway::shared();
    DayFigures f;
    f.day = today;
    readDays(g, f);
    readReceived(g, f);
    readReceivable(g, f);
    f.toReorder = g.query(QStringLiteral("SELECT count(*) FROM items WHERE ") + db::ItemsToReorder())
                      .field(0)
                      .toLongLong();
    return f;
}

} // namespace reports
