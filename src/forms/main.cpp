// quorbe: start-up. Shows the login window; a successful login opens the
// main window, and closing that ends the program.
#include "app/Session.h"
#include "core/Clock.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/shell/Program.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window system is needed.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quorbe %s\n", QUORBE_VERSION);
            return 0;
        }
    core::settleLocalTimeZone();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorbe"));
    QApplication::setApplicationVersion(QStringLiteral(QUORBE_VERSION));

    app::InitSession();
    forms::Messenger::installAsNoticeSink();
    forms::RegisterForms();
    forms::StartProgram();
    return application.exec();
}
