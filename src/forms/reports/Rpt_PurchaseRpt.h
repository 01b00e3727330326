#pragma once

#include "forms/reports/ToolbarReportWindow.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace forms {

// The purchase lines of a period, by vendor, item, text or serial number.
class Rpt_PurchaseRpt : public ToolbarReportWindow
{
    Q_OBJECT
public:
    explicit Rpt_PurchaseRpt(QWidget* parent = nullptr);
    void Clear() override;
    void search() override;

protected:
    Rpt_PurchaseRpt(const QString& objectName, const QString& caption, const QString& heading, bool filters,
                    QWidget* parent);
    QDateEdit* m_from;
    QDateEdit* m_to;

private:
    QComboBox* m_type = nullptr;
    QComboBox* m_client = nullptr;
    QComboBox* m_item = nullptr;
    QComboBox* m_types = nullptr;
    QLineEdit* m_lookingFor = nullptr;
    QLineEdit* m_serial = nullptr;
};

// The period's profit: sales, returns, cost of goods sold and gross profit
// month by month; or, as a second view, the purchase lines of the period
// with the margin they would fetch at the sale price.
class rpt_ProfitLoss : public Rpt_PurchaseRpt
{
    Q_OBJECT
public:
    explicit rpt_ProfitLoss(QWidget* parent = nullptr);
    void search() override;

private:
    QRadioButton* m_profit;
    QRadioButton* m_margin;
};

} // namespace forms
