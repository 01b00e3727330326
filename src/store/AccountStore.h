#pragma once

#include "store/Author.h"
#include "store/Rows.h"

#include <QString>
#include <optional>

namespace store {

// A client or vendor account as its window holds it: texts as typed.
struct Account
{
    bool isVendor = false;
    QVariant id; // the stored Id; null for a new account
    QString name, contact, office, mobile, city, tehsil, address, adda, sector, country, web, email, attn;
    QString type; // a vendor's account type
    QString opening, credit, commission, postal, number;
    bool institute = false, sample = false, disabled = false;
};

// Writes accounts (rows of ac_subcodes); every call is one unit of work.
class AccountStore
{
public:
    explicit AccountStore(db::Gateway& gateway = db::Gateway::shared()) : m_gateway(gateway) {}

    static QString numberColumn(bool isVendor) { return isVendor ? "VendorNo" : "CustomerNo"; }
    static QString clientType(bool isVendor) { return isVendor ? "Vendor" : "Clients"; }

    LoadedRow load(const QVariant& id) const;
    // What a document window shows of its party: Districts, Tehsil,
    // ContactPerson, CreditLimit, OpeningBalance, ProcessBalance, FixPerage.
    db::ResultSet partyDetails(const QVariant& id) const;
    // Proposals for a new entry's numbers (the largest stored plus one; 0
    // for the first). The numbers stored are taken again at save time. A
    // failed read is shown and the number reached so far proposed.
    qint64 proposedNumber(bool isVendor) const;
    // The older account table's number (Clients.ClID).
    qint64 proposedClientId() const;
    // The enabled accounts of a type ("Clients", "Vendor") for the list:
    // Districts, SubAc, Mobile, Id, ContactPerson, Address, ClientType. Only
    // those of `city` when it is given, and whose name holds `nameHolds`
    // ("_" and "%" as typed).
    db::ResultSet listed(const QString& clientType, const std::optional<QString>& city = {},
                         const QString& nameHolds = {}) const;
    // What the account stands at: its opening plus processed balance; no
    // value when there is no such account.
    std::optional<double> balance(const QVariant& id) const;

    // A new account, numbered at save time; the audit entry is written in
    // the same unit. Returns its Id. Throws InvalidInput before writing.
    qint64 insert(const Account& account, const Author& by);

    // Writes the shown account back. `loaded` is the row as it was shown:
    // RecordGone when it was deleted since, ChangedElsewhere when it was
    // changed since (unless `overwrite`). Only `mayRename` writes the name.
    void update(const Account& account, const RowVersion& loaded, bool overwrite, bool mayRename);

    // RecordGone when there is nothing to delete.
    void remove(const QVariant& id);

private:
    db::Gateway& m_gateway;
};

} // namespace store
