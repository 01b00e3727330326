#include "app/Services.h"

#include "app/Config.h"
#include "app/Session.h"
#include "db/Bootstrap.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Notice.h"
#include "db/Schema.h"

#include <QDir>
#include <QSysInfo>

namespace app {

namespace {
constexpr int kDuplicateKey = 1062;
constexpr int kDeadlock = 1213;
constexpr int kLockWaitTimeout = 1205;
} // namespace

void OpenConnection()
{
    db::Gateway& gateway = db::Gateway::shared();
    gateway.open(Config::load().database);
    try {
        db::schema::createMissingBaseTables(gateway);
        db::schema::widenPasswordColumn(gateway);
    } catch (const db::DbError& e) {
        // A user without CREATE rights on a complete database still works.
        db::notifyError(e.description());
    }
    db::Bootstrap(gateway, session().CurrentUser).run();
}

void WriteAuditLog(const QString& text)
{
    const Session& s = session();
    const QVariant when = s.ClosingDate.isValid() ? QVariant(s.ClosingDate.addDays(1)) : QVariant();
    // The number is taken in the same statement as the insert; when another
    // workstation took it first the key refuses and the entry is tried again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        try {
            db::Gateway::shared().execute(
                QStringLiteral("insert into LogProfile(AutoID,Comp,Eby,Edate,Descr) "
                               "select coalesce(max(AutoID),-1)+1,?,?,?,? from LogProfile"),
                {ComputerName(), s.CurrentUser, when, text});
            return;
        } catch (const db::DbError& e) {
            if (e.number() != kDuplicateKey && e.number() != kDeadlock && e.number() != kLockWaitTimeout)
                return;
        }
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
