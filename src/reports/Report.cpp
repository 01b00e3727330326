/*
 * Keeps a registry mapping each report name to a maker function, and applies a window's settings
 * to a Report's input.
 */
#include "reports/Report.h"

#include <QHash>
#include <memory>
#include <stdexcept>

namespace reports {

namespace {

QHash<QString, std::function<ReportDefinition()>>& makers()
{
    // A function-local static exists before any registration made at start.
    static QHash<QString, std::function<ReportDefinition()>> m;
    return m;
}

} // namespace

void Report::setFormulaField(int n, const QString& text)
{
    // Any n outside 1 to 3 is ignored.
    if (n < 1 || n > 3)
        return;
    // Padding with empty headings lets field 3 be set before fields 1 and 2.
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
}

Report report(const QString& name)
{
    const auto maker = makers().find(name);
    if (maker == makers().end())
        throw std::out_of_range("no report named " + name.toStdString());
    // Calling the maker each time gives every Report its own fresh definition, named as it was
    // registered.
    ReportDefinition d = (*maker)();
    d.name = name;
    return Report(std::move(d));
}

} // namespace reports
