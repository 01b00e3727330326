#include "forms/reports/Rpt_Ac_Ledger.h"

#include "app/Session.h"
#include "forms/common/Controls.h"
#include "forms/common/ListFill.h"
#include "forms/common/Messenger.h"
#include "forms/reports/Feed.h"
#include "reports/queries/Ledger.h"
#include "store/Lists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace forms {

Rpt_Ac_Ledger::Rpt_Ac_Ledger(QWidget* parent)
    : FramedReportWindow(QStringLiteral("Rpt_Ac_Ledger"), QStringLiteral("Ledger"), parent)
{
    auto* label = new QLabel(tr("Sub Code"), this);
    m_CmbTypes = Named<QComboBox>(this, "CmbTypes");
    m_CmbTypes->setMinimumWidth(320);
    label->setBuddy(m_CmbTypes);
    filters()->insertWidget(0, label);
    filters()->insertWidget(1, m_CmbTypes);
    Clear();
}

void Rpt_Ac_Ledger::Clear()
{
    // Every account, disabled ones too: their ledgers stay readable.
    FillSortedList(m_CmbTypes, store::Lists().accounts({}, false));
}

void Rpt_Ac_Ledger::ShwReport()
{
    if (m_CmbTypes->currentIndex() < 0) {
        Messenger::information(QStringLiteral("Select Client"), app::session().MessageTitle);
        return;
    }
    const reports::queries::Query q = reports::queries::ledger(m_CmbTypes->currentData());
    FeedReport(viewer(), QStringLiteral("Cr_Ac_Ledger"), q.sql, q.params,
               windowTitle() + QStringLiteral("  ") + m_CmbTypes->currentText());
}

} // namespace forms
