/*
 * Lists item stock through FeedReport, narrowed by the chosen sub-category and the Item Like text;
 * Clear refills the sub-category list and empties the text.
 */
#include "forms/reports/Rpt_ItmsStk.h"

#include "forms/common/Controls.h"
#include "forms/common/ListFill.h"
#include "forms/reports/Feed.h"
#include "reports/queries/Masters.h"
#include "store/Lists.h"

#include <QComboBox>
#include <QLineEdit>

namespace forms {

Rpt_ItmsStk::Rpt_ItmsStk(QWidget* parent)
    : ListingWindow(QStringLiteral("Rpt_ItmsStk"), QStringLiteral("Stock Report"), parent)
{
    m_types = addList(tr("Item Types"), "CmbTypes");
    m_like = addText(tr("Item Like"), "txtLike");
    Clear();
}

void Rpt_ItmsStk::Clear()
{
    FillSortedList(m_types, store::Lists().descriptions(QStringLiteral("Sub Catagory")));
    m_like->clear();
}

void Rpt_ItmsStk::ShwReport()
{
    // Each run reads both controls afresh, and the layout is ItemDetail whatever the criteria.
    const reports::queries::Query q = reports::queries::itemStock({chosen(m_types), m_like->text()});
    FeedReport(viewer(), QStringLiteral("ItemDetail"), q.sql, q.params, q.title);
}

} // namespace forms
