/*
 * Keeps the units, cities and tehsils tables and the names other tables copy from them. Each add
 * or rename first checks the typed name outside any unit. Then, inside one db::runUnit, it takes
 * the turn of the table it changes and checks for a duplicate or a missing record before it
 * writes. Renames update each table shown here that stores the old name, and removals are refused
 * while such a table still holds it. The helpers in the anonymous namespace turn counts into the
 * refusals shown to the user.
 */
#include "store/ReferenceStore.h"

#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "store/Refusal.h"

namespace store {

namespace {

QString checkedName(const QString& caption, const QString& text)
{
    // Surrounding spaces are dropped before both checks, so "  kg " is stored as "kg" and text of
    // spaces only is refused as empty; the limit counts QString characters of the trimmed text.
    QString name = text.trimmed();
    if (name.isEmpty())
        throw InvalidInput(QStringLiteral("Type the %1 first.").arg(caption), {caption});
    if (name.size() > 100)
        throw InvalidInput(QStringLiteral("A %1 holds at most 100 characters.").arg(caption), {caption});
    return name;
}

int count(db::Gateway& g, const QString& sql, const QVariantList& params)
{
    // The first column of the first row, as an int; it is used with count(*) queries, which give
    // one row.
    return g.query(sql, params).field(0).toInt();
}

void refuseWhileUsed(const QString& what, const QString& name, int users, const QString& byWhat)
{
    // With users 3 and byWhat "item(s)", the message reads: The unit "kg" is used by 3 item(s): it
    // cannot be removed.
    if (users > 0)
        throw Refusal(QStringLiteral("The %1 \"%2\" is used by %3 %4: it cannot be removed.")
                          .arg(what, name)
                          .arg(users)
                          .arg(byWhat));
}

void refuseTaken(bool taken, const QString& what, const QString& name)
{
    if (taken)
        throw AlreadyExists(QStringLiteral("The %1 \"%2\" is already in the list.").arg(what, name));
}

void refuseMissing(int touched, const QString& what, const QString& name)
{
    // touched is either a count of matching rows or the number of rows a delete affected; only
    // zero refuses.
    if (touched == 0)
        throw RecordGone(
            QStringLiteral("The %1 \"%2\" is no longer stored: it was changed or removed, perhaps "
                           "on another workstation.")
                .arg(what, name));
}

} // namespace

QStringList ReferenceStore::units() const
{
    // Sorted by name here, unlike the Choice lists of store::Lists, which keep stored order.
    return db::ListFromSql(QStringLiteral("select Unit_Name from units order by Unit_Name"), {}, m_gateway);
}

QStringList ReferenceStore::cities() const
{
    return db::ListFromSql(QStringLiteral("select DisName from districts order by DisName"), {}, m_gateway);
}

QStringList ReferenceStore::tehsils(const QString& city) const
{
    return db::ListFromSql(QStringLiteral("select TehName from tehsil where DisName = ? order by TehName"),
                           {city}, m_gateway);
}

void ReferenceStore::addUnit(const QString& text)
{
    const QString name = checkedName(QStringLiteral("unit"), text);
    db::runUnit(m_gateway, [&] {
        // The turn is taken before the duplicate count, so the count and the insert run under it
        // in the same unit.
        db::TakeTurn(QStringLiteral("units"), m_gateway);
        refuseTaken(
            count(m_gateway, QStringLiteral("select count(*) from units where Unit_Name = ?"), {name}) > 0,
            QStringLiteral("unit"), name);
        m_gateway.execute(QStringLiteral("insert into units (Unit_Name) values (?)"), {name});
    });
}

void ReferenceStore::renameUnit(const QString& from, const QString& text)
{
    const QString to = checkedName(QStringLiteral("unit"), text);
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(QStringLiteral("units"), m_gateway);
        // The new name is checked as taken only when it differs from the old one in more than
        // case: renaming "kg" to "KG" must not be refused because "kg" itself is stored.
        if (to.compare(from, Qt::CaseInsensitive) != 0)
            refuseTaken(
                count(m_gateway, QStringLiteral("select count(*) from units where Unit_Name = ?"), {to}) > 0,
                QStringLiteral("unit"), to);
        // The old name is neither trimmed nor length-checked; it is looked up as given.
        refuseMissing(
            count(m_gateway, QStringLiteral("select count(*) from units where Unit_Name = ?"), {from}),
            QStringLiteral("unit"), from);
        m_gateway.execute(QStringLiteral("update units set Unit_Name = ? where Unit_Name = ?"), {to, from});
        // Items store the unit by name, so they are moved to the new name in the same unit.
        m_gateway.execute(QStringLiteral("update items set unit = ? where unit = ?"), {to, from});
    });
}

void ReferenceStore::removeUnit(const QString& name)
{
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(QStringLiteral("units"), m_gateway);
        // Only items are counted as users of a unit.
        refuseWhileUsed(QStringLiteral("unit"), name,
                        count(m_gateway, QStringLiteral("select count(*) from items where unit = ?"), {name}),
                        QStringLiteral("item(s)"));
        // The delete itself tells whether the unit was still stored: when no row is deleted,
        // RecordGone is thrown.
        refuseMissing(m_gateway.execute(QStringLiteral("delete from units where Unit_Name = ?"), {name}),
                      QStringLiteral("unit"), name);
    });
}

