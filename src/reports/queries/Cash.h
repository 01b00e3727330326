#pragma once

#include "reports/queries/Query.h"

#include <QDate>
#include <QStringList>

namespace reports::queries {

// The payments to vendors of a period, of one vendor (by Id) and head.
struct PaymentFilter
{
    QDate from, to;
    QVariant vendorId; // invalid: every vendor
    QString vendorName, head;
    bool detail = false;
};
Query payments(const PaymentFilter& filter);

// The recoveries of a period, narrowed by the choices of their window; the
// tax certificate is the recoveries that withheld tax.
struct RecoveryFilter
{
    QDate from, to;
    QString mode, customer, category, tax, city;
    QStringList customers; // those ticked (none: all)
    bool certificate = false;
};
Query recoveries(const RecoveryFilter& filter);

} // namespace reports::queries
