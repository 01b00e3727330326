#include "store/Rows.h"

#include "store/Refusal.h"

namespace store {

namespace {

RowVersion versionOf(const db::ResultSet& rs)
{
    return rs.eof() ? RowVersion{} : RowVersion{rs.rows().first()};
}

} // namespace

LoadedRow loadRow(const QString& table, const QString& keyColumn, const QVariant& key, db::Gateway& gateway)
{
    db::ResultSet rs =
        gateway.query(QStringLiteral("select * from %1 where %2 = ?").arg(table, keyColumn), {key});
    return {rs, versionOf(rs)};
}

void checkUnchanged(const QString& table, const QString& keyColumn, const QVariant& key,
                    const RowVersion& loaded, bool overwrite, const QString& what, db::Gateway& gateway)
{
    const db::ResultSet now = gateway.query(
        QStringLiteral("select * from %1 where %2 = ? for update").arg(table, keyColumn), {key});
    if (now.eof())
        throw RecordGone(
            QStringLiteral("%1 is no longer stored: it was deleted, perhaps on another workstation. "
                           "Nothing was saved.")
                .arg(what));
    if (!overwrite && !loaded.isEmpty() && versionOf(now).values != loaded.values)
        throw ChangedElsewhere(
            QStringLiteral("%1 was changed on another workstation after it was shown here.").arg(what));
}

} // namespace store
