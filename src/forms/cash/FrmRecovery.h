#pragma once

#include "forms/cash/CashWindow.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

// Money received from a client against one invoice: the invoice is found
// by its number and what it still owes is proposed as the amount; the
// amount typed settles that much of it (the tax the client withheld and the
// money paid). Its lines split by service type, less withholding, fill the
// amount when asked. Saving lowers the client's balance, and clears the
// invoice once its recoveries cover it.
class FrmRecovery : public CashWindow
{
    Q_OBJECT
public:
    explicit FrmRecovery(QWidget* parent = nullptr);

    void Clear();
    void ClearSub();
    void ClearFndInv();
    void FndInvoiceDetail(double invoiceNo);
    void FndSaleTax();
    void FndSrvAmounts();
    void FndTax();
    void FndNets();
    void fillFromLines();
    void FndNavMain(double number) override;

    void find();
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTaxLists();

    QLineEdit* m_txtBillInv;
    QLineEdit* m_txtClient;
    QLineEdit* m_txtInvDated;
    QLineEdit* m_txtAmnt;
    QLineEdit* m_txtChq;
    QComboBox* m_CmbCatagory;
    QDateTimeEdit* m_txtDate;
    QComboBox* m_CmbMode;
    QLineEdit* m_txtReceiptNo;
    QLineEdit* m_TxtRemarks;
    QLineEdit* m_components[3];
    QComboBox* m_withholding[3];
    QLineEdit* m_nets[3];
    QLineEdit* m_txtTotalBill;
    QLineEdit* m_txtSaleRs;
    QComboBox* m_cmbTax;
    QLineEdit* m_txtTax;
    QLineEdit* m_txtPaidAmount;
    QLineEdit* m_txtOwed; // what the invoice still owes, before this recovery
    QLabel* m_lblPaid;
    QLineEdit* m_txtBillNO;
    QVariant m_clientId;    // the client box's tag: the bill's account
    bool m_loading = false; // stored figures are being shown as stored
};

} // namespace forms
