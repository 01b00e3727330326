#include "forms/reports/RptItemSaleR.h"

#include "forms/common/Controls.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"
#include "store/Lists.h"

#include <QCheckBox>
#include <QComboBox>

namespace forms {

RptItemSaleR::RptItemSaleR(QWidget* parent)
    : ListingWindow(QStringLiteral("RptItemSaleR"), QStringLiteral("Item Report"), parent)
{
    m_category = addList(tr("Catagory"), "CmbCatagory");
    m_subCategory = addList(tr("Sub Catagory"), "CmbSubCatagory");
    m_district = addList(tr("District"), "CmbDistrict");
    m_client = addList(tr("Client Name"), "CmbClient");
    m_item = addList(tr("Item Name"), "CmbItem");
    m_detail = addCheck(tr("Show Detail"), "chkDetail");
    addPeriod();
    Clear();
}

void RptItemSaleR::Clear()
{
    FillSortedList(m_category, store::Lists().descriptions(QStringLiteral("Catagory")));
    FillSortedList(m_subCategory, store::Lists().descriptions(QStringLiteral("Sub Catagory")));
    FillSortedList(m_district, store::Lists().cities());
    FillSortedList(m_client, store::Lists().accounts(QStringLiteral("Clients")));
    FillSortedList(m_item, store::Lists().items());
    todayPeriod();
}

namespace {

// The columns the layout prints, of the invoice lines with their bill,
// client and item (the full list of the bill's and client's columns made a
// month of lines take seconds to read).
QString columns()
{
    return QStringLiteral(
        "billmain.BillNo, billmain.DAT, billmain.TRANS, billmain.InvoiceNo, billdetail.SrNo, "
        "billdetail.Descr, billdetail.SalePrice, "
        // A return's goods came back: its quantity and amount count against the item.
        "CASE WHEN billmain.TRANS = 'Sale Return' THEN -billdetail.Qty ELSE billdetail.Qty END AS Qty, "
        "CASE WHEN billmain.TRANS = 'Sale Return' THEN -billdetail.Amount ELSE billdetail.Amount END AS "
        "Amount, "
        "billdetail.PurpRICE, "
        "ac_subcodes.SubAc, ac_subcodes.Districts, items.ItmType, items.Language ");
}

} // namespace

QString RptItemSaleR::statement()
{
    return QStringLiteral("SELECT ") + columns() +
           QStringLiteral("  FROM items INNER JOIN "
                          "((ac_subcodes INNER JOIN billmain ON ac_subcodes.Id = billmain.ClientID) INNER "
                          "JOIN billdetail "
                          "ON billmain.BillNo = billdetail.MBillNo) ON items.ItmName = billdetail.Descr ");
}

QString RptItemSaleR::byItemStatement()
{
    // The lines are walked in the key of item and date, each line read
    // through its row id: the first page comes while the rest is read
    // rather than after the server has sorted every line of the period.
    return QStringLiteral("SELECT STRAIGHT_JOIN ") + columns() +
           QStringLiteral("FROM billdetail byitem FORCE INDEX (ix_billdetail_item_date) "
                          "JOIN billdetail ON billdetail.RowID = byitem.RowID "
                          "JOIN billmain ON billmain.BillNo = billdetail.MBillNo "
                          "JOIN ac_subcodes ON ac_subcodes.Id = billmain.ClientID "
                          "JOIN items ON items.ItmName = billdetail.Descr "
                          "where byitem.BillDate >= ? and byitem.BillDate < ?");
}

void RptItemSaleR::ShwReport()
{
    // A client's or a district's lines are few: the server finds them by
    // the bills and sorts them. Otherwise the lines are read in the key's
    // order (item, date, bill), and each item's lines of a day are put in
    // invoice order as they come.
    const QString client = chosen(m_client), district = chosen(m_district);
    const bool byItem = client.isEmpty() && district.isEmpty();
    reports::Filter f;
    if (byItem) {
        f.add(QString(), {from(), to().addDays(1)});
    } else {
        f = reports::Filter::dateRange(QStringLiteral("billmain.DAT"), from(), to());
    }
    f.title = QStringLiteral("Item Report from ") + fromText() + QStringLiteral(" to ") + toText();
    if (const QString v = chosen(m_category); !v.isEmpty())
        f.add(QStringLiteral(" and items.Language = ?"), {v}, QStringLiteral(" ") + v);
    if (const QString v = chosen(m_subCategory); !v.isEmpty())
        f.add(QStringLiteral(" and items.ItmType = ?"), {v}, QStringLiteral(" ") + v);
    if (!client.isEmpty())
        f.add(QStringLiteral(" and billmain.CLNT = ?"), {client},
              QStringLiteral(" ( ") + client + QStringLiteral(" ) "));
    if (!district.isEmpty())
        f.add(QStringLiteral(" and billmain.DIST = ?"), {district}, QStringLiteral(" Distt : ") + district);
    if (const QString v = chosen(m_item); !v.isEmpty())
        f.add(byItem ? QStringLiteral(" and byitem.Descr = ?") : QStringLiteral(" and billdetail.Descr = ?"),
              {v}, QStringLiteral(" ( ") + v + QStringLiteral(" )"));
    if (m_detail->isChecked())
        f.title += QStringLiteral(" With Detail");
    const QStringList hidden = m_detail->isChecked() ? QStringList() : QStringList{QStringLiteral("Details")};
    if (byItem)
        FeedReport(viewer(), QStringLiteral("Cr_ItemSale"), byItemStatement() + f.sql, f.params, f.title, {},
                   hidden,
                   KeyOrder{QStringLiteral(" ORDER BY byitem.Descr, byitem.BillDate, byitem.MBillNo"), 2});
    else
        FeedReport(viewer(), QStringLiteral("Cr_ItemSale"), statement() + f.sql, f.params, f.title, {},
                   hidden);
}

} // namespace forms
