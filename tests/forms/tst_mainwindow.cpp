/*
 * Qt Test cases for the main MDI window, MDIForm1. They cover enabling menu items and bar buttons
 * from the rights granted to the current user, opening registered forms in the MDI area, the
 * status bar, the reorder count button, menu mnemonics and the Window menu. initTestCase registers
 * factories that build bare widgets named after their key, so a case sees what opened from the
 * subwindow count and the widget's objectName. init empties the tables and sets user CLERK; grants
 * go to lowercase "clerk", so rights are matched without regard to case. Each case grants rights
 * first and then builds its window.
 */
#include "app/MenuCatalogue.h"
#include "app/Session.h"
#include "core/Dates.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/shell/MDIForm1.h"
#include "forms/shell/Program.h"
#include "support/TestDb.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>

using db::Gateway;
using forms::MDIForm1;

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void noRightsOnlyFile();
    void grantedCaptionEnablesEveryItemSoCaptioned();
    void subItemNeedsItsMenu();
    void loginItemOnlyWhenGranted();
    void everyWayInNeedsARight();
    void activeWindowKeepsItsAltLetters();
    void statusBar();
    void reorderCountOpensTheList();
    void keyboardWayOut();
};

void TestMainWindow::initTestCase()
{
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
    forms::Messenger::startRecording();
    // Stand-in forms, so opening can be observed.
    for (const char* key : {"mnuCustomers", "mnuClients", "mnuInvoice", "mnuLogins", "Quotation", "mnuLedger",
                            "rptReorderList"}) {
        const QString name = QString::fromLatin1(key);
        // The key is captured by value, so each factory names its widget after its own key.
        MDIForm1::registerForm(name, [name] {
            auto* w = new QWidget;
            w->setObjectName(name);
            return w;
        });
    }
}

void TestMainWindow::init()
{
    testing::emptyAllTables();
    app::session().CurrentUser = QStringLiteral("CLERK");
}

void TestMainWindow::noRightsOnlyFile()
{
    MDIForm1 w;
    QStringList enabled;
    // Only actions with a rights type count, which leaves out the Window menu and exit actions;
    // with no rights, only the File menu is enabled.
    for (QAction* a : w.findChildren<QAction*>())
        if (!app::RightsType(a->objectName()).isEmpty() && a->isEnabled())
            enabled << a->objectName();
    QCOMPARE(enabled, QStringList{QStringLiteral("mnuFile")});
    QVERIFY(!w.canOpen(QStringLiteral("mnuLogins")));
    QVERIFY(!w.canOpen(QStringLiteral("muQueryGenator")));
    // The query generator needs its own right; the File menu's right does not enable it.
    QVERIFY(!w.item(QStringLiteral("muQueryGenator"))->isEnabled()); // a right of its own
    // No bar button opens anything.
    for (QAction* a : w.findChildren<QAction*>()) {
        // Bar buttons are the actions whose names start with "cmd". Each must be disabled and,
        // when triggered, must still open nothing.
        if (!a->objectName().startsWith(QStringLiteral("cmd")))
            continue;
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        a->trigger();
    }
    // Triggered directly, a disabled menu item still opens no form.
    w.item(QStringLiteral("mnuCustomers"))->trigger();
    QCOMPARE(w.mdiArea()->subWindowList().size(), 0);
}

void TestMainWindow::grantedCaptionEnablesEveryItemSoCaptioned()
{
    // Granting a caption enables every item so captioned. Definations is the caption of the parent
    // menu.
    testing::grantRights(QStringLiteral("clerk"), {QStringLiteral("Clients"), QStringLiteral("Definations")});
    MDIForm1 w;
    QVERIFY(w.item(QStringLiteral("mnuCustomers"))->isEnabled());
    QVERIFY(w.item(QStringLiteral("mnuClients"))->isEnabled()); // the hidden report item too
    QVERIFY(!w.item(QStringLiteral("mnuVendors"))->isEnabled());
    QVERIFY(w.canOpen(QStringLiteral("mnuCustomers")));
    QAction* button = w.findChild<QAction*>(QStringLiteral("cmdClients"));
    QVERIFY(button->isEnabled());
    QVERIFY(!w.findChild<QAction*>(QStringLiteral("cmdLedger"))->isEnabled());
    // Each form opens once; asking again brings it forward.
    button->trigger();
    w.item(QStringLiteral("mnuCustomers"))->trigger();
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(w.mdiArea()->subWindowList().first()->widget()->objectName(), QStringLiteral("mnuCustomers"));
}

