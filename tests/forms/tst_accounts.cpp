/*
 * These tests drive the client and vendor account forms through their boxes and buttons against a
 * fresh database. They check the stored ac_subcodes row, the log, the recorded messages and what
 * the form shows afterwards. Messenger records messages from initTestCase on instead of showing
 * them; init clears that record, empties all tables, adds two districts and sets the current user
 * before each test. Questions take their answers from the list given to Messenger::setNextAnswers,
 * so a test sets up a dialog before the click that raises it. A second Gateway, opened with the
 * shared connection's settings, acts as another workstation that changes or deletes the record
 * while a form holds it.
 */
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/DataGrid.h"
#include "forms/common/Messenger.h"
#include "forms/master/AccountForm.h"
#include "forms/shell/MDIForm1.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using db::Gateway;
using forms::Messenger;
using namespace testing;

class TestAccounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstClientNumberedZero();
    void openingBalanceSplit_data();
    void openingBalanceSplit();
    void vendorKeepsEmptyMobile();
    void failedUpdateChangesNothing_data();
    void failedUpdateChangesNothing();
    void renameOnlyByTheNamedUser();
    void vendorKeepsItsType();
    void deleteAccount();
    void updateOfDeletedAccountSaysSo();
    void changeOnAnotherWorkstationAsked_data();
    void changeOnAnotherWorkstationAsked();
    void activationKeepsTyping();
    void nameRequiredBalanceAndLimitShown_data();
    void nameRequiredBalanceAndLimitShown();
    void searchAndLongLists();

private:
    // Fetches every column of one account as a list, or an empty list when the Id is absent;
    // failedUpdateChangesNothing compares two such lists to show that no column changed.
    static QVariantList row(qint64 id)
    {
        db::ResultSet rs =
            Gateway::shared().query(QStringLiteral("select * from ac_subcodes where Id = ?"), {id});
        return rs.eof() ? QVariantList() : rs.rows().first();
    }
    // Stores an account directly, without a form, with most boxes filled, so a later save shows
    // whether the form keeps or rewrites them; FormName is Clients even when the type is Vendor.
    static void addAccount(qint64 id, const QString& name, const QString& type)
    {
        Gateway::shared().execute(
            QStringLiteral(
                "insert into ac_subcodes (Id, SubAc, ClientType, FormName, Mobile, PostalCode, Country, "
                "OpeningBalance, CreditLimit, FixPerage, Districts) values (?, ?, ?, 'Clients', '0300', "
                "54000, "
                "'Pakistan', 100, 5000, 2, 'Lahore')"),
            {id, name, type});
    }
};

void TestAccounts::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    // Recording stays on for the whole run; only the record is cleared per test.
    Messenger::startRecording();
}

void TestAccounts::init()
{
    emptyAllTables();
    Gateway::shared().execute(
        QStringLiteral("insert into districts (DisID, DisName) values (0, 'Lahore'), (1, 'Multan')"));
    // Saves stamp Eby with this user, as firstClientNumberedZero checks.
    app::session().CurrentUser = QStringLiteral("ALI");
    Messenger::clearRecorded();
}

