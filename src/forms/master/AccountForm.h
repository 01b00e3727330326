#pragma once

#include "store/AccountStore.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

class MasterFrame;

// What tells the vendor form from the client form: everything else is the
// same form working on other rows of the account table.
struct AccountKind
{
    QString objectName;    // "FrmClietns", "frmVendor"
    QString caption;       // "Customer", "Vendor"
    QString clientType;    // "Clients", "Vendor"
    QString numberColumn;  // "CustomerNo", "VendorNo"
    QString numberCaption; // "Customer No", "Vendor No"
    QString phoneCaption;  // "Phone No", "Mobile"
    QString addNewLink, showAllLink, searchHeading, searchButton;
    QString nameHeader; // grid column 2
    int nameWidth;
    QString phoneHeader; // grid column 3
    bool isVendor;

    static const AccountKind& clients();
    static const AccountKind& vendors();
};

// Client or vendor accounts: rows of ac_subcodes created, shown, edited,
// listed and searched (and, for clients, deleted).
class AccountForm : public QWidget
{
    Q_OBJECT
public:
    explicit AccountForm(const AccountKind& kind, QWidget* parent = nullptr);

    void Clear();
    void ClearSub();
    void LoadAccount(qint64 id);
    void UpdateRecord();
    void GridHead();
    // The list: every enabled account of the window's type, or those of a
    // city and whose name holds a text.
    void FillGird(const std::optional<QString>& city = {}, const QString& nameHolds = {});
    Q_INVOKABLE void FormActivate();

    void save();
    void search();
    void deleteAccount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class EntryWatch* m_watch = nullptr;
    void saveNew();
    store::Account shownAccount() const;
    void proposeNumber();
    void fillCities();

    const AccountKind& m_kind;
    MasterFrame* m_frame;
    QLineEdit* m_search;
    QComboBox* m_searchCity;
    QLabel* m_saving;
    QPushButton* m_save;
    store::RowVersion m_version; // the account as it was loaded
    QPushButton* m_delete = nullptr;
    QLineEdit* m_id;
    QLineEdit* m_number;
    QLineEdit* m_name;
    QLineEdit* m_contact;
    QLineEdit* m_attn;
    QLineEdit* m_mobile;
    QLineEdit* m_address;
    QLineEdit* m_office;
    QComboBox* m_city;
    QLineEdit* m_postal;
    QLineEdit* m_country;
    QLineEdit* m_web;
    QLineEdit* m_email;
    // Fields the user never sees.
    QLineEdit* m_opening;
    QLineEdit* m_credit;
    QLineEdit* m_commission;
    QLineEdit* m_adda;
    QLineEdit* m_tehsil;
    QLineEdit* m_sector;
    QCheckBox* m_institute;
    QCheckBox* m_sample;
    QCheckBox* m_disable;
    QComboBox* m_type;
};

class FrmClietns : public AccountForm
{
    Q_OBJECT
public:
    explicit FrmClietns(QWidget* parent = nullptr) : AccountForm(AccountKind::clients(), parent) {}
};

class frmVendor : public AccountForm
{
    Q_OBJECT
public:
    explicit frmVendor(QWidget* parent = nullptr) : AccountForm(AccountKind::vendors(), parent) {}
};

} // namespace forms
