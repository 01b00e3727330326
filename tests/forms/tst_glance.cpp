// The day at a glance on the main window: each figure equals the report it
// opens, the rights decide what shows and opens, and a write of this
// workstation is seen at once, or once the figures come out from behind a
// maximised window.
#include "app/Services.h"
#include "app/Session.h"
#include "core/Clock.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/common/StoreCalls.h"
#include "forms/reports/Rpt_Business.h"
#include "forms/reports/Rpt_Recovery.h"
#include "forms/reports/Rpt_Reorder.h"
#include "forms/shell/DayGlance.h"
#include "forms/shell/MDIForm1.h"
#include "reports/ComputedTable.h"
#include "store/Document.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using db::Gateway;
using forms::DayGlance;
using forms::MDIForm1;

namespace {

// Today in these tests: the sample bill's date.
const QDateTime kNow(QDate(2026, 12, 1), QTime(14, 0));

QString day(int daysAgo, const char* time = "10:00:00")
{
    return kNow.date().addDays(-daysAgo).toString(Qt::ISODate) + u' ' + QLatin1String(time);
}

// The figure a tile shows.
QString shown(const MDIForm1& w, const char* tile)
{
    return w.findChild<QLabel*>(QStringLiteral("lblGlance") + QLatin1String(tile))->text();
}

// The report shown in the front window: its total row's text under a
// heading, and the sum of a column over the detail rows a test picks.
const reports::ComputedTable& front(const MDIForm1& w)
{
    auto* window = qobject_cast<forms::ListingWindow*>(w.mdiArea()->activeSubWindow()->widget());
    return *window->viewer()->table();
}

int columnOf(const reports::ComputedTable& t, const QString& header)
{
    for (int c = 0; c < t.columns.size(); ++c)
        if (t.columns[c].header == header)
            return c;
    return -1;
}

QString totalOf(const reports::ComputedTable& t, const QString& header)
{
    for (const reports::TableRow& r : t.rows)
        if (r.kind == reports::TableRow::Kind::Total)
            return r.texts.value(columnOf(t, header));
    return QStringLiteral("no total");
}

double sumOf(const reports::ComputedTable& t, const QString& header, const QString& typeIs)
{
    double sum = 0;
    for (const reports::TableRow& r : t.rows)
        if (r.kind == reports::TableRow::Kind::Detail &&
            r.texts.value(columnOf(t, QStringLiteral("Type"))) == typeIs)
            sum += r.values.value(columnOf(t, header)).toDouble();
    return sum;
}

QString money(double v)
{
    return reports::formatValue(v, reports::Column::Kind::Number, {});
}

} // namespace

class TestGlance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void figuresEqualTheReportsTheyOpen();
    void rightsDecideWhatShowsAndOpens();
    void aWriteIsSeenOnceInSight();
    void aLostConnectionIsNotWaitedFor();

private:
    core::FixedClock m_clock{kNow};
    QString m_database;
};

void TestGlance::initTestCase()
{
    m_database = testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
    forms::Messenger::startRecording();
    forms::RegisterForms();
}

