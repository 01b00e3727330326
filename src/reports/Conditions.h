#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reports {

// The filter of a report window: its conditions with bound values, and the
// words the title gets for them. A filter left empty restricts nothing; a
// typed value never becomes SQL text.
class Conditions
{
public:
    // date(column) between the two days, both included, times ignored; the
    // title reads "From 01-Dec-26 To 31-Dec-26".
    void dateRange(const QString& column, const QDate& from, const QDate& to);
    // column = value, unless the value is empty; the title gets the label
    // and the value.
    void equals(const QString& column, const QVariant& value, const QString& titleLabel = {});

    // " where … and …", or empty when nothing restricts.
    QString sql() const;
    const QVariantList& params() const { return m_params; }
    QString title() const { return m_title.join(u' '); }

private:
    QStringList m_parts;
    QVariantList m_params;
    QStringList m_title;
};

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
    // date(column) between two days, both included: " where …".
    static Filter dateRange(const QString& column, const QDate& from, const QDate& to)
    {
        Filter f;
        f.add(QStringLiteral(" where DATE(%1) >= ? and DATE(%1) <= ?").arg(column), {from, to});
        return f;
    }
};

} // namespace reports
