#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace forms {

// Users and their rights: new users, a user's password and disabled flag,
// the menu and report items granted, and the catalogue of grantable items.
class frmLogins : public QWidget
{
    Q_OBJECT
public:
    explicit frmLogins(QWidget* parent = nullptr);

    void Clear();
    void ClearNewLogin();
    void UpdClear();
    void GenerateID();
    void FndLogDetail();
    void LoadChkBox();
    void LoadChkBoxREPORT();
    QStringList checkedRights() const;
    void ClearChkBoxes();
    void Selection(bool value);

    // The buttons.
    void saveNewLogin();
    void updateLogin();
    void enterAllMenu();
    void showMenus();
    void showReports();

    QList<QCheckBox*> rightsBoxes() const;

    // The failed logins tab: the names counted, and clearing the chosen one.
    void fillLocks();
    void clearLock();

private:
    void fillLogins();
    void loadBoxes(const QString& type, QWidget* area, QGridLayout* grid);
    void closeWindow();

    QLineEdit* m_id;
    QLineEdit* m_name;
    QLineEdit* m_newPass;
    QLineEdit* m_confPass;
    QComboBox* m_login;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QComboBox* m_disable;
    QLineEdit* m_regOn;
    QRadioButton* m_menus;
    QRadioButton* m_reports;
    QLabel* m_title;
    QStackedWidget* m_areas;
    QWidget* m_menuArea;
    QWidget* m_reportArea;
    QGridLayout* m_menuGrid;
    QGridLayout* m_reportGrid;
    QTreeWidget* m_locks;
};

} // namespace forms
