/*
 * Reads and writes miscdesc description rows through the gateway. insert and update first require
 * non-blank text, then each runs in one db::runUnit with an audit log entry. update checks the row
 * against its loaded version, then reads the stored text and type, so carryItemsAlong can rename
 * items that name a renamed category or sub-category, or refuse a type change while items use it.
 */
#include "store/DescriptionStore.h"

#include "app/Services.h"
#include "core/Clock.h"
#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "store/Refusal.h"

namespace store {

qint64 DescriptionStore::proposedId() const
{
    // The largest stored autoid plus one; insert takes its own number through InsertNumbered, so
    // this is only shown.
    return qint64(db::SelectMax(QStringLiteral("autoid"), QStringLiteral("miscdesc"), {}, m_gateway)) + 1;
}

db::ResultSet DescriptionStore::listed() const
{
    // Grouping by type and text lists duplicate pairs once.
    return m_gateway.query(QStringLiteral("select * from miscdesc where dsable = 0 group by typ,descripton"));
}

LoadedRow DescriptionStore::load(const QVariant& id) const
{
    return loadRow(QStringLiteral("miscdesc"), QStringLiteral("autoid"), id, m_gateway);
}

qint64 DescriptionStore::insert(const Description& d, const Author& by)
{
    // Checked before the unit opens, so blank text throws InvalidInput without touching the
    // database.
    requireText(d);
    return db::runUnit(m_gateway, [&] {
        const qint64 id = db::InsertNumbered(
            QStringLiteral("miscdesc"), QStringLiteral("autoid"),
            {QStringLiteral("descripton"), QStringLiteral("typ"), QStringLiteral("ProdITem"),
             QStringLiteral("dsable"), QStringLiteral("Eby"), QStringLiteral("Edate")},
            {d.text, d.type, d.productItem ? 1 : 0, 0, by.user, core::now()}, 0, m_gateway);
        app::WriteAuditLog(QStringLiteral("Misc Saved - ") + d.text + QStringLiteral(" -> ") + d.type);
        return id;
    });
}

void DescriptionStore::update(const Description& d, const RowVersion& loaded, bool overwrite,
                              const Author& by)
{
    requireText(d);
    db::runUnit(m_gateway, [&] {
        // Inside the unit and before anything is read or renamed, so a stale edit changes no
        // items.
        checkUnchanged(QStringLiteral("miscdesc"), QStringLiteral("autoid"), d.id, loaded, overwrite,
                       QStringLiteral("This description"), m_gateway);
        const db::ResultSet before =
            m_gateway.query(QStringLiteral("select descripton, typ from miscdesc where autoid = ?"), {d.id});
        // Must run before the update below, which overwrites the old text and type it needs.
        carryItemsAlong(before.text(0), before.text(1), d);
        m_gateway.execute(
            QStringLiteral("update miscdesc set descripton = ?, typ = ?, ProdITem = ?, dsable = 0, "
                           "Eby = ?, Edate = ? where autoid = ?"),
            {d.text, d.type, d.productItem ? 1 : 0, by.user, core::now(), d.id});
        app::WriteAuditLog(QStringLiteral("Misc Updated - ") + d.text + QStringLiteral(" -> ") + d.type);
    });
}

void DescriptionStore::requireText(const Description& d)
{
    if (d.text.trimmed().isEmpty())
        throw InvalidInput(QStringLiteral("Fill Form Completely"), {QStringLiteral("Description")});
}

void DescriptionStore::carryItemsAlong(const QString& oldText, const QString& oldType, const Description& d)
{
    // Items name their category and sub-category by text.
    QString column;
    if (oldType.compare(QLatin1String("Catagory"), Qt::CaseInsensitive) == 0)
        column = QStringLiteral("Language");
    else if (oldType.compare(QLatin1String("Sub Catagory"), Qt::CaseInsensitive) == 0)
        column = QStringLiteral("ItmType");
    // Types compare case-insensitively but text exactly, so a change of case alone in the text
    // still renames items.
    if (column.isEmpty() || (oldText == d.text && oldType.compare(d.type, Qt::CaseInsensitive) == 0))
        return;
    const int users =
        m_gateway.query(QStringLiteral("select count(*) from items where %1 = ?").arg(column), {oldText})
            .field(0)
            .toInt();
    if (users == 0)
        return;
    // Renaming Catagory "Tools" to "Hand Tools" with 3 items updates their Language; changing its
    // type to Sub Catagory instead is refused.
    if (oldType.compare(d.type, Qt::CaseInsensitive) != 0)
        throw Refusal(QStringLiteral("The %1 \"%2\" is used by %3 item(s): its type cannot be changed.")
                          .arg(oldType, oldText)
                          .arg(users));
    m_gateway.execute(QStringLiteral("update items set %1 = ? where %1 = ?").arg(column), {d.text, oldText});
}

} // namespace store
