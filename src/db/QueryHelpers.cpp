#include "db/QueryHelpers.h"

#include "core/Numbers.h"
#include "db/DbError.h"
#include "db/Notice.h"
#include "db/Unit.h"

namespace db {

namespace {

// Names come from the program; only the clause carries values, bound.
QString aggregateSql(const QString& function, const QString& column, const QString& table,
                     const Clause& clause)
{
    return QStringLiteral("select ") + function + u'(' + column + QStringLiteral(") from ") + table + u' ' +
           clause.text;
}

} // namespace

double SelectAggregate(const QString& column, const QString& table, const Clause& clause,
                       const QString& function, Gateway& gateway)
{
    double value = 0;
    try {
        ResultSet rs = gateway.query(aggregateSql(function, column, table, clause), clause.params);
        for (; !rs.eof(); rs.moveNext())
            value = rs.isNull(0) ? 0 : core::lenientNumber(rs.text(0));
    } catch (const DbError& e) {
        notifyError(e.description());
    }
    return value;
}

double SelectMax(const QString& column, const QString& table, const Clause& clause, Gateway& gateway)
{
    double value = -1;
    try {
        ResultSet rs =
            gateway.query(aggregateSql(QStringLiteral("max"), column, table, clause), clause.params);
        for (; !rs.eof(); rs.moveNext())
            value = rs.isNull(0) ? -1 : core::lenientNumber(rs.text(0));
    } catch (const DbError& e) {
        notifyError(e.description());
    }
    return value;
}

double SelectMin(const QString& column, const QString& table, const Clause& clause, Gateway& gateway)
{
    double value = 0;
    try {
        ResultSet rs =
            gateway.query(aggregateSql(QStringLiteral("MIN"), column, table, clause), clause.params);
        for (; !rs.eof(); rs.moveNext())
            value = rs.isNull(0) ? 0 : rs.field(0).toDouble();
    } catch (const DbError& e) {
        notifyError(e.description());
    }
    return value;
}

QString SelectField(const QString& column, const QString& table, const Clause& clause, Gateway& gateway)
{
    ResultSet rs = gateway.query(
        QStringLiteral("select ") + column + QStringLiteral("  from ") + table + clause.text, clause.params);
    if (rs.eof() || rs.isNull(column))
        return QStringLiteral("0");
    return rs.text(column);
}

QVector<ListItem> ListFromTable(const QString& table, const QString& field, int dataPosition,
                                const Clause& clause, Gateway& gateway)
{
    QVector<ListItem> items;
    try {
        ResultSet rs = gateway.query(QStringLiteral("select * from ") + table + clause.text, clause.params);
        items.reserve(rs.rowCount());
        for (; !rs.eof(); rs.moveNext()) {
            if (rs.isNull(field))
                continue;
            ListItem item{rs.text(field), {}};
            if (dataPosition != kNoItemData)
                item.data = rs.field(dataPosition).toLongLong();
            items << std::move(item);
        }
    } catch (const DbError&) {
        // The entries read so far stay.
    }
    return items;
}

QStringList ListFromSql(const QString& sql, const QVariantList& params, Gateway& gateway)
{
    QStringList items;
    try {
        ResultSet rs = gateway.query(sql, params);
        for (; !rs.eof(); rs.moveNext())
            if (!rs.isNull(0))
                items << rs.text(0);
    } catch (const DbError&) {
        // As with ListFromTable: the entries read so far stay.
    }
    return items;
}

QString TurnLockName(const QString& table, Gateway& gateway)
{
    // Lock names are shared by every database of a server.
    return (QStringLiteral("quorbe.") + gateway.databaseName() + u'.' + table.toLower()).left(64);
}

void TakeTurn(const QString& table, Gateway& gateway)
{
    // Every unit that numbers a table first writes the table's row of
    // `turns`. On one server its row lock makes those units wait for each
    // other until commit. On a cluster, where a row lock on one node does
    // not stop a writer on another, two such units on different nodes both
    // change the row, so the cluster commits one and turns the other back
    // as a deadlock, and the unit runs again and sees the first one's
    // numbers.
    try {
        gateway.execute(QStringLiteral("insert into turns (name, taken) values (?, 1) "
                                       "on duplicate key update taken = taken + 1"),
                        {table.toLower()});
    } catch (const DbError& e) {
        // A database from before the table, opened by a user who may not
        // create it: the server's named lock, as then.
        constexpr int kNoSuchTable = 1146;
        if (e.number() != kNoSuchTable)
            throw;
        gateway.holdNamedLock(TurnLockName(table, gateway));
    }
}

qint64 NextKey(const QString& table, const QString& keyColumn, qint64 first, Gateway& gateway)
{
    // A locking read sees the latest committed key, whatever snapshot the
    // unit read before (a bare MAX() would be answered from it).
    const ResultSet last = gateway.query(
        QStringLiteral("select %1 from %2 order by %1 desc limit 1 for update").arg(keyColumn, table));
    return last.eof() || last.isNull(0) ? first : last.field(0).toLongLong() + 1;
}

int InsertAtNextKey(const QString& sql, const QVariantList& params, Gateway& gateway)
{
    try {
        return gateway.execute(sql, params);
    } catch (const DbError& e) {
        constexpr int kDuplicateKey = 1062;
        if (e.number() != kDuplicateKey)
            throw;
        throw DbError(QStringLiteral("The number was taken on another server of the cluster meanwhile.\n") +
                          e.description(),
                      kDeadlock, sql);
    }
}

qint64 InsertNumbered(const QString& table, const QString& keyColumn, const QStringList& columns,
                      const QVariantList& values, qint64 first, Gateway& gateway)
{
    return runUnit(gateway, [&] {
        // Workstations numbering the same table take turns until their unit
        // ends: two locking reads of the last key would otherwise both lock
        // the gap after it and deadlock on their inserts.
        TakeTurn(table, gateway);
        const qint64 key = NextKey(table, keyColumn, first, gateway);
        QStringList marks(columns.size() + 1, QStringLiteral("?"));
        QVariantList params{key};
        params += values;
        InsertAtNextKey(QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(table, (QStringList{keyColumn} + columns).join(u','), marks.join(u',')),
                        params, gateway);
        return key;
    });
}

qint64 ListVersion(const QString& list, Gateway& gateway)
{
    const ResultSet rs =
        gateway.query(QStringLiteral("select version from listversions where name = ?"), {list});
    return rs.eof() ? 0 : rs.field(0).toLongLong();
}

void BumpListVersion(const QString& list, Gateway& gateway)
{
    gateway.execute(QStringLiteral("insert into listversions (name, version) values (?, 1) "
                                   "on duplicate key update version = version + 1"),
                    {list});
}

QString LikeContains(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

const QStringList& AccountTypes()
{
    static const QStringList types = {"Customer",
                                      "Supplier",
                                      "Dealer",
                                      "Broker",
                                      "Exporter",
                                      "Misc",
                                      "Local",
                                      "Others",
                                      "Directors",
                                      "Personal",
                                      "Employee",
                                      "Banks",
                                      "Property",
                                      "Income",
                                      "Expense",
                                      "Assests",
                                      "Liablity",
                                      "Farmers",
                                      "Carriage and Freight",
                                      "Marketing"};
    return types;
}

const QStringList& RecoveryCategories()
{
    static const QStringList categories = {"Branch", "CAD", "OTHERS"};
    return categories;
}

const QStringList& PaymentModes()
{
    static const QStringList modes = {"Cash", "CHQ", "ONLINE", "PAY ORDER", "DD", "RTC", "Credit Card"};
    return modes;
}

QString ItemsToReorder()
{
    return QStringLiteral("dsable <> 1 and MinStk > 0 and OpStk + PrcStk <= MinStk");
}

} // namespace db
