// Closing a window never throws away what the user typed unasked: Save,
// Discard or Cancel, and Cancel keeps everything as it was.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/documents/FrmBill.h"
#include "forms/reports/Rpt_Bill.h"
#include "forms/shell/MDIForm1.h"
#include "store/Cash.h"
#include "store/Document.h"
#include "store/Refusal.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using db::Gateway;
using forms::MDIForm1;
using forms::Messenger;
using namespace testing;

// QtTest runs initTestCase once and then init before each test slot, so every test starts from the
// rows init writes and an empty message record.
class TestClosing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void typingIsKeptOrDiscardedAsChosen_data();
    void typingIsKeptOrDiscardedAsChosen();
    void saveChosenStoresTheBill();
    void exitKeepsTheProgramOpenOnCancel();
    void secondUpdateOfOneBillIsToldAndKept();
    void secondUpdateOfOnePaymentIsRefused();
    void enterPressesTheFocusedButton();
};

void TestClosing::initTestCase()
{
    // The schema is created in a fresh database before the session is set up, and the forms are
    // registered so that MDIForm1::openForm can open them by menu key.
    freshDatabase();
    createSchema();
    app::InitSession();
    forms::RegisterForms();
    // With recording on, Messenger keeps each message in recorded() and takes its answers from the
    // queued choices, so no test waits on a dialog.
    Messenger::startRecording();
}

void TestClosing::init()
{
    emptyAllTables();
    // Bolt starts with 40 in stock (PrcStk) at a sale price of 20, and client 1 is the one client;
    // the bill tests choose exactly these.
    Gateway::shared().execute(QStringLiteral(
        "insert into items (itmID, ItmName, OpStk, PrcStk, SalePrice, PurpRICE, PrBundle, dsable) values "
        "(1, 'Bolt', 0, 40, 20, 8, 1, 0)"));
    Gateway::shared().execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ClientType, dsable, "
                                             "OpeningBalance, ProcessBalance, CreditLimit, "
                                             "FixPerage) values (1, 'Acme', 'Clients', 0, 0, 0, 0, 1)"));
    app::session().CurrentUser = QStringLiteral("ALI");
    Messenger::clearRecorded();
}

namespace {

// Types into the window's first box the user can type into.
QLineEdit* typeSomething(QWidget* form, const QString& box)
{
    // The box is found by object name, and QTest::keyClicks sends real key events, so the form
    // sees the same edit a user makes.
    auto* edit = child<QLineEdit>(form, box.toLatin1().constData());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("7"));
    return edit;
}

// The window's own close (its close button, Ctrl+F4).
void closeWindow(QWidget* form)
{
    // The form's parent is the QMdiSubWindow that holds it, and closing that window follows the
    // path of the window's close button.
    qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
}

} // namespace

void TestClosing::typingIsKeptOrDiscardedAsChosen_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("box");
    QTest::newRow("bill") << "mnuInvoice"
                          << "txtRemarks";
    QTest::newRow("client") << "mnuCustomers"
                            << "txtCP";
    QTest::newRow("item") << "mnuInventory"
                          << "txtItm";
    QTest::newRow("recovery") << "mnuRecovery"
                              << "txtAmnt";
    QTest::newRow("payment") << "mnuPayments"
                             << "txtAmnt";
    QTest::newRow("misc") << "mnuMisc"
                          << "txtdesc";
}

void TestClosing::typingIsKeptOrDiscardedAsChosen()
{
    QFETCH(QString, key);
    QFETCH(QString, box);
    MDIForm1 main;
    QWidget* form = main.openForm(key);
    QVERIFY(form);
    // Nothing typed: it closes without a question.
    closeWindow(form);
    QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
    QCOMPARE(Messenger::recorded().size(), 0);

    form = main.openForm(key);
    QLineEdit* edit = typeSomething(form, box);
    const QString typed = edit->text();
    // The queued Cancel answers the one question the close raises, so the window must stay and the
    // typed text must be unchanged.
    Messenger::setNextChoices({Messenger::Choice::Cancel});
    closeWindow(form);
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY(Messenger::recorded().first().text.contains(QStringLiteral("not saved")));
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(edit->text(), typed);

    Messenger::clearRecorded();
    Messenger::setNextChoices({Messenger::Choice::Discard});
    // closeAllSubWindows closes each sub window the way its own close does, so the changed form
    // asks once and Discard lets it close unsaved.
    main.mdiArea()->closeAllSubWindows(); // Close All
    QCOMPARE(Messenger::recorded().size(), 1);
    QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
}

