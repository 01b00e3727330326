#pragma once

#include "forms/reports/ListingWindow.h"

namespace forms {

// Payments of a period, by payee, in detail or as a summary.
class Rpt_Adjustment : public ListingWindow
{
    Q_OBJECT
public:
    explicit Rpt_Adjustment(QWidget* parent = nullptr);
    void Clear() override;
    void ShwReport() override;

private:
    QComboBox* m_heads;
    QComboBox* m_client;
    QCheckBox* m_detail;
};

} // namespace forms