void TestAccounts::firstClientNumberedZero()
{
    forms::FrmClietns f;
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // With no account stored, the first customer number proposed is 0, and the country box starts
    // filled.
    QCOMPARE(text(&f, "txtCustomerNo"), QStringLiteral("0"));
    QCOMPARE(text(&f, "txtCountry"), QStringLiteral("Pakistan"));
    setText(&f, "ClientName", QStringLiteral("O'Brien Traders"));
    choose(&f, "CmbDistrcit", QStringLiteral("Multan"));
    // Focus is in the credit limit when Save is clicked, so the focus check below shows that the
    // form moves it back to the name.
    child<QLineEdit>(&f, "txtCreditLimit")->setFocus();
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Saved")});
    // The next client starts at the name, not where the last one ended.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ClientName"));
    QCOMPARE(Messenger::recorded()[0].title, QStringLiteral("QUORBE"));
    db::ResultSet rs =
        Gateway::shared().query(QStringLiteral("select Id, SubAc, Mobile, Office, Voice, PostalCode, "
                                               "CustomerNo, VendorNo, ClientType, FormName, Districts, "
                                               "OpeningBalance, Country, Eby from ac_subcodes"));
    QCOMPARE(rs.field(0).toInt(), 0);
    QCOMPARE(rs.text(1), QStringLiteral("O'Brien Traders"));
    QCOMPARE(rs.text(2), QStringLiteral("0")); // empty phone and fax of a client: 0
    QCOMPARE(rs.text(3), QStringLiteral("0"));
    // Voice stays empty, while PostalCode and CustomerNo store 0 and VendorNo stays NULL for a
    // client.
    QCOMPARE(rs.text(4), QString());
    QCOMPARE(rs.field(5).toInt(), 0);
    QCOMPARE(rs.field(6).toInt(), 0);
    QVERIFY(rs.isNull(7));
    QCOMPARE(rs.text(8), QStringLiteral("Clients"));
    QCOMPARE(rs.text(9), QStringLiteral("Clients"));
    QCOMPARE(rs.text(10), QStringLiteral("Multan"));
    QCOMPARE(rs.field(11).toDouble(), 0.0);
    QCOMPARE(rs.text(12), QStringLiteral("Pakistan"));
    QCOMPARE(rs.text(13), QStringLiteral("ALI"));
    // The log line is compared exactly, spaces included.
    QCOMPARE(Gateway::shared().query(QStringLiteral("select Descr from logprofile")).text(0),
             QStringLiteral("Client Saved - O'Brien Traders OP - 0 - CR -  TYPE "));
    // Still new mode, next number proposed; a second account of the same name is stored too.
    QCOMPARE(text(&f, "txtCustomerNo"), QStringLiteral("1"));
    setText(&f, "ClientName", QStringLiteral("O'Brien Traders"));
    click(&f, "CmdSave");
    // The same name saved twice gives two rows.
    QCOMPARE(rowCount(QStringLiteral("ac_subcodes")), 2);
}

void TestAccounts::openingBalanceSplit_data()
{
    QTest::addColumn<QString>("balance");
    QTest::addColumn<double>("debit");
    QTest::addColumn<double>("credit");
    // A signed balance, then the expected split: a negative balance goes to OpCredit as its size,
    // a positive one to OpDebit, and OpeningBalance keeps the sign; -250 gives debit 0 and credit
    // 250.
    QTest::newRow("credit") << "-250" << 0.0 << 250.0;
    QTest::newRow("zero") << "0" << 0.0 << 0.0;
    QTest::newRow("debit") << "300.5" << 300.5 << 0.0;
}

void TestAccounts::openingBalanceSplit()
{
    QFETCH(QString, balance);
    QFETCH(double, debit);
    QFETCH(double, credit);
    const auto check = [&](qint64 id) {
        db::ResultSet rs = Gateway::shared().query(
            QStringLiteral("select OpDebit, OpCredit, OpeningBalance from ac_subcodes where Id = ?"), {id});
        QCOMPARE(rs.field(0).toDouble(), debit);
        QCOMPARE(rs.field(1).toDouble(), credit);
        QCOMPARE(rs.field(2).toDouble(), balance.toDouble());
    };
    forms::FrmClietns f;
    setText(&f, "ClientName", QStringLiteral("New"));
    setText(&f, "txtOpBal", balance);
    click(&f, "CmdSave");
    // The table was empty, so the new account is Id 0.
    check(0);
    // An update splits the loaded balance again.
    addAccount(7, QStringLiteral("Old"), QStringLiteral("Clients"));
    // The same form then loads account 7, which addAccount stored with balance 100, and overwrites
    // the balance; the update must split the new figure, not keep the old ones.
    f.LoadAccount(7);
    setText(&f, "txtOpBal", balance);
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is Updated"));
    check(7);
}

