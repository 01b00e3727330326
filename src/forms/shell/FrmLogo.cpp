/*
 * Login window: a frameless tool window centred on the primary screen. On first show it offers,
 * through FrmFirstAdmin, to create an administrator if no login exists. login checks both boxes
 * are filled, then VrfLogin opens the connection and checks the name and password with
 * store::AttemptLogin. On success it records the user, sets the session's closing date, writes an
 * audit entry and emits loggedIn before closing. A failed attempt closes the connection again and
 * clears only the password. Double-clicking the picture or the side panel exits the application.
 */
#include "forms/shell/FrmLogo.h"
#include "core/Clock.h"
#include "store/Backup.h"
#include "store/ItemStore.h"
#include "store/UserStore.h"

#include "app/Passwords.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Dates.h"
#include "forms/common/Messenger.h"
#include "forms/shell/FrmFirstAdmin.h"
#include "store/Failure.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace forms {

namespace {
QPixmap loginPicture(const QString& title)
{
    // The picture is drawn in a 220 by 180 pixmap; the label stretches it to its own size.
    QPixmap pix(220, 180);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, pix.height());
    g.setColorAt(0, QColor(12, 36, 97));
    g.setColorAt(1, QColor(40, 90, 170));
    p.fillRect(pix.rect(), g);
    p.setPen(QColor(255, 255, 255, 60));
    // Lines start at minus the height so the diagonals, 18 pixels apart, cover the whole width,
    // corners included.
    for (int i = -pix.height(); i < pix.width(); i += 18)
        p.drawLine(i, pix.height(), i + pix.height(), 0);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(30);
    f.setBold(true);
    p.setFont(f);
    // The title's first letter is drawn large, centred in the top part; an empty title draws
    // nothing here.
    p.drawText(pix.rect().adjusted(0, 0, 0, -30), Qt::AlignCenter, title.left(1));
    f.setPointSize(10);
    p.setFont(f);
    // The full title is drawn small, centred in the band from 90 pixels down.
    p.drawText(pix.rect().adjusted(0, 90, 0, 0), Qt::AlignCenter, title);
    return pix;
}
} // namespace

