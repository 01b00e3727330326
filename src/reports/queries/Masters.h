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

} // namespace reports::queries
