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
