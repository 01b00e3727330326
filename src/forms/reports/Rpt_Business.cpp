/*
 * Lists invoices through FeedReport from a filter built from the district, the client and the
 * period, the customer-wise and date-wise checks, and one of three clearing options. showSales and
 * showReceivable reset the form with Clear, set their own choices and run the report at once. They
 * let a caller open this listing already answered.
 */
#include "forms/reports/Rpt_Business.h"

#include "forms/common/Controls.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
#include "reports/queries/Sales.h"
#include "store/Lists.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace forms {

Rpt_Business::Rpt_Business(QWidget* parent)
    : ListingWindow(QStringLiteral("Rpt_Business"), QStringLiteral("Invoice Listing"), parent)
{
    m_district = addList(tr("District"), "CmbDistrict");
    m_client = addList(tr("Client Name"), "CmbClient");
    m_customerWise = addCheck(tr("Customer Wise"), "chkCustomerWise");
    m_dateWise = addCheck(tr("Date Wise"), "chkDateWise");
    m_received = addOption(tr("Received"), "optReceived");
    m_receivable = addOption(tr("Receivable"), "optReceivable");
    m_all = addOption(tr("All"), "optAll");
    // The group makes the three options exclusive, so at most one is checked.
    auto* options = new QButtonGroup(this);
    for (QRadioButton* r : {m_received, m_receivable, m_all})
        options->addButton(r);
    addPeriod();
    Clear();
}

void Rpt_Business::Clear()
{
    FillSortedList(m_client, store::Lists().accounts(QStringLiteral("Clients")));
    FillSortedList(m_district, store::Lists().cities());
    todayPeriod();
    // Clear leaves the customer-wise check and the options as they were; the two show methods set
    // those themselves.
    m_dateWise->setChecked(false);
}

void Rpt_Business::showSales(const QDate& from, const QDate& to)
{
    Clear();
    m_customerWise->setChecked(false);
    m_dateWise->setChecked(true);
    m_all->setChecked(true);
    setPeriod(from, to);
    ShwReport();
}

void Rpt_Business::showReceivable()
{
    Clear();
    m_customerWise->setChecked(true);
    m_receivable->setChecked(true);
    // The period stays as todayPeriod in Clear left it.
    ShwReport();
}

void Rpt_Business::ShwReport()
{
    using reports::queries::InvoiceFilter;
    InvoiceFilter f;
    f.customerWise = m_customerWise->isChecked();
    f.dated = m_dateWise->isChecked();
    f.from = from();
    f.to = to();
    f.client = chosen(m_client);
    f.district = chosen(m_district);
    // Receivable wins over Received, then All; with none checked, the filter gets None.
    f.cleared = m_receivable->isChecked() ? InvoiceFilter::Cleared::Receivable
                : m_received->isChecked() ? InvoiceFilter::Cleared::Received
                : m_all->isChecked()      ? InvoiceFilter::Cleared::All
                                          : InvoiceFilter::Cleared::None;
    const reports::queries::Query q = reports::queries::invoices(f);
    // What is still receivable has not been cleared: its clearing columns
    // are left out.
    const QStringList hidden = f.customerWise && f.cleared == InvoiceFilter::Cleared::Receivable
                                   ? QStringList{QStringLiteral("Received")}
                                   : QStringList();
    // Customer-wise picks its own layout, and the query's order and leading key go along as the
    // KeyOrder.
    FeedReport(viewer(),
               f.customerWise ? QStringLiteral("Cr_BusinessCustomerWise") : QStringLiteral("Cr_Business"),
               q.sql, q.params, q.title, {}, hidden, KeyOrder{q.orderBy, q.leading});
}

} // namespace forms
