/*
 * The item sale listing: five lists, a detail check and a period fill the filter grid. Clear
 * refills the lists from the store and resets the period to today. ShwReport turns the choices
 * into the item sales query and feeds it to the Cr_ItemSale layout.
 */
#include "forms/reports/RptItemSaleR.h"

#include "forms/common/Controls.h"
#include "forms/reports/Feed.h"
#include "reports/queries/Sales.h"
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
    // The filters fill eight cells at four to a row. The first four lists take row 0, and the item
    // list, the check and the two dates take row 1.
    Clear();
}

void RptItemSaleR::Clear()
{
    FillSortedList(m_category, store::Lists().descriptions(QStringLiteral("Catagory")));
    FillSortedList(m_subCategory, store::Lists().descriptions(QStringLiteral("Sub Catagory")));
    FillSortedList(m_district, store::Lists().cities());
    FillSortedList(m_client, store::Lists().accounts(QStringLiteral("Clients")));
    FillSortedList(m_item, store::Lists().items());
    // The detail check keeps its state across Clear.
    todayPeriod();
}

void RptItemSaleR::ShwReport()
{
    reports::queries::ItemSalesFilter f;
    f.from = from();
    f.to = to();
    f.category = chosen(m_category);
    f.subCategory = chosen(m_subCategory);
    f.client = chosen(m_client);
    f.district = chosen(m_district);
    f.item = chosen(m_item);
    f.detail = m_detail->isChecked();
    const reports::queries::Query q = reports::queries::itemSales(f);
    // Without detail, the report's Details section is hidden, and the rows come in the query's own
    // key order rather than sorted by the server.
    FeedReport(viewer(), QStringLiteral("Cr_ItemSale"), q.sql, q.params, q.title, {},
               f.detail ? QStringList() : QStringList{QStringLiteral("Details")},
               KeyOrder{q.orderBy, q.leading});
}

} // namespace forms
