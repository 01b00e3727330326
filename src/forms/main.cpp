// quorbe: start-up. Shows the login window; a successful login opens the
// main window, and closing that ends the program.
#include "app/Session.h"
#include "core/Clock.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/shell/Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    core::settleLocalTimeZone();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorbe"));
    app::InitSession();
    forms::Messenger::installAsNoticeSink();
    forms::RegisterForms();
    forms::StartProgram();
    return application.exec();
}
