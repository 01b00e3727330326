// Closing a window never throws away what the user typed unasked: Save,
// Discard or Cancel, and Cancel keeps everything as it was.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/shell/MDIForm1.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using db::Gateway;
using forms::MDIForm1;
using forms::Messenger;
using namespace testing;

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
};

void TestClosing::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    forms::RegisterForms();
    Messenger::startRecording();
}

void TestClosing::init()
{
    emptyAllTables();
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
    auto* edit = child<QLineEdit>(form, box.toLatin1().constData());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("7"));
    return edit;
}

// The window's own close (its close button, Ctrl+F4).
void closeWindow(QWidget* form)
{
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
    Messenger::setNextChoices({Messenger::Choice::Cancel});
    closeWindow(form);
    QCOMPARE(Messenger::recorded().size(), 1);
    QVERIFY(Messenger::recorded().first().text.contains(QStringLiteral("not saved")));
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(edit->text(), typed);

    Messenger::clearRecorded();
    Messenger::setNextChoices({Messenger::Choice::Discard});
    main.mdiArea()->closeAllSubWindows(); // Close All
    QCOMPARE(Messenger::recorded().size(), 1);
    QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
}

void TestClosing::saveChosenStoresTheBill()
{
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
    QVERIFY2(Messenger::recordedTexts().contains(QStringLiteral("Record is Saved")),
             qPrintable(Messenger::recordedTexts().join(u'|')));
    QCOMPARE(rowCount(QStringLiteral("billmain")), 1);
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
    QVERIFY(!main.close());
    QVERIFY(main.isVisible());
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    Messenger::setNextChoices({Messenger::Choice::Discard});
    QVERIFY(main.close());
}

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
