/*
 * Lists the purchase lines of a period and, in rpt_ProfitLoss, the period's profit. The protected
 * constructor lays out the filter row: the optional type, client, item, text and serial fields,
 * then From and To, each with a buddy label. The filter fields exist only when withFilters is
 * true, so Clear and search both check m_type to tell the filtered form from the bare one.
 * rpt_ProfitLoss builds the bare form, adds two view options and sends the Purchase Margin view
 * back to the base search.
 */
#include "forms/reports/Rpt_PurchaseRpt.h"

#include "core/Clock.h"
#include "core/Dates.h"
#include "forms/common/Controls.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ListFill.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
#include "reports/ProfitQueries.h"
#include "reports/queries/Purchases.h"
#include "store/Lists.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace forms {

Rpt_PurchaseRpt::Rpt_PurchaseRpt(QWidget* parent)
    : Rpt_PurchaseRpt(QStringLiteral("Rpt_PurchaseRpt"), QStringLiteral("Purchase Report"),
                      QStringLiteral("PURCHASE REPORT"), true, parent)
{
}

Rpt_PurchaseRpt::Rpt_PurchaseRpt(const QString& objectName, const QString& caption, const QString& heading,
                                 bool withFilters, QWidget* parent)
    : ToolbarReportWindow(objectName, caption, heading, true, parent)
{
    int at = 0;
    // at is captured by reference, so each call puts its label and field right after the previous
    // pair, starting from slot 0.
    const auto add = [&](const QString& label, QWidget* field) {
        auto* l = new QLabel(label, this);
        l->setBuddy(field);
        filters()->insertWidget(at++, l);
        filters()->insertWidget(at++, field);
    };
    if (withFilters) {
        m_type = Named<QComboBox>(this, "CmbType");
        m_client = Named<QComboBox>(this, "CmbClient");
        m_item = Named<QComboBox>(this, "CmbItem");
        m_lookingFor = LineEdit(this, "txtLookingFor");
        m_serial = LineEdit(this, "txtSrNo");
        m_types = Named<QComboBox>(this, "CmbClientTypes");
        // m_types is never placed in the filter row; it stays hidden, though Clear fills it.
        m_types->hide();
        add(tr("Type"), m_type);
        add(tr("Client"), m_client);
        add(tr("Item"), m_item);
        add(tr("Looking For"), m_lookingFor);
        add(tr("Sr No"), m_serial);
    }
    m_from = Named<QDateEdit>(this, "txtFrom");
    m_to = Named<QDateEdit>(this, "txtTo");
    for (QDateEdit* d : {m_from, m_to})
        d->setCalendarPopup(true);
    // The period is added last in either form, so its pickers follow any filter fields.
    add(tr("From"), m_from);
    add(tr("To"), m_to);
    Clear();
}

void Rpt_PurchaseRpt::Clear()
{
    if (m_type) {
        FillAccountTypes(m_types);
        FillSortedList(m_client, store::Lists().accounts());
        FillSortedList(m_item, store::Lists().items());
        SetFixedList(m_type, {QStringLiteral("Purchase"), QStringLiteral("Purchase Return")});
        m_lookingFor->clear();
        m_serial->clear();
    }
    SetDatePickerFormat(this, QStringLiteral("txtFrom"));
    SetDatePickerFormat(this, QStringLiteral("txtTo"));
}

void Rpt_PurchaseRpt::search()
{
    reports::queries::PurchaseFilter f;
    f.from = m_from->date();
    f.to = m_to->date();
    // Without the filter fields, narrowed is false and only the dates are set.
    f.narrowed = m_type != nullptr;
    if (m_type) {
        f.serial = m_serial->text();
        // The vendor, item and type are set only when their list has a selection; otherwise they
        // keep their defaults.
        if (m_client->currentIndex() >= 0) {
            f.vendorId = m_client->currentData();
            f.vendorName = m_client->currentText();
        }
        f.lookingFor = m_lookingFor->text();
        if (m_item->currentIndex() >= 0)
            f.item = m_item->currentText();
        if (m_type->currentIndex() >= 0)
            f.type = m_type->currentText();
    }
    const reports::queries::Query q = reports::queries::purchases(f);
    FeedReport(viewer(), QStringLiteral("Cr_Purchase"), q.sql, q.params, q.title);
}

rpt_ProfitLoss::rpt_ProfitLoss(QWidget* parent)
    : Rpt_PurchaseRpt(QStringLiteral("rpt_ProfitLoss"), QStringLiteral("Profit / Loss"),
                      QStringLiteral("POFIT / LOSS REPORT"), false, parent)
{
    m_profit = Named<QRadioButton>(this, "optProfit");
    m_profit->setText(tr("Gross Profit"));
    m_margin = Named<QRadioButton>(this, "optPurchaseMargin");
    m_margin->setText(tr("Purchase Margin"));
    auto* views = new QButtonGroup(this);
    views->addButton(m_profit);
    views->addButton(m_margin);
    m_profit->setChecked(true);
    // After the period, before the stretch and the three buttons.
    const int at = filters()->count() - 4;
    // With the period's four widgets ahead of a stretch and three buttons, the count is 8, so the
    // options go in at slots 4 and 5.
    filters()->insertWidget(at, m_profit);
    filters()->insertWidget(at + 1, m_margin);
}

void rpt_ProfitLoss::search()
{
    // Purchase Margin runs the base listing; this form has no filter fields, so only the period
    // reaches the query.
    if (m_margin->isChecked()) {
        Rpt_PurchaseRpt::search();
        return;
    }
    // The profit query takes the period's two dates as its parameters, From then To.
    FeedReport(viewer(), QStringLiteral("Cr_ProfitLoss"), reports::profitStatement(),
               {m_from->date(), m_to->date()},
               QStringLiteral("Profit / Loss From ") + core::shortDate(m_from->date()) +
                   QStringLiteral(" to ") + core::shortDate(m_to->date()));
}

} // namespace forms
