/*
 * Qt Test cases for the frmLogins form, run against a test database. Each case seeds rows through
 * Gateway and builds the form. It then types into line edits found by object name, ticks rights
 * checkboxes found by caption and clicks named buttons. Finally it compares the texts Messenger
 * recorded with the rows left in logins, loginrights and logprofile. initTestCase prepares the
 * database, session, message recording and form registry once. init empties every table, rebuilds
 * the menu catalogue and sets the current user before each case, so no case sees another's rows.
 */
#include "app/Passwords.h"
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/shell/MDIForm1.h"
#include "forms/shell/frmLogins.h"
#include "store/UserStore.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using db::Gateway;
using forms::frmLogins;
using forms::Messenger;

class TestLogins : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void loginNumbers();
    void newUserWithRights();
    void newUserRefused_data();
    void newUserRefused();
    void updateReplacesRights();
    void passwordChange();
    void failedUpdateKeepsOldRights();
    void missingRegistrationDateShowsToday();
    void enterAllMenu();
    void selectAndDeselectAll();

private:
    // Looks the line edit up by object name and dereferences the result unchecked, so a wrong name
    // crashes the run instead of failing one comparison.
    static void type(frmLogins& f, const char* name, const QString& text)
    {
        f.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    }
    static void click(QWidget& f, const char* name)
    {
        f.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    // Returns the which-th (zero-based) rights box whose caption matches exactly, or nullptr when
    // there are fewer. seen++ compares before counting, so with which = 1 the first "Clients" box
    // bumps seen to 1 and the second is returned.
    static QCheckBox* box(frmLogins& f, const QString& caption, int which = 0)
    {
        int seen = 0;
        for (QCheckBox* b : f.rightsBoxes())
            if (b->text() == caption && seen++ == which)
                return b;
        return nullptr;
    }
    // Reads the rights stored for one user, sorted by menu caption, so the expected lists below
    // are written in alphabetical order whatever order the form inserts them in.
    static QStringList rightsOf(const QString& user)
    {
        QStringList r;
        db::ResultSet rs = Gateway::shared().query(
            QStringLiteral("select DisplayMnu from loginrights where updLogin = ? order by DisplayMnu"),
            {user});
        for (; !rs.eof(); rs.moveNext())
            r << rs.text(0);
        return r;
    }
    // findText gives -1 for an unknown name, and setCurrentIndex(-1) then leaves no login chosen.
    static void choose(frmLogins& f, const QString& user)
    {
        auto* combo = f.findChild<QComboBox*>(QStringLiteral("CmbLogin"));
        combo->setCurrentIndex(combo->findText(user));
    }
};

void TestLogins::initTestCase()
{
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
    // From here on, message boxes are recorded instead of shown, and their answers come from
    // setNextAnswers.
    Messenger::startRecording();
    forms::RegisterForms();
}

void TestLogins::init()
{
    testing::emptyAllTables();
    // Rebuilt each time because enterAllMenu rewrites menuname, and the other cases count on the
    // full set of rights boxes, 33 of them.
    store::RebuildMenuCatalogue();
    app::session().CurrentUser = QStringLiteral("BOSS");
    Messenger::clearRecorded();
}

void TestLogins::loginNumbers()
{
    {
        // With no logins the next number is 1000. The braces destroy this form before the rows
        // below are inserted.
        frmLogins f;
        QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtLoginID"))->text(), QStringLiteral("1000"));
    }
    // With 1005 and 1002 stored, the form offers 1006: one above the highest AutoID, not the row
    // count or the last row inserted.
    Gateway::shared().execute(
        QStringLiteral("insert into logins (AutoID, Usr, Pwd) values (1005, 'a', 'x'), (1002, 'b', 'y')"));
    frmLogins f;
    QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtLoginID"))->text(), QStringLiteral("1006"));
}

