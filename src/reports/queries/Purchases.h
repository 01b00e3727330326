#pragma once

#include "reports/queries/Query.h"

#include <QDate>

namespace reports::queries {

// The purchase report: the lines of a period (or, with a serial number,
// of every date), narrowed by the choices of its window. `narrowed` false
// is the period alone (the purchase margin view has no other choices).
struct PurchaseFilter
{
    QDate from, to;
    bool narrowed = true;
    QString serial;
    QVariant vendorId; // invalid: every vendor
    QString vendorName;
    QString lookingFor, item, type;
};
Query purchases(const PurchaseFilter& filter);

} // namespace reports::queries