void TestMainWindow::subItemNeedsItsMenu()
{
    // The item is enabled by its own caption, but canOpen stays false without a right to its
    // parent menu, Operation.
    testing::grantRights(QStringLiteral("clerk"), {QStringLiteral("Bill / Invoice")});
    MDIForm1 w;
    QVERIFY(w.item(QStringLiteral("mnuInvoice"))->isEnabled());
    QVERIFY(!w.item(QStringLiteral("mnuOperation"))->isEnabled());
    QVERIFY(!w.canOpen(QStringLiteral("mnuInvoice")));
    w.item(QStringLiteral("mnuInvoice"))->trigger(); // as its shortcut would
    QVERIFY(!w.findChild<QAction*>(QStringLiteral("cmdBill"))->isEnabled());
    QVERIFY(!w.findChild<QAction*>(QStringLiteral("cmdQuotation"))->isEnabled());
    QCOMPARE(w.mdiArea()->subWindowList().size(), 0);

    // After a further grant of Operation, a newly built window may open the form, and the
    // Quotation button opens a subwindow.
    testing::grantRights(QStringLiteral("clerk"), {QStringLiteral("Operation")});
    MDIForm1 granted;
    QVERIFY(granted.canOpen(QStringLiteral("mnuInvoice")));
    granted.findChild<QAction*>(QStringLiteral("cmdQuotation"))->trigger();
    QCOMPARE(granted.mdiArea()->subWindowList().size(), 1);
}

void TestMainWindow::loginItemOnlyWhenGranted()
{
    testing::grantRights(QStringLiteral("clerk"), {QStringLiteral("Login")});
    MDIForm1 w;
    QVERIFY(w.canOpen(QStringLiteral("mnuLogins")));
    w.item(QStringLiteral("mnuLogins"))->trigger();
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
}

// Every menu item and bar button that opens a window is in the rights
// catalogue: with every menu of the bar granted but none of their items,
// triggering each one opens nothing.
void TestMainWindow::everyWayInNeedsARight()
{
    QStringList menus;
    for (const app::MenuItem& mi : app::MenuCatalogue()) {
        // Each catalogue entry other than a "-" separator must have a rights type. An entry with
        // an empty parent string is a top-level menu whose caption is collected for the grant.
        const QString name = QString::fromLatin1(mi.controlName);
        if (QLatin1String(mi.caption) != QLatin1String("-"))
            QVERIFY2(!app::RightsType(name).isEmpty(), qPrintable(name));
        if (!*mi.parent)
            menus << QString::fromLatin1(mi.caption);
        // Every control name gets a factory, so any item that did open a form would show up as a
        // subwindow.
        MDIForm1::registerForm(name, [name] {
            auto* w = new QWidget;
            w->setObjectName(name);
            return w;
        });
    }
    testing::grantRights(QStringLiteral("clerk"), menus);
    MDIForm1 w;
    const QSet<QString> wayOut{QStringLiteral("actExit"), QStringLiteral("actCloseWindow"),
                               QStringLiteral("actCloseAll")};
    int tried = 0;
    for (QAction* a : w.findChildren<QAction*>()) {
        const QString name = a->objectName();
        // Separators, submenu titles, the ways out and unnamed actions are skipped; every other
        // action is triggered.
        if (a->isSeparator() || a->menu() || wayOut.contains(name) || name.isEmpty())
            continue;
        a->trigger();
        ++tried;
        QVERIFY2(w.mdiArea()->subWindowList().isEmpty(), qPrintable(name + QStringLiteral(" opened")));
        // Fails only when an active modal widget stands beside more than two top-level windows,
        // that is, when an item raised a dialog.
        QVERIFY2(QApplication::topLevelWidgets().size() <= 2 || !QApplication::activeModalWidget(),
                 qPrintable(name));
    }
    // Makes sure the loop really exercised the items and did not pass by skipping them all.
    QVERIFY(tried >= 30);
}

// Alt+R in a window with "Show &Report" is the window's: the Reports menu
// gives its letter up while that window is active, and takes it back after.
void TestMainWindow::activeWindowKeepsItsAltLetters()
{
    // A form whose button uses Alt+R, the same letter as the Reports menu.
    MDIForm1::registerForm(QStringLiteral("rptProfitLoss"), [] {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("rptProfitLoss"));
        auto* show = new QPushButton(QStringLiteral("Show &Report"), w);
        show->setObjectName(QStringLiteral("cmdShow"));
        return w;
    });
    MDIForm1 w;
    w.show();
    auto* reports = w.findChild<QMenu*>(QStringLiteral("mnuReports"));
    QCOMPARE(reports->title(), QStringLiteral("&Reports"));
    QWidget* form = w.openForm(QStringLiteral("rptProfitLoss"));
    QVERIFY(form);
    // QTRY because the title changes when the subwindow becomes active, after the event loop runs.
    QTRY_COMPARE(reports->title(), QStringLiteral("Reports"));
    // Menus whose letter the form does not use keep their mnemonic.
    QCOMPARE(w.findChild<QMenu*>(QStringLiteral("mnuOperation"))->title(), QStringLiteral("&Operation"));
    w.mdiArea()->closeAllSubWindows();
    QTRY_COMPARE(reports->title(), QStringLiteral("&Reports"));
}

