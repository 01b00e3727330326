// quorbe: start-up. Prepares the database; the windows come with the shell.
#include "app/Services.h"
#include "app/Session.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorbe"));
    app::InitSession();
    try {
        app::OpenConnection();
    } catch (const db::DbError& e) {
        QTextStream(stderr) << e.description() << "\n";
        return 1;
    }
    QTextStream(stdout) << "The database is prepared. The login window is not part of this version yet.\n";
    return 0;
}
