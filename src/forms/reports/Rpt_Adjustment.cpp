/*
 * Lists the payments of a period through FeedReport, narrowed by the chosen head and payee, with
 * the line detail on or off. Clear resets the period and both lists and turns the detail back on.
 */
#include "forms/reports/Rpt_Adjustment.h"

#include "forms/common/Controls.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
#include "reports/queries/Cash.h"
#include "store/Lists.h"

#include <QCheckBox>
#include <QComboBox>

namespace forms {

Rpt_Adjustment::Rpt_Adjustment(QWidget* parent)
    : ListingWindow(QStringLiteral("Rpt_Adjustment"), QStringLiteral("Payments Report"), parent)
{
    m_heads = addList(tr("Item Types"), "CmbTypes");
    m_client = addList(tr("Client Name"), "CmbClient");
    m_detail = addCheck(tr("Show Detail"), "chkDetail");
    addPeriod();
    Clear();
}

void Rpt_Adjustment::Clear()
{
    todayPeriod();
    FillSortedList(m_client, store::Lists().accounts());
    m_detail->setChecked(true);
    FillSortedList(m_heads, store::Lists().descriptions(QStringLiteral("Accounts Head")));
}

void Rpt_Adjustment::ShwReport()
{
    reports::queries::PaymentFilter f;
    f.from = from();
    f.to = to();
    // The vendor id and name are set only when a payee is picked; otherwise the filter keeps its
    // defaults for them.
    if (m_client->currentIndex() >= 0) {
        f.vendorId = m_client->currentData();
        f.vendorName = m_client->currentText();
    }
    f.head = chosen(m_heads);
    f.detail = m_detail->isChecked();
    const reports::queries::Query q = reports::queries::payments(f);
    // The summary leaves out the lines and their remarks.
    const QStringList hidden =
        f.detail ? QStringList() : QStringList{QStringLiteral("Details"), QStringLiteral("Remarks")};
    // The hidden column names go to FeedReport with the query; with detail on, that list is empty
    // and every column shows.
    FeedReport(viewer(), QStringLiteral("Cr_Ac_Vouchers"), q.sql, q.params, q.title, {}, hidden);
}

} // namespace forms
