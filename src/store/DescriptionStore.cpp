#include "store/DescriptionStore.h"

#include "app/Services.h"
#include "app/Session.h"
#include "core/Clock.h"
#include "db/QueryHelpers.h"
#include "db/Unit.h"

namespace store {

LoadedRow DescriptionStore::load(const QVariant& id) const
{
    return loadRow(QStringLiteral("miscdesc"), QStringLiteral("autoid"), id, m_gateway);
}

qint64 DescriptionStore::insert(const Description& d)
{
    return db::runUnit(m_gateway, [&] {
        const qint64 id = db::InsertNumbered(
            QStringLiteral("miscdesc"), QStringLiteral("autoid"),
            {QStringLiteral("descripton"), QStringLiteral("typ"), QStringLiteral("ProdITem"),
             QStringLiteral("dsable"), QStringLiteral("Eby"), QStringLiteral("Edate")},
            {d.text, d.type, d.productItem ? 1 : 0, 0, app::session().CurrentUser, core::now()}, 0,
            m_gateway);
        app::WriteAuditLog(QStringLiteral("Misc Saved - ") + d.text + QStringLiteral(" -> ") + d.type);
        return id;
    });
}

void DescriptionStore::update(const Description& d, const RowVersion& loaded, bool overwrite)
{
    db::runUnit(m_gateway, [&] {
        checkUnchanged(QStringLiteral("miscdesc"), QStringLiteral("autoid"), d.id, loaded, overwrite,
                       QStringLiteral("This description"), m_gateway);
        m_gateway.execute(
            QStringLiteral("update miscdesc set descripton = ?, typ = ?, ProdITem = ?, dsable = 0, "
                           "Eby = ?, Edate = ? where autoid = ?"),
            {d.text, d.type, d.productItem ? 1 : 0, app::session().CurrentUser, core::now(), d.id});
        app::WriteAuditLog(QStringLiteral("Misc Updated - ") + d.text + QStringLiteral(" -> ") + d.type);
    });
}

} // namespace store