void TestLogins::newUserWithRights()
{
    // A right of another user with SrNo 4, so the save must number its own rights 5, one above the
    // highest in the table.
    Gateway::shared().execute(
        QStringLiteral("insert into loginrights (SrNo, DisplayMnu, updLogin) values (4, 'Ledger', 'other')"));
    frmLogins f;
    type(f, "txtLoginName", QStringLiteral("Clerk"));
    // The quote in the password checks that the text reaches the hash intact rather than breaking
    // the statement.
    type(f, "txtNewPass", QStringLiteral("pw'1"));
    type(f, "txtConfPass", QStringLiteral("pw'1"));
    box(f, QStringLiteral("Bill / Invoice"))->setChecked(true);
    box(f, QStringLiteral("Operation"))->setChecked(true);
    box(f, QStringLiteral("Item Report"))->setChecked(true); // a report right
    click(f, "cmdSave");
    // No answers were queued, so the save question counts as answered yes and both messages
    // appear.
    QCOMPARE(Messenger::recordedTexts(), QStringList({QStringLiteral("         Are You sure to save  record"),
                                                      QStringLiteral("         Record is saved")}));
    db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("select AutoID, Pwd, Dsable, Edate, Eby from logins where Usr='Clerk'"));
    QCOMPARE(rs.field(0).toInt(), 1000);
    QVERIFY(app::IsPasswordHash(rs.text(1)));
    QVERIFY(app::VerifyPassword(rs.text(1), QStringLiteral("pw'1")));
    QCOMPARE(rs.field(2).toInt(), 0);
    QCOMPARE(rs.text(3), app::session().TodayText);
    // logins.Eby stays empty while the rights rows carry the new user's own name in Eby, as the
    // query below shows.
    QCOMPARE(rs.text(4), QString());
    QCOMPARE(rightsOf(QStringLiteral("Clerk")),
             QStringList({QStringLiteral("Bill / Invoice"), QStringLiteral("Item Report"),
                          QStringLiteral("Operation")}));
    db::ResultSet sr = Gateway::shared().query(
        QStringLiteral("select min(SrNo), max(SrNo), min(Eby) from loginrights where updLogin='Clerk'"));
    // min and max both 5: every right of one save shares a single SrNo.
    QCOMPARE(sr.field(0).toInt(), 5);
    QCOMPARE(sr.field(1).toInt(), 5);
    QCOMPARE(sr.text(2), QStringLiteral("Clerk"));
    QCOMPARE(Gateway::shared().query(QStringLiteral("select Descr from logprofile")).text(0),
             QStringLiteral("Saved - New logins - Clerk"));
    // Cleared for the next user; the new one is in the list.
    QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtLoginName"))->text(), QString());
    // After the save the form offers the next free number, 1001.
    QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtLoginID"))->text(), QStringLiteral("1001"));
    QVERIFY(!box(f, QStringLiteral("Operation"))->isChecked());
    QVERIFY(f.findChild<QComboBox*>(QStringLiteral("CmbLogin"))->findText(QStringLiteral("Clerk")) >= 0);
}

void TestLogins::newUserRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    // Each row names the refusal message expected. The name check ignores case ("ADMIN" against
    // the stored "Admin"), the 12-character name is over the 10-character limit, and answering No
    // leaves only the question.
    QTest::newRow("no name") << ""
                             << "a"
                             << "a" << true << "Plz Fill Form Completely";
    QTest::newRow("no confirmation") << "Zed"
                                     << "a"
                                     << "" << true << "Plz Fill Form Completely";
    QTest::newRow("mismatch") << "Zed"
                              << "a"
                              << "b" << true << "Pwd is not same";
    QTest::newRow("existing name, other case") << "ADMIN"
                                               << "a"
                                               << "a" << true << "Login Name already exists";
    QTest::newRow("name over the limit")
        << "Shopkeeper01"
        << "a"
        << "a" << true << "A login name has at most 10 characters; \"Shopkeeper01\" has 12.";
    QTest::newRow("answered No") << "Zed"
                                 << "a"
                                 << "a" << false << "         Are You sure to save  record";
}

void TestLogins::newUserRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, pass);
    QFETCH(QString, confirm);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    // One existing login, so a count of 1 afterwards proves nothing was added in any row.
    store::CreateLogin(QStringLiteral("Admin"), QStringLiteral("x"), testing::author());
    frmLogins f;
    type(f, "txtLoginName", name);
    type(f, "txtNewPass", pass);
    type(f, "txtConfPass", confirm);
    box(f, QStringLiteral("Ledger"))->setChecked(true);
    // The queued answer is used only by rows that get as far as the save question; the earlier
    // refusals never ask it.
    Messenger::setNextAnswers({answer});
    click(f, "cmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{message});
    QCOMPARE(testing::rowCount(QStringLiteral("logins")), 1);
    QCOMPARE(testing::rowCount(QStringLiteral("loginrights")), 0);
}

