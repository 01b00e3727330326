#pragma once

#include "db/Gateway.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {

// What an empty number field stores.
enum class Empty {
    Null,    // nothing (the column's null)
    Zero,    // 0
    Refused, // the field is required
};

// Checks the fields of one record before anything is written and collects
// every problem, so the user reads them all in one message. Numbers are
// checked against the column that will hold them (read from the server's
// catalogue): a whole-number column refuses "1.5", a column of two decimals
// refuses "12.345", and no column silently drops digits.
class FieldCheck
{
public:
    explicit FieldCheck(QString table, db::Gateway& gateway = db::Gateway::shared());

    // The value to bind for `text` typed into the field `caption` that is
    // stored in `column`: the exact decimal text (bound as text, so no digit
    // is lost on the way), or null / 0 for an empty field.
    QVariant number(const QString& column, const QString& caption, const QString& text,
                    Empty empty = Empty::Null);
    // A text that must not be empty.
    QString required(const QString& caption, const QString& text);
    // A problem found by the caller.
    void fail(const QString& caption, const QString& problem);

    bool ok() const { return m_problems.isEmpty(); }
    // Throws InvalidInput naming every field that failed.
    void throwIfFailed() const;

private:
    QString m_table;
    db::Gateway& m_gateway;
    QStringList m_problems;
    QStringList m_captions;
};

// Why `decimal` (an exact decimal text) does not fit the numeric column
// `table.column`; empty when it fits or the column is not numeric.
QString numberDoesNotFit(const QString& table, const QString& column, const QString& decimal,
                         db::Gateway& gateway = db::Gateway::shared());

} // namespace store