void TestAccounts::vendorKeepsEmptyMobile()
{
    forms::frmVendor f;
    // The vendor form has no delete button at all.
    QVERIFY(!f.findChild<QPushButton*>(QStringLiteral("CmdDelete")));
    setText(&f, "ClientName", QStringLiteral("Paper Mills"));
    setText(&f, "txtAttn", QStringLiteral("Accounts"));
    click(&f, "CmdSave");
    db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("select Mobile, Office, ClientType, VendorNo, CustomerNo, Attn from ac_subcodes"));
    // A client's empty Mobile is stored as 0, but a vendor's is stored as an empty string, not
    // NULL; VendorNo gets 0 and CustomerNo stays NULL.
    QCOMPARE(rs.text(0), QString());
    QVERIFY(!rs.isNull(0));
    QCOMPARE(rs.text(1), QString());
    QCOMPARE(rs.text(2), QStringLiteral("Vendor"));
    QCOMPARE(rs.field(3).toInt(), 0);
    QVERIFY(rs.isNull(4));
    QCOMPARE(rs.text(5), QStringLiteral("Accounts"));
}

void TestAccounts::failedUpdateChangesNothing_data()
{
    QTest::addColumn<bool>("vendor");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("errors");
    // Each row gives whether the vendor form is used, the box that gets a bad value, the value,
    // and the most refusal messages allowed besides the vendor notice.
    QTest::newRow("client postal code") << false << "txtPostalCode"
                                        << "54-A" << 1;
    QTest::newRow("client credit limit") << false << "txtCreditLimit"
                                         << "lots" << 1;
    QTest::newRow("client opening balance") << false << "txtOpBal"
                                            << "12abc" << 2;
    QTest::newRow("vendor postal code") << true << "txtPostalCode"
                                        << "x" << 1;
    QTest::newRow("vendor balance and commission") << true << "txtOpBal"
                                                   << "abc" << 2;
}

void TestAccounts::failedUpdateChangesNothing()
{
    QFETCH(bool, vendor);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, errors);
    addAccount(3, QStringLiteral("Acme"), vendor ? QStringLiteral("Vendor") : QStringLiteral("Clients"));
    // The stored row before the attempt; after the refused save it must be equal column for
    // column.
    const QVariantList before = row(3);
    std::unique_ptr<forms::AccountForm> f(vendor ? static_cast<forms::AccountForm*>(new forms::frmVendor)
                                                 : new forms::FrmClietns);
    f->LoadAccount(3);
    // Good changes to email and contact go in first, so a save that stored only part of the form
    // would change the row.
    setText(f.get(), "txtEmail", QStringLiteral("new@example.com"));
    setText(f.get(), "txtCP", QStringLiteral("Someone"));
    setText(f.get(), field.toLatin1().constData(), value);
    // Cleared after loading, so only the save's messages are counted.
    Messenger::clearRecorded();
    click(f.get(), "CmdSave");
    QCOMPARE(row(3), before);
    QStringList shown = Messenger::recordedTexts();
    if (vendor)
        QCOMPARE(shown.takeFirst(), QStringLiteral("Client Name Updation is Tempraroy"));
    QVERIFY2(shown.size() >= 1 && shown.size() <= errors, qPrintable(shown.join(u'|')));
    QVERIFY(!shown.contains(QStringLiteral("Record is Updated")));
    // Every field that cannot be stored is named in one refusal.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("Not saved:")), qPrintable(shown[0]));
    QCOMPARE(text(f.get(), "txtEmail"), QStringLiteral("new@example.com")); // nothing typed is lost
    // A refused update writes no log line.
    QCOMPARE(rowCount(QStringLiteral("logprofile")), 0);
}

void TestAccounts::renameOnlyByTheNamedUser()
{
    addAccount(3, QStringLiteral("Acme"), QStringLiteral("Clients"));
    forms::FrmClietns f;
    f.LoadAccount(3);
    setText(&f, "ClientName", QStringLiteral("Acme & Sons"));
    // The mobile is emptied in an update, where it is stored as typed.
    setText(&f, "txtMobile", QString());
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Updated")});
    QCOMPARE(Messenger::recorded()[0].title, QStringLiteral("Quorbe"));
    db::ResultSet rs = Gateway::shared().query(QStringLiteral("select SubAc, Mobile from ac_subcodes"));
    // The first user's rename is reported as updated, yet the stored name stays Acme.
    QCOMPARE(rs.text(0), QStringLiteral("Acme"));
    QCOMPARE(rs.text(1), QString()); // an update stores the empty phone as typed
    // After an update the button still reads Save with its shortcut.
    QCOMPARE(child<QPushButton>(&f, "CmdSave")->text(), QStringLiteral("&Save"));

    // Under another current user, the same rename is stored.
    app::session().CurrentUser = QStringLiteral("TREVIK");
    f.LoadAccount(3);
    setText(&f, "ClientName", QStringLiteral("Acme & Sons"));
    click(&f, "CmdSave");
    QCOMPARE(Gateway::shared().query(QStringLiteral("select SubAc from ac_subcodes")).text(0),
             QStringLiteral("Acme & Sons"));
}

