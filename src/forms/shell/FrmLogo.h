#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

// The login window: checks a user name and password, starts the user's work
// period and hands over to the main window (loggedIn). Offers to create the
// first administrator while nobody could log in.
class FrmLogo : public QWidget
{
    Q_OBJECT
public:
    explicit FrmLogo(QWidget* parent = nullptr);

    void Clear();
    // The Login button: checks the boxes, then VrfLogin.
    void login();
    bool VrfLogin();
    // ClosingDate = the date of the latest stock closing, or today.
    static void LastClosingDate();
    // While the logins table is empty, asks for the first administrator.
    // Returns true when one was created. `quiet` skips the message when the
    // database cannot be reached.
    bool offerFirstAdministrator(bool quiet);

signals:
    void loggedIn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_banner;
    QLineEdit* m_user;
    QLineEdit* m_pass;
    QPushButton* m_login;
    bool m_offered = false;
};

} // namespace forms
