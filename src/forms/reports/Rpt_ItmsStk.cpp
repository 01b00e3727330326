#include "forms/reports/Rpt_ItmsStk.h"

#include "forms/common/Controls.h"
#include "forms/common/ListFill.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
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
    reports::Filter f;
    const QString type = chosen(m_types);
    if (!type.isEmpty())
        f.add(QStringLiteral(" and ItmType = ?"), {type});
    if (!m_like->text().isEmpty())
        f.add(QStringLiteral(" and itmName LIKE ?"), {reports::containsPattern(m_like->text())});
    FeedReport(viewer(), QStringLiteral("ItemDetail"),
               QStringLiteral("select * from Items where dsable <> 1") + f.sql, f.params,
               type.isEmpty() ? QStringLiteral("Items Detail") : QStringLiteral("Items Detail of ") + type);
}

} // namespace forms