void TestClosing::saveChosenStoresTheBill()
{
    // A bill for client 1 with 2 packs of Bolt at 20 is filled in, then closed with Save chosen at
    // the question.
    MDIForm1 main;
    QWidget* bill = main.openForm(QStringLiteral("mnuInvoice"));
    chooseData(bill, "CmbClients", 1);
    choose(bill, "CmbItem", QStringLiteral("Bolt"));
    setText(bill, "txtNoofPack", QStringLiteral("2"));
    auto* price = child<QLineEdit>(bill, "txtPrice");
    price->setText(QStringLiteral("20"));
    QTest::keyClick(price, Qt::Key_Return);
    Messenger::setNextChoices({Messenger::Choice::Save});
    closeWindow(bill);
    // On failure, QVERIFY2 prints every recorded text joined by '|'.
    QVERIFY2(Messenger::recordedTexts().contains(QStringLiteral("Record is Saved")),
             qPrintable(Messenger::recordedTexts().join(u'|')));
    QCOMPARE(rowCount(QStringLiteral("billmain")), 1);
    // QTRY_VERIFY waits until at most one window is left, since saving may open a print; the loop
    // then checks that the window left is not the bill.
    QTRY_VERIFY(main.mdiArea()->subWindowList().size() <= 1); // the print may be open
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        QVERIFY(sub->widget()->objectName() != bill->objectName());
}

// File > Exit (and the main window's close button) closes every window
// first: Cancel on one keeps the program and that window open.
void TestClosing::exitKeepsTheProgramOpenOnCancel()
{
    MDIForm1 main;
    main.show();
    QWidget* client = main.openForm(QStringLiteral("mnuCustomers"));
    typeSomething(client, QStringLiteral("txtCP"));
    Messenger::setNextChoices({Messenger::Choice::Cancel});
    // QWidget::close returns false when the close is refused, so Cancel on the changed client form
    // keeps the main window open.
    QVERIFY(!main.close());
    QVERIFY(main.isVisible());
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    Messenger::setNextChoices({Messenger::Choice::Discard});
    QVERIFY(main.close());
}

// Two workstations open bill 0; the first saves a change. The second's save
// is refused with who changed it: No keeps its typing on screen and stores
// nothing; Yes saves it over the change.
void TestClosing::secondUpdateOfOneBillIsToldAndKept()
{
    // Two FrmBill forms stand for the two workstations; the first also stores bill 0 before both
    // load it.
    forms::FrmBill first, second;
    chooseData(&first, "CmbClients", 1);
    choose(&first, "CmbItem", QStringLiteral("Bolt"));
    setText(&first, "txtNoofPack", QStringLiteral("2"));
    auto* price = child<QLineEdit>(&first, "txtPrice");
    price->setText(QStringLiteral("20"));
    QTest::keyClick(price, Qt::Key_Return);
    click(&first, "CmdSave");
    closeWindows<forms::Rpt_Bill>();
    QCOMPARE(rowCount(QStringLiteral("billmain")), 1);
    // Both forms load bill 0, so each holds the same stored version before either changes it.
    first.FndNavMain(0);
    second.FndNavMain(0);
    // The first form's change is saved under a second user, so the refusal must name that user;
    // the user is then set back for the second form.
    app::session().CurrentUser = QStringLiteral("SANA");
    setText(&first, "txtRemarks", QStringLiteral("first"));
    click(&first, "CmdSave");
    closeWindows<forms::Rpt_Bill>();
    app::session().CurrentUser = QStringLiteral("ALI");
    setText(&second, "txtRemarks", QStringLiteral("second"));
    Messenger::clearRecorded();
    Messenger::setNextAnswers({false});
    click(&second, "CmdSave");
    QCOMPARE(Messenger::recorded().size(), 1);
    const QString said = Messenger::recordedTexts().first();
    QVERIFY2(said.startsWith(QStringLiteral("This bill was changed on another workstation by SANA on ")),
             qPrintable(said));
    // After No, the stored remark is still the first form's, while the second form keeps its typed
    // remark and its one line.
    QCOMPARE(rowsOf(QStringLiteral("select Remarks from billmain")), QStringList{"Remarks=first"});
    QCOMPARE(text(&second, "txtRemarks"), QStringLiteral("second"));
    QCOMPARE(second.lineCount(), 1);

    Messenger::clearRecorded();
    Messenger::setNextAnswers({true});
    click(&second, "CmdSave");
    closeWindows<forms::Rpt_Bill>();
    QVERIFY(Messenger::recordedTexts().contains(QStringLiteral("Record is Saved")));
    QCOMPARE(rowsOf(QStringLiteral("select Remarks from billmain")), QStringList{"Remarks=second"});
    // The bill's 2 packs take Bolt's 40 from init down to 38; had the overwrite moved the stock
    // again, it would read 36.
    QCOMPARE(stockOf(QStringLiteral("Bolt")), 38.0); // moved once, not twice
}

