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

private:
    QComboBox* m_category;
    QComboBox* m_subCategory;
    QComboBox* m_district;
    QComboBox* m_client;
    QComboBox* m_item;
    QCheckBox* m_detail;
};

} // namespace forms
