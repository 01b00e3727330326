/*
 * Drives the login window through its text boxes and Return key against a real test database, and
 * checks what each attempt leaves behind: the session user and closing date, the messages the
 * Messenger recorded, and the rows in logins, logprofile, loginrights and loginfailures.
 * initTestCase builds the schema once and starts message recording. init then reopens the shared
 * Gateway and resets the tables, the session and the recorded messages, so each test starts with
 * one login, Admin/s3cret. Some tests repoint the connection through environment variables and
 * restore them before asserting, so later attempts reach the test server again.
 */
#include "app/MenuCatalogue.h"
#include "app/Passwords.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Clock.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/shell/FrmFirstAdmin.h"
#include "forms/shell/FrmLogo.h"
#include "forms/shell/Program.h"
#include "forms/shell/frmLogins.h"
#include "store/Refusal.h"
#include "store/UserStore.h"
#include "support/TestDb.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using db::Gateway;
using forms::Messenger;

// Qt Test fixture. Each private slot is a test, the _data slot feeds refusals row by row, and
// attempt is a helper that QTest does not run.
class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void emptyBoxesAskForBoth();
    void refusals_data();
    void refusals();
    void nameTakenFromTableUpperCased();
    void closingDateAndLoginAudit();
    void plainTextPasswordRewrittenAsHash();
    void firstAdministratorOffered();
    void unreachableDatabaseOneMessage();
    void emptyDatabaseWithoutRightsOneMessage();
    void passphraseTypedWhole();
    void messagesBelongToTheLoginWindow();
    void waitGrowsWithFailures();
    void guessingIsSlowedAuditedAndCleared();

private:
    // Types a name and password and presses Return; true only when the window emitted loggedIn
    // exactly once.
    bool attempt(forms::FrmLogo& login, const QString& user, const QString& pass);
};

void TestLogin::initTestCase()
{
    // Runs once before all tests. Recording starts here, so every message box is captured instead
    // of shown and never blocks the run.
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
    Messenger::startRecording();
}

void TestLogin::init()
{
    // Reopened before every test because some tests point the connection at another database,
    // socket or account.
    Gateway::shared().open(testing::serverSettings(qEnvironmentVariable("QUORBE_DB_NAME")));
    testing::emptyAllTables();
    app::session().CurrentUser.clear();
    app::session().ClosingDate = {};
    // Messages left over from the previous test are dropped so counts start at zero.
    Messenger::clearRecorded();
    store::CreateLogin(QStringLiteral("Admin"), QStringLiteral("s3cret"), testing::author());
    // Cleared again after CreateLogin so messages from creating the Admin login never reach the
    // tests' comparisons.
    Messenger::clearRecorded();
}

bool TestLogin::attempt(forms::FrmLogo& login, const QString& user, const QString& pass)
{
    // Created before typing so that an emission during the key click is counted.
    QSignalSpy spy(&login, &forms::FrmLogo::loggedIn);
    login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(user);
    auto* passBox = login.findChild<QLineEdit*>(QStringLiteral("txtPass"));
    passBox->setText(pass);
    QTest::keyClick(passBox, Qt::Key_Return); // Enter in the password box logs in
    return spy.count() == 1;
}

void TestLogin::emptyBoxesAskForBoth()
{
    forms::FrmLogo login;
    // Both cases fail before any check: one box is empty, so the same prompt appears twice and
    // nothing is audited.
    QVERIFY(!attempt(login, QStringLiteral("Admin"), QString()));
    QVERIFY(!attempt(login, QString(), QStringLiteral("x")));
    QCOMPARE(Messenger::recordedTexts(), QStringList({QStringLiteral("Enter User Name and Password"),
                                                      QStringLiteral("Enter User Name and Password")}));
    // The box title is the program name.
    QCOMPARE(Messenger::recorded().first().title, QStringLiteral("Quorbe"));
    QCOMPARE(testing::rowCount(QStringLiteral("logprofile")), 0);
}

void TestLogin::refusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    // When true the test marks every login row disabled before the attempt, so even the right
    // password is refused.
    QTest::addColumn<bool>("disable");
    QTest::newRow("wrong password") << "Admin"
                                    << "nope" << false;
    QTest::newRow("unknown user") << "Zed"
                                  << "s3cret" << false;
    QTest::newRow("disabled user") << "Admin"
                                   << "s3cret" << true;
    // SQL-looking names and passwords must be refused like any wrong pair, which shows they are
    // treated as plain text.
    QTest::newRow("quotes and sql") << "' or '1'='1"
                                    << "' or ''='" << false;
    QTest::newRow("quoted name, right password") << "Admin' --"
                                                 << "s3cret" << false;
    // A string shaped like a stored hash must not pass as the password itself.
    QTest::newRow("hash typed as password") << "Admin"
                                            << "$argon2id$v=19$m=65536,t=2,p=1$x" << false;
}

