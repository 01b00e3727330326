/*
 * Lists the settings the program reads and writes them back. It walks the schema's defaults, gives
 * each one a caption and a kind, and overlays the value of its stored row. save checks every
 * number setting before the unit opens, so one bad value stops the whole save with nothing
 * written. Each write is an update followed by a guarded insert, so a row removed by hand is
 * recreated.
 */
#include "store/SettingsStore.h"

#include "db/QueryHelpers.h"

#include "core/Numbers.h"
#include "db/Schema.h"
#include "db/Unit.h"
#include "store/Refusal.h"

namespace store {

namespace {

// Sets *isSwitch before returning: true for the six named on/off settings and false for everything
// else. Any name not listed is treated as a number and gets "group / name" as its caption; for
// example, group "A" and name "B" give "A / B".
QString captionOf(const QString& group, const QString& name, bool* isSwitch)
{
    *isSwitch = true;
    if (name == QLatin1String("EditSalePrice"))
        return QStringLiteral("The rate may be typed on a bill (else the item's sale price stands)");
    if (name == QLatin1String("SaveDuplicateItemInBill"))
        return QStringLiteral("Refuse an item that is already on the bill");
    if (name == QLatin1String("CargoInfo"))
        return QStringLiteral("Show the cargo details (driver, vehicle) on a bill");
    if (name == QLatin1String("ShowComission"))
        return QStringLiteral("Show the commission on quotations");
    if (name == QLatin1String("CreditControl"))
        return QStringLiteral("Credit control: refuse a bill past the client's credit limit (unless the "
                              "user may override it)");
    if (name == QLatin1String("StockControl"))
        return QStringLiteral("Stock control: refuse selling more than is in stock");
    *isSwitch = false;
    if (name == QLatin1String("Comission%age"))
        return QStringLiteral("Commission percent proposed on a new bill or quotation");
    return group + QStringLiteral(" / ") + name;
}

} // namespace

QVector<Setting> SettingsStore::all() const
{
    QVector<Setting> out;
    // The defaults list decides which settings exist. A stored row with no default entry is never
    // returned.
    for (const db::schema::SettingDefault& d : db::schema::settingDefaults()) {
        // value starts as the default, so a setting whose row is missing shows its default.
        Setting s{d.group, d.name, {}, true, d.value};
        s.caption = captionOf(d.group, d.name, &s.isSwitch);
        // The documents' commission box holds two characters.
        if (d.name == QLatin1String("Comission%age"))
            s.maxLength = 2;
        // One query per setting, keyed by group (svalueFrom) and name (SetingType). Only the first
        // row found is read.
        const db::ResultSet rs = m_gateway.query(
            QStringLiteral("select sValue from settings where svalueFrom = ? and SetingType = ?"),
            {d.group, d.name});
        if (!rs.eof())
            s.value = rs.text(0);
        out << s;
    }
    return out;
}

void SettingsStore::save(const QVector<Setting>& settings)
{
    // All settings are validated before any write. Switches are not checked here, and a number
    // whose maxLength is 0 is only checked for being a number.
    for (const Setting& s : settings)
        if (!s.isSwitch &&
            (!core::isStrictNumber(s.value) || (s.maxLength > 0 && s.value.size() > s.maxLength)))
            throw InvalidInput(QStringLiteral("%1 must be a number of at most %2 characters, not \"%3\".")
                                   .arg(s.caption)
                                   .arg(s.maxLength > 0 ? s.maxLength : 20)
                                   .arg(s.value),
                               {s.caption});
    db::runUnit(m_gateway, [&] {
        for (const Setting& s : settings) {
            // Switches are normalised: "1" stays 1, and anything else, including empty, becomes 0.
            // Numbers go through core::exactDecimal before they are stored.
            const QString value = s.isSwitch ? QString::number(s.value == QLatin1String("1") ? 1 : 0)
                                             : core::exactDecimal(s.value);
            // The update changes nothing when the row is missing. The insert below covers that
            // case, and its not-exists guard stops an existing row from being duplicated.
            m_gateway.execute(
                QStringLiteral("update settings set sValue = ? where svalueFrom = ? and SetingType = ?"),
                {value, s.group, s.name});
            // A row missing since the seeding (deleted by hand) is added.
            m_gateway.execute(
                QStringLiteral("insert into settings (svalueFrom, SetingType, sValue) select ?, ?, ? "
                               "from dual where not exists (select 1 from settings where svalueFrom "
                               "= ? and SetingType = ?)"),
                {s.group, s.name, value, s.group, s.name});
        }
    });
}

QVector<int> SettingsStore::formColours(const QString& user) const
{
    QVector<int> colours;
    db::ResultSet rs = m_gateway.query(
        QStringLiteral("select Color1, Color2, Color3, Color4, Color5, Color6 from ColorScheme where "
                       "DefaultScheme = 1 and sType = 'FormColor' and Eby = ?"),
        {user});
    // Each row clears colours and refills it with the six columns, so only the final row's colours
    // remain. With no rows, colours stays empty.
    for (; !rs.eof(); rs.moveNext()) {
        colours.clear();
        for (int c = 0; c < 6; ++c)
            colours << rs.field(c).toInt();
    }
    return colours;
}

QString SettingsStore::value(const QString& group, const QString& name) const
{
    // Reads with the same key pair (svalueFrom, SetingType) that all() and save() use.
    return db::SelectField(
        QStringLiteral("sValue"), QStringLiteral("settings"),
        db::Clause(QStringLiteral(" where svalueFrom =? and  SetingType=?"), {group, name}), m_gateway);
}

} // namespace store
