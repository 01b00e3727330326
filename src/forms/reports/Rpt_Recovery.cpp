#include "forms/reports/Rpt_Recovery.h"

#include "forms/common/Controls.h"
#include "forms/common/ListFill.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
#include "store/Lists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>

namespace forms {

Rpt_Recovery::Rpt_Recovery(QWidget* parent)
    : ListingWindow(QStringLiteral("Rpt_Recovery"), QStringLiteral("Recovery Report"), parent)
{
    m_mode = addList(tr("Payment Type"), "CmbMode");
    m_customer = addList(tr("Customer"), "CmbCustomer");
    m_category = addList(tr("Catagory"), "CmbCatagory");
    m_tax = addList(tr("Tax"), "CmbTax");
    m_city = addList(tr("City"), "CmbCity");
    addPeriod();
    m_report = addOption(tr("Recovery Report"), "optRecovery");
    m_certificate = addOption(tr("Certificate"), "optCertificate");
    m_customers = Named<QListWidget>(this, "lstCustomers");
    m_customers->setMaximumHeight(90);
    filters()->insertWidget(1, m_customers);
    Clear();
}

void Rpt_Recovery::Clear()
{
    todayPeriod();
    const QVector<store::Choice> clients = store::Lists().accounts(QStringLiteral("Clients"));
    FillSortedList(m_customer, clients);
    m_customers->clear();
    for (const store::Choice& c : clients) {
        auto* entry = new QListWidgetItem(c.text, m_customers);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    FillPaymentModes(m_mode);
    m_mode->setCurrentIndex(-1);
    FillSortedList(m_tax, store::Lists().descriptions(QStringLiteral("Tax")));
    m_tax->addItem(QStringLiteral("None"));
    m_tax->setCurrentIndex(-1);
    SetFixedList(m_category, store::Lists::recoveryCategories());
    m_report->setChecked(true);
    FillSortedList(m_city, store::Lists().cities());
}

void Rpt_Recovery::ShwReport()
{
    reports::Filter f = reports::Filter::dateRange(QStringLiteral("recovery.dat"), from(), to());
    f.title = QStringLiteral("Recovery Report from ") + fromText() + QStringLiteral(" to ") + toText();
    if (const QString v = chosen(m_mode); !v.isEmpty())
        f.add(QStringLiteral(" and Mde = ?"), {v});
    if (const QString v = chosen(m_customer); !v.isEmpty())
        f.add(QStringLiteral(" and Clnt = ?"), {v}, QStringLiteral(" ( ") + v + QStringLiteral(" ) "));
    if (const QString v = chosen(m_category); !v.isEmpty())
        f.add(QStringLiteral(" and Catagory = ?"), {v}, QStringLiteral(" Catagory -> ") + v);
    if (const QString v = chosen(m_tax); !v.isEmpty())
        f.add(QStringLiteral(" and Tax = ?"), {v == QLatin1String("None") ? QStringLiteral("0") : v},
              QStringLiteral(" Tax %age --> ") + v);
    if (m_certificate->isChecked())
        f.add(QStringLiteral(" and Tax <> '0'"));
    if (const QString v = chosen(m_city); !v.isEmpty())
        f.add(QStringLiteral(" and ac_subcodes.Districts = ?"), {v}, QStringLiteral("  --> ") + v);
    QStringList ticked;
    QVariantList names;
    for (int i = 0; i < m_customers->count(); ++i)
        if (m_customers->item(i)->checkState() == Qt::Checked) {
            ticked << QStringLiteral("?");
            names << m_customers->item(i)->text();
        }
    if (!ticked.isEmpty()) {
        QStringList quoted{QStringLiteral("'-9'")};
        for (const QVariant& n : names)
            quoted << QStringLiteral("'") + n.toString() + QStringLiteral("'");
        f.add(QStringLiteral(" AND trim(Clnt) IN (") + ticked.join(u',') + u')', names,
              QStringLiteral("  ") + quoted.join(u','));
    }
    const QString sql =
        QStringLiteral(
            "select *  FROM ac_subcodes INNER JOIN recovery ON ac_subcodes.Id = recovery.ClientID ") +
        f.sql;
    if (m_certificate->isChecked())
        FeedReport(viewer(), QStringLiteral("Cr_RecCertificate"), sql, f.params,
                   QStringLiteral("from ") + fromText() + QStringLiteral(" to ") + toText());
    else
        FeedReport(viewer(), QStringLiteral("Cr_Recovery"), sql, f.params, f.title);
}

} // namespace forms
