/*
 * Reads and writes the items table. insert and update first pass every typed number through a
 * FieldCheck against the items columns and throw all the problems before any unit starts. Each
 * write then runs inside db::runUnit, so its check and its change land together. insert takes the
 * table's turn before testing the part number and numbers the row with InsertNumbered. update
 * first confirms the row is unchanged since it was loaded.
 */
#include "store/ItemStore.h"

#include "app/Services.h"
#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "store/Fields.h"
#include "store/Refusal.h"

namespace store {

namespace {
const QString kTable = QStringLiteral("items");
} // namespace

qint64 ItemStore::proposedId() const
{
    return qint64(db::SelectMax(QStringLiteral("itmID"), QStringLiteral("Items"), {}, m_gateway)) + 1;
}

qint64 ItemStore::proposedStockNo() const
{
    // "+0" makes the server compare ItmCod as a number, so "10" ranks above "9" instead of sorting
    // as text.
    return qint64(db::SelectMax(QStringLiteral("ItmCod+0"), QStringLiteral("items"), {}, m_gateway)) + 1;
}

db::ResultSet ItemStore::byName(const QString& name, const QStringList& columns) const
{
    // The columns are the program's own names, never typed text.
    return m_gateway.query(
        QStringLiteral("select %1 from Items where ItmName = ?")
            .arg((QStringList{QStringLiteral("OpStk"), QStringLiteral("PrcStk")} + columns).join(u',')),
        {name});
}

db::ResultSet ItemStore::byCode(const QString& code) const
{
    // "PartNo = ? desc" ranks a part number match ahead of a stock number match, then the lowest
    // itmID wins. Disabled items (dsable not 0) are skipped.
    return m_gateway.query(
        QStringLiteral("select itmID, ItmName from items where dsable = 0 and (PartNo = ? or "
                       "ItmCod = ?) order by PartNo = ? desc, itmID limit 1"),
        {code, code, code});
}

qint64 ItemStore::countToReorder() const
{
    return m_gateway.query(QStringLiteral("select count(*) from items where ") + db::ItemsToReorder())
        .field(0)
        .toLongLong();
}

QVariant ItemStore::lastClosing() const
{
    // max() over an empty table still yields one row holding null, so null comes back either way.
    const db::ResultSet rs =
        m_gateway.query(QStringLiteral("select max(Edate) as MxDate from Item_Closing "));
    return rs.eof() ? QVariant() : rs.field(0);
}

db::ResultSet ItemStore::listed(const QString& nameHolds) const
{
    // Only the listed columns: a list may hold tens of thousands of items.
    QString sql = QStringLiteral(
        "select Language, ItmName, SalePrice, itmID, manufacture, PartNo, ItmCod, ItmType from items "
        "where dsable = 0 ");
    QVariantList params;
    if (!nameHolds.isEmpty()) {
        sql += QStringLiteral(" and ItmName like ?");
        params << db::LikeContains(nameHolds);
    }
    // Grouping gives one row per category and name, even when several items share them.
    return m_gateway.query(sql + QStringLiteral(" group by Language,ItmName"), params);
}

LoadedRow ItemStore::load(const QVariant& id) const
{
    return loadRow(kTable, QStringLiteral("itmID"), id, m_gateway);
}

qint64 ItemStore::insert(const Item& item, const Author& by)
{
    FieldCheck check(kTable, m_gateway);
    // Purchase and sale prices are required, Min Stock stores null when empty, and the other
    // numbers store 0.
    const QVariant purchase = check.number(QStringLiteral("PurpRICE"), QStringLiteral("Purchase Price"),
                                           item.purchasePrice, Empty::Refused);
    const QVariant sale = check.number(QStringLiteral("SalePrice"), QStringLiteral("Sale Price"),
                                       item.salePrice, Empty::Refused);
    const QVariant minStock =
        check.number(QStringLiteral("MinStk"), QStringLiteral("Min Stock"), item.minStock);
    const QVariant farma =
        check.number(QStringLiteral("Frma"), QStringLiteral("Farma"), item.farma, Empty::Zero);
    const QVariant opStock =
        check.number(QStringLiteral("OpStk"), QStringLiteral("Op Stock"), item.opStock, Empty::Zero);
    const QVariant height =
        check.number(QStringLiteral("Height"), QStringLiteral("Height"), item.height, Empty::Zero);
    const QVariant width =
        check.number(QStringLiteral("Width"), QStringLiteral("Width"), item.width, Empty::Zero);
    const QVariant gram =
        check.number(QStringLiteral("Gram"), QStringLiteral("Gram"), item.gram, Empty::Zero);
    const QVariant perBundle =
        check.number(QStringLiteral("PrBundle"), QStringLiteral("Per Bundle"), item.perBundle, Empty::Zero);
    // Bad input throws here, before a unit is opened.
    check.throwIfFailed();
    return db::runUnit(m_gateway, [&] {
        // The turn is taken before the part number lookup, so the lookup and the insert cannot
        // interleave with another workstation's.
        db::TakeTurn(kTable, m_gateway);
        // An empty code is no code: any number of items may have none.
        if (!item.partNo.trimmed().isEmpty() &&
            !m_gateway.query(QStringLiteral("select PartNo from items WHERE PartNo = ?"), {item.partNo})
                 .eof())
            throw AlreadyExists(QStringLiteral("Part No already entered"));
        // Bumped inside the unit, so the new list version lands only if the insert does.
        db::BumpListVersion(db::ListItems, m_gateway);
        // Values follow the column list in order. PrcStk and dsable start at 0, and Eby and Edate
        // come from the author.
        const qint64 id = db::InsertNumbered(
            QStringLiteral("Items"), QStringLiteral("itmID"),
            {"ItmCod", "ItmName",  "Language", "ItmType", "PurpRICE", "iu",          "SalePrice",
             "MinStk", "Frma",     "OpStk",    "Height",  "Width",    "Gram",        "unit",
             "PrcStk", "PrBundle", "Eby",      "Edate",   "dsable",   "manufacture", "PartNo"},
            {item.stockNo,
             item.name,
             item.category,
             item.subCategory,
             purchase,
             item.urdu,
             sale,
             minStock,
             farma,
             opStock,
             height,
             width,
             gram,
             item.unit,
             0,
             perBundle,
             by.user,
             by.today,
             0,
             item.serial,
             item.partNo},
            0, m_gateway);
        app::WriteAuditLog(QStringLiteral("Item Saved - ") + item.name);
        // The new itmID is the unit's result and insert's return value.
        return id;
    });
}

void ItemStore::update(const Item& item, const RowVersion& loaded, bool overwrite)
{
    FieldCheck check(kTable, m_gateway);
    // A shown number must be filled in; a field of the hidden panels goes
    // back as it was read, empty included.
    const QVariant purchase = check.number(QStringLiteral("PurpRICE"), QStringLiteral("Purchase Price"),
                                           item.purchasePrice, Empty::Refused);
    // Min Stock is required here, though insert lets it be empty. Farma, Op Stock and Per Bundle
    // store null when empty.
    const QVariant minStock =
        check.number(QStringLiteral("MinStk"), QStringLiteral("Min Stock"), item.minStock, Empty::Refused);
    const QVariant farma = check.number(QStringLiteral("Frma"), QStringLiteral("Farma"), item.farma);
    const QVariant opStock = check.number(QStringLiteral("OpStk"), QStringLiteral("Op Stock"), item.opStock);
    const QVariant perBundle =
        check.number(QStringLiteral("PrBundle"), QStringLiteral("Per Bundle"), item.perBundle);
    const QVariant sale = check.number(QStringLiteral("SalePrice"), QStringLiteral("Sale Price"),
                                       item.salePrice, Empty::Refused);
    check.throwIfFailed();
    db::runUnit(m_gateway, [&] {
        // The check runs inside the unit before the write, so a change made elsewhere between
        // check and update is refused unless overwrite is set.
        checkUnchanged(kTable, QStringLiteral("itmID"), item.id, loaded, overwrite,
                       QStringLiteral("This item"), m_gateway);
        db::BumpListVersion(db::ListItems, m_gateway);
        // Height, Width, Gram, unit, PrcStk, PartNo, Eby and Edate are not written, so they keep
        // their stored values. Dsable follows the disabled flag.
        m_gateway.execute(
            QStringLiteral("update items set ItmCod = ?, ItmName = ?, Language = ?, ItmType = ?, "
                           "PurpRICE = ?, MinStk = ?, Frma = ?, OpStk = ?, PrBundle = ?, SalePrice = ?, "
                           "Iu = ?, manufacture = ?, Dsable = ? where itmID = ?"),
            {item.stockNo, item.name, item.category, item.subCategory, purchase, minStock, farma, opStock,
             perBundle, sale, item.urdu, item.serial, item.disabled ? 1 : 0, item.id});
    });
}

} // namespace store