void ReferenceStore::addCity(const QString& text, const Author& by)
{
    const QString name = checkedName(QStringLiteral("city"), text);
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(QStringLiteral("districts"), m_gateway);
        refuseTaken(
            count(m_gateway, QStringLiteral("select count(*) from districts where DisName = ?"), {name}) > 0,
            QStringLiteral("city"), name);
        // The row's DisID is given by db::InsertNumbered; the author's user name goes to eby.
        db::InsertNumbered(QStringLiteral("districts"), QStringLiteral("DisID"),
                           {QStringLiteral("DisName"), QStringLiteral("eby")}, {name, by.user}, 0, m_gateway);
    });
}

void ReferenceStore::renameCity(const QString& from, const QString& text)
{
    const QString to = checkedName(QStringLiteral("city"), text);
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(QStringLiteral("districts"), m_gateway);
        if (to.compare(from, Qt::CaseInsensitive) != 0)
            refuseTaken(count(m_gateway, QStringLiteral("select count(*) from districts where DisName = ?"),
                              {to}) > 0,
                        QStringLiteral("city"), to);
        refuseMissing(
            count(m_gateway, QStringLiteral("select count(*) from districts where DisName = ?"), {from}),
            QStringLiteral("city"), from);
        // A city's name is copied into tehsils, accounts (Districts) and clients (DIST); all four
        // tables are renamed together, so every tehsil stays under its city.
        m_gateway.execute(QStringLiteral("update districts set DisName = ? where DisName = ?"), {to, from});
        m_gateway.execute(QStringLiteral("update tehsil set DisName = ? where DisName = ?"), {to, from});
        m_gateway.execute(QStringLiteral("update ac_subcodes set Districts = ? where Districts = ?"),
                          {to, from});
        m_gateway.execute(QStringLiteral("update clients set DIST = ? where DIST = ?"), {to, from});
    });
}

void ReferenceStore::removeCity(const QString& name)
{
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(QStringLiteral("districts"), m_gateway);
        // Accounts are checked before tehsils, so a city used by both reports its accounts first.
        refuseWhileUsed(
            QStringLiteral("city"), name,
            count(m_gateway, QStringLiteral("select count(*) from ac_subcodes where Districts = ?"), {name}),
            QStringLiteral("account(s)"));
        refuseWhileUsed(
            QStringLiteral("city"), name,
            count(m_gateway, QStringLiteral("select count(*) from tehsil where DisName = ?"), {name}),
            QStringLiteral("tehsil(s): remove them first"));
        refuseMissing(m_gateway.execute(QStringLiteral("delete from districts where DisName = ?"), {name}),
                      QStringLiteral("city"), name);
    });
}

void ReferenceStore::addTehsil(const QString& city, const QString& text, const Author& by)
{
    const QString name = checkedName(QStringLiteral("tehsil"), text);
    // This check runs after the name check, so an empty name is reported before a missing city.
    if (city.isEmpty())
        throw InvalidInput(QStringLiteral("Choose the city of the tehsil first."), {QStringLiteral("city")});
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(QStringLiteral("tehsil"), m_gateway);
        // The city must still be stored; if it is gone, the refusal names the city, not the
        // tehsil.
        refuseMissing(
            count(m_gateway, QStringLiteral("select count(*) from districts where DisName = ?"), {city}),
            QStringLiteral("city"), city);
        // Tehsil names are unique only within a city: the same name may be added under another
        // city.
        refuseTaken(count(m_gateway,
                          QStringLiteral("select count(*) from tehsil where DisName = ? and TehName = ?"),
                          {city, name}) > 0,
                    QStringLiteral("tehsil"), name);
        db::InsertNumbered(QStringLiteral("tehsil"), QStringLiteral("THID"),
                           {QStringLiteral("DisName"), QStringLiteral("TehName"), QStringLiteral("eby")},
                           {city, name, by.user}, 0, m_gateway);
    });
}

void ReferenceStore::renameTehsil(const QString& city, const QString& from, const QString& text)
{
    const QString to = checkedName(QStringLiteral("tehsil"), text);
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(QStringLiteral("tehsil"), m_gateway);
        if (to.compare(from, Qt::CaseInsensitive) != 0)
            refuseTaken(count(m_gateway,
                              QStringLiteral("select count(*) from tehsil where DisName = ? and TehName = ?"),
                              {city, to}) > 0,
                        QStringLiteral("tehsil"), to);
        refuseMissing(count(m_gateway,
                            QStringLiteral("select count(*) from tehsil where DisName = ? and TehName = ?"),
                            {city, from}),
                      QStringLiteral("tehsil"), from);
        m_gateway.execute(QStringLiteral("update tehsil set TehName = ? where DisName = ? and TehName = ?"),
                          {to, city, from});
        // Accounts and clients are matched by city as well as tehsil, so a tehsil of the same name
        // in another city keeps its name.
        m_gateway.execute(
            QStringLiteral("update ac_subcodes set Tehsil = ? where Districts = ? and Tehsil = ?"),
            {to, city, from});
        m_gateway.execute(QStringLiteral("update clients set TEH = ? where DIST = ? and TEH = ?"),
                          {to, city, from});
    });
}

void ReferenceStore::removeTehsil(const QString& city, const QString& name)
{
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(QStringLiteral("tehsil"), m_gateway);
        // Only accounts of this city with this tehsil count as users.
        refuseWhileUsed(
            QStringLiteral("tehsil"), name,
            count(m_gateway,
                  QStringLiteral("select count(*) from ac_subcodes where Districts = ? and Tehsil = ?"),
                  {city, name}),
            QStringLiteral("account(s)"));
        refuseMissing(
            m_gateway.execute(QStringLiteral("delete from tehsil where DisName = ? and TehName = ?"),
                              {city, name}),
            QStringLiteral("tehsil"), name);
    });
}

} // namespace store
