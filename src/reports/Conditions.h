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

} // namespace reports
