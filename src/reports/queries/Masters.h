#pragma once

#include "reports/queries/Query.h"

namespace reports::queries {

// The items in stock: every enabled item, or those of a sub-category and
// whose name holds a text.
struct ItemStockFilter
{
    QString subCategory, nameHolds;
};
Query itemStock(const ItemStockFilter& filter);

// The client list: the enabled clients (or the disabled accounts) of a
// city, tehsil and type, those owing or owed when asked.
struct ClientFilter
{
    QString city, tehsil, type;
    bool disabled = false;
    enum class Balance { None, All, Payable, Receivable } balance = Balance::None;
};
Query clients(const ClientFilter& filter);

// The reorder list: each item in use at or below its minimum stock, with
// its stock, minimum, the price and vendor of its last purchase (the
// item's purchase price and no vendor when it was never bought) and the
// quantity that brings it back up to twice its minimum. Items without a
// minimum are not listed.
Query reorderList();

} // namespace reports::queries
