/*
 * Reads and writes client and vendor accounts, the rows of ac_subcodes, through one gateway.
 * Before any write, a FieldCheck checks the typed figures and throws if any fails, so a bad form
 * writes nothing. Each write then runs inside db::runUnit, bumping the accounts list version
 * together with the row change, and insert also writes its audit entry there. Update first
 * confirms the row still matches the version that was loaded, and remove throws RecordGone when no
 * row was deleted.
 */
#include "store/AccountStore.h"

#include "app/Services.h"
#include "core/Clock.h"
#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "store/Fields.h"
#include "store/Refusal.h"

namespace store {

namespace {

const QString kTable = QStringLiteral("ac_subcodes");

// The opening balance splits into a debit (positive) or a credit (negative).
QVariantList debitCredit(const QVariant& balance)
{
    // The split works on the balance's text: a leading minus makes a credit of the digits after
    // the sign, and anything else is a debit as written. Examples: "-250" gives {0, "250"}, "250"
    // gives {"250", 0}, and null or "0" gives {0, 0}. A zero written in another form, such as
    // "0.00", goes to the debit side.
    const QString b = balance.toString();
    if (balance.isNull() || b == QLatin1String("0"))
        return {0, 0};
    return b.startsWith(u'-') ? QVariantList{0, b.mid(1)} : QVariantList{b, 0};
}

// The account's money and number fields, in this order: opening balance,
// credit limit, commission, postal code.
struct AccountNumbers
{
    QVariant balance, credit, commission, postal;
};

// The four figures are checked in the order AccountNumbers lists them. `empty` says what an empty
// text becomes: Zero on insert, Null on update. The caller raises any failure with throwIfFailed
// only after all the checks.
AccountNumbers checkNumbers(FieldCheck& check, const Account& a, Empty empty)
{
    return {
        check.number(QStringLiteral("OpeningBalance"), QStringLiteral("Opening Balance"), a.opening, empty),
        check.number(QStringLiteral("CreditLimit"), QStringLiteral("Credit Limit"), a.credit, empty),
        check.number(QStringLiteral("FixPerage"), QStringLiteral("Commission"), a.commission, empty),
        check.number(QStringLiteral("PostalCode"), QStringLiteral("Postal Code"), a.postal, empty)};
}

} // namespace

db::ResultSet AccountStore::partyDetails(const QVariant& id) const
{
    return m_gateway.query(
        QStringLiteral("select Districts, Tehsil, ContactPerson, CreditLimit, OpeningBalance, "
                       "ProcessBalance, FixPerage from ac_subcodes where Id = ?"),
        {id});
}

std::optional<double> AccountStore::balance(const QVariant& id) const
{
    const db::ResultSet rs = m_gateway.query(
        QStringLiteral("select OpeningBalance, ProcessBalance from ac_subcodes where Id = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    return rs.field(0).toDouble() + rs.field(1).toDouble();
}

qint64 AccountStore::proposedNumber(bool isVendor) const
{
    // The proposal is the largest stored number plus one; for example, a largest VendorNo of 41
    // proposes 42.
    return qint64(db::SelectMax(numberColumn(isVendor), QStringLiteral("ac_subcodes"), {}, m_gateway)) + 1;
}

qint64 AccountStore::proposedClientId() const
{
    return qint64(db::SelectMax(QStringLiteral("ClID"), QStringLiteral("Clients"), {}, m_gateway)) + 1;
}

db::ResultSet AccountStore::listed(const QString& clientType, const std::optional<QString>& city,
                                   const QString& nameHolds) const
{
    // dsable = 0 keeps only enabled accounts. Each optional condition appends its value right
    // after its text, so the values stay in the order of their placeholders.
    QString sql = QStringLiteral(
        "select Districts, SubAc, Mobile, Id, ContactPerson, Address, ClientType from ac_subcodes "
        "where dsable = 0 and ClientType = ?");
    QVariantList params{clientType};
    if (city) {
        sql += QStringLiteral(" and (Districts) = ? ");
        params << *city;
    }
    if (!nameHolds.isEmpty()) {
        sql += QStringLiteral(" and SubAc like ?");
        params << db::LikeContains(nameHolds);
    }
    return m_gateway.query(sql, params);
}

LoadedRow AccountStore::load(const QVariant& id) const
{
    return loadRow(kTable, QStringLiteral("Id"), id, m_gateway);
}

qint64 AccountStore::insert(const Account& a, const Author& by)
{
    // Problems with the name, the four figures and the account number are gathered first;
    // throwIfFailed below raises them before the unit starts.
    FieldCheck check(kTable, m_gateway);
    check.required(QStringLiteral("Company"), a.name);
    // Named copies: a lambda below uses them.
    const AccountNumbers figures = checkNumbers(check, a, Empty::Zero);
    const QVariant balance = figures.balance, credit = figures.credit, commission = figures.commission,
                   postal = figures.postal;
    // The account number goes to VendorNo or CustomerNo by kind and is checked with Empty::Null
    // rather than Zero.
    const QString numberColumn = AccountStore::numberColumn(a.isVendor);
    const QVariant number =
        check.number(numberColumn, a.isVendor ? QStringLiteral("Vendor No") : QStringLiteral("Customer No"),
                     a.number, Empty::Null);
    check.throwIfFailed();
    // The split is taken from the checked balance, so OpDebit and OpCredit always agree with the
    // OpeningBalance that is stored.
    const QVariantList split = debitCredit(balance);
    // Clients store 0 for an empty phone or fax; vendors store them as typed.
    const auto phone = [&](const QString& t) -> QVariant {
        return !a.isVendor && t.isEmpty() ? QStringLiteral("0") : t;
    };
    return db::runUnit(m_gateway, [&] {
        // The version is bumped inside the unit, so it is rolled back with the row if the insert
        // fails.
        db::BumpListVersion(db::ListAccounts, m_gateway);
        // The column list and the value list pair by position, so a new column needs an entry at
        // the same place in both. FormName is always "Clients" and dsable is 0, so every new
        // account starts enabled. The new ID is returned as the account's Id.
        const qint64 id = db::InsertNumbered(
            QStringLiteral("ac_SubCodes"), QStringLiteral("ID"),
            {"SubAc",      "ContactPerson", "Voice",     "OpDebit",    "OpCredit", "Districts",
             "Tehsil",     "FormName",      "Address",   "ClientType", "Mobile",   "Office",
             "Adda",       "CreditLimit",   "Institute", "Sector",     "SampleAc", "OpeningBalance",
             "FixPerage",  "Country",       "WebSite",   "Email",      "Attn",     numberColumn,
             "PostalCode", "dsable",        "Eby",       "Edate"},
            {a.name,
             a.contact,
             a.office,
             split[0],
             split[1],
             a.city,
             a.tehsil,
             "Clients",
             a.address,
             clientType(a.isVendor),
             phone(a.mobile),
             phone(a.office),
             a.adda,
             credit,
             a.institute ? 1 : 0,
             a.sector,
             a.sample ? 1 : 0,
             balance,
             commission,
             a.country,
             a.web,
             a.email,
             a.attn,
             number,
             postal,
             0,
             by.user,
             core::now()},
            0, m_gateway);
        // The audit entry records the opening and credit texts as typed, not the checked figures.
        app::WriteAuditLog(QStringLiteral("Client Saved - ") + a.name + QStringLiteral(" OP - ") + a.opening +
                           QStringLiteral(" - CR - ") + a.credit + QStringLiteral(" TYPE ") + a.type);
        return id;
    });
}

void AccountStore::update(const Account& a, const RowVersion& loaded, bool overwrite, bool mayRename)
{
    FieldCheck check(kTable, m_gateway);
    // Without mayRename the name is neither required nor written, so a blank name on the form does
    // not stop the update.
    if (mayRename)
        check.required(QStringLiteral("Company"), a.name);
    // A field read back empty was empty (null) when loaded: it goes back so.
    const auto [balance, credit, commission, postal] = checkNumbers(check, a, Empty::Null);
    check.throwIfFailed();
    const QVariantList split = debitCredit(balance);

    // assignments and values pair by position. The Id for the WHERE is appended last, after the
    // optional SubAc, so that its placeholder stays the final one.
    QStringList assignments{"ClientType = ?", "ContactPerson = ?",  "Address = ?",     "Mobile = ?",
                            "Office = ?",     "ADDA = ?",           "CreditLimit = ?", "Districts = ?",
                            "Tehsil = ?",     "OpeningBalance = ?", "OpDebit = ?",     "OpCredit = ?",
                            "FixPerage = ?",  "PostalCode = ?",     "Attn = ?",        "Country = ?",
                            "WebSite = ?",    "Email = ?"};
    // A vendor keeps the type chosen on the form; a client is a client.
    QVariantList values{a.isVendor ? a.type : clientType(false),
                        a.contact,
                        a.address,
                        a.mobile,
                        a.office,
                        a.adda,
                        credit,
                        a.city,
                        a.tehsil,
                        balance,
                        split[0],
                        split[1],
                        commission,
                        postal,
                        a.attn,
                        a.country,
                        a.web,
                        a.email};
    if (mayRename) {
        assignments << QStringLiteral("SubAc = ?");
        values << a.name;
    }
    values << a.id;
    const QString what = a.isVendor ? QStringLiteral("This vendor") : QStringLiteral("This client");
    db::runUnit(m_gateway, [&] {
        // The loaded version is checked first inside the unit, so a row deleted or changed
        // elsewhere stops the update before the version bump or any write.
        checkUnchanged(kTable, QStringLiteral("Id"), a.id, loaded, overwrite, what, m_gateway);
        db::BumpListVersion(db::ListAccounts, m_gateway);
        m_gateway.execute(QStringLiteral("update ac_subcodes set ") + assignments.join(QStringLiteral(", ")) +
                              QStringLiteral(" where Id = ?"),
                          values);
        // The disabled flag is written only to the Clients table, not to ac_subcodes.dsable. The
        // row is matched by CLNAME against the name on the form, not by Id.
        m_gateway.execute(QStringLiteral("update Clients set Dsable = ? where CLNAME = ?"),
                          {a.disabled ? 1 : 0, a.name});
    });
}

void AccountStore::remove(const QVariant& id)
{
    db::runUnit(m_gateway, [&] {
        db::BumpListVersion(db::ListAccounts, m_gateway);
        // execute returns the number of rows affected; zero means no row had that Id. Throwing
        // inside the unit also rolls back the version bump.
        if (m_gateway.execute(QStringLiteral("Delete from ac_subcodes where Id = ?"), {id}) == 0)
            throw RecordGone(
                QStringLiteral("This account is no longer stored: it was deleted, perhaps on another "
                               "workstation."));
    });
}

} // namespace store