void TestAccounts::vendorKeepsItsType()
{
    addAccount(4, QStringLiteral("Mills"), QStringLiteral("Vendor"));
    forms::frmVendor f;
    f.LoadAccount(4);
    // The type changes behind the form and the form reloads it; the save must write back the
    // loaded type rather than Vendor.
    Gateway::shared().execute(QStringLiteral("update ac_subcodes set ClientType = 'Supplier' where Id = 4"));
    f.LoadAccount(4);
    setText(&f, "txtCP", QStringLiteral("Bilal"));
    click(&f, "CmdSave");
    QCOMPARE(Messenger::recordedTexts(), QStringList({QStringLiteral("Client Name Updation is Tempraroy"),
                                                      QStringLiteral("Record is Updated")}));
    db::ResultSet rs =
        Gateway::shared().query(QStringLiteral("select ClientType, ContactPerson from ac_subcodes"));
    QCOMPARE(rs.text(0), QStringLiteral("Supplier"));
    QCOMPARE(rs.text(1), QStringLiteral("Bilal"));
    // Still showing the same vendor: Save updates it again.
    QCOMPARE(text(&f, "txtCP"), QStringLiteral("Bilal"));
    setText(&f, "txtCP", QStringLiteral("Bilal Khan"));
    click(&f, "CmdSave");
    // Nothing was cleared between the saves: two messages from the first save and two from the
    // second make 4.
    QCOMPARE(Messenger::recordedTexts().size(), 4);
    QCOMPARE(Gateway::shared().query(QStringLiteral("select ContactPerson from ac_subcodes")).text(0),
             QStringLiteral("Bilal Khan"));
}

void TestAccounts::deleteAccount()
{
    addAccount(3, QStringLiteral("Acme"), QStringLiteral("Clients"));
    forms::FrmClietns f;
    // With nothing loaded there is one message, it is not a question, and no row is deleted.
    click(&f, "CmdDelete"); // nothing loaded
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY(!Messenger::recorded()[0].question);
    QCOMPARE(rowCount(QStringLiteral("ac_subcodes")), 1);

    f.LoadAccount(3);
    Messenger::clearRecorded();
    // The first question is answered no, so the account stays.
    Messenger::setNextAnswers({false});
    click(&f, "CmdDelete");
    QCOMPARE(rowCount(QStringLiteral("ac_subcodes")), 1);
    QCOMPARE(Messenger::recorded()[0].text, QStringLiteral("         Are You sure to delete\nAcme"));
    QCOMPARE(Messenger::recorded()[0].title, QStringLiteral("Exit"));
    Messenger::clearRecorded();
    // No answer is scripted for this click; the test expects it to confirm and delete the account.
    click(&f, "CmdDelete");
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is deleted"));
    QCOMPARE(rowCount(QStringLiteral("ac_subcodes")), 0);
}

