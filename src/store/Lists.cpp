/*
 * Builds the lists of choices the windows offer, each read afresh through the gateway the object
 * was made with. Most lists go through fromTable, which turns a table, a shown column and an
 * optional condition into Choice entries. keyed runs its own fixed, name-ordered queries and keeps
 * only rows that have a name. version gives the number a window compares to decide whether a keyed
 * list it holds must be read again. The fixed lists come straight from db.
 */
#include "store/Lists.h"

#include "db/QueryHelpers.h"

namespace store {

QVector<Choice> Lists::fromTable(const QString& table, const QString& field, const QString& where,
                                 const QVariantList& params) const
{
    // The first column of the table is the number kept with each entry.
    QVector<Choice> out;
    // An empty condition is passed on to db::Clause as a single space rather than as an empty
    // string.
    for (const db::ListItem& item : db::ListFromTable(
             table, field, 0, db::Clause(where.isEmpty() ? QStringLiteral(" ") : where, params), m_gateway))
        out << Choice{item.text, item.data};
    return out;
}

QVector<Choice> Lists::descriptions(const QString& type) const
{
    return fromTable(QStringLiteral("miscdesc"), QStringLiteral("descripton"), QStringLiteral(" where typ=?"),
                     {type});
}

QVector<Choice> Lists::accounts(const QString& type, bool enabledOnly) const
{
    QStringList where;
    QVariantList params;
    // Conditions are joined with "and": with both given, the condition is " where dsable <> 1 and
    // ClientType = ?" with the type as its one parameter; with neither given, it is empty.
    if (enabledOnly)
        where << QStringLiteral("dsable <> 1");
    if (!type.isEmpty()) {
        where << QStringLiteral("ClientType = ?");
        params << type;
    }
    return fromTable(QStringLiteral("ac_subcodes"), QStringLiteral("SubAc"),
                     where.isEmpty() ? QString()
                                     : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")),
                     params);
}

QVector<Choice> Lists::items() const
{
    return fromTable(QStringLiteral("items"), QStringLiteral("ItmName"));
}

QVector<Choice> Lists::units() const
{
    return fromTable(QStringLiteral("units"), QStringLiteral("Unit_Name"));
}

QVector<Choice> Lists::cities() const
{
    return fromTable(QStringLiteral("districts"), QStringLiteral("DisName"));
}

QVector<Choice> Lists::tehsils(const QString& city) const
{
    return fromTable(QStringLiteral("tehsil"), QStringLiteral("TehName"), QStringLiteral(" where DisName=?"),
                     {city});
}

QVector<Choice> Lists::logins() const
{
    return fromTable(QStringLiteral("logins"), QStringLiteral("Usr"));
}

QStringList Lists::usedNames(const QString& mainTable, const QString& column) const
{
    // The kind's own table and column, never typed text.
    return db::ListFromSql(QStringLiteral("select %2 from %1 group by %2").arg(mainTable, column), {},
                           m_gateway);
}

qint64 Lists::version(Keyed list) const
{
    // Both account lists, of one type and of every account, share the db::ListAccounts version.
    return db::ListVersion(list == Keyed::EnabledItems ? db::ListItems : db::ListAccounts, m_gateway);
}

QVector<Choice> Lists::keyed(Keyed list, const QString& type) const
{
    db::ResultSet rs =
        list == Keyed::EnabledItems
            ? m_gateway.query(
                  QStringLiteral("select itmID, ItmName from Items where Dsable <> 1 order by ItmName"))
        : list == Keyed::AccountsOfType
            ? m_gateway.query(QStringLiteral("select Id, SubAc from ac_subcodes where dsable <> 1 and "
                                             "ClientType = ? order by SubAc"),
                              {type})
            : m_gateway.query(QStringLiteral("select Id, SubAc from ac_subcodes order by SubAc"));
    QVector<Choice> out;
    out.reserve(rs.rowCount());
    // Rows with a null name are skipped, so the list may be shorter than the space reserved; the
    // Id is read as a 64-bit integer.
    for (; !rs.eof(); rs.moveNext())
        if (!rs.isNull(1))
            out << Choice{rs.text(1), rs.field(0).toLongLong()};
    return out;
}

const QStringList& Lists::accountTypes()
{
    return db::AccountTypes();
}

const QStringList& Lists::paymentModes()
{
    return db::PaymentModes();
}

const QStringList& Lists::recoveryCategories()
{
    return db::RecoveryCategories();
}

} // namespace store
