#pragma once

#include "reports/ComputedTable.h"

#include <QString>
#include <QVariantList>

namespace reports::queries {

// A report's statement with its values bound, the title's words, which of
// its rows are kept, and how they come ordered: by the layout's sort fields (orderBy empty: the
// engine adds them), or by a key whose order gives the first `leading`
// sort fields (the engine puts each run alike in those in order).
struct Query
{
    QString sql;
    QVariantList params;
    QString title;
    QString orderBy;
    int leading = 0;
    // The rows kept of those read (none: all), for a figure the statement
    // does not select by.
    RowFilter selection;

    // Adds a piece (" and x = ?") with its values and the title's words.
    void add(const QString& piece, const QVariantList& values = {}, const QString& titleWords = {})
    {
        sql += piece;
        params += values;
        title += titleWords;
    }
};

} // namespace reports::queries
