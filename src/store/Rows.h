#pragma once

#include "db/Gateway.h"

#include "db/ResultSet.h"
#include <QVariantMap>

#include <QVariantList>

namespace store {

// A stored row as a window showed it. Compared with the row as it is when
// the window saves, it tells whether another workstation changed the record
// in between.
struct RowVersion
{
    QVariantList values; // empty: nothing was loaded
    bool isEmpty() const { return values.isEmpty(); }
};

// One row read by its key, with its version; `row.eof()` when there is none.
struct LoadedRow
{
    db::ResultSet row;
    RowVersion version;
};

// Stepping through records in key order ("<<" and ">>"): the nearest key
// below (`back`) or above `from`; from -1 the largest or smallest key. When
// `from` is not a number the largest or smallest key is returned with
// `show` false: it is set, not loaded. A failed read throws.
struct SteppedKey
{
    double key;
    bool show;
};
SteppedKey StepKey(const QString& column, const QString& table, const QString& from, bool back,
                   db::Gateway& gateway = db::Gateway::shared());

LoadedRow loadRow(const QString& table, const QString& keyColumn, const QVariant& key,
                  db::Gateway& gateway = db::Gateway::shared());

// Inside a unit: locks the row and checks that it is still there (else
// RecordGone, naming `what`) and, unless `overwrite`, that it is as `loaded`
// (else ChangedElsewhere). An empty `loaded` checks presence only.
void checkUnchanged(const QString& table, const QString& keyColumn, const QVariant& key,
                    const RowVersion& loaded, bool overwrite, const QString& what,
                    db::Gateway& gateway = db::Gateway::shared());

// The refusal of a save over a change made elsewhere since `what` was
// shown, naming who made it and when from the row as it is now (its Eby /
// Edate columns, when it has them).
class ChangedElsewhere;
ChangedElsewhere changedElsewhere(const QString& what, const QVariantMap& now);

} // namespace store
