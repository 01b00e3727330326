/*
 * Feeds the reorder-list query into the viewer; the form has no filters, so Clear has nothing to
 * reset.
 */
#include "forms/reports/Rpt_Reorder.h"

#include "forms/reports/Feed.h"
#include "reports/queries/Masters.h"

namespace forms {

Rpt_Reorder::Rpt_Reorder(QWidget* parent)
    : ListingWindow(QStringLiteral("Rpt_Reorder"), QStringLiteral("Reorder List"), parent)
{
}

void Rpt_Reorder::Clear() {}

void Rpt_Reorder::ShwReport()
{
    const reports::queries::Query q = reports::queries::reorderList();
    FeedReport(viewer(), QStringLiteral("Cr_Reorder"), q.sql, q.params, q.title);
}

} // namespace forms
