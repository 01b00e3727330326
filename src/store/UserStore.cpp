/*
 * Keeps logins, their rights rows and the grantable menu catalogue, and slows password guessing
 * per name. Writes run inside db::runUnit, and password hashing is done before a unit opens.
 * CreateLogin and UpdateLogin both end with insertRights, which stamps every rights row of one
 * call with a single SrNo. AttemptLogin reads the name's failure count, refuses early while the
 * wait has not run out, and otherwise calls VerifyLogin; it then either clears the count or raises
 * it under Audited. CreateAdministrator calls CreateLogin, with its own unit, from inside its own
 * unit.
 */
#include "store/UserStore.h"

#include "app/MenuCatalogue.h"
#include "app/Passwords.h"
#include "app/Services.h"
#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "store/Audited.h"
#include "store/Refusal.h"

namespace store {

namespace {

// Every function here uses this shared gateway, so they all share its connection and any unit open
// on it.
db::Gateway& gateway()
{
    return db::Gateway::shared();
}

// Keeps only the menu items for which app::RightsType gives a non-empty type. Items left out are
// missing from the catalogue and so from an administrator's rights.
QVector<MenuEntry> programCatalogue()
{
    QVector<MenuEntry> entries;
    for (const app::MenuItem& item : app::MenuCatalogue()) {
        const QString type = app::RightsType(QString::fromLatin1(item.controlName));
        if (!type.isEmpty())
            entries.push_back(
                {QString::fromLatin1(item.caption), QString::fromLatin1(item.controlName), type});
    }
    return entries;
}

// Inside a unit: the rights rows of one user, numbered as one batch.
void insertRights(const QString& userName, const QStringList& rights, const Author& by)
{
    db::Gateway& g = gateway();
    // The turn is taken before max(SrNo) is read, so the number read and the inserts that use it
    // happen while this unit holds the turn.
    db::TakeTurn(QStringLiteral("loginrights"), g);
    const db::ResultSet last = g.query(QStringLiteral("select max(SrNo) from loginrights"));
    // A null maximum means an empty table, so the first batch is numbered 0; otherwise it is max +
    // 1, for example 41 gives 42. Every right of this call shares that number.
    const qint64 srNo = last.isNull(0) ? 0 : last.field(0).toLongLong() + 1;
    // An empty list inserts nothing. Eby holds the user's own name and Edate holds the author's
    // date.
    for (const QString& caption : rights)
        g.execute(
            QStringLiteral("insert into LoginRights(SrNo,DisplayMnu,updLogin,Edate,Eby) values(?,?,?,?,?)"),
            {srNo, caption, userName, by.today, userName});
}

} // namespace

int NextLoginId()
{
    const double max = db::SelectMax(QStringLiteral("AutoID"), QStringLiteral("logins"));
    // A result of -1 or less is taken as no logins and gives 1000; otherwise the result is the
    // maximum plus one, for example 1004 gives 1005.
    return max > -1 ? int(max) + 1 : 1000;
}

bool LoginNameExists(const QString& name)
{
    // Names are compared without regard to case: rights rows are kept by name.
    return !gateway()
                .query(QStringLiteral("select AutoID from logins where UPPER(Usr) = UPPER(?)"), {name})
                .eof();
}

int CreateLogin(const QString& name, const QString& password, const Author& by, const QStringList& rights)
{
    // Checked before hashing, so a bad name or password costs no hash. A name made only of spaces
    // counts as empty, but the length is measured on the untrimmed name.
    if (name.trimmed().isEmpty() || name.size() > kLoginNameLength)
        throw InvalidInput(QStringLiteral("A login name has 1 to %1 characters.").arg(kLoginNameLength),
                           {QStringLiteral("Login Name")});
    if (password.isEmpty() || password.size() > kPasswordLength)
        throw InvalidInput(QStringLiteral("A password has 1 to %1 characters.").arg(kPasswordLength),
                           {QStringLiteral("Password")});
    const QString hash = app::HashPassword(password); // slow on purpose: not inside the unit
    return db::runUnit(gateway(), [&] {
        // The logins turn is taken before the existence check, so the check and the insert after
        // it both run while this unit holds it.
        db::TakeTurn(QStringLiteral("logins"));
        if (LoginNameExists(name))
            throw AlreadyExists(QStringLiteral("Login Name already exists"));
        // 1000 is passed as the starting number, as NextLoginId proposes. Dsable 0 makes the user
        // active, and Eby is left empty.
        const qint64 id =
            db::InsertNumbered(QStringLiteral("logins"), QStringLiteral("AutoID"),
                               {QStringLiteral("Usr"), QStringLiteral("Pwd"), QStringLiteral("Edate"),
                                QStringLiteral("Eby"), QStringLiteral("Dsable")},
                               {name, hash, by.today, QString(), 0}, 1000);
        // The rights are written in the same unit as the login row, so if they fail, no login row
        // is kept either.
        insertRights(name, rights, by);
        return int(id);
    });
}

void RebuildMenuCatalogue(const QVector<MenuEntry>& entries)
{
    // An empty list means rebuild from the program's menu items, so this function never writes an
    // empty catalogue.
    const QVector<MenuEntry> all = entries.isEmpty() ? programCatalogue() : entries;
    db::runUnit(gateway(), [&] {
        db::Gateway& g = gateway();
        // The delete and the inserts share one unit, so a failed insert leaves the old catalogue
        // in place.
        g.execute(QStringLiteral("delete from menuname"));
        for (const MenuEntry& e : all)
            g.execute(QStringLiteral("insert into menuname (DispName,ProgName,MnuType) values(?,?,?)"),
                      {e.caption, e.controlName, e.type});
    });
}

int CreateAdministrator(const QString& name, const QString& password, const Author& by)
{
    // Several menu items may carry the same caption; each caption is granted once.
    QStringList granted;
    for (const MenuEntry& e : programCatalogue())
        if (!granted.contains(e.caption))
            granted << e.caption;
    return db::runUnit(gateway(), [&] {
        const int id = CreateLogin(name, password, by, granted);
        // The catalogue is filled only when menuname is empty. An existing catalogue is kept as it
        // is.
        if (gateway().query(QStringLiteral("select count(*) from menuname")).field(0).toInt() == 0)
            RebuildMenuCatalogue();
        return id;
    });
}

void UpdateLogin(const QString& name, const QString& newPassword, bool disabled, const QStringList& rights,
                 const Author& by)
{
    // Only the length is checked, because an empty password means keep the current one.
    if (newPassword.size() > kPasswordLength)
        throw InvalidInput(QStringLiteral("A password has 1 to %1 characters.").arg(kPasswordLength),
                           {QStringLiteral("Password")});
    const QString hash = newPassword.isEmpty() ? QString() : app::HashPassword(newPassword);
    db::runUnit(gateway(), [&] {
        db::Gateway& g = gateway();
        // The exact-name select with "for update" locks the user's row for the rest of the unit
        // before anything is changed.
        if (g.query(QStringLiteral("select AutoID from logins where Usr = ? for update"), {name}).eof())
            throw RecordGone(
                QStringLiteral("The user %1 is no longer stored: it was removed, perhaps on another "
                               "workstation. Nothing was saved.")
                    .arg(name));
        // Every right is removed and the given list is inserted again as a new SrNo batch. An
        // empty list leaves the user with no rights.
        g.execute(QStringLiteral("delete from loginrights where updLogin= ?"), {name});
        if (!hash.isEmpty())
            g.execute(QStringLiteral("update logins set Pwd =? where Usr =?"), {hash, name});
        // The disabled flag is written on every call, even when it has not changed.
        g.execute(QStringLiteral("update logins set Dsable=? where Usr=?"), {disabled ? 1 : 0, name});
        insertRights(name, rights, by);
    });
}

void ReplacePasswordHash(const QVariant& loginId, const QString& password)
{
    // Hashed before the unit opens, as in CreateLogin.
    const QString hash = app::HashPassword(password);
    db::runUnit(gateway(), [&] {
        gateway().execute(QStringLiteral("update logins set Pwd =? where AutoID =?"), {hash, loginId});
    });
}

QString VerifyLogin(const QString& name, const QString& password)
{
    db::ResultSet rs =
        gateway().query(QStringLiteral("Select * from Logins where Usr =? and dsable=0"), {name});
    if (rs.eof())
        app::VerifyNobody(password); // as long as a wrong password takes
    // When several enabled rows carry the name, each is tried in turn and the first whose password
    // matches wins.
    for (; !rs.eof(); rs.moveNext()) {
        bool wasPlain = false;
        // wasPlain is set when the stored text matched the typed password as plain text rather
        // than as a hash.
        if (!app::VerifyPassword(rs.text(QStringLiteral("Pwd")), password, &wasPlain))
            continue;
        if (wasPlain) {
            // An older row kept its password as typed: from now on a hash.
            try {
                ReplacePasswordHash(rs.field(QStringLiteral("AutoID")), password);
            } catch (const db::DbError&) {
                // The login stands; the hash replaces the old text at the next one.
            }
        }
        // The name is returned as stored, which AttemptLogin treats as success.
        return rs.text(QStringLiteral("Usr"));
    }
    return {};
}

bool HoldsRight(const QString& user, const QString& caption)
{
    // Any number of matching rows above zero counts as holding the right.
    return gateway()
               .query(
                   QStringLiteral("select count(*) from loginrights where updLogin = ? and DisplayMnu = ?"),
                   {user, caption})
               .field(0)
               .toInt() > 0;
}

QStringList GrantedRights(const QString& user)
{
    QStringList captions;
    db::ResultSet rs =
        gateway().query(QStringLiteral("select DisplayMnu from loginrights where updLogin = ?"), {user});
    for (; !rs.eof(); rs.moveNext())
        captions << rs.text(0);
    return captions;
}

QStringList GrantableCaptions(const QString& type)
{
    QStringList captions;
    db::ResultSet rs = gateway().query(
        QStringLiteral("select DispName from menuname where MnuType = ? order by DispName asc"), {type});
    for (; !rs.eof(); rs.moveNext())
        captions << rs.text(0);
    return captions;
}

bool AnyLogin()
{
    return gateway().query(QStringLiteral("select count(*) from logins")).field(0).toLongLong() > 0;
}

LoginDetails DetailsOfLogin(const QString& name)
{
    LoginDetails d;
    const db::ResultSet rs =
        gateway().query(QStringLiteral("select Dsable, Edate from logins where Usr = ?"), {name});
    // When the user is not found, every field keeps its default and found stays false.
    if (rs.eof())
        return d;
    d.found = true;
    d.disabled = rs.field(0).toInt() != 0;
    // Kept as a QVariant, so a null Edate stays null.
    d.registered = rs.field(1);
    return d;
}

QString LoginNameRefusal(const QString& name)
{
    // Only the upper limit is checked here. An empty name gives no refusal from this function,
    // while CreateLogin refuses it on its own.
    if (name.size() > kLoginNameLength)
        return QStringLiteral("A login name has at most %1 characters; \"%2\" has %3.")
            .arg(kLoginNameLength)
            .arg(name)
            .arg(name.size());
    return {};
}

int LoginWait(int failures)
{
    // With kFreeFailures 5 and kLongestWait 60: 4 failures wait 0 seconds, 5 wait 1, 6 wait 2 and
    // 10 wait 32. At 11 failures doublings is 6, so the wait is 60. The >= 6 test keeps the shift
    // from growing with large counts.
    if (failures < kFreeFailures)
        return 0;
    const int doublings = failures - kFreeFailures;
    return doublings >= 6 ? kLongestWait : qMin(kLongestWait, 1 << doublings);
}

namespace {

// Names are compared without regard to case, as the logins table does.
QString lockKey(const QString& name)
{
    // " abc " and "ABC" share one counter. Cutting to 50 characters matches the left(50) used on
    // the names written in AttemptLogin.
    return name.trimmed().toUpper().left(50);
}

} // namespace

LoginAttempt AttemptLogin(const QString& name, const QString& password, const QString& workstation)
{
    db::Gateway& g = gateway();
    const QString key = lockKey(name);
    LoginAttempt out;
    // The server's clock, so that every workstation counts alike.
    const db::ResultSet before = g.query(
        QStringLiteral("select Failures, TIMESTAMPDIFF(SECOND, LastFailure, NOW()) from loginfailures "
                       "where Usr = ?"),
        {key});
    // No row means no failures have been counted, so the password check goes ahead.
    if (!before.eof()) {
        out.failures = before.field(0).toInt();
        // The wait still owed is the wait due minus the seconds since the last failure. For
        // example, 7 failures owe 4 seconds; if the last failure was 1 second ago, left is 3 and
        // the attempt is refused without checking the password.
        const int left = LoginWait(out.failures) - before.field(1).toInt();
        if (left > 0) {
            out.wait = left;
            out.refused = true;
            return out;
        }
    }
    // The password is checked with the name as typed, while the counter is kept under lockKey's
    // form of it.
    out.user = VerifyLogin(name, password);
    if (!out.user.isEmpty()) {
        // The delete runs only when a count was read, so an ordinary login with no failures costs
        // no write.
        if (out.failures > 0)
            g.execute(QStringLiteral("delete from loginfailures where Usr = ?"), {key});
        out.failures = 0;
        return out;
    }
    Audited(
        [&] {
            // The first failure inserts a count of 1, and later failures increment it. LastFailure
            // is reset each time, so the wait counts from the latest failure.
            g.execute(
                QStringLiteral("insert into loginfailures (Usr, Failures, LastFailure, LastComp) "
                               "values (?, 1, NOW(), ?) on duplicate key update Failures = Failures + 1, "
                               "LastFailure = NOW(), LastComp = ?"),
                {key, workstation.left(50), workstation.left(50)});
            // The count is read back, so it includes failures added by other workstations.
            out.failures = g.query(QStringLiteral("select Failures from loginfailures where Usr = ?"), {key})
                               .field(0)
                               .toInt();
        },
        [&] { return QStringLiteral("Login failed - ") + name.left(50); }, name.left(50));
    // The wait after this failure; for example, the fifth failure gives 1 second.
    out.wait = LoginWait(out.failures);
    return out;
}

QVector<LoginLock> LoginLocks()
{
    QVector<LoginLock> out;
    db::ResultSet rs = gateway().query(QStringLiteral(
        "select Usr, Failures, LastFailure, LastComp, TIMESTAMPDIFF(SECOND, LastFailure, NOW()) "
        "from loginfailures order by LastFailure desc, Usr"));
    for (; !rs.eof(); rs.moveNext()) {
        LoginLock l{rs.text(0), rs.field(1).toInt(), rs.field(2).toDateTime(), rs.text(3), 0};
        // qMax turns a wait that has already run out into 0.
        l.wait = qMax(0, LoginWait(l.failures) - rs.field(4).toInt());
        out << l;
    }
    return out;
}

bool ClearLoginLock(const QString& name)
{
    return db::runUnit(gateway(), [&] {
        // True only when the name had a row. The audit entry is written only then, in the same
        // unit.
        const bool cleared =
            gateway().execute(QStringLiteral("delete from loginfailures where Usr = ?"), {lockKey(name)}) > 0;
        if (cleared)
            app::WriteAuditLog(QStringLiteral("Login lock cleared - ") + lockKey(name));
        return cleared;
    });
}

} // namespace store
