#include "forms/reports/Rpt_Adjustment.h"

#include "forms/common/Controls.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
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
    reports::Filter f = reports::Filter::dateRange(QStringLiteral("adjustments.dat"), from(), to());
    f.title = (m_detail->isChecked() ? QStringLiteral("Payment Report from ")
                                     : QStringLiteral("Payment Summary Report from ")) +
              fromText() + QStringLiteral(" to ") + toText();
    if (m_client->currentIndex() >= 0)
        f.add(QStringLiteral(" and adjustments.Clnt = ?"), {m_client->currentData()},
              QStringLiteral(" ( ") + m_client->currentText() + QStringLiteral(" ) "));
    if (const QString head = chosen(m_heads); !head.isEmpty())
        f.add(QStringLiteral(" and adjustments.Catagory = ?"), {head}, QStringLiteral(" Catagory ") + head);
    const QString sql =
        QStringLiteral(
            "SELECT adjustments.RcID, adjustments.Operation, adjustments.Clnt, adjustments.Amnt, "
            "adjustments.Mde, adjustments.Chq, adjustments.Remarks, adjustments.dat, adjustments.Eby, "
            "adjustments.dbt, adjustments.credit, adjustments.Catagory  ,ac_subcodes.SubAc  FROM "
            "ac_subcodes INNER JOIN adjustments ON ac_subcodes.Id = adjustments.Clnt ") +
        f.sql;
    // The summary leaves out the lines and their remarks.
    const QStringList hidden = m_detail->isChecked()
                                   ? QStringList()
                                   : QStringList{QStringLiteral("Details"), QStringLiteral("Remarks")};
    FeedReport(viewer(), QStringLiteral("Cr_Ac_Vouchers"), sql, f.params, f.title, {}, hidden);
}

} // namespace forms
