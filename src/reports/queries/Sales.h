#pragma once

#include "reports/queries/Query.h"

#include <QDate>

namespace reports::queries {

// The item report: what each item sold in a period, narrowed by the
// choices of its window (empty: all).
struct ItemSalesFilter
{
    QDate from, to;
    QString category, subCategory, client, district, item;
    bool detail = false;
};
Query itemSales(const ItemSalesFilter& filter);

// The invoice listing, or the customers' outstanding ("customerWise").
struct InvoiceFilter
{
    bool customerWise = false;
    bool dated = false; // only the bills of the period
    QDate from, to;
    QString client, district;
    // Which bills by their recovery: every one (None: nothing chosen; All:
    // the title says so), those still receivable, or those received.
    enum class Cleared { None, All, Receivable, Received } cleared = Cleared::None;
};
Query invoices(const InvoiceFilter& filter);

} // namespace reports::queries
