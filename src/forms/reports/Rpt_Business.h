#pragma once

#include "forms/reports/ListingWindow.h"

namespace forms {

// The invoices of a client, a district or a period, all, received or
// receivable; by customer with the age of what is outstanding.
class Rpt_Business : public ListingWindow
{
    Q_OBJECT
public:
    explicit Rpt_Business(QWidget* parent = nullptr);
    void Clear() override;
    void ShwReport() override;

private:
    QComboBox* m_district;
    QComboBox* m_client;
    QCheckBox* m_customerWise;
    QRadioButton* m_received;
    QRadioButton* m_receivable;
    QRadioButton* m_all;
    QCheckBox* m_dateWise;
};

} // namespace forms
