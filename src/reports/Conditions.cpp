#include "reports/Conditions.h"

#include "core/Dates.h"
#include "db/QueryHelpers.h"

namespace reports {

void Conditions::dateRange(const QString& column, const QDate& from, const QDate& to)
{
    m_parts << QStringLiteral("date(%1) >= ? and date(%1) <= ?").arg(column);
    m_params << from << to;
    m_title << QStringLiteral("From") << core::shortDate(from) << QStringLiteral("To") << core::shortDate(to);
}

void Conditions::equals(const QString& column, const QVariant& value, const QString& titleLabel)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return;
    m_parts << column + QStringLiteral(" = ?");
    m_params << value;
    if (!titleLabel.isEmpty())
        m_title << titleLabel + value.toString();
}

QString Conditions::sql() const
{
    return m_parts.isEmpty() ? QString() : QStringLiteral(" where ") + m_parts.join(QStringLiteral(" and "));
}

QString containsPattern(const QString& text)
{
    return db::LikeContains(text);
}

} // namespace reports
