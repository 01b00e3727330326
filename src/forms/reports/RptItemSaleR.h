#pragma once

#include "forms/reports/ListingWindow.h"

namespace forms {

// The invoice lines of a period by item, with or without the lines.
class RptItemSaleR : public ListingWindow
{
    Q_OBJECT
public:
    explicit RptItemSaleR(QWidget* parent = nullptr);
    void Clear() override;
    void ShwReport() override;

    // The lines of a period, sorted by the server; by item, in the order
    // of the item and date key (its two values: the first day and the day
    // after the last).
    static QString statement();
    static QString byItemStatement();

private:
    QComboBox* m_category;
    QComboBox* m_subCategory;
    QComboBox* m_district;
    QComboBox* m_client;
    QComboBox* m_item;
    QCheckBox* m_detail;
};

} // namespace forms
