/*
 * Guards a window's save against a change made on another workstation. loadRow reads a row and
 * keeps all its values as a RowVersion. checkUnchanged, called inside the saving unit, locks the
 * row and compares it with that version. changedElsewhere words the refusal from the row as it is
 * now, and StepKey finds the neighbouring key for record stepping.
 */
#include "store/Rows.h"

#include "core/Numbers.h"
#include "store/Refusal.h"

#include <QLocale>

namespace store {

namespace {

RowVersion versionOf(const db::ResultSet& rs)
{
    // Only the first row counts; no row gives an empty version, which checkUnchanged treats as a
    // check for presence only.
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
    // Presence is checked first, so a deleted row gives RecordGone even when overwrite is set.
    if (now.eof())
        throw RecordGone(
            QStringLiteral("%1 is no longer stored: it was deleted, perhaps on another workstation. "
                           "Nothing was saved.")
                .arg(what));
    if (!overwrite && !loaded.isEmpty() && versionOf(now).values != loaded.values)
        throw ChangedElsewhere(
            QStringLiteral("%1 was changed on another workstation after it was shown here.").arg(what));
}

ChangedElsewhere changedElsewhere(const QString& what, const QVariantMap& now)
{
    const auto field = [&](const QStringList& names) {
        // Column names match without regard to case, and an empty value counts as absent, so a
        // blank Eby adds no " by ..." part.
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            for (const QString& n : names)
                if (it.key().compare(n, Qt::CaseInsensitive) == 0 && !it.value().toString().isEmpty())
                    return it.value();
        return QVariant();
    };
    const QVariant who = field({QStringLiteral("Eby")});
    const QVariant when = field({QStringLiteral("Edate")});
    QString by;
    if (who.isValid())
        by += QStringLiteral(" by %1").arg(who.toString());
    if (when.isValid())
        by += QStringLiteral(" on %1").arg(
            when.typeId() == QMetaType::QDateTime
                ? QLocale::c().toString(when.toDateTime(), QStringLiteral("dd/MM/yyyy hh:mm"))
                : when.toString());
    return ChangedElsewhere(
        QStringLiteral("%1 was changed on another workstation%2 after it was shown here. Nothing was saved.")
            .arg(what, by));
}

SteppedKey StepKey(const QString& column, const QString& table, const QString& from, bool back,
                   db::Gateway& gateway)
{
    // A failed read is thrown: an invented key must never be loaded. No key
    // reads as -1 going back and 0 going forward, as before.
    const auto ask = [&](const QString& clause, const QVariantList& params) {
        const db::ResultSet rs = gateway.query(
            QStringLiteral("select %1(%2) from %3 %4").arg(back ? "max" : "min", column, table, clause),
            params);
        return rs.eof() || rs.isNull(0) ? (back ? -1.0 : 0.0) : rs.field(0).toDouble();
    };
    if (!core::isStrictNumber(from))
        return {ask({}, {}), false};
    const double key = core::strictNumber(from);
    if (key == -1)
        return {ask({}, {}), true};
    // With keys 3, 7 and 9 and from "7", back gives the max below 7, which is 3, and forward gives
    // 9; from "9" forward finds no key and gives 0.
    return {ask(QStringLiteral("where %1 %2 ?").arg(column, back ? "<" : ">"), {key}), true};
}

} // namespace store
