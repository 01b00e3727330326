#include "reports/Report.h"

#include <QHash>
#include <memory>
#include <stdexcept>

namespace reports {

namespace {

QHash<QString, std::function<ReportDefinition()>>& makers()
{
    static QHash<QString, std::function<ReportDefinition()>> m;
    return m;
}

QHash<QString, std::shared_ptr<Report>>& made()
{
    static QHash<QString, std::shared_ptr<Report>> m;
    return m;
}

} // namespace

void Report::setFormulaField(int n, const QString& text)
{
    if (n < 1 || n > 3)
        return;
    while (m_input.headings.size() < n)
        m_input.headings << QString();
    m_input.headings[n - 1] = text;
}

void Report::suppress(const QString& sectionOrField, bool hide)
{
    if (hide)
        m_input.hidden.insert(sectionOrField);
    else
        m_input.hidden.remove(sectionOrField);
}

void registerDefinition(const QString& name, const std::function<ReportDefinition()>& make)
{
    makers().insert(name, make);
    made().remove(name);
}

Report& report(const QString& name)
{
    auto it = made().find(name);
    if (it != made().end())
        return **it;
    const auto maker = makers().find(name);
    if (maker == makers().end())
        throw std::out_of_range("no report named " + name.toStdString());
    ReportDefinition d = (*maker)();
    d.name = name;
    return **made().insert(name, std::make_shared<Report>(std::move(d)));
}

} // namespace reports
