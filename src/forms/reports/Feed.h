#pragma once

#include "reports/ComputedTable.h"

#include <QString>
#include <QVariantList>
#include <optional>

class QLineEdit;

namespace forms {

class ReportViewer;

// The report hand-off of every print and listing window: runs the window's
// statement (values bound), gives the named report its rows, the title and
// the company's three heading lines, and shows it. A failing statement is
// shown as the database's description and nothing else happens.
void FeedReport(ReportViewer* viewer, const QString& reportName, const QString& sql,
                const QVariantList& params, const QString& title);

// The same with a selection of the rows and the sections or fields to hide.
void FeedReport(ReportViewer* viewer, const QString& reportName, const QString& sql,
                const QVariantList& params, const QString& title, const reports::RowFilter& selection,
                const QStringList& hidden);

// How a statement orders its rows when a key gives them in order: its
// " ORDER BY …", which gives the layout's first `leading` sort fields in
// order; the report puts each run alike in those in the order of the rest.
struct KeyOrder
{
    QString orderBy;
    int leading = 0;
};

// The same, the rows in the order of a key rather than sorted by the server.
void FeedReport(ReportViewer* viewer, const QString& reportName, const QString& sql,
                const QVariantList& params, const QString& title, const reports::RowFilter& selection,
                const QStringList& hidden, const KeyOrder& order);

// The number typed into a print's box as a whole number; says so (with the
// document's word: "bill", "purchase") and gives nothing when it is not one.
std::optional<qint64> TypedNumber(QLineEdit* box, const QString& documentWord);

} // namespace forms
