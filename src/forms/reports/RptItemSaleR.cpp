#include "forms/reports/RptItemSaleR.h"

#include "forms/common/Controls.h"
#include "forms/reports/Feed.h"
#include "reports/Conditions.h"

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
    FillSortedList(m_category, QStringLiteral("miscdesc"), QStringLiteral("descripton"),
                   db::Clause(" where typ=?", {QStringLiteral("Catagory")}));
    FillSortedList(m_subCategory, QStringLiteral("miscdesc"), QStringLiteral("descripton"),
                   db::Clause(" where typ=?", {QStringLiteral("Sub Catagory")}));
    FillSortedList(m_district, QStringLiteral("districts"), QStringLiteral("DisName"), db::Clause(" "));
    FillSortedList(m_client, QStringLiteral("ac_subcodes"), QStringLiteral("SubAc"),
                   db::Clause(" where dsable <> 1 and ClientType = ?", {QStringLiteral("Clients")}));
    FillSortedList(m_item, QStringLiteral("Items"), QStringLiteral("ItmName"), db::Clause(" "));
    todayPeriod();
}

QString RptItemSaleR::statement()
{
    // The columns the layout prints, of the invoice lines with their bill,
    // client and item (the full list of the bill's and client's columns
    // made a month of lines take seconds to read).
    return QStringLiteral(
        "SELECT billmain.BillNo, billmain.DAT, billmain.TRANS, billmain.InvoiceNo, billdetail.SrNo, "
        "billdetail.Descr, billdetail.SalePrice, "
        // A return's goods came back: its quantity and amount count against the item.
        "CASE WHEN billmain.TRANS = 'Sale Return' THEN -billdetail.Qty ELSE billdetail.Qty END AS Qty, "
        "CASE WHEN billmain.TRANS = 'Sale Return' THEN -billdetail.Amount ELSE billdetail.Amount END AS "
        "Amount, "
        "billdetail.PurpRICE, "
        "ac_subcodes.SubAc, ac_subcodes.Districts, items.ItmType, items.Language   FROM items INNER JOIN "
        "((ac_subcodes INNER JOIN billmain ON ac_subcodes.Id = billmain.ClientID) INNER JOIN billdetail ON "
        "billmain.BillNo = billdetail.MBillNo) ON items.ItmName = billdetail.Descr ");
}

void RptItemSaleR::ShwReport()
{
    reports::Filter f = reports::Filter::dateRange(QStringLiteral("billmain.DAT"), from(), to());
    f.title = QStringLiteral("Item Report from ") + fromText() + QStringLiteral(" to ") + toText();
    if (const QString v = chosen(m_category); !v.isEmpty())
        f.add(QStringLiteral(" and items.Language = ?"), {v}, QStringLiteral(" ") + v);
    if (const QString v = chosen(m_subCategory); !v.isEmpty())
        f.add(QStringLiteral(" and items.ItmType = ?"), {v}, QStringLiteral(" ") + v);
    if (const QString v = chosen(m_client); !v.isEmpty())
        f.add(QStringLiteral(" and BillMain.CLNT = ?"), {v},
              QStringLiteral(" ( ") + v + QStringLiteral(" ) "));
    if (const QString v = chosen(m_district); !v.isEmpty())
        f.add(QStringLiteral(" and BillMain.DIST = ?"), {v}, QStringLiteral(" Distt : ") + v);
    if (const QString v = chosen(m_item); !v.isEmpty())
        f.add(QStringLiteral(" and BillDetail.Descr = ?"), {v},
              QStringLiteral(" ( ") + v + QStringLiteral(" )"));
    if (m_detail->isChecked())
        f.title += QStringLiteral(" With Detail");
    FeedReport(viewer(), QStringLiteral("Cr_ItemSale"), statement() + f.sql, f.params, f.title, {},
               m_detail->isChecked() ? QStringList() : QStringList{QStringLiteral("Details")});
}

} // namespace forms
