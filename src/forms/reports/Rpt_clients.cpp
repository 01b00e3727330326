#include "forms/reports/Rpt_clients.h"

#include "forms/common/Controls.h"
#include "forms/common/ListFill.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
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
    Clear();
}

void Rpt_clients::Clear()
{
    FillAccountTypes(m_types);
    m_types->setCurrentIndex(-1);
    FillSortedList(m_district, store::Lists().cities());
    m_tehsil->clear();
}

void Rpt_clients::ShwReport()
{
    reports::Filter f;
    f.title = QStringLiteral("Client List");
    if (const QString v = chosen(m_district); !v.isEmpty())
        f.add(QStringLiteral(" and Districts = ?"), {v}, QStringLiteral(" Distt:  ") + v);
    if (const QString v = chosen(m_tehsil); !v.isEmpty())
        f.add(QStringLiteral(" and Tehsil = ?"), {v}, QStringLiteral(" Teh:  ") + v);
    if (const QString v = chosen(m_types); !v.isEmpty())
        f.add(QStringLiteral(" and ClientType = ?"), {v}, QStringLiteral(" Client Type  ") + v);
    QString sql, suffix;
    if (m_disabled->isChecked()) {
        sql = QStringLiteral("select * from ac_subcodes where dsable = 1") + f.sql;
        suffix = QStringLiteral(" ( DISABLED Clients )");
    } else {
        sql = QStringLiteral("select * from ac_subcodes where dsable <> 1 and  FormName =? ") + f.sql;
        f.params.prepend(QStringLiteral("Clients"));
    }
    // The current balance (opening plus processed) decides payable and
    // receivable; with no option chosen every account is listed.
    reports::RowFilter selection;
    const auto current = [](const db::ResultSet& r) {
        return r.field(QStringLiteral("OpeningBalance")).toDouble() +
               r.field(QStringLiteral("ProcessBalance")).toDouble();
    };
    if (m_payable->isChecked()) {
        selection = [current](const db::ResultSet& r) { return current(r) < 0; };
        suffix = QStringLiteral(" (Payable)");
    } else if (m_receivable->isChecked()) {
        selection = [current](const db::ResultSet& r) { return current(r) > 0; };
        suffix = QStringLiteral(" (Receivable)");
    } else if (m_all->isChecked()) {
        suffix = QStringLiteral(" (All)");
    }
    FeedReport(viewer(), QStringLiteral("Cr_Clients"), sql, f.params, f.title + suffix, selection, {});
}

} // namespace forms
