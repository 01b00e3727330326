#pragma once

#include "core/Money.h"

#include <QDate>
#include <QVector>

namespace reports {

// The day at a glance: today's trade and what is owed, each figure worked
// out by the rule of the report it opens, so the two always agree.
struct DayFigures
{
    QDate day;
    // The invoice listing's Net of the day: sales, and sale returns (as a
    // positive amount).
    core::Money sales, returns;
    // The recovery report's Paid of the day: the money taken in.
    core::Money received;
    // The customer outstanding report's Owed over the invoices still
    // receivable, and its "Over 90" column.
    core::Money receivable, overNinety;
    // The rows of the reorder list.
    qint64 toReorder = 0;
    // The last 30 days, the oldest first, today last: each day's Net.
    QVector<QPair<QDate, core::Money>> lastDays;
};

inline constexpr int kGlanceDays = 30;

// Reads the figures of `today` in four light statements. Throws
// core::DataError when the database cannot be read.
DayFigures readDayFigures(const QDate& today);

} // namespace reports
