#pragma once

#include "forms/reports/ListingWindow.h"

namespace forms {

// The client accounts with their balances, by district.
class Rpt_clients : public ListingWindow
{
    Q_OBJECT
public:
    explicit Rpt_clients(QWidget* parent = nullptr);
    void Clear() override;
    void ShwReport() override;

private:
    QComboBox* m_district;
    QComboBox* m_tehsil;
    QComboBox* m_types;
    QRadioButton* m_payable;
    QRadioButton* m_receivable;
    QRadioButton* m_all;
    QCheckBox* m_disabled;
};

} // namespace forms
