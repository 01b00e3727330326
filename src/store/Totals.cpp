#include "store/Totals.h"

namespace store {

LineFigures lineFigures(double quantity, double rate, double taxPercent)
{
    const Money goods = Money::fromDouble(rate).times(quantity);
    // The tax is on the exact goods value, as a percent of quantity × rate.
    return {goods, Money::fromDouble(quantity * rate * taxPercent / 100.0)};
}

Totals computeTotals(const TotalsInput& in)
{
    Totals t;
    for (Money m : in.lineAmounts)
        t.totalBill += m;
    for (Money m : in.lineTaxes)
        t.lineTax += m;
    const Money base = in.expenses + t.totalBill + in.freight - in.discount;
    t.gst = base.percent(in.gstPercent);
    t.netBill = base + t.gst;
    t.credit = t.netBill - in.cash;
    t.withBill = in.balanceSign >= 0 ? in.previousBalance + t.credit : in.previousBalance - t.credit;
    t.commission = t.netBill.percent(in.commissionPercent);
    return t;
}

} // namespace store
