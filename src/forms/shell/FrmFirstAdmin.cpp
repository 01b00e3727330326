/*
 * Dialog that creates the first administrator login. create checks that the three fields are
 * filled and the passwords match, then checks the name's form and that it is not already taken. It
 * then writes the login with store::CreateAdministrator inside store::Audited, and accepts only
 * when that succeeds. A refusal or store failure shows a message and leaves the dialog open for
 * another try.
 */
#include "forms/shell/FrmFirstAdmin.h"
#include "forms/common/StoreCalls.h"

#include "app/Services.h"
#include "app/Session.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/Messenger.h"
#include "store/Audited.h"
#include "store/Failure.h"
#include "store/Refusal.h"
#include "store/UserStore.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

FrmFirstAdmin::FrmFirstAdmin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFirstAdmin"));
    setWindowTitle(app::session().MessageTitle);
    auto* intro =
        new QLabel(tr("Nobody can log in yet. Create the first administrator: he holds every menu and "
                      "report right and can create the other users."),
                   this);
    intro->setWordWrap(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtAdminName"));
    m_name->setMaxLength(50); // a longer name is refused whole, never cut
    m_name->setPlaceholderText(tr("up to %1 characters").arg(store::kLoginNameLength));
    m_pass = new QLineEdit(this);
    m_pass->setObjectName(QStringLiteral("txtAdminPass"));
    m_pass->setEchoMode(QLineEdit::Password);
    m_pass->setMaxLength(store::kPasswordLength);
    m_pass->setPlaceholderText(tr("up to %1 characters").arg(store::kPasswordLength));
    m_conf = new QLineEdit(this);
    m_conf->setObjectName(QStringLiteral("txtAdminConf"));
    m_conf->setEchoMode(QLineEdit::Password);
    m_conf->setMaxLength(store::kPasswordLength);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Login Name"), m_name);
    form->addRow(QStringLiteral(" Password"), m_pass);
    form->addRow(QStringLiteral("Confirm Password"), m_conf);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    auto* save = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("CmdCreate"));
    save->setDefault(true);
    // Nothing may answer the box's accepted signal, so only create, after its checks, can end the
    // dialog with accept.
    disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(save, &QPushButton::clicked, this, &FrmFirstAdmin::create);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString FrmFirstAdmin::userName() const
{
    // Surrounding spaces are dropped, and every check and the stored name use this trimmed form.
    return m_name->text().trimmed();
}

void FrmFirstAdmin::create()
{
    const QString& title = app::session().MessageTitle;
    // A name of spaces alone trims to empty and counts as missing.
    if (userName().isEmpty() || m_pass->text().isEmpty() || m_conf->text().isEmpty()) {
        Messenger::information(QStringLiteral("Plz Fill Form Completely"), title);
        return;
    }
    if (m_pass->text() != m_conf->text()) {
        Messenger::information(QStringLiteral("Pwd is not same"), title);
        return;
    }
    // LoginNameRefusal returns text only when it refuses the name; empty text means the name's
    // form is acceptable.
    if (const QString refusal = store::LoginNameRefusal(userName()); !refusal.isEmpty()) {
        Messenger::information(refusal, title);
        return;
    }
    try {
        // Duplicates are caught before the write; a refusal the store raises during the write is
        // caught as store::Refusal below.
        if (store::LoginNameExists(userName())) {
            Messenger::information(QStringLiteral("A login of this name already exists."), title);
            return;
        }
        // The first lambda performs the write and the second builds the audit text from the name;
        // the name is also passed in capitals.
        store::Audited([&] { store::CreateAdministrator(userName(), m_pass->text(), author()); },
                       [&] { return QStringLiteral("Saved - New logins - ") + userName(); },
                       userName().toUpper());
    } catch (const store::Failure& e) {
        // A store failure is reported as an error, while a Refusal is an ordinary message with the
        // dialog title.
        Messenger::error(e.description());
        return;
    } catch (const store::Refusal& e) {
        Messenger::information(e.message(), title);
        return;
    }
    ShowSaved();
    // An Accepted result is what tells FrmLogo::offerFirstAdministrator to fill in the new name.
    accept();
}

} // namespace forms