void TestMainWindow::statusBar()
{
    MDIForm1 w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Zorvane Solution"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("panelUser"))->text(), QStringLiteral("Login :  CLERK"));
    // The closing panel shows yesterday's date in the short format of core::shortDate.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("panelClosing"))->text(),
             QStringLiteral("Last Closing on : ") + core::shortDate(QDate::currentDate().addDays(-1)));
    // From now on audit entries carry the moment the window loaded.
    QVERIFY(qAbs(app::session().ClosingDate.addDays(1).secsTo(QDateTime::currentDateTime())) < 60);
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("panelLoginAt"))
                ->text()
                .startsWith(QStringLiteral("Login at : ")));
}

// The count of items to reorder stands in the status bar of those who may
// open the reorder list, and opens it.
void TestMainWindow::reorderCountOpensTheList()
{
    // The expected counts fit counting enabled items that have a MinStk at or above OpStk+PrcStk.
    // Low 1+1=2 ≤ 2 and Lower 0−1=−1 ≤ 3 count; Plenty 9 > 3 does not; Unset has no MinStk and
    // Disabled is disabled.
    Gateway::shared().execute(
        QStringLiteral("insert into items (itmID, ItmName, OpStk, PrcStk, MinStk, dsable) values "
                       "(1, 'Low', 1, 1, 2, 0), (2, 'Lower', 0, -1, 3, 0), (3, 'Plenty', 9, 0, 3, 0), "
                       "(4, 'Unset', 0, 0, null, 0), (5, 'Disabled', 0, 0, 3, 1)"));
    {
        MDIForm1 without;
        // Without the rights the button is not created at all, so findChild returns null.
        QVERIFY(!without.findChild<QPushButton*>(QStringLiteral("cmdReorderCount")));
    }
    testing::grantRights(QStringLiteral("clerk"),
                         {QStringLiteral("Reports"), QStringLiteral("Reorder List")});
    MDIForm1 w;
    auto* count = w.findChild<QPushButton*>(QStringLiteral("cmdReorderCount"));
    QVERIFY(count);
    QCOMPARE(count->text(), QStringLiteral("2 items to reorder"));
    // Lower becomes 0+5=5 > 3, leaving one item.
    Gateway::shared().execute(QStringLiteral("update items set PrcStk = 5 where itmID = 2"));
    // The count refreshes only when asked; the update above changes nothing on its own.
    w.showReorderCount();
    QCOMPARE(count->text(), QStringLiteral("1 item to reorder"));
    count->click();
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(w.mdiArea()->subWindowList().first()->widget()->objectName(), QStringLiteral("rptReorderList"));
}

// Exit, the Window menu and mnemonics are there for everybody, and the
// program has an icon of its own.
void TestMainWindow::keyboardWayOut()
{
    // Grants the parents of Bill / Invoice and Ledger as well, so both forms can open.
    testing::grantRights(QStringLiteral("clerk"),
                         {QStringLiteral("Operation"), QStringLiteral("Bill / Invoice"),
                          QStringLiteral("Reports"), QStringLiteral("Ledger")});
    MDIForm1 w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.findChild<QAction*>(QStringLiteral("actExit"))->isEnabled());
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    // Menu bar titles keep their & mnemonics, Window menu included.
    QCOMPARE(titles, QStringList({"&File", "&Definations", "&Operation", "&Reports", "&Admin", "&Window"}));
    QVERIFY(w.item(QStringLiteral("mnuOperation"))->isEnabled()); // rights still go by the caption

    w.item(QStringLiteral("mnuInvoice"))->trigger();
    w.item(QStringLiteral("mnuLedger"))->trigger();
    auto* window = w.findChild<QMenu*>(QStringLiteral("menuWindow"));
    // Emitting aboutToShow fills the Window menu with one checkable entry per open subwindow,
    // without showing the menu.
    emit window->aboutToShow();
    QStringList listed;
    for (QAction* a : window->actions())
        if (a->isCheckable())
            listed << a->text();
    QCOMPARE(listed.size(), 2);
    QAction* close = w.findChild<QAction*>(QStringLiteral("actCloseWindow"));
    QCOMPARE(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    close->trigger();
    // Ctrl+F4 closes only the active subwindow; QTRY waits for the deferred close.
    QTRY_COMPARE(w.mdiArea()->subWindowList().size(), 1);

    QVERIFY(!forms::ProgramIcon().availableSizes().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
