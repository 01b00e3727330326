#include "app/Services.h"

#include "app/Config.h"
#include "app/Session.h"
#include "core/Clock.h"
#include "db/Bootstrap.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Notice.h"
#include "db/QueryHelpers.h"
#include "db/Schema.h"
#include "db/Unit.h"

#include <QDir>
#include <QSysInfo>

namespace app {

void OpenConnection()
{
    const QString configProblem = Config::problem();
    if (!configProblem.isEmpty())
        throw db::DbError(configProblem);
    db::Gateway& gateway = db::Gateway::shared();
    gateway.open(Config::load().database);
    PrepareDatabase(gateway);
}

void PrepareDatabase(db::Gateway& gateway)
{
    // Workstations starting together prepare the database in turns: the
    // second finds the tables the first created.
    db::SessionLock turn(gateway,
                         QStringLiteral("quorbe.") + gateway.databaseName() + QStringLiteral(".schema"));
    try {
        // A new database gets the newest tables; an older one the changes
        // it has not had, each once, in order.
        db::schema::createMissingBaseTables(gateway);
        db::schema::migrate(gateway);
        db::schema::seedSettings(gateway);
    } catch (const db::DbError& e) {
        // A user without CREATE rights on a complete database still works;
        // on one that lacks tables, or has not had every change, nothing of
        // the program may run: one message says why and what mends it.
        const QStringList missing = db::schema::missingTablesAndColumns(gateway);
        const int have = db::schema::schemaVersion(gateway);
        const int newest = db::schema::migrations().last().version;
        // A database holding some of the program's tables is an older one,
        // brought up to date; one holding none is new, prepared.
        const bool isNew = missing.size() >= db::schema::expectedTables().size();
        if (isNew || have < newest || !missing.isEmpty()) {
            gateway.close();
            const QString lacking =
                missing.isEmpty() ? QString()
                                  : QStringLiteral(" It lacks %1 of the program's tables or columns (%2).")
                                        .arg(missing.size())
                                        .arg(missing.mid(0, 3).join(QStringLiteral(", ")) +
                                             (missing.size() > 3 ? QStringLiteral(", …") : QString()));
            throw db::DbError(
                !isNew ? QStringLiteral(
                             "The database \"%1\" was made for an older version of the program (it has "
                             "had %2 of its %3 changes), and this account may not bring it up to date.%4"
                             "\n%5\n\nThe installer runs 'quorbe-admin upgrade' with the database "
                             "owner's account. Nothing was opened.")
                             .arg(gateway.databaseName())
                             .arg(have)
                             .arg(newest)
                             .arg(lacking, e.description())
                       : QStringLiteral("The database \"%1\" is new, and this account may not create the "
                                        "program's tables in it.%2\n%3\n\nThe installer prepares it with "
                                        "'quorbe-admin init'.")
                             .arg(gateway.databaseName(), lacking, e.description()),
                e.number());
        }
        db::notifyError(e.description());
    }
    db::Bootstrap(gateway, session().CurrentUser).run();
    // Every table there now, the bootstrap's too.
    if (!gateway.settings().readerUser.isEmpty())
        db::schema::grantReader(gateway, gateway.settings().readerUser);
}

bool IsConnected()
{
    return db::Gateway::shared().isOpen();
}

void CloseConnection()
{
    db::Gateway::shared().close();
}

void WriteAuditLog(const QString& text, const QString& author)
{
    const Session& s = session();
    // The business date; before anyone has logged in there is none: today.
    const QVariant when =
        s.ClosingDate.isValid() ? s.ClosingDate.addDays(1) : QDateTime(core::today(), QTime(0, 0));
    try {
        // The server numbers the entry: no turn is taken, so an entry
        // written inside a save costs that save one statement. Alone it is
        // a unit of its own, run again after a conflict or a lost server.
        db::Gateway& g = db::Gateway::shared();
        const QString sql =
            QStringLiteral("insert into logprofile (Comp, Eby, Edate, Descr) values (?, ?, ?, ?)");
        const QVariantList values{ComputerName(), (author.isEmpty() ? s.CurrentUser : author).left(50), when,
                                  text};
        if (g.inTransaction())
            g.execute(sql, values);
        else
            db::runUnit(g, [&] { g.execute(sql, values); });
    } catch (const db::DbError&) {
        // Inside a unit the entry belongs to the change it records: without
        // it the unit stores nothing (and runs again after a conflict).
        // Alone, the audit never stops the action that called it.
        if (db::Gateway::shared().inTransaction())
            throw;
    }
}

QString ComputerName()
{
    const QString name = qEnvironmentVariable("COMPUTERNAME");
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

void RollbackPending()
{
    try {
        db::Gateway::shared().rollback();
    } catch (const db::DbError&) {
        // A lost connection has nothing left to roll back: the server did.
    }
}

QString TempFolder()
{
    return QDir::temp().filePath(QStringLiteral("quorbe"));
}

void DeleteTempFiles()
{
    QDir dir(TempFolder());
    if (!dir.exists())
        return;
    const QStringList files = dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString& f : files)
        dir.remove(f);
}

} // namespace app
