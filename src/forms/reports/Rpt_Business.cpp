#include "forms/reports/Rpt_Business.h"

#include "forms/common/Controls.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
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
    m_dateWise->setChecked(false);
}

void Rpt_Business::ShwReport()
{
    const bool customerWise = m_customerWise->isChecked();
    const QString client = chosen(m_client), district = chosen(m_district);
    // Every bill, or those of a period, are walked in the listing's order
    // (date, invoice) from their key, so the first page comes while the
    // rest is read; a client's or a district's bills, and the listing by
    // customer, are found and sorted by the server.
    const bool byDate = !customerWise && client.isEmpty() && district.isEmpty();
    reports::Filter f;
    f.title = customerWise ? QStringLiteral("Customer Outstanding Payment Report ")
                           : QStringLiteral("Invoice Listing Report");
    if (m_dateWise->isChecked()) {
        const QString title = f.title;
        if (byDate)
            f = reports::Filter{
                QStringLiteral(" Where bydate.DAT >= ? and bydate.DAT < ?"), {from(), to().addDays(1)}, {}};
        else
            f = reports::Filter::dateRange(QStringLiteral("billmain.DAT"), from(), to());
        f.title = title + QStringLiteral(" from ") + fromText() + QStringLiteral(" to ") + toText();
    } else {
        f.add(byDate ? QStringLiteral(" Where bydate.BillNo <> -1")
                     : QStringLiteral(" Where billmain.BillNo <> -1"));
    }
    if (!client.isEmpty())
        f.add(QStringLiteral(" and billmain.CLNT = ?"), {client},
              QStringLiteral(" ( ") + client + QStringLiteral(" ) "));
    if (!district.isEmpty())
        f.add(QStringLiteral(" and ac_subcodes.Districts = ?"), {district},
              QStringLiteral(" Distt : ") + district);
    if (m_receivable->isChecked())
        f.add(QStringLiteral(" and billmain.RecoveryID is null"), {}, QStringLiteral(" ( Receivable )"));
    else if (m_received->isChecked())
        f.add(QStringLiteral(" and billmain.RecoveryID is not null"), {}, QStringLiteral(" ( Received )"));
    else if (m_all->isChecked())
        f.title += QStringLiteral(" ( ALL )");
    // The columns the two layouts print (the full list of the bill's and
    // client's columns made a large customer's listing take seconds to read).
    // A sale return shows as one, its figures against the client; cost is
    // quantity × unit cost; Owed is what the recoveries on the invoice have
    // not yet covered.
    const QString columns = QStringLiteral(
        "billmain.BillNo, billmain.DAT, billmain.TRANS, billmain.CLNT, "
        "billmain.TOTALBILL * (CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) AS "
        "TOTALBILL, "
        "billmain.DISCOUT * (CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) AS DISCOUT, "
        "billmain.NETBILL * (CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) AS NETBILL, "
        "billmain.CREDIT * (CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) AS CREDIT, "
        "ac_subcodes.Districts as DIST, billmain.InvoiceNo, billmain.RecoveryManualNo, billmain.Clearon, "
        "billmain.ClearedBY, billmain.taxper, "
        "(CASE WHEN billmain.TRANS = 'Sale Return' THEN -1 ELSE 1 END) * %1 as cost, "
        "(CASE WHEN billmain.TRANS = 'Sale Return' THEN -billmain.CREDIT ELSE billmain.CREDIT - "
        "coalesce(rc.got, 0) END) as Owed ");
    // The recoveries, summed once per bill they name.
    const QString recoveries = QStringLiteral(
        "LEFT JOIN (SELECT cast(BillRef as signed) as bill, sum(Amnt) as got FROM recovery GROUP BY "
        "cast(BillRef as signed)) rc ON rc.bill = billmain.BillNo ");
    const QString sql =
        byDate
            ? QStringLiteral("SELECT STRAIGHT_JOIN ") +
                  // Each bill's cost as its row is sent, from the key
                  // that holds quantity and unit cost.
                  columns.arg(QStringLiteral("(SELECT sum(Qty * PurpRICE) FROM billdetail FORCE INDEX "
                                             "(ix_billdetail_cost) WHERE MBillNo = billmain.BillNo)")) +
                  QStringLiteral("FROM billmain bydate FORCE INDEX (ix_billmain_listing) "
                                 "JOIN billmain ON billmain.BillNo = bydate.BillNo "
                                 "JOIN ac_subcodes ON ac_subcodes.Id = billmain.ClientID ") +
                  recoveries + f.sql
            : QStringLiteral("SELECT ") + columns.arg(QStringLiteral("bc.cost")) +
                  QStringLiteral("FROM ac_subcodes INNER JOIN billmain ON ac_subcodes.Id = billmain.ClientID "
                                 // Each bill's cost from its lines, grouped once (the
                                 // server groups only the bills chosen when they are
                                 // few), read from the key that holds quantity and unit
                                 // cost.
                                 "LEFT JOIN (SELECT MBillNo, sum(Qty * PurpRICE) as cost FROM billdetail "
                                 "FORCE INDEX (ix_billdetail_cost) GROUP BY MBillNo) bc "
                                 "ON bc.MBillNo = billmain.BillNo ") +
                  recoveries + f.sql;
    // What is still receivable has not been cleared: its clearing columns
    // are left out.
    const QStringList hidden =
        customerWise && m_receivable->isChecked() ? QStringList{QStringLiteral("Received")} : QStringList();
    const QString name =
        customerWise ? QStringLiteral("Cr_BusinessCustomerWise") : QStringLiteral("Cr_Business");
    if (byDate)
        FeedReport(viewer(), name, sql, f.params, f.title, {}, hidden,
                   KeyOrder{QStringLiteral(" ORDER BY bydate.DAT, bydate.InvoiceNo"), 2});
    else
        FeedReport(viewer(), name, sql, f.params, f.title, {}, hidden);
}

} // namespace forms
