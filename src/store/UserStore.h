#pragma once

#include "store/Author.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {

// A login name is at most this long (the users window's rule); a password
// up to kPasswordLength, long enough for a passphrase, in every window and
// tool that creates one and in the login box that checks it.
inline constexpr int kLoginNameLength = 10;
inline constexpr int kPasswordLength = 128;
// Why a login name cannot be created, or empty: a name longer than the
// limit is refused whole, never cut (the cut name would not log in).
QString LoginNameRefusal(const QString& name);

// Users and their rights as the login and administration windows keep them.
// Every write is one unit of work: a user and his rights land together.

// The next user number as a proposal: 1000 for the first, then the largest
// plus one. The number stored is taken again at save time.
int NextLoginId();
bool LoginNameExists(const QString& name);

// Adds an active user with a hashed password and the rights named by their
// captions, numbered at save time while this workstation holds the users'
// turn, so the same name cannot be stored twice (AlreadyExists "Login Name
// already exists"). Returns the number.
int CreateLogin(const QString& name, const QString& password, const Author& by,
                const QStringList& rights = {});

// The stored name of the enabled user with that name and password; empty
// when there is none (taking as long as a wrong password). A password an
// older row kept as typed is replaced by its hash.
QString VerifyLogin(const QString& name, const QString& password);

// Whether `user` holds the right of that caption (a menu item's, or one
// that is a right only, such as "Override credit limit").
bool HoldsRight(const QString& user, const QString& caption);
// The captions of every right `user` holds, as stored.
QStringList GrantedRights(const QString& user);
// The grantable captions of one kind ("Menu", "Report"), in caption order.
QStringList GrantableCaptions(const QString& type);
// Whether any user is stored: a new database has none.
bool AnyLogin();

// What the users window shows of a stored user.
struct LoginDetails
{
    bool found = false;
    bool disabled = false;
    QVariant registered; // when the user was made; null when not kept
};
LoginDetails DetailsOfLogin(const QString& name);

// Guessing passwords is slowed per login name, on every workstation alike:
// after kFreeFailures failed logins of a name each further attempt must
// wait, 1 second, then 2, 4 … up to kLongestWait, until one succeeds or an
// administrator clears the name.
inline constexpr int kFreeFailures = 5;
inline constexpr int kLongestWait = 60;
// The seconds an attempt must wait after `failures` failed ones.
int LoginWait(int failures);

struct LoginAttempt
{
    QString user;         // the stored name when the login succeeded
    int failures = 0;     // failed attempts of the name so far
    int wait = 0;         // seconds before the name may be tried again
    bool refused = false; // tried too soon: the password was not checked
};
// Checks a login from `workstation`: too soon after failures it is refused
// unchecked; a failure is counted and audited ("Login failed - name", by the
// name tried, from the workstation); a success clears the name's count.
LoginAttempt AttemptLogin(const QString& name, const QString& password, const QString& workstation);

struct LoginLock
{
    QString name;
    int failures = 0;
    QDateTime last;
    QString workstation;
    int wait = 0; // seconds still to wait now
};
// Names with failed logins counted, most recent first.
QVector<LoginLock> LoginLocks();
// Forgets a name's failed logins (audited); false when none were counted.
bool ClearLoginLock(const QString& name);

// Adds a user who holds every menu and report right (the "Login" item
// included) and, when the grantable catalogue is empty, fills it from the
// main window's menu items. One unit. Returns the new number.
int CreateAdministrator(const QString& name, const QString& password, const Author& by);

// Replaces a user's rights and disabled flag and, when `newPassword` is not
// empty, his password. RecordGone when the user is no longer stored.
void UpdateLogin(const QString& name, const QString& newPassword, bool disabled, const QStringList& rights,
                 const Author& by);

// Rewrites a password kept as typed by an older database as a hash.
void ReplacePasswordHash(const QVariant& loginId, const QString& password);

// One grantable entry of the catalogue (menuname).
struct MenuEntry
{
    QString caption, controlName, type;
};
// Rewrites the grantable catalogue; without entries, from the main
// window's menu items as the program defines them.
void RebuildMenuCatalogue(const QVector<MenuEntry>& entries = {});

} // namespace store
