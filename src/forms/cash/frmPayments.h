#pragma once

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace forms {

class MasterFrame;

// Money paid to a vendor: saved as a debit that raises the vendor's
// balance, and its slip printed at once.
class frmPayments : public QWidget
{
    Q_OBJECT
public:
    explicit frmPayments(QWidget* parent = nullptr);

    void Clear();
    void ClearSub();
    void FndVendorBalance(const QVariant& id);
    void FndNavMain(double number);
    void PrintBill();
    Q_INVOKABLE void FormActivate();

    void save();
    void previous();
    void next();
    double currentPaymentId() const { return m_CurrentPaymentId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void step(bool back);

    MasterFrame* m_frame;
    QLineEdit* m_txtRecID;
    QDateTimeEdit* m_txtDate;
    QLineEdit* m_txtPrvBal;
    QComboBox* m_CmbClient;
    QLineEdit* m_txtAmnt;
    QComboBox* m_CmbCatagory;
    QComboBox* m_CmbMode;
    QLineEdit* m_txtChq;
    QLineEdit* m_TxtRemarks;
    QComboBox* m_CmbOperation;
    QPushButton* m_save;
    QList<QWidget*> m_enterChain;
    double m_CurrentPaymentId = 0;
    qint64 m_loadedNumber = -1;
};

} // namespace forms
