#pragma once

#include "db/Gateway.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

// A condition appended to a statement, with the values its placeholders take:
// Clause(" where dsable <> 1"), Clause(" where typ = ?", {type}).
struct Clause
{
    QString text;
    QVariantList params;

    Clause() = default;
    Clause(const char* t) : text(QString::fromUtf8(t)) {}
    Clause(QString t, QVariantList p = {}) : text(std::move(t)), params(std::move(p)) {}
};

// One entry of a drop-down list: the text shown and the number kept with it.
struct ListItem
{
    QString text;
    QVariant data; // invalid when the list keeps no item data
};

inline constexpr int kNoItemData = 1000;

// The aggregate of a column; 0 when no row matches. A failure is shown and
// the value reached so far returned.
double SelectAggregate(const QString& column, const QString& table, const Clause& clause,
                       const QString& function, Gateway& gateway = Gateway::shared());
// The largest value, -1 when no row matches (so numbering starts at 0).
double SelectMax(const QString& column, const QString& table, const Clause& clause = {},
                 Gateway& gateway = Gateway::shared());
// The smallest value, 0 when no row matches. A failure is shown (as for
// SelectMax) and the fallback returned: never use either to find a record
// to load (StepKey throws instead).
double SelectMin(const QString& column, const QString& table, const Clause& clause = {},
                 Gateway& gateway = Gateway::shared());
// The first row's field as text, "0" when there is no row or it is null.
// Failures are thrown to the caller.
QString SelectField(const QString& column, const QString& table, const Clause& clause = {},
                    Gateway& gateway = Gateway::shared());
// The rows behind a list filled from a table: the named field of each row
// whose field is not null, with the field at `dataPosition` (0 = first column)
// as item data unless it is kNoItemData. Failures are silent.
QVector<ListItem> ListFromTable(const QString& table, const QString& field, int dataPosition,
                                const Clause& clause, Gateway& gateway = Gateway::shared());
// The first field of each row of a query whose first field is not null.
QStringList ListFromSql(const QString& sql, const QVariantList& params = {},
                        Gateway& gateway = Gateway::shared());

// Inserts a row whose key is the largest stored key plus one (`first` in an
// empty table). Workstations take turns (TakeTurn on the table) until the
// unit ends, so two saving at once never take the same number. Joins the
// caller's unit when one is open, else runs as a unit of its own. Returns
// the key.
qint64 InsertNumbered(const QString& table, const QString& keyColumn, const QStringList& columns,
                      const QVariantList& values, qint64 first = 0, Gateway& gateway = Gateway::shared());

// Makes the open unit wait for, then hold until it ends, the turn of
// `table`: what is checked and then written inside it (a free number, a code
// not used yet) cannot be taken by another workstation in between.
void TakeTurn(const QString& table, Gateway& gateway = Gateway::shared());
// Inside a unit holding the table's turn: the largest stored key plus one,
// `first` in an empty table.
qint64 NextKey(const QString& table, const QString& keyColumn, qint64 first = 0,
               Gateway& gateway = Gateway::shared());
// Runs the insert of a row whose key NextKey chose. On a cluster a unit on
// another node may have stored the same key meanwhile; the primary key
// refuses the second, and that is reported as a deadlock so that the unit
// runs again and numbers anew.
int InsertAtNextKey(const QString& sql, const QVariantList& params, Gateway& gateway = Gateway::shared());
QString TurnLockName(const QString& table, Gateway& gateway = Gateway::shared());

// The LIKE pattern that finds `text` anywhere; the user's %, _ and backslash
// are taken as themselves.
QString LikeContains(const QString& text);

// The condition on `items` of those to order again: in use, with a minimum
// stock, and at or below it (opening + processed stock). The reorder list
// and its count read the same items by it.
QString ItemsToReorder();

// The version of a list of names (ListItems, ListAccounts): it grows with
// every change of what the list shows, inside the unit that changes it.
// 0 when the list has never changed.
inline const QString ListItems = QStringLiteral("items");
inline const QString ListAccounts = QStringLiteral("accounts");
qint64 ListVersion(const QString& list, Gateway& gateway = Gateway::shared());
void BumpListVersion(const QString& list, Gateway& gateway = Gateway::shared());

const QStringList& AccountTypes();
const QStringList& PaymentModes();
// The fixed categories of a recovery.
const QStringList& RecoveryCategories();

} // namespace db
