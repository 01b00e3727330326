#pragma once

#include "reports/ComputedTable.h"

#include <functional>

namespace reports {

// A named report definition with what a window hands it before showing:
// the rows, a selection, the title, the three heading lines and the hide
// switches.
class Report
{
public:
    explicit Report(ReportDefinition definition) : m_definition(std::move(definition)) {}

    const QString& name() const { return m_definition.name; }
    const ReportDefinition& definition() const { return m_definition; }

    // The hand-off, in the order windows call it.
    void setDataSource(const core::Rows& rows) { m_input.rows = rows; }
    void discardSavedData() { m_input = ReportInput{m_input.rows, {}, {}, {}, {}}; }
    void setRecordSelection(RowFilter selection) { m_input.selection = std::move(selection); }
    void setTitle(const QString& title) { m_input.title = title; }
    // n = 1: company title, 2: address line, 3: phone line.
    void setFormulaField(int n, const QString& text);
    void suppress(const QString& sectionOrField, bool hide);

    ComputedTable table() const { return compute(m_definition, m_input); }
    // What was handed over, for a table built from rows as they are read.
    const ReportInput& input() const { return m_input; }

private:
    ReportDefinition m_definition;
    ReportInput m_input;
};

// Registers how a named report's layout is made; the layout files of the
// print and listing windows do so at start.
void registerDefinition(const QString& name, const std::function<ReportDefinition()>& make);
// A new report of that name, its layout made afresh: each window that
// shows it holds its own. Throws std::out_of_range for a name nobody
// registered.
Report report(const QString& name);

} // namespace reports