void TestLogin::refusals()
{
    QFETCH(QString, user);
    QFETCH(QString, pass);
    QFETCH(bool, disable);
    if (disable)
        Gateway::shared().execute(QStringLiteral("update logins set Dsable = 1"));
    forms::FrmLogo login;
    login.show();
    // PasswordChecks is a running counter, so only the difference over this one attempt is
    // compared.
    const long long checks = app::PasswordChecks();
    QVERIFY(!attempt(login, user, pass));
    // Every refusal spends one slow check: its time tells no names apart.
    QCOMPARE(app::PasswordChecks() - checks, 1);
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Invalid User Name / Password")});
    // A refusal is shown with the Information icon.
    QCOMPARE(Messenger::recorded().first().icon, Messenger::Icon::Information);
    QCOMPARE(app::session().CurrentUser, QString());
    QVERIFY(login.isVisible());
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(), user); // the name as typed
    // The password is typed afresh, never appended to the wrong one.
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("txtPass"))->text(), QString());
    // The audit is read through a freshly opened connection to the test database.
    Gateway::shared().open(testing::serverSettings(qEnvironmentVariable("QUORBE_DB_NAME")));
    // The one audit entry is the failure, by the name tried, as typed.
    QCOMPARE(testing::rowCount(QStringLiteral("logprofile")), 1);
    QCOMPARE(Gateway::shared().query(QStringLiteral("select Descr from logprofile")).text(0),
             QStringLiteral("Login failed - ") + user.left(50));
    // A refused attempt adds no login row.
    QCOMPARE(testing::rowCount(QStringLiteral("logins")), 1);
}

void TestLogin::nameTakenFromTableUpperCased()
{
    forms::FrmLogo login;
    login.show();
    // The lower-case name still matches, and the session takes the stored name upper-cased,
    // "ADMIN".
    QVERIFY(attempt(login, QStringLiteral("admin"), QStringLiteral("s3cret")));
    QCOMPARE(app::session().CurrentUser, QStringLiteral("ADMIN"));
    // A successful login hides the window and shows no message.
    QVERIFY(!login.isVisible());
    QCOMPARE(Messenger::recorded().size(), 0);
    // The stored password is a hash, never the text.
    const QString stored = Gateway::shared().query(QStringLiteral("select Pwd from logins")).text(0);
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(!stored.contains(QStringLiteral("s3cret")));
}

void TestLogin::closingDateAndLoginAudit()
{
    // One day throughout, also when the test runs across midnight.
    const QDate day = QDate::currentDate();
    // The fixed clock pins the login time at 10:00 on that day, so every date below is derived
    // from it.
    const core::FixedClock clock(QDateTime(day, QTime(10, 0)));
    forms::FrmLogo login;
    QVERIFY(attempt(login, QStringLiteral("Admin"), QStringLiteral("s3cret")));
    // With Item_Closing empty the closing date is the clock's day at midnight.
    QCOMPARE(app::session().ClosingDate, QDateTime(day, QTime(0, 0)));
    db::ResultSet rs = Gateway::shared().query(QStringLiteral("select Descr, Edate, Eby from LogProfile"));
    QCOMPARE(rs.text(0), QStringLiteral("Login Sucess"));
    // The audit date is asserted to be the day after the login, at midnight.
    QCOMPARE(rs.field(1).toDateTime(), QDateTime(day.addDays(1), QTime(0, 0)));
    QCOMPARE(rs.text(2), QStringLiteral("ADMIN"));

    // With stock closings, the latest one's date (time of day dropped).
    Gateway::shared().execute(QStringLiteral(
        "insert into Item_Closing (Edate) values ('2026-01-05 17:30:00'), ('2026-02-09 08:15:00')"));
    // Re-reads the closing date into the session: of 5 January 17:30 and 9 February 08:15 the
    // later wins, cut to midnight on 9 February.
    forms::FrmLogo::LastClosingDate();
    QCOMPARE(app::session().ClosingDate, QDateTime(QDate(2026, 2, 9), QTime(0, 0)));
}

