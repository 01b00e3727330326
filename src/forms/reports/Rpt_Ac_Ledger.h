#pragma once

#include "forms/reports/FramedReportWindow.h"

class QComboBox;
class QDateEdit;

namespace forms {

// The ledger of one account, client or vendor: every voucher, bill, return,
// recovery (with its withholding and sale tax), purchase and payment.
class Rpt_Ac_Ledger : public FramedReportWindow
{
    Q_OBJECT
public:
    explicit Rpt_Ac_Ledger(QWidget* parent = nullptr);

    void Clear() override;
    void ShwReport() override;
    // The chosen client's statement for the period From - To: the balance
    // brought forward, each document with the running balance, the closing
    // balance and the invoices still unpaid with their ages, under the
    // company's heading, to print or save as one PDF.
    void ShwStatement();

private:
    QComboBox* m_CmbTypes;
    QDateEdit* m_from;
    QDateEdit* m_to;
};

} // namespace forms
