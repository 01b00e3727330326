#pragma once

#include "reports/ComputedTable.h"
#include "reports/Conditions.h"

#include <QDate>
#include <QString>

namespace reports::queries {

// A report's statement with its values bound and the title's words (built
// piece by piece as a Filter), which of its rows are kept, and how they come
// ordered: by the layout's sort fields (orderBy empty: the engine adds
// them), or by a key whose order gives the first `leading` sort fields (the
// engine puts each run alike in those in order).
struct Query : Filter
{
    QString orderBy;
    int leading = 0;
    // The rows kept of those read (none: all), for a figure the statement
    // does not select by.
    RowFilter selection;
};

// What the recoveries cover of each bill they name: a derived table of
// `bill` and `got`, to join on the bill's number. With `untilBound` only
// recoveries dated before a bound value count.
QString recoveredPerBill(bool untilBound = false);

// A period as titles write it: "01-Dec-26 to 31-Dec-26".
QString periodWords(const QDate& from, const QDate& to);

} // namespace reports::queries
