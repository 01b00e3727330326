#pragma once

#include "forms/reports/FramedReportWindow.h"

class QComboBox;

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

private:
    QComboBox* m_CmbTypes;
};

} // namespace forms
