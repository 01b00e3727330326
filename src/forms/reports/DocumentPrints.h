#pragma once

#include "forms/reports/ToolbarReportWindow.h"

class QLineEdit;

namespace forms {

// The print of a purchase: its number typed, or handed by the purchase form.
class rpt_PurPrint : public ToolbarReportWindow
{
    Q_OBJECT
public:
    explicit rpt_PurPrint(QWidget* parent = nullptr);
    void Clear() override;
    void search() override;
    void ShwReport(qint64 purchaseNumber);

private:
    QLineEdit* m_number;
};

// The slip of a payment to a vendor: its number typed, or handed by the
// payments form after each save.
class Rpt_RecSlip : public ToolbarReportWindow
{
    Q_OBJECT
public:
    explicit Rpt_RecSlip(QWidget* parent = nullptr);
    void Clear() override;
    void search() override;
    void ShwReport(const QString& paymentNumber);

private:
    QLineEdit* m_number;
};

} // namespace forms
