/*
 * Shows one account's ledger, or its statement for a chosen period. Both are fed into the window's
 * viewer from a query built for the selected account. The constructor lays the account list, the
 * From and To pickers and a Statement button into the filter row, and Clear fills the account
 * list. Both reports refuse to run until an account is picked, and the statement also needs a
 * period that does not end before it starts.
 */
#include "forms/reports/Rpt_Ac_Ledger.h"

#include "app/Session.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "forms/common/Controls.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ListFill.h"
#include "forms/common/Messenger.h"
#include "forms/reports/Feed.h"
#include "reports/queries/Ledger.h"
#include "store/Lists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace forms {

Rpt_Ac_Ledger::Rpt_Ac_Ledger(QWidget* parent)
    : FramedReportWindow(QStringLiteral("Rpt_Ac_Ledger"), QStringLiteral("Ledger"), parent)
{
    auto* label = new QLabel(tr("Sub Code"), this);
    // The account list takes filter slots 0 and 1, so the pickers start at slot 2 and the
    // Statement button lands after them at slot 6.
    m_CmbTypes = Named<QComboBox>(this, "CmbTypes");
    m_CmbTypes->setMinimumWidth(320);
    label->setBuddy(m_CmbTypes);
    filters()->insertWidget(0, label);
    filters()->insertWidget(1, m_CmbTypes);
    // The statement's period: the month so far.
    int at = 2;
    // Looping over the addresses of the two members lets one body create and place both pickers;
    // comparing the address with &m_from picks each one's name and caption.
    for (QDateEdit** picker : {&m_from, &m_to}) {
        QLabel* caption = nullptr;
        *picker = DatePicker(this, picker == &m_from ? "txtFrom" : "txtTo",
                             picker == &m_from ? tr("From") : tr("To"), &caption);
        filters()->insertWidget(at++, caption);
        filters()->insertWidget(at++, *picker);
    }
    const QDate today = core::today();
    // For example, on 17 March the period opens as 1 March to 17 March.
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    auto* statement = Button(this, "cmdStatement", tr("S&tatement"));
    filters()->insertWidget(at, statement);
    connect(statement, &QPushButton::clicked, this, &Rpt_Ac_Ledger::ShwStatement);
    Clear();
}

void Rpt_Ac_Ledger::Clear()
{
    // Every account, disabled ones too: their ledgers stay readable.
    FillSortedList(m_CmbTypes, store::Lists().accounts({}, false));
}

void Rpt_Ac_Ledger::ShwReport()
{
    // A current index of -1 means no account is chosen, so nothing is fed.
    if (m_CmbTypes->currentIndex() < 0) {
        Messenger::information(QStringLiteral("Select Client"), app::session().MessageTitle);
        return;
    }
    const reports::queries::Query q = reports::queries::ledger(m_CmbTypes->currentData());
    FeedReport(viewer(), QStringLiteral("Cr_Ac_Ledger"), q.sql, q.params,
               windowTitle() + QStringLiteral("  ") + m_CmbTypes->currentText());
}

void Rpt_Ac_Ledger::ShwStatement()
{
    if (m_CmbTypes->currentIndex() < 0) {
        Messenger::information(QStringLiteral("Select Client"), app::session().MessageTitle);
        return;
    }
    // Only a start after the end is refused; a single day, with From equal to To, passes.
    if (m_from->date() > m_to->date()) {
        Messenger::information(QStringLiteral("The statement's period ends before it starts."),
                               app::session().MessageTitle);
        return;
    }
    const app::Session& s = app::session();
    QStringList company{s.AddressLine, s.PhoneLine};
    // Empty lines are dropped so the join leaves no stray separator: with only a phone line the
    // heading is that line alone, and with both it is the address, three spaces, then the phone.
    company.removeAll(QString());
    const reports::queries::Query q = reports::queries::statement(
        m_CmbTypes->currentData(), m_from->date(), m_to->date(), company.join(QStringLiteral("   ")));
    FeedReport(
        viewer(), QStringLiteral("Cr_Statement"), q.sql, q.params,
        QStringLiteral("Statement of Account  %1  %2 to %3")
            .arg(m_CmbTypes->currentText(), core::shortDate(m_from->date()), core::shortDate(m_to->date())));
}

} // namespace forms