void TestAccounts::searchAndLongLists()
{
    // More rows than a 16-bit counter holds.
    Gateway::shared().execute(
        QStringLiteral("insert into ac_subcodes (Id, SubAc, ClientType, Districts, dsable) "
                       "select seq, concat('Client ', seq), 'Clients', if(seq % 2, 'Lahore', 'Multan'), 0 "
                       "from seq_1_to_40000"));
    Gateway::shared().execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ClientType, Districts, "
                                             "dsable) values (40001, 'O''Brien', 'Clients', 'Multan', 0), "
                                             "(40002, 'O''Brien Mills', 'Vendor', 'Multan', 0)"));
    forms::FrmClietns f;
    auto* grid = child<forms::DataGrid>(&f, "FGrid");
    // The grid lists clients: the 40000 generated ones plus the added client make 40001 rows, and
    // the vendor is left out; the last row, index 40000, holds Id 40001.
    QCOMPARE(grid->rows(), 40001);
    QCOMPARE(grid->text(40000, 0), QStringLiteral("40001"));
    setText(&f, "txtSearch", QStringLiteral("O'B"));
    choose(&f, "CmbCity", QStringLiteral("Multan"));
    QTest::keyClick(child<QComboBox>(&f, "CmbCity"), Qt::Key_Return); // Enter in the City list searches
    // The search text and the city leave one row: the vendor's name also matches but the vendor is
    // not listed, and no generated name contains an apostrophe.
    QCOMPARE(grid->rows(), 1);
    QCOMPARE(grid->text(0, 2), QStringLiteral("O'Brien"));
    // Double-clicking the row loads the account into the entry boxes, district included.
    emit grid->rowDoubleClicked(0);
    QCOMPARE(text(&f, "ClientName"), QStringLiteral("O'Brien"));
    QCOMPARE(child<QComboBox>(&f, "CmbDistrcit")->currentText(), QStringLiteral("Multan"));
}

void TestAccounts::updateOfDeletedAccountSaysSo()
{
    addAccount(3, QStringLiteral("Acme"), QStringLiteral("Clients"));
    forms::FrmClietns f;
    f.LoadAccount(3);
    setText(&f, "txtEmail", QStringLiteral("new@example.com"));
    // Another workstation deletes it meanwhile.
    Gateway other;
    other.open(Gateway::shared().settings());
    // The other connection deletes the row after the form has loaded it and before Save.
    other.execute(QStringLiteral("delete from ac_subcodes where Id = 3"));
    click(&f, "CmdSave");
    // The update finds no row: one message says the account is no longer stored, no row is written
    // again, and the typed email stays in its box.
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY2(Messenger::recordedTexts()[0].contains(QStringLiteral("no longer stored")),
             qPrintable(Messenger::recordedTexts()[0]));
    QCOMPARE(rowCount(QStringLiteral("ac_subcodes")), 0);
    QCOMPARE(text(&f, "txtEmail"), QStringLiteral("new@example.com"));

    // Deleting it again says so too.
    Messenger::clearRecorded();
    click(&f, "CmdDelete");
    QVERIFY2(Messenger::recordedTexts().last().contains(QStringLiteral("no longer stored")),
             qPrintable(Messenger::recordedTexts().join(u'|')));
}

void TestAccounts::changeOnAnotherWorkstationAsked_data()
{
    QTest::addColumn<bool>("overwrite");
    // true answers the conflict question yes and overwrites; false answers no.
    QTest::newRow("overwrite") << true;
    QTest::newRow("reload") << false;
}

void TestAccounts::changeOnAnotherWorkstationAsked()
{
    QFETCH(bool, overwrite);
    addAccount(3, QStringLiteral("Acme"), QStringLiteral("Vendor"));
    forms::frmVendor f;
    f.LoadAccount(3);
    setText(&f, "txtEmail", QStringLiteral("mine@example.com"));
    Gateway other;
    other.open(Gateway::shared().settings());
    // Changes made through another connection after the form loaded the record make Save ask
    // first.
    other.execute(
        QStringLiteral("update ac_subcodes set Email = 'theirs@example.com', Attn = 'Bo' where Id = 3"));
    Messenger::setNextAnswers({overwrite});
    click(&f, "CmdSave");
    // Some recorded question must mention the other workstation; other messages, such as the
    // vendor notice, may come before it.
    QVERIFY(std::any_of(
        Messenger::recorded().begin(), Messenger::recorded().end(), [](const Messenger::Message& m) {
            return m.question && m.text.contains(QStringLiteral("changed on another workstation"));
        }));
    const db::ResultSet rs =
        Gateway::shared().query(QStringLiteral("select Email, Attn from ac_subcodes where Id = 3"));
    if (overwrite) {
        QCOMPARE(rs.text(0), QStringLiteral("mine@example.com"));
        QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is Updated"));
    } else {
        // Answering no leaves their email stored, and the form reloads and shows it.
        QCOMPARE(rs.text(0), QStringLiteral("theirs@example.com"));
        QCOMPARE(text(&f, "txtEmail"), QStringLiteral("theirs@example.com")); // shown as it is now
        QVERIFY(!Messenger::recordedTexts().contains(QStringLiteral("Record is Updated")));
        // Saved again, the reloaded record is not a conflict any more.
        Messenger::clearRecorded();
        setText(&f, "txtEmail", QStringLiteral("again@example.com"));
        click(&f, "CmdSave");
        QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is Updated"));
    }
}

