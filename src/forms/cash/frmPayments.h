#pragma once

#include "forms/cash/CashWindow.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace forms {

// Money paid to a vendor: saved as a debit that raises the vendor's
// balance, and its slip printed at once.
class frmPayments : public CashWindow
{
    Q_OBJECT
public:
    explicit frmPayments(QWidget* parent = nullptr);

    void Clear();
    void ClearSub();
    void FndVendorBalance(const QVariant& id);
    void FndNavMain(double number) override;
    void PrintBill();

    void save();
    double currentPaymentId() const { return m_CurrentPaymentId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* m_txtDate;
    QLineEdit* m_txtPrvBal;
    QComboBox* m_CmbClient;
    QLineEdit* m_txtAmnt;
    QComboBox* m_CmbCatagory;
    QComboBox* m_CmbMode;
    QLineEdit* m_txtChq;
    QLineEdit* m_TxtRemarks;
    QComboBox* m_CmbOperation;
    QList<QWidget*> m_enterChain;
    double m_CurrentPaymentId = 0;
};

} // namespace forms
