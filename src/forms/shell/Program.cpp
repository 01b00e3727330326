#include "forms/shell/Program.h"

#include "forms/common/Messenger.h"
#include "forms/shell/FrmLogo.h"
#include "forms/shell/MDIForm1.h"

#include <QApplication>
#include <memory>

namespace forms {

FrmLogo* StartProgram()
{
    QApplication::setQuitOnLastWindowClosed(false);
    auto* login = new FrmLogo;
    login->setAttribute(Qt::WA_DeleteOnClose);
    Messenger::setFallbackParent(login);
    auto loggedIn = std::make_shared<bool>(false);
    QObject::connect(login, &FrmLogo::loggedIn, [loggedIn] {
        *loggedIn = true;
        auto* main = new MDIForm1;
        main->setAttribute(Qt::WA_DeleteOnClose);
        Messenger::setFallbackParent(main);
        QObject::connect(main, &QObject::destroyed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        main->showMaximized();
    });
    QObject::connect(login, &QObject::destroyed, qApp, [loggedIn] {
        if (!*loggedIn)
            QCoreApplication::quit();
    });
    login->show();
    return login;
}

} // namespace forms