void TestLogin::plainTextPasswordRewrittenAsHash()
{
    Gateway::shared().execute(
        QStringLiteral("insert into logins (AutoID, Usr, Pwd, Dsable) values (1001, 'Old', 'plain1', 0)"));
    forms::FrmLogo login;
    // Plain text is compared case for case: "PLAIN1" does not match "plain1".
    QVERIFY(!attempt(login, QStringLiteral("Old"), QStringLiteral("PLAIN1")));
    Messenger::clearRecorded();
    // The first right login replaces the stored text with a hash that still verifies.
    QVERIFY(attempt(login, QStringLiteral("Old"), QStringLiteral("plain1")));
    const QString stored =
        Gateway::shared().query(QStringLiteral("select Pwd from logins where AutoID = 1001")).text(0);
    QVERIFY(app::IsPasswordHash(stored));
    QVERIFY(app::VerifyPassword(stored, QStringLiteral("plain1")));
    forms::FrmLogo again;
    // A new window logs in against the rewritten hash.
    QVERIFY(attempt(again, QStringLiteral("Old"), QStringLiteral("plain1")));
}

void TestLogin::firstAdministratorOffered()
{
    // With no login rows the program must offer to create the first administrator.
    Gateway::shared().execute(QStringLiteral("delete from logins"));
    forms::FrmLogo login;
    bool dialogSeen = false;
    // First the two boxes left unequal, then set right.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<forms::FrmFirstAdmin*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialogSeen = true;
        dialog->findChild<QLineEdit*>(QStringLiteral("txtAdminName"))->setText(QStringLiteral("Boss"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtAdminPass"))->setText(QStringLiteral("pw1"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtAdminConf"))->setText(QStringLiteral("pw2"));
        // Unequal password and confirmation: the dialog refuses, says so and stays open.
        dialog->findChild<QPushButton*>(QStringLiteral("CmdCreate"))->click();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit*>(QStringLiteral("txtAdminConf"))->setText(QStringLiteral("pw1"));
        dialog->findChild<QPushButton*>(QStringLiteral("CmdCreate"))->click();
    });
    // Blocks until the dialog closes and returns true when an administrator was saved.
    QVERIFY(login.offerFirstAdministrator(false));
    QVERIFY(dialogSeen);
    QCOMPARE(Messenger::recordedTexts(),
             QStringList({QStringLiteral("Pwd is not same"), QStringLiteral("         Record is saved")}));
    // The new name is filled into the login window's name box.
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(), QStringLiteral("Boss"));
    db::ResultSet rs =
        Gateway::shared().query(QStringLiteral("select AutoID, Pwd from logins where Usr = 'Boss'"));
    // The first administrator gets AutoID 1000.
    QCOMPARE(rs.field(0).toInt(), 1000);
    QVERIFY(app::VerifyPassword(rs.text(1), QStringLiteral("pw1")));
    // Every menu and report caption once, "Login" among them, in one save.
    QSet<QString> captions;
    // Expected captions: each catalogue item with a non-empty rights type, with duplicates removed
    // by the set.
    for (const app::MenuItem& mi : app::MenuCatalogue())
        if (!app::RightsType(QString::fromLatin1(mi.controlName)).isEmpty())
            captions.insert(QString::fromLatin1(mi.caption));
    db::ResultSet rights = Gateway::shared().query(QStringLiteral(
        "select count(*), count(distinct DisplayMnu), count(distinct SrNo), sum(DisplayMnu = 'Login') "
        "from loginrights where updLogin = 'Boss'"));
    // One rights row per distinct caption, no repeats.
    QCOMPARE(rights.field(0).toInt(), int(captions.size()));
    QCOMPARE(rights.field(1).toInt(), int(captions.size()));
    // A single SrNo across all the rows means they were written as one save.
    QCOMPARE(rights.field(2).toInt(), 1);
    QCOMPARE(rights.field(3).toInt(), 1);
    // The menu names table is filled as well.
    QVERIFY(testing::rowCount(QStringLiteral("menuname")) > 0);
    // With a user present it is not offered again.
    QVERIFY(!login.offerFirstAdministrator(false));
}