void TestLogins::updateReplacesRights()
{
    store::CreateLogin(QStringLiteral("Clerk"), QStringLiteral("old"), testing::author());
    // Two rights already stored under SrNo 7. After the update one distinct SrNo remains, so old
    // rows are replaced, not appended to.
    Gateway::shared().execute(QStringLiteral("insert into loginrights (SrNo, DisplayMnu, updLogin) values "
                                             "(7, 'Ledger', 'Clerk'), (7, 'Recovery', 'Clerk')"));
    frmLogins f;
    choose(f, QStringLiteral("Clerk"));
    QVERIFY(box(f, QStringLiteral("Ledger"))->isChecked());
    QVERIFY(box(f, QStringLiteral("Recovery"))->isChecked());
    QVERIFY(!box(f, QStringLiteral("Vendor"))->isChecked());
    // The stored password is never put into the edit box, only a new one typed there.
    QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtpassword"))->text(), QString()); // never shown
    QCOMPARE(f.findChild<QComboBox*>(QStringLiteral("cmbDisable"))->currentText(), QStringLiteral("No"));
    box(f, QStringLiteral("Ledger"))->setChecked(false);
    box(f, QStringLiteral("Vendor"))->setChecked(true);
    // Setting Disable to Yes must store Dsable = 1.
    f.findChild<QComboBox*>(QStringLiteral("cmbDisable"))->setCurrentText(QStringLiteral("Yes"));
    click(f, "cmdUpdate");
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is Updated"));
    QCOMPARE(rightsOf(QStringLiteral("Clerk")),
             QStringList({QStringLiteral("Recovery"), QStringLiteral("Vendor")}));
    QCOMPARE(Gateway::shared()
                 .query(QStringLiteral("select count(distinct SrNo) from loginrights"))
                 .field(0)
                 .toInt(),
             1);
    QCOMPARE(Gateway::shared().query(QStringLiteral("select Dsable from logins")).field(0).toInt(), 1);
    QCOMPARE(Gateway::shared().query(QStringLiteral("select Descr from logprofile")).text(0),
             QStringLiteral("Updated - logins Rights - Clerk"));
    // The form clears its boxes after an update, which is why later cases choose the login again
    // before each change.
    QVERIFY(!box(f, QStringLiteral("Vendor"))->isChecked()); // cleared after the update

    // Nothing chosen.
    Messenger::clearRecorded();
    // No login chosen, so the update refuses with a message instead of writing anything.
    f.findChild<QComboBox*>(QStringLiteral("CmbLogin"))->setCurrentIndex(-1);
    click(f, "cmdUpdate");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Select logins Name Firstly")});
}

void TestLogins::passwordChange()
{
    store::CreateLogin(QStringLiteral("Clerk"), QStringLiteral("old"), testing::author());
    // Reads the only login's stored hash; each case starts from emptied tables, so there is one
    // row.
    const auto stored = [] {
        return Gateway::shared().query(QStringLiteral("select Pwd from logins")).text(0);
    };
    frmLogins f;
    // Left empty: the password stays.
    choose(f, QStringLiteral("Clerk"));
    // Both password fields are empty, so the update keeps the old hash.
    click(f, "cmdUpdate");
    QVERIFY(app::VerifyPassword(stored(), QStringLiteral("old")));
    // Typed twice: replaced.
    choose(f, QStringLiteral("Clerk"));
    type(f, "txtpassword", QStringLiteral("new"));
    type(f, "txtConfPassword", QStringLiteral("nwe"));
    Messenger::clearRecorded();
    click(f, "cmdUpdate");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Pwd is not same")});
    // Only the confirmation is retyped; the new password typed above is still in its field.
    type(f, "txtConfPassword", QStringLiteral("new"));
    click(f, "cmdUpdate");
    QVERIFY(app::IsPasswordHash(stored()));
    QVERIFY(app::VerifyPassword(stored(), QStringLiteral("new")));
    QVERIFY(!app::VerifyPassword(stored(), QStringLiteral("old")));
}

void TestLogins::failedUpdateKeepsOldRights()
{
    store::CreateLogin(QStringLiteral("Clerk"), QStringLiteral("old"), testing::author());
    Gateway::shared().execute(
        QStringLiteral("insert into loginrights (SrNo, DisplayMnu, updLogin) values (1, 'Ledger', 'Clerk')"));
    frmLogins f;
    choose(f, QStringLiteral("Clerk"));
    box(f, QStringLiteral("Vendor"))->setChecked(true);
    type(f, "txtpassword", QStringLiteral("new"));
    type(f, "txtConfPassword", QStringLiteral("new"));
    // Renaming the Dsable column makes the update's write fail partway through. The checks below
    // expect no partial change: old rights, old password and no audit row.
    Gateway::shared().execute(QStringLiteral("ALTER TABLE logins CHANGE Dsable Dsable_away int"));
    Messenger::clearRecorded();
    click(f, "cmdUpdate");
    // Restored right after the click and before any check, because a failed QCOMPARE returns from
    // the function and would leave the schema broken for later cases.
    Gateway::shared().execute(
        QStringLiteral("ALTER TABLE logins CHANGE Dsable_away Dsable int NOT NULL default 0"));
    // The save question, then the error text. That text names the missing column and its title is
    // empty.
    QCOMPARE(Messenger::recorded().size(), 2); // the question, then the description
    QVERIFY2(Messenger::recorded().last().text.contains(QStringLiteral("Dsable")),
             qPrintable(Messenger::recorded().last().text));
    QCOMPARE(Messenger::recorded().last().title, QString());
    QCOMPARE(rightsOf(QStringLiteral("Clerk")), QStringList{QStringLiteral("Ledger")});
    QVERIFY(app::VerifyPassword(Gateway::shared().query(QStringLiteral("select Pwd from logins")).text(0),
                                QStringLiteral("old")));
    QCOMPARE(testing::rowCount(QStringLiteral("logprofile")), 0);
}

