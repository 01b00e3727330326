#pragma once

#include "forms/reports/ListingWindow.h"

namespace forms {

// The items at or below their minimum stock, with what to order.
class Rpt_Reorder : public ListingWindow
{
    Q_OBJECT
public:
    explicit Rpt_Reorder(QWidget* parent = nullptr);
    void Clear() override;
    void ShwReport() override;
};

} // namespace forms
