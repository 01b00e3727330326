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
    // Every invoice of a period, by date; the bill's own choices cleared.
    void showSales(const QDate& from, const QDate& to);
    // What every customer still owes, invoice by invoice with its age.
    void showReceivable();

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