FrmLogo::FrmLogo(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmLogo"));
    app::PrepareLoginChecks();
    setWindowTitle(app::session().CompanyTitle);
    // Dark blue with a black frame.
    setAttribute(Qt::WA_StyledBackground);
    // The rules are scoped by object name: the window takes the dark background and the panel's
    // labels turn white.
    setStyleSheet(QStringLiteral("#FrmLogo { background: #000080; border: 1px solid black; }"
                                 "#panel QLabel { color: white; }"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(loginPicture(app::session().CompanyTitle));
    picture->setScaledContents(true);
    picture->setMinimumSize(200, 170);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    m_banner = new QLabel(panel);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setAlignment(Qt::AlignCenter);
    QFont bold = m_banner->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    m_banner->setFont(bold);

    m_user = new QLineEdit(panel);
    m_user->setObjectName(QStringLiteral("txtUserName"));
    // Whatever a user was created with fits: names and passphrases whole.
    m_user->setMaxLength(50);
    m_pass = new QLineEdit(panel);
    m_pass->setObjectName(QStringLiteral("txtPass"));
    m_pass->setMaxLength(store::kPasswordLength);
    m_pass->setEchoMode(QLineEdit::Password);
    m_login = new QPushButton(QStringLiteral("&Login"), panel);
    m_login->setObjectName(QStringLiteral("CmdLogin"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("User Name"), m_user);
    fields->addRow(QStringLiteral("Password"), m_pass);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(m_banner);
    panelLayout->addStretch();
    panelLayout->addLayout(fields);
    panelLayout->addWidget(m_login, 0, Qt::AlignRight);
    panelLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 8, 1);
    layout->addWidget(picture, 1);
    layout->addWidget(panel, 1);
    resize(520, 210);

    // Both widgets are watched for the double click handled in eventFilter.
    picture->installEventFilter(this);
    panel->installEventFilter(this);
    connect(m_login, &QPushButton::clicked, this, &FrmLogo::login);
    // Pressing Return in the password box logs in, just as the button does.
    connect(m_pass, &QLineEdit::returnPressed, this, &FrmLogo::login);

    // Load: centre, empty the boxes, the banner, stale temporary files.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Clear();
    m_banner->setText(app::session().CompanyTitle);
    app::DeleteTempFiles();
    store::RemoveStaleOptionFiles(); // left by a backup or restore that was killed
}

void FrmLogo::Clear()
{
    m_user->clear();
    m_pass->clear();
}

bool FrmLogo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Double-clicking the picture or the panel ends the program at once.
        QApplication::exit(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmLogo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_offered) {
        // The flag means only the first show offers the dialog; later shows skip it.
        m_offered = true;
        // Deferred to the next event-loop turn, so the modal dialog opens after this window is on
        // screen, not from inside its show event.
        QTimer::singleShot(0, this, [this] { offerFirstAdministrator(true); });
    }
}

bool FrmLogo::offerFirstAdministrator(bool quiet)
{
    try {
        // Both connecting and AnyLogin may throw store::Failure; either case ends the offer with
        // false.
        if (!app::IsConnected())
            app::OpenConnection();
        if (store::AnyLogin())
            return false;
    } catch (const store::Failure& e) {
        // On the first show, quiet suppresses the message for an unreachable database; VrfLogin
        // reports it when the user logs in.
        if (!quiet)
            Messenger::error(e.description());
        return false;
    }
    FrmFirstAdmin dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // After an administrator is created, the login name is filled in and the user only has to type
    // the password.
    m_user->setText(dialog.userName());
    m_pass->clear();
    m_pass->setFocus();
    return true;
}

void FrmLogo::login()
{
    // The raw text is checked, so a name of spaces alone passes here and is left to AttemptLogin.
    if (m_user->text().isEmpty() || m_pass->text().isEmpty()) {
        Messenger::information(QStringLiteral("Enter User Name and Password"), app::session().MessageTitle);
        return;
    }
    VrfLogin();
}

bool FrmLogo::VrfLogin()
{
    app::Session& s = app::session();
    try {
        // The connection is opened anew for each attempt, because a failed attempt closes it
        // below.
        app::OpenConnection();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
        return false;
    }
    try {
        if (!store::AnyLogin()) {
            // An empty logins table offers the dialog, and the attempt still returns false: a
            // newly created administrator then types the password and logs in.
            offerFirstAdministrator(false);
            return false;
        }
        const store::LoginAttempt attempt =
            store::AttemptLogin(m_user->text(), m_pass->text(), app::ComputerName());
        // An empty user means the attempt was not accepted. refused means it was not checked at
        // all until wait seconds pass; a wait above zero without refused means the password was
        // wrong and the next try will wait.
        if (attempt.user.isEmpty()) {
            if (attempt.refused)
                Messenger::information(QStringLiteral("Too many failed logins for \"%1\": try again in %2 "
                                                      "seconds.")
                                           .arg(m_user->text())
                                           .arg(attempt.wait),
                                       s.MessageTitle);
            else if (attempt.wait > 0)
                Messenger::information(
                    QStringLiteral("Invalid User Name / Password\n\nToo many failed logins "
                                   "for this name: the next try waits %1 seconds.")
                        .arg(attempt.wait),
                    s.MessageTitle);
            else
                Messenger::information(QStringLiteral("Invalid User Name / Password"), s.MessageTitle);
            // The next try is typed afresh, never appended to the last one.
            m_pass->clear();
            m_pass->setFocus();
            app::CloseConnection();
            return false;
        }
        // The user name is kept in capitals; the main window reads CurrentUser for its status bar
        // and rights.
        s.CurrentUser = attempt.user.toUpper();
        // The closing date, then the audit entry, are done before loggedIn is emitted.
        LastClosingDate();
        app::WriteAuditLog(QStringLiteral("Login Sucess"));
        emit loggedIn();
        close();
        return true;
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
        return false;
    }
}

void FrmLogo::LastClosingDate()
{
    try {
        const QVariant last = store::ItemStore().lastClosing();
        // A null value means no closing is recorded and gives now; a value that does not convert
        // to a date-time is parsed as text.
        QDateTime when = last.isNull() ? core::now() : last.toDateTime();
        if (!when.isValid())
            when = core::parseDateTime(last.toString());
        if (when.isValid())
            app::session().ClosingDate = QDateTime(when.date(), QTime(0, 0));
    } catch (const store::Failure&) {
        // Without a closing date the business date is today's, as on a new database.
    }
}

} // namespace forms