// Coming back from another application is no switch between the program's
// windows; and no switch throws typed input away.
void TestAccounts::activationKeepsTyping()
{
    // openForm finds forms by menu name only after RegisterForms.
    forms::RegisterForms();
    forms::MDIForm1 main;
    main.show();
    QWidget* clients = main.openForm(QStringLiteral("mnuCustomers"));
    QMdiSubWindow* clientsWindow = main.mdiArea()->activeSubWindow();
    QVERIFY(clients && clientsWindow);
    auto* name = child<QLineEdit>(clients, "ClientName");
    QVERIFY(!name->isVisible()); // the list is in front when it opens
    // Add New brings the entry boxes to the front, so the typed name goes into a visible box.
    click(clients, "lblAddNew");
    QTest::keyClicks(name, QStringLiteral("Acme"));
    const auto visitAnotherApplication = [&] {
        // Events sent straight to the MDI area, deactivate then activate, as when the user leaves
        // for another application and returns.
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(main.mdiArea(), &away);
        QEvent back(QEvent::WindowActivate);
        QApplication::sendEvent(main.mdiArea(), &back);
    };
    visitAnotherApplication();
    QVERIFY(name->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Acme"));

    // To the items window and back: the typed name stays, entry in front.
    main.openForm(QStringLiteral("mnuInventory"));
    // Activating the clients window again is a switch between the program's own windows.
    main.mdiArea()->setActiveSubWindow(clientsWindow);
    QVERIFY(name->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Acme"));

    // Nothing typed: a switch puts the list in front, as it always did.
    click(clients, "CmdClear");
    main.openForm(QStringLiteral("mnuInventory"));
    main.mdiArea()->setActiveSubWindow(clientsWindow);
    QVERIFY(!name->isVisible());
}

void TestAccounts::nameRequiredBalanceAndLimitShown_data()
{
    QTest::addColumn<bool>("vendor");
    QTest::newRow("client") << false;
    QTest::newRow("vendor") << true;
}

void TestAccounts::nameRequiredBalanceAndLimitShown()
{
    QFETCH(bool, vendor);
    std::unique_ptr<forms::AccountForm> f(vendor ? static_cast<forms::AccountForm*>(new forms::frmVendor)
                                                 : new forms::FrmClietns);
    // Opening balance and credit limit are entered with the account.
    for (const char* name : {"txtOpBal", "txtCreditLimit"})
        QVERIFY(child<QLineEdit>(f.get(), name)->isVisibleTo(child<QWidget>(f.get(), "fraEntry")));
    // Balance and limit are typed, but the name is left empty.
    setText(f.get(), "txtOpBal", QStringLiteral("-250"));
    setText(f.get(), "txtCreditLimit", QStringLiteral("5000"));
    click(f.get(), "CmdSave");
    // The refusal names only the empty name, and nothing is stored.
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{QStringLiteral("Not saved:\nCompany: must be filled in.")});
    QCOMPARE(rowCount(QStringLiteral("ac_subcodes")), 0);
    Messenger::clearRecorded();
    setText(f.get(), "ClientName", QStringLiteral("Acme"));
    click(f.get(), "CmdSave");
    // With the name filled, the same entry saves: -250 splits into credit 250 and debit 0, and the
    // limit of 5000 is stored.
    QCOMPARE(Messenger::recordedTexts(), QStringList{QStringLiteral("Record is Saved")});
    const db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("select OpDebit, OpCredit, OpeningBalance, CreditLimit from ac_subcodes"));
    QCOMPARE(rs.field(0).toDouble(), 0.0);
    QCOMPARE(rs.field(1).toDouble(), 250.0);
    QCOMPARE(rs.field(2).toDouble(), -250.0);
    QCOMPARE(rs.field(3).toDouble(), 5000.0);
}

QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