void TestLogin::unreachableDatabaseOneMessage()
{
    const QByteArray socket = qgetenv("QUORBE_DB_SOCKET");
    // A socket path with no server, read when the window connects, makes the connection fail.
    qputenv("QUORBE_DB_SOCKET", "/tmp/quorbe-nowhere.sock");
    forms::FrmLogo login;
    login.show();
    QVERIFY(!attempt(login, QStringLiteral("Admin"), QStringLiteral("s3cret")));
    // Restored before the assertions so that the retry below, and later tests, reach the server.
    qputenv("QUORBE_DB_SOCKET", socket);
    QCOMPARE(Messenger::recorded().size(), 1);
    // Only one message for the failed connection, which names the problem.
    QVERIFY(Messenger::recorded().first().text.startsWith(QStringLiteral("Cannot connect to the database")));
    QVERIFY(login.isVisible());
    // The login button stays usable so the user can try again.
    QVERIFY(login.findChild<QPushButton*>(QStringLiteral("CmdLogin"))->isEnabled());
    // The next attempt, with the server back, goes through.
    Messenger::clearRecorded();
    QVERIFY(attempt(login, QStringLiteral("Admin"), QStringLiteral("s3cret")));
}

// What a user was created with can be typed into the login box whole.
// An account that may not create tables, on a database that has none: one
// message that says so, not one per missing table.
void TestLogin::emptyDatabaseWithoutRightsOneMessage()
{
    // A separate database named after the test one with "_bare" added, made empty on each run.
    const QString empty = qEnvironmentVariable("QUORBE_DB_NAME") + QStringLiteral("_bare");
    Gateway admin;
    admin.open(testing::serverSettings());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(empty));
    admin.execute(QStringLiteral("CREATE DATABASE `%1`").arg(empty));
    admin.execute(
        QStringLiteral("CREATE USER IF NOT EXISTS 'clerk_bare'@'localhost' IDENTIFIED BY 'pw-bare'"));
    // The account gets only row rights, so it cannot create the missing tables.
    admin.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO 'clerk_bare'@'localhost'")
                      .arg(empty));
    const QByteArray name = qgetenv("QUORBE_DB_NAME"), user = qgetenv("QUORBE_DB_USER"),
                     password = qgetenv("QUORBE_DB_PASSWORD");
    qputenv("QUORBE_DB_NAME", empty.toUtf8());
    qputenv("QUORBE_DB_USER", "clerk_bare");
    qputenv("QUORBE_DB_PASSWORD", "pw-bare");
    {
        forms::FrmLogo login;
        login.show();
        QVERIFY(!attempt(login, QStringLiteral("Admin"), QStringLiteral("s3cret")));
    }
    qputenv("QUORBE_DB_NAME", name);
    qputenv("QUORBE_DB_USER", user);
    qputenv("QUORBE_DB_PASSWORD", password);
    admin.execute(QStringLiteral("DROP DATABASE `%1`").arg(empty));
    admin.execute(QStringLiteral("DROP USER 'clerk_bare'@'localhost'"));
    // One message, naming the missing right and the admin command to run.
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY2(
        Messenger::recordedTexts().first().contains(QStringLiteral("may not create the program's tables")) &&
            Messenger::recordedTexts().first().contains(QStringLiteral("'quorbe-admin init'")),
        qPrintable(Messenger::recordedTexts().first()));
}