void TestGlance::init()
{
    testing::emptyAllTables();
    app::session().CurrentUser = QStringLiteral("CLERK");
    Gateway& g = Gateway::shared();
    g.execute(
        QStringLiteral("insert into ac_subcodes (Id, SubAc, ClientType, FormName, dsable, Districts) values "
                       "(1, 'Acme', 'Clients', 'Clients', 0, 'Lahore'), "
                       "(2, 'Zafar', 'Clients', 'Clients', 0, 'Lahore')"));
    g.execute(QStringLiteral(
        "insert into items (itmID, ItmName, OpStk, PrcStk, MinStk, SalePrice, dsable) values "
        "(1, 'Bolt', 1, 1, 2, 10, 0), (2, 'Nut', 0, -1, 3, 5, 0), (3, 'Washer', 9, 0, 3, 1, 0)"));
    // Today two sales and a return (one bill of no known account, which no
    // report lists); a sale ten and one forty days ago; unpaid bills of 90
    // and of 91 days, the older part paid; one of 95 days paid in full.
    struct Bill
    {
        int number, daysAgo;
        const char* trans;
        int client;
        double credit;
        bool cleared;
    };
    const Bill bills[] = {
        {1, 0, "Sale", 1, 1000, false}, {2, 0, "Sale", 2, 500, false},  {3, 0, "Sale Return", 1, 120, false},
        {4, 0, "Sale", 99, 999, false}, {5, 10, "Sale", 1, 300, false}, {6, 40, "Sale", 2, 250, false},
        {7, 90, "Sale", 2, 50, false},  {8, 91, "Sale", 2, 700, false}, {9, 95, "Sale", 1, 400, true}};
    for (const Bill& b : bills) {
        const QVariant cleared = b.cleared ? QVariant(3) : QVariant();
        g.execute(QStringLiteral(
                      "insert into billmain (BillNo, InvoiceNo, DAT, TRANS, BLTYPE, ClientID, CLNT, "
                      "CREDIT, NETBILL, TOTALBILL, RecoveryID, RecoveryManualNo, Clearon, drvrPhone, "
                      "ClientOrderNo, Condtion, Broker) values (?, ?, ?, ?, 'Sale', ?, ?, ?, ?, ?, ?, ?, "
                      "?, '', '', '', '')"),
                  {b.number, b.number, day(b.daysAgo), QLatin1String(b.trans), b.client,
                   QStringLiteral("Client %1").arg(b.client), b.credit, b.credit, b.credit, cleared, cleared,
                   b.cleared ? QVariant(day(60)) : QVariant()});
    }
    // Recoveries: today's, and one in the last second of yesterday.
    g.execute(
        QStringLiteral("insert into recovery (RcID, dat, ClientID, Clnt, Amnt, PaidAmount, BillRef) values "
                       "(1, ?, 2, 'Zafar', 200, 190, '2'), (2, ?, 2, 'Zafar', 100, 100, '8'), "
                       "(3, ?, 1, 'Acme', 400, 400, '9'), (4, ?, 1, 'Acme', 1, 1, '1')"),
        {day(0, "16:00:00"), day(50), day(60), day(1, "23:59:59")});
}

void TestGlance::figuresEqualTheReportsTheyOpen()
{
    testing::grantRights(QStringLiteral("clerk"),
                         {QStringLiteral("Reports"), QStringLiteral("Day at a Glance"),
                          QStringLiteral("Invoice Listing"), QStringLiteral("Recovery RPT"),
                          QStringLiteral("Reorder List")});
    MDIForm1 w;
    w.show(); // the report opened comes to the front
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    DayGlance* glance = w.glance();
    QVERIFY(glance);
    const reports::DayFigures& f = glance->figures();
    // What the bills and recoveries above make, worked out by hand.
    QCOMPARE(shown(w, "Sales"), money(1500));
    QCOMPARE(shown(w, "Returns"), money(120));
    QCOMPARE(shown(w, "Received"), money(190));
    QCOMPARE(shown(w, "Receivable"), money(1000 + 300 - 120 + 300 + 250 + 50 + 600 - 1));
    QCOMPARE(shown(w, "Over90"), money(600));
    QCOMPARE(shown(w, "Reorder"), QStringLiteral("2"));
    QCOMPARE(f.lastDays.size(), 30);
    QCOMPARE(f.lastDays.first().first, kNow.date().addDays(-29));
    QCOMPARE(f.lastDays.last().second.toDouble(), 1380.0);
    QCOMPARE(f.lastDays.at(19).second.toDouble(), 300.0);
    const QChart* chart = w.findChild<QChartView*>(QStringLiteral("chartGlance"))->chart();
    const QBarSet* bars = static_cast<QBarSeries*>(chart->series().first())->barSets().first();
    QCOMPARE(bars->at(29), 1380.0);
    QCOMPARE(bars->at(19), 300.0);

    // Each opens its report, whose figures are the same.
    w.findChild<QPushButton*>(QStringLiteral("cmdGlanceSales"))->click();
    QVERIFY(qobject_cast<forms::Rpt_Business*>(w.mdiArea()->activeSubWindow()->widget()));
    QCOMPARE(money(sumOf(front(w), QStringLiteral("Net"), QStringLiteral("Sale"))), shown(w, "Sales"));
    QCOMPARE(money(-sumOf(front(w), QStringLiteral("Net"), QStringLiteral("Sale Return"))),
             shown(w, "Returns"));
    QCOMPARE(front(w).detailCount(), 3);

    w.findChild<QPushButton*>(QStringLiteral("cmdGlanceReceived"))->click();
    QVERIFY(qobject_cast<forms::Rpt_Recovery*>(w.mdiArea()->activeSubWindow()->widget()));
    QCOMPARE(totalOf(front(w), QStringLiteral("Paid")), shown(w, "Received"));

    w.findChild<QPushButton*>(QStringLiteral("cmdGlanceOver90"))->click();
    QCOMPARE(front(w).title.left(35), QStringLiteral("Customer Outstanding Payment Report"));
    QCOMPARE(totalOf(front(w), QStringLiteral("Owed")), shown(w, "Receivable"));
    QCOMPARE(totalOf(front(w), QStringLiteral("Over 90")), shown(w, "Over90"));
    w.findChild<QPushButton*>(QStringLiteral("cmdGlanceReceivable"))->click();
    QCOMPARE(totalOf(front(w), QStringLiteral("Owed")), shown(w, "Receivable"));

    w.findChild<QPushButton*>(QStringLiteral("cmdGlanceReorder"))->click();
    QVERIFY(qobject_cast<forms::Rpt_Reorder*>(w.mdiArea()->activeSubWindow()->widget()));
    QCOMPARE(QString::number(front(w).detailCount()), shown(w, "Reorder"));

    // The chart's days add up to the listing of the 30 days.
    double month = 0;
    for (const auto& d : f.lastDays)
        month += d.second.toDouble();
    w.findChild<QPushButton*>(QStringLiteral("cmdGlanceMonth"))->click();
    QCOMPARE(totalOf(front(w), QStringLiteral("Net")), money(month));
    QCOMPARE(month, 1680.0);
}

