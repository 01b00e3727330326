#pragma once

#include "db/Gateway.h"
#include "store/Author.h"

#include <QString>
#include <QStringList>

namespace store {

// The small reference lists the forms choose from: units of items, cities
// (districts) of accounts and the tehsils of each city. Every change is one
// unit: a rename carries the records that use the old name along with it; a
// name in use is not removed (the refusal says how many use it).
class ReferenceStore
{
public:
    explicit ReferenceStore(db::Gateway& gateway = db::Gateway::shared()) : m_gateway(gateway) {}

    QStringList units() const;
    QStringList cities() const;
    QStringList tehsils(const QString& city) const;

    void addUnit(const QString& name);
    void renameUnit(const QString& from, const QString& to);
    void removeUnit(const QString& name);

    void addCity(const QString& name, const Author& by);
    void renameCity(const QString& from, const QString& to);
    void removeCity(const QString& name);

    void addTehsil(const QString& city, const QString& name, const Author& by);
    void renameTehsil(const QString& city, const QString& from, const QString& to);
    void removeTehsil(const QString& city, const QString& name);

private:
    db::Gateway& m_gateway;
};

} // namespace store
