#pragma once

#include "store/Author.h"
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
    // Proposals for a new entry's numbers (the largest stored plus one; 0
    // for the first). The numbers stored are taken again at save time. A
    // failed read is shown and the number reached so far proposed.
    qint64 proposedId() const;
    // The enabled descriptions for the list, one a type and text.
    db::ResultSet listed() const;
    qint64 insert(const Description& d, const Author& by);
    // A category or sub-category renamed takes its items along, in the same
    // unit; its type is not changed while items use it.
    void update(const Description& d, const RowVersion& loaded, bool overwrite, const Author& by);

private:
    static void requireText(const Description& d);
    void carryItemsAlong(const QString& oldText, const QString& oldType, const Description& d);

    db::Gateway& m_gateway;
};

} // namespace store