void TestLogins::missingRegistrationDateShowsToday()
{
    // One login without a registration date and one with a stored date.
    Gateway::shared().execute(
        QStringLiteral("insert into logins (AutoID, Usr, Pwd, Edate) values (1000, 'Old', 'x', NULL), "
                       "(1001, 'New', 'y', '2026-02-03 00:00:00')"));
    frmLogins f;
    choose(f, QStringLiteral("Old"));
    // A NULL Edate shows the session's text for today.
    QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtRegOn"))->text(), app::session().TodayText);
    choose(f, QStringLiteral("New"));
    QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtRegOn"))->text(),
             QStringLiteral("2026-02-03 00:00:00"));
    // The list is sorted.
    QCOMPARE(f.findChild<QComboBox*>(QStringLiteral("CmbLogin"))->itemText(0), QStringLiteral("New"));
}

void TestLogins::enterAllMenu()
{
    // menuname is left holding one item that is not in the catalogue; cmdEnterAllMenu must remove
    // it and write the full catalogue.
    Gateway::shared().execute(QStringLiteral("delete from menuname"));
    Gateway::shared().execute(
        QStringLiteral("insert into menuname values ('Gone', 'mnuGone', 'Menu', NULL)"));
    // Grants the Login right to "boss" while the session user is "BOSS", so openForm below can
    // open the form, and rights match without regard to case.
    Gateway::shared().execute(
        QStringLiteral("insert into loginrights (SrNo, DisplayMnu, updLogin) values (0, 'Login', 'boss')"));
    forms::MDIForm1 main;
    auto* f = qobject_cast<frmLogins*>(main.openForm(QStringLiteral("mnuLogins")));
    QVERIFY(f);
    click(*f, "cmdEnterAllMenu");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Updated")});
    // QTRY because the subwindow closes through the event loop, not within the click.
    QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0); // the window closed
    // The comparisons inside sum() give 0 or 1 per row, so each sum counts the matching rows.
    db::ResultSet rs = Gateway::shared().query(QStringLiteral(
        "select sum(DispName='Clients'), sum(DispName='Gone'), sum(MnuType='Menu'), sum(MnuType='Reports'), "
        "sum(DispName='File'), sum(ProgName='muQueryGenator') from menuname"));
    // Two items carry the caption Clients, a menu item and a report item.
    QCOMPARE(rs.field(0).toInt(), 2);
    QCOMPARE(rs.field(1).toInt(), 0);
    QCOMPARE(rs.field(2).toInt(), 24); // Settings, Query Generator and Override credit limit among them
    QCOMPARE(rs.field(3).toInt(), 9);  // the reorder list and the day at a glance among them
    QCOMPARE(rs.field(4).toInt(), 1);  // top-level menus are items too
    QCOMPARE(rs.field(5).toInt(), 1);  // a right of its own
    // Reopening the form shows a second Clients box, so the rights boxes follow the rewritten
    // catalogue.
    auto* again = qobject_cast<frmLogins*>(main.openForm(QStringLiteral("mnuLogins")));
    QVERIFY(box(*again, QStringLiteral("Clients"), 1));
}

void TestLogins::selectAndDeselectAll()
{
    frmLogins f;
    click(f, "cmdSelectAll");
    for (QCheckBox* b : f.rightsBoxes())
        QVERIFY(b->isChecked());
    // The count follows the catalogue rebuilt in init.
    QCOMPARE(f.rightsBoxes().size(), 33);
    click(f, "cmdDeselectAll");
    for (QCheckBox* b : f.rightsBoxes())
        QVERIFY(!b->isChecked());
}

QTEST_MAIN(TestLogins)
#include "tst_logins.moc"
