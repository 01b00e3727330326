#pragma once

#include "core/Money.h"

#include <QVector>

namespace store {

using core::Money;

// One line's figures: quantity × rate and the line's own sales tax, each
// rounded to the cent, and the line amount that is their sum.
struct LineFigures
{
    Money goods; // quantity × rate
    Money tax;   // goods × tax percent
    Money amount() const { return goods + tax; }
};
LineFigures lineFigures(double quantity, double rate, double taxPercent);

// What a document's figures are worked out from: its line amounts (line
// tax included) and taxes as stored, and the header's inputs.
struct TotalsInput
{
    QVector<Money> lineAmounts;
    QVector<Money> lineTaxes;
    Money discount;
    Money freight;  // "Adjust"
    Money expenses; // the cargo expenses, added to the bill
    double gstPercent = 0;
    double commissionPercent = 0;
    Money cash;
    Money previousBalance;
    // +1 when the document raises what the account owes (a sale), -1 when
    // it lowers it (a return, a purchase).
    int balanceSign = 1;
};

// A document's figures, every one in whole cents: total bill = sum of the
// line amounts; net bill = total + adjust + expenses - discount + GST on
// that; credit = net bill - cash; with this bill = previous balance ±
// credit; commission = a percent of the net bill.
struct Totals
{
    Money totalBill;
    Money lineTax;
    Money gst;
    Money netBill;
    Money credit;
    Money withBill;
    Money commission;
};
Totals computeTotals(const TotalsInput& in);

} // namespace store
