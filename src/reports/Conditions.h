#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reports {

// A LIKE pattern that finds `text` anywhere, its "_" and "%" as typed.
QString containsPattern(const QString& text);

// A listing's condition built piece by piece in the order its window adds
// the filters: the SQL pieces with their values bound, and the title's
// words exactly as they are added.
struct Filter
{
    QString sql;
    QVariantList params;
    QString title;

    // Adds a piece (" and Mde = ?") with its values and the title's words.
    void add(const QString& piece, const QVariantList& values = {}, const QString& titleWords = {})
    {
        sql += piece;
        params += values;
        title += titleWords;
    }
    // The same, when a value was chosen: an empty one adds nothing.
    void addChosen(const QString& piece, const QString& value, const QString& titleWords = {})
    {
        if (!value.isEmpty())
            add(piece, {value}, titleWords);
    }
    // The column's day between two days, both included: " where …". The
    // bounds are the days' starts, so a key on the column finds the rows.
    static Filter dateRange(const QString& column, const QDate& from, const QDate& to)
    {
        Filter f;
        f.add(QStringLiteral(" where %1 >= ? and %1 < ?").arg(column), {from, to.addDays(1)});
        return f;
    }
};

} // namespace reports
