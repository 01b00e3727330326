#pragma once

#include <QString>

namespace reports {

// The statements behind the profit figures. Everywhere a cost is summed it
// is quantity × the line's unit cost, and a sale return counts against the
// sales and the cost of its period, never as a sale.

// Sale, cost and tax by month over every bill; a bill's own figures (the
// tax) count once per bill.
QString annualStatement();

// For the bills dated between two bound dates (inclusive), month by month:
// Sales, Returns and Cost (of what was sold less what came back).
QString profitStatement();

} // namespace reports
