#pragma once

#include "forms/reports/ListingWindow.h"

class QListWidget;

namespace forms {

// Recoveries of a period, or the certificate of the tax withheld.
class Rpt_Recovery : public ListingWindow
{
    Q_OBJECT
public:
    explicit Rpt_Recovery(QWidget* parent = nullptr);
    void Clear() override;
    void ShwReport() override;
    // Every recovery of a period, the other choices cleared.
    void showReceived(const QDate& from, const QDate& to);

private:
    QComboBox* m_mode;
    QComboBox* m_customer;
    QComboBox* m_category;
    QComboBox* m_tax;
    QComboBox* m_city;
    QRadioButton* m_report;
    QRadioButton* m_certificate;
    QListWidget* m_customers;
};

} // namespace forms