void TestGlance::rightsDecideWhatShowsAndOpens()
{
    testing::grantRights(QStringLiteral("clerk"),
                         {QStringLiteral("Reports"), QStringLiteral("Invoice Listing")});
    {
        MDIForm1 without;
        QVERIFY(!without.glance());
        QVERIFY(!without.findChild<DayGlance*>());
    }
    // The figures without the reports behind them: shown, not opened.
    testing::grantRights(QStringLiteral("clerk"), {QStringLiteral("Day at a Glance")});
    MDIForm1 w;
    QVERIFY(w.glance());
    QCOMPARE(shown(w, "Received"), money(190));
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("cmdGlanceSales"))->isEnabled());
    for (const char* closed : {"cmdGlanceReceived", "cmdGlanceReorder"}) {
        auto* tile = w.findChild<QPushButton*>(QLatin1String(closed));
        QVERIFY2(!tile->isEnabled(), closed);
        tile->click();
    }
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
}

void TestGlance::aWriteIsSeenOnceInSight()
{
    testing::grantRights(
        QStringLiteral("clerk"),
        {QStringLiteral("Reports"), QStringLiteral("Day at a Glance"), QStringLiteral("Invoice Listing")});
    MDIForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    DayGlance* glance = w.glance();
    QVERIFY(glance->isVisible());
    const auto saveBill = [] {
        return forms::RunWrite(
            [](bool) {
                store::DocumentStore(store::DocumentKind::bill())
                    .save(testing::SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Bolt"), 2}}, 10));
            },
            {}, QStringLiteral("Bill"));
    };
    QVERIFY(saveBill());
    QCOMPARE(shown(w, "Sales"), money(1520));

    // Behind a maximised window the figures wait; they are read as it closes.
    w.findChild<QPushButton*>(QStringLiteral("cmdGlanceSales"))->click();
    QVERIFY(w.mdiArea()->activeSubWindow()->isMaximized());
    QVERIFY(saveBill());
    QVERIFY(glance->isStale());
    QCOMPARE(shown(w, "Sales"), money(1520));
    w.mdiArea()->closeAllSubWindows();
    QTRY_COMPARE(shown(w, "Sales"), money(1540));
    QVERIFY(!glance->isStale());
}

// A lost connection is not tried again from the minute's reading (an
// unreachable server would hold the window until it timed out): the last
// figures stay, marked, and are read once the program is connected again.
void TestGlance::aLostConnectionIsNotWaitedFor()
{
    testing::grantRights(QStringLiteral("clerk"),
                         {QStringLiteral("Reports"), QStringLiteral("Day at a Glance")});
    MDIForm1 w;
    DayGlance* glance = w.glance();
    Gateway::shared().execute(QStringLiteral("update billmain set CREDIT = 1100 where BillNo = 1"));
    app::CloseConnection();
    glance->refreshWhenSeen();
    QVERIFY(!app::IsConnected());
    QVERIFY(glance->isStale());
    QCOMPARE(shown(w, "Sales"), money(1500));
    const QString state = w.findChild<QLabel*>(QStringLiteral("lblGlanceState"))->text();
    QVERIFY2(state.startsWith(
                 QStringLiteral("Not read at 14:00, these are of 14:00: the database cannot be reached")),
             qPrintable(state));
    testing::useDatabase(m_database);
    glance->refreshWhenSeen();
    QVERIFY(!glance->isStale());
    QCOMPARE(shown(w, "Sales"), money(1600));
}

QTEST_MAIN(TestGlance)
#include "tst_glance.moc"
