/*
 * Lists client accounts through FeedReport, narrowed by district, tehsil, type, disabled accounts
 * and one of three balance options. Choosing a district refills the tehsil list from it. Clear
 * refills the district and type lists and empties the tehsils.
 */
#include "forms/reports/Rpt_clients.h"

#include "forms/common/Controls.h"
#include "forms/common/ListFill.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
#include "reports/queries/Masters.h"
#include "store/Lists.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace forms {

Rpt_clients::Rpt_clients(QWidget* parent)
    : ListingWindow(QStringLiteral("Rpt_clients"), QStringLiteral("Clients Report"), parent)
{
    m_district = addList(tr("District"), "CmbDistrict");
    m_tehsil = addList(tr("Tehsil"), "CmbTehsil");
    m_types = addList(tr("Types"), "CmbTypes");
    m_disabled = addCheck(tr("Show Disabled Clients"), "chkDisabled");
    m_payable = addOption(tr("Payable"), "optPayable");
    m_receivable = addOption(tr("Receivable"), "optReceivable");
    m_all = addOption(tr("All"), "optAll");
    auto* options = new QButtonGroup(this);
    for (QRadioButton* r : {m_payable, m_receivable, m_all})
        options->addButton(r);
    // A district offers its tehsils.
    connect(m_district, &QComboBox::currentIndexChanged, this,
            [this] { FillSortedList(m_tehsil, store::Lists().tehsils(chosen(m_district))); });
    // Clear runs after the district handler is connected, so refilling the districts can also
    // refill the tehsils, which Clear then empties.
    Clear();
}

void Rpt_clients::Clear()
{
    FillAccountTypes(m_types);
    // Index -1 leaves no type chosen after the fill.
    m_types->setCurrentIndex(-1);
    FillSortedList(m_district, store::Lists().cities());
    // The tehsils are emptied last, so any tehsils the district handler loaded while the districts
    // were refilled are dropped.
    m_tehsil->clear();
}

void Rpt_clients::ShwReport()
{
    using reports::queries::ClientFilter;
    ClientFilter f;
    f.city = chosen(m_district);
    f.tehsil = chosen(m_tehsil);
    f.type = chosen(m_types);
    f.disabled = m_disabled->isChecked();
    // Payable wins over Receivable, then All; with none checked, the filter gets None.
    f.balance = m_payable->isChecked()      ? ClientFilter::Balance::Payable
                : m_receivable->isChecked() ? ClientFilter::Balance::Receivable
                : m_all->isChecked()        ? ClientFilter::Balance::All
                                            : ClientFilter::Balance::None;
    const reports::queries::Query q = reports::queries::clients(f);
    FeedReport(viewer(), QStringLiteral("Cr_Clients"), q.sql, q.params, q.title, q.selection, {});
}

} // namespace forms
