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

    // The statement of the ledger, its nine parts joined; the account's Id
    // is bound once per part.
    static QString statement();
    // The values for its marks, the account in each part's column type.
    static QVariantList parameters(const QVariant& account);

private:
    QComboBox* m_CmbTypes;
};

} // namespace forms
