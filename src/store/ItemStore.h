#pragma once

#include "store/Author.h"
#include "store/Rows.h"

#include <QString>

namespace store {

// An item as the items window holds it: texts as typed.
struct Item
{
    QVariant id; // itmID; null for a new item
    QString stockNo, name, category, subCategory, unit, serial, partNo, urdu;
    QString purchasePrice, salePrice, minStock, farma, opStock, perBundle, height, width, gram;
    bool disabled = false;
};

// Writes items; every call is one unit of work.
class ItemStore
{
public:
    explicit ItemStore(db::Gateway& gateway = db::Gateway::shared()) : m_gateway(gateway) {}

    LoadedRow load(const QVariant& id) const;
    // Those columns of the item of that name (the first of several), with
    // OpStk and PrcStk; no row when there is none.
    db::ResultSet byName(const QString& name, const QStringList& columns) const;
    // The item in use whose Item Code (PartNo) or else Stock No (ItmCod) is
    // `code`, the lowest Id of several: its itmID and ItmName; no row when
    // none has it.
    db::ResultSet byCode(const QString& code) const;
    // How many items in use are at or below their minimum stock (those of
    // the reorder list).
    qint64 countToReorder() const;
    // Proposals for a new entry's numbers (the largest stored plus one; 0
    // for the first). The numbers stored are taken again at save time. A
    // failed read is shown and the number reached so far proposed.
    qint64 proposedId() const;
    // Stock numbers are compared as numbers: "10" follows "9".
    qint64 proposedStockNo() const;
    // The enabled items for the list, one a category and name (Language,
    // ItmName, SalePrice, itmID, manufacture, PartNo, ItmCod, ItmType);
    // only those whose name holds `nameHolds` ("_" and "%" as typed).
    db::ResultSet listed(const QString& nameHolds = {}) const;

    // A new item, numbered at save time. Its part number is checked and
    // written while this workstation holds the items' turn, so two
    // workstations cannot both store one part number (AlreadyExists).
    qint64 insert(const Item& item, const Author& by);

    // Writes the shown item back, all of it or nothing (see AccountStore).
    void update(const Item& item, const RowVersion& loaded, bool overwrite);

    // When stock was last closed (the latest closing's moment); null when
    // it never was.
    QVariant lastClosing() const;

private:
    db::Gateway& m_gateway;
};

} // namespace store