void TestClosing::secondUpdateOfOnePaymentIsRefused()
{
    store::CashStore payments(store::CashKind::payment());
    QVariantMap row{{QStringLiteral("Clnt"), 1},
                    {QStringLiteral("Operation"), QStringLiteral("DEBIT")},
                    {QStringLiteral("Amnt"), 50.0},
                    {QStringLiteral("Dbt"), 50.0},
                    {QStringLiteral("Credit"), 0.0},
                    {QStringLiteral("Eby"), QStringLiteral("SANA")},
                    {QStringLiteral("dat"), QDateTime(QDate(2026, 12, 1), QTime())}};
    const qint64 number = payments.save(row);
    const QVariantMap shown = payments.load(number);
    row.insert(QStringLiteral("Amnt"), 60.0);
    // An update passes the number and the row as it was loaded; this one stores 60.
    payments.save(row, number, shown); // the first workstation
    row.insert(QStringLiteral("Amnt"), 70.0);
    // The same loaded row no longer matches the stored 60, so the next update throws
    // store::ChangedElsewhere and leaves 60 in place.
    QVERIFY_THROWS_EXCEPTION(store::ChangedElsewhere, payments.save(row, number, shown));
    QCOMPARE(rowsOf(QStringLiteral("select Amnt from adjustments")), QStringList{"Amnt=60"});
    // true as the last argument saves over the other change, storing 70.
    payments.save(row, number, shown, true);
    QCOMPARE(rowsOf(QStringLiteral("select Amnt from adjustments")), QStringList{"Amnt=70"});
}

// Enter on a focused button presses it, in every window.
void TestClosing::enterPressesTheFocusedButton()
{
    MDIForm1 main;
    main.show();
    QWidget* misc = main.openForm(QStringLiteral("mnuMisc"));
    typeSomething(misc, QStringLiteral("txtdesc"));
    QTest::keyClick(child<QPushButton>(misc, "AMButton1"), Qt::Key_Return); // Clear
    QCOMPARE(text(misc, "txtdesc"), QString());
    QWidget* bill = main.openForm(QStringLiteral("mnuInvoice"));
    Messenger::clearRecorded();
    // Key_Enter is used here and Key_Return above, so both keys press buttons; with no saved bill
    // shown, Delete only reports that nothing was deleted.
    QTest::keyClick(child<QPushButton>(bill, "cmdDelete"), Qt::Key_Enter);
    QCOMPARE(Messenger::recordedTexts(), QStringList{"No saved bill is shown: nothing was deleted."});
}

// QTEST_MAIN provides main with the QApplication the widgets need, and the .moc include is
// required because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
