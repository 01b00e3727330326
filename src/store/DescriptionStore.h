#pragma once

#include "store/Rows.h"

#include <QString>

namespace store {

// A row of the description lists (categories, sub-categories, taxes...).
struct Description
{
    QVariant id; // autoid; null for a new one
    QString text, type;
    bool productItem = false;
};

// Writes descriptions (miscdesc); every call is one unit of work with its
// audit entry.
class DescriptionStore
{
public:
    explicit DescriptionStore(db::Gateway& gateway = db::Gateway::shared()) : m_gateway(gateway) {}

    LoadedRow load(const QVariant& id) const;
    qint64 insert(const Description& d);
    // A category or sub-category renamed takes its items along, in the same
    // unit; its type is not changed while items use it.
    void update(const Description& d, const RowVersion& loaded, bool overwrite);

private:
    static void requireText(const Description& d);
    void carryItemsAlong(const QString& oldText, const QString& oldType, const Description& d);

    db::Gateway& m_gateway;
};

} // namespace store
