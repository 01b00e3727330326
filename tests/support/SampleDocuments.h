#pragma once

#include "store/Document.h"

#include <QPair>
#include <QVector>

namespace testing {

// A bill as the bill form hands it to the store: the lines (item, quantity)
// at one rate, totals and credit from them, and the blank texts of the
// panels the form never shows.
store::Document SampleBill(const QString& trans, qint64 account, const QVector<QPair<QString, double>>& lines,
                           double rate = 10);

// A purchase as the purchase form hands it to the store: the lines (item,
// quantity) at one price, from the vendor with that Id.
store::Document SamplePurchase(const QString& trans, qint64 vendor,
                               const QVector<QPair<QString, double>>& lines, double price = 10);

} // namespace testing