void TestLogin::passphraseTypedWhole()
{
    const QString passphrase =
        QStringLiteral("correct horse battery staple, and then some more words!! 1234567");
    // 64 characters, typed key by key below, so the box must accept at least that many.
    QCOMPARE(passphrase.size(), 64);
    store::CreateLogin(QStringLiteral("Clerk"), passphrase, testing::author());
    forms::FrmLogo login;
    QSignalSpy spy(&login, &forms::FrmLogo::loggedIn);
    QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtUserName")), QStringLiteral("Clerk"));
    auto* passBox = login.findChild<QLineEdit*>(QStringLiteral("txtPass"));
    QTest::keyClicks(passBox, passphrase);
    QTest::keyClick(passBox, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    // Longer than any window lets one type is refused when created.
    QVERIFY_THROWS_EXCEPTION(store::InvalidInput,
                             store::CreateLogin(QStringLiteral("Long"),
                                                QString(store::kPasswordLength + 1, u'x'),
                                                testing::author()));
}

// A message at the login window is that window's, and closing the last box
// on the screen does not end the program while the login window is open.
void TestLogin::messagesBelongToTheLoginWindow()
{
    // StartProgram returns the login window; QPointer becomes null if the window is deleted.
    QPointer<forms::FrmLogo> login = forms::StartProgram();
    // The program turns off quitting on the last window closed.
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    QVERIFY(!attempt(*login, QString(), QString()));
    QCOMPARE(Messenger::recorded().size(), 1);
    // The message box's parent is the login window itself.
    QCOMPARE(Messenger::recorded()[0].parent, login.data());
    login->hide(); // closing it would end the program
}

void TestLogin::waitGrowsWithFailures()
{
    // Pairs of failure count and wait in seconds: none up to 4 failures, 1 second at 5, doubling
    // per failure (7 gives 4, 10 gives 32), held at 60 from 11 on, since 64 is over the cap.
    const QVector<QPair<int, int>> cases{{0, 0},   {4, 0},   {5, 1},   {6, 2},   {7, 4},
                                         {10, 32}, {11, 60}, {12, 60}, {400, 60}};
    for (const auto& [failures, wait] : cases)
        QVERIFY2(store::LoginWait(failures) == wait, qPrintable(QString::number(failures)));
}

// Five wrong passwords are audited one by one; the fifth says the next try
// waits. Too soon, even the right password is refused unchecked; once the
// wait is over it logs in and the count is gone. An administrator clears a
// name in the logins window.
void TestLogin::guessingIsSlowedAuditedAndCleared()
{
    Gateway& g = Gateway::shared();
    forms::FrmLogo login;
    // Each wrong guess is a full check and an audit row; the name is typed lower-case.
    for (int i = 1; i <= store::kFreeFailures; ++i)
        QVERIFY(!attempt(login, QStringLiteral("admin"), QStringLiteral("guess%1").arg(i)));
    QStringList said = Messenger::recordedTexts();
    QCOMPARE(said.size(), store::kFreeFailures);
    QCOMPARE(said.first(), QStringLiteral("Invalid User Name / Password"));
    // Only the last of the messages carries the wait, 1 second, as LoginWait(5) gives.
    QCOMPARE(said.last(), QStringLiteral("Invalid User Name / Password\n\nToo many failed logins for this "
                                         "name: the next try waits 1 seconds."));
    db::ResultSet audit = g.query(QStringLiteral(
        "select count(*), min(Descr), min(Eby), min(Comp) from logprofile where Descr like 'Login failed%'"));
    QCOMPARE(audit.field(0).toInt(), store::kFreeFailures);
    QCOMPARE(audit.text(1), QStringLiteral("Login failed - admin"));
    QCOMPARE(audit.text(2), QStringLiteral("admin"));
    // Each failure audit records the name as typed, both as the editor and in Descr, and this
    // computer's name.
    QCOMPARE(audit.text(3), app::ComputerName());

    // Two more failures, just now: the next try waits 4 seconds.
    g.execute(QStringLiteral("update loginfailures set Failures = 7, LastFailure = NOW()"));
    Messenger::clearRecorded();
    // Even the right password is refused, and its message reports the wait for the upper-case name
    // as typed.
    QVERIFY(!attempt(login, QStringLiteral("ADMIN"), QStringLiteral("s3cret")));
    QVERIFY2(Messenger::recordedTexts().value(0).startsWith(
                 QStringLiteral("Too many failed logins for \"ADMIN\": try again in ")),
             qPrintable(Messenger::recordedTexts().value(0)));
    // A try refused for waiting does not add to the count.
    QCOMPARE(g.query(QStringLiteral("select Failures from loginfailures")).field(0).toInt(), 7);

    // The administrator sees the name and clears it.
    app::session().CurrentUser = QStringLiteral("ADMIN");
    {
        // The logins window lists locked names with their failure count and lets the current user
        // clear them.
        forms::frmLogins logins;
        logins.fillLocks();
        auto* list = logins.findChild<QTreeWidget*>(QStringLiteral("lstLocks"));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("ADMIN"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("7"));
        list->setCurrentItem(list->topLevelItem(0));
        Messenger::clearRecorded();
        // Clears the selected name, removing it from the list, deleting its row and writing an
        // audit entry.
        logins.clearLock();
        QCOMPARE(list->topLevelItemCount(), 0);
    }
    QCOMPARE(testing::rowCount(QStringLiteral("loginfailures")), 0);
    QCOMPARE(
        g.query(QStringLiteral("select count(*) from logprofile where Descr = 'Login lock cleared - ADMIN'"))
            .field(0)
            .toInt(),
        1);

    // A wait that is over: the right password logs in and the count goes.
    app::session().CurrentUser.clear();
    g.execute(
        QStringLiteral("insert into loginfailures values ('ADMIN', 6, NOW() - INTERVAL 3 SECOND, 'x')"));
    Messenger::clearRecorded();
    QVERIFY(attempt(login, QStringLiteral("Admin"), QStringLiteral("s3cret")));
    // A successful login deletes the failure count for that name.
    QCOMPARE(testing::rowCount(QStringLiteral("loginfailures")), 0);
}

// Builds main around the fixture, with a QApplication, since the tests show widgets and dialogs.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
