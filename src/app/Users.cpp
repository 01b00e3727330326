/*
 * Creates login and rights rows through the shared gateway, using the menu catalogue and
 * RightsType to decide which captions are grantable. CreateAdministrator runs inside a transaction
 * and commits only at the end. Within it, it creates the login, adds one rights row per grantable
 * caption, and refills menuname when that table is empty.
 */
#include "app/Users.h"

#include "app/MenuCatalogue.h"
#include "app/Passwords.h"
#include "app/Session.h"
#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "db/Transaction.h"

namespace app {

int NextLoginId()
{
    const double max = db::SelectMax(QStringLiteral("AutoID"), QStringLiteral("logins"));
    // With no usable maximum (a result of -1 or below) numbering starts at 1000. Otherwise the
    // largest AutoID plus one is used, so 1004 gives 1005.
    return max > -1 ? int(max) + 1 : 1000;
}

bool LoginNameExists(const QString& name)
{
    // Names are compared without regard to case: rights rows are kept by name.
    return !db::Gateway::shared()
                .query(QStringLiteral("select AutoID from logins where UPPER(Usr) = UPPER(?)"), {name})
                .eof();
}

int CreateLogin(const QString& name, const QString& password, int id)
{
    if (id < 0)
        id = NextLoginId();
    db::Gateway::shared().execute(
        QStringLiteral("insert into logins (AutoID,Usr,Pwd,Edate,Eby,Dsable) values ( ?,?,?,?,?,0 )"),
        {id, name, HashPassword(password), session().TodayText, QString()});
    return id;
}

void RebuildMenuCatalogue()
{
    db::Gateway& g = db::Gateway::shared();
    // Every row is deleted before the catalogue is written back, so callers outside a transaction
    // can briefly see an empty table.
    g.execute(QStringLiteral("delete from menuname"));
    for (const MenuItem& item : MenuCatalogue()) {
        const QString type = RightsType(QString::fromLatin1(item.controlName));
        if (type.isEmpty())
            continue;
        g.execute(QStringLiteral("insert into menuname (DispName,ProgName,MnuType) values(?,?,?)"),
                  {QString::fromLatin1(item.caption), QString::fromLatin1(item.controlName), type});
    }
}

int CreateAdministrator(const QString& name, const QString& password)
{
    db::Gateway& g = db::Gateway::shared();
    db::Transaction t(g);
    const int id = CreateLogin(name, password);
    // One SrNo, the current maximum plus one, is shared by every rights row of this user.
    const double srNo = db::SelectMax(QStringLiteral("SrNo"), QStringLiteral("loginrights")) + 1;
    QStringList granted;
    for (const MenuItem& item : MenuCatalogue()) {
        const QString caption = QString::fromLatin1(item.caption);
        // Skips items without a rights type and captions already granted, so "Clients" gets a
        // single row.
        if (RightsType(QString::fromLatin1(item.controlName)).isEmpty() || granted.contains(caption))
            continue;
        granted << caption;
        g.execute(
            QStringLiteral("insert into LoginRights(SrNo,DisplayMnu,updLogin,Edate,Eby) values(?,?,?,?,?)"),
            {srNo, caption, name, session().TodayText, name});
    }
    // The catalogue is filled only when menuname has no rows at all; an existing one is left as it
    // is.
    if (g.query(QStringLiteral("select count(*) from menuname")).field(0).toInt() == 0)
        RebuildMenuCatalogue();
    t.commit();
    return id;
}

} // namespace app
