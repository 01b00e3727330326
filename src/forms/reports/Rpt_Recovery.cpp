/*
 * Lists the recoveries of a period, or prints the certificate of the tax withheld. It filters by
 * payment type, customer, category, tax and city, and by a checkable list of customers. Clear
 * fills the customer box and the checkable list from one read of the client accounts and leaves
 * the optional lists unselected. showReceived resets everything, sets a period and runs the
 * report.
 */
#include "forms/reports/Rpt_Recovery.h"

#include "forms/common/Controls.h"
#include "forms/common/ListFill.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
#include "reports/queries/Cash.h"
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
    // The checkable customer list is inserted at filter slot 1 and capped at 90 pixels high.
    filters()->insertWidget(1, m_customers);
    Clear();
}

void Rpt_Recovery::Clear()
{
    todayPeriod();
    const QVector<store::Choice> clients = store::Lists().accounts(QStringLiteral("Clients"));
    FillSortedList(m_customer, clients);
    m_customers->clear();
    // Each client becomes an unchecked, checkable row, so the list starts with none picked.
    for (const store::Choice& c : clients) {
        auto* entry = new QListWidgetItem(c.text, m_customers);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    FillPaymentModes(m_mode);
    m_mode->setCurrentIndex(-1);
    FillSortedList(m_tax, store::Lists().descriptions(QStringLiteral("Tax")));
    // None is appended after the sorted fill, so it sits last, and index -1 leaves no tax chosen.
    m_tax->addItem(QStringLiteral("None"));
    m_tax->setCurrentIndex(-1);
    SetFixedList(m_category, store::Lists::recoveryCategories());
    m_report->setChecked(true);
    FillSortedList(m_city, store::Lists().cities());
}

void Rpt_Recovery::showReceived(const QDate& from, const QDate& to)
{
    Clear();
    setPeriod(from, to);
    ShwReport();
}

void Rpt_Recovery::ShwReport()
{
    reports::queries::RecoveryFilter f;
    f.from = from();
    f.to = to();
    f.mode = chosen(m_mode);
    f.customer = chosen(m_customer);
    f.category = chosen(m_category);
    f.tax = chosen(m_tax);
    f.city = chosen(m_city);
    // Checked rows are collected by their text in list order; with none checked, the list stays
    // empty.
    for (int i = 0; i < m_customers->count(); ++i)
        if (m_customers->item(i)->checkState() == Qt::Checked)
            f.customers << m_customers->item(i)->text();
    f.certificate = m_certificate->isChecked();
    const reports::queries::Query q = reports::queries::recoveries(f);
    // The certificate option only switches the layout; the same query builder serves both.
    FeedReport(viewer(), f.certificate ? QStringLiteral("Cr_RecCertificate") : QStringLiteral("Cr_Recovery"),
               q.sql, q.params, q.title);
}

} // namespace forms
