/*
 * Holds two helpers shared by the report queries: recoveries summed per bill, and a period written
 * for titles.
 */
#include "reports/queries/Query.h"

#include "core/Dates.h"

namespace reports::queries {

QString recoveredPerBill(bool untilBound)
{
    // BillRef is cast to a signed number so it groups and joins as a number; with untilBound the
    // WHERE brings one placeholder that the caller must bind.
    return QStringLiteral(
               "(SELECT cast(BillRef as signed) as bill, sum(Amnt) as got FROM recovery%1 GROUP BY "
               "cast(BillRef as signed))")
        .arg(untilBound ? QStringLiteral(" WHERE dat < ?") : QString());
}

QString periodWords(const QDate& from, const QDate& to)
{
    return core::shortDate(from) + QStringLiteral(" to ") + core::shortDate(to);
}

} // namespace reports::queries
