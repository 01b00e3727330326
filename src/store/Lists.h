#pragma once

#include "db/Gateway.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {

// One entry a window offers to choose from: the text shown and the number
// kept with it (an account's or an item's Id; invalid when none is kept).
struct Choice
{
    QString text;
    QVariant data;
};

// The lists the windows offer, each read when asked, in stored order (the
// windows sort them). A failed read gives the entries read so far: a list
// is an offer, and what is chosen from it is checked again when saved.
class Lists
{
public:
    explicit Lists(db::Gateway& gateway = db::Gateway::shared()) : m_gateway(gateway) {}

    // The descriptions of one type ("Catagory", "Sub Catagory", "Tax",
    // "Accounts Head"), with their number.
    QVector<Choice> descriptions(const QString& type) const;
    // Account names with their Id: of one type ("Clients", "Vendor") when
    // given; the disabled ones too when `enabledOnly` is false.
    QVector<Choice> accounts(const QString& type = {}, bool enabledOnly = true) const;
    // Every item's name with its Id.
    QVector<Choice> items() const;
    QVector<Choice> units() const;
    QVector<Choice> cities() const;
    QVector<Choice> tehsils(const QString& city) const;
    QVector<Choice> logins() const;
    // The names a document kind's earlier documents used in `column`
    // ("Driver", "Vehicle"), each once.
    QStringList usedNames(const QString& mainTable, const QString& column) const;

    // The long lists of a document window, names with their Id in name
    // order: the enabled items, the enabled accounts of a type, or every
    // account. Each has a version that grows whenever its names change
    // (see db::ListVersion), so a window may keep what it read while it
    // stays. Both throw what fails.
    enum class Keyed { EnabledItems, AccountsOfType, AllAccounts };
    qint64 version(Keyed list) const;
    QVector<Choice> keyed(Keyed list, const QString& type = {}) const;

    // Fixed lists.
    static const QStringList& accountTypes();
    static const QStringList& paymentModes();
    static const QStringList& recoveryCategories();

private:
    QVector<Choice> fromTable(const QString& table, const QString& field, const QString& where = {},
                              const QVariantList& params = {}) const;
    db::Gateway& m_gateway;
};

} // namespace store
