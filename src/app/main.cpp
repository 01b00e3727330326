// quorbe: start-up. Shows the login window; a successful login opens the
// main window, and closing that ends the program.
#include "app/Session.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/shell/FrmLogo.h"
#include "forms/shell/MDIForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorbe"));
    app::InitSession();
    forms::Messenger::installAsNoticeSink();
    forms::RegisterForms();

    auto* login = new forms::FrmLogo;
    login->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(login, &forms::FrmLogo::loggedIn, [] {
        auto* main = new forms::MDIForm1;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->showMaximized();
    });
    login->show();
    return application.exec();
}
