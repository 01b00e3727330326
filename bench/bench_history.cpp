// Years of history against the first day: the same measures on a shop of
// 100 bills and on one of 100,000 bills with 1,000,000 lines (20,000
// purchases and recoveries, 5,000 accounts, 20,000 items), printed side by
// side. The bill form (open, Clear, loading a 100-line bill), a bill's
// save beside the fewest statements that store the same rows, the invoice
// listing of every bill, the main window's day at a glance, the item
// report of every line (first page, peak memory, its Excel and PDF) and the
// access the server plans for each part of the ledger. Reports run in a process of their own so that each
// peak memory is the report's alone.
//   bench_history [BIG_BILLS]        (default 100000)
// Exits 1 when a ledger part reads a whole table although it filters.
#include "ShopHistory.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Clock.h"
#include "db/Gateway.h"
#include "db/Transaction.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/documents/FrmBill.h"
#include "forms/reports/RptItemSaleR.h"
#include "forms/reports/Rpt_Business.h"
#include "forms/shell/DayGlance.h"
#include "forms/shell/MDIForm1.h"
#include "reports/Writers.h"
#include "reports/queries/Ledger.h"
#include "store/Audited.h"
#include "store/Document.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

template <class F> double medianMs(int runs, F&& f)
{
    QVector<double> spent;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        f();
        spent << t.nsecsElapsed() / 1e6;
    }
    return median(spent);
}

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Runs `show` (a report window's Show) and returns when, in ms from its
// start, the viewer first had a table: the viewer shows the first page
// while the rest is read, so that is when the user sees the report.
template <class Window> double firstShown(Window& w, QElapsedTimer& t, const std::function<void()>& show)
{
    t.start();
    double shown = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shown < 0 && w.viewer()->table())
            shown = t.nsecsElapsed() / 1e6;
    });
    watch.start(5);
    show();
    return shown < 0 ? t.nsecsElapsed() / 1e6 : shown;
}

// In a process of its own: the item report of every line (with detail),
// then, by `what`, nothing more, its Excel or its PDF. Prints
// "<first page ms> <done ms> <peak MB> <lines>".
int reportChild(const QString& database, const QString& what)
{
    testing::useDatabase(database);
    app::InitSession();
    forms::Messenger::startRecording();
    forms::RptItemSaleR w;
    w.findChild<QDateEdit*>(QStringLiteral("txtFrom"))->setDate(QDate(2000, 1, 1));
    w.findChild<QDateEdit*>(QStringLiteral("txtTo"))->setDate(QDate(2030, 12, 31));
    w.findChild<QCheckBox*>(QStringLiteral("chkDetail"))->setChecked(true);
    QElapsedTimer t;
    const double shown = firstShown(w, t, [&] { w.ShwReport(); });
    const reports::ComputedTable* table = w.viewer()->table();
    if (!table)
        return 2;
    if (what != QLatin1String("show")) {
        QTemporaryDir dir;
        const std::unique_ptr<reports::ReportWriter> writer = reports::writerFor(what);
        if (!writer || !writer->write(*table, dir.filePath(QStringLiteral("items.") + writer->suffix()))) {
            std::fprintf(stderr, "%s\n", writer ? qPrintable(writer->errorString()) : "no writer");
            return 2;
        }
    }
    std::printf("%.0f %.0f %.0f %d\n", shown, t.nsecsElapsed() / 1e6, peakMb(), table->detailCount());
    return 0;
}

struct Figures
{
    QString database;
    double open = 0, clear = 0, load = 0, save = 0, fewest = 0, listing = 0, listingShown = 0, glance = 0;
    QStringList report, excel, pdf; // first page, done, peak MB, lines
    QStringList ledger;             // one line a part
    bool ledgerKeyed = true;
};

QStringList child(const QString& database, const QString& what)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--report"), database, what});
    p.waitForFinished(-1);
    const QStringList out = QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(u' ');
    return p.exitCode() == 0 && out.size() == 4 ? out : QStringList{"-", "-", "-", "-"};
}

// The ledger's parts one by one, each with the plan the server makes for
// an account of ordinary size: the access to the document table of the
// part. (For the account carrying a fifth of all documents the server may
// rightly prefer reading the table through.)
void explainLedger(Figures& f)
{
    const reports::queries::Query ledger = reports::queries::ledger(7);
    const QStringList parts = ledger.sql.split(QStringLiteral(" Union All"));
    const QVariantList params = ledger.params;
    for (int i = 0; i < parts.size(); ++i) {
        db::ResultSet plan =
            db::Gateway::shared().query(QStringLiteral("EXPLAIN ") + parts[i], {params.value(i)});
        const int table = plan.indexOf(QStringLiteral("table")), type = plan.indexOf(QStringLiteral("type")),
                  key = plan.indexOf(QStringLiteral("key"));
        for (; !plan.eof(); plan.moveNext()) {
            if (plan.text(table) == QLatin1String("ac_subcodes"))
                continue;
            const bool full = plan.text(type) == QLatin1String("ALL");
            f.ledgerKeyed = f.ledgerKeyed && !full;
            f.ledger << QStringLiteral("part %1 %2: %3 %4%5")
                            .arg(i + 1)
                            .arg(plan.text(table), plan.text(type), plan.text(key),
                                 full ? QStringLiteral("  <-- whole table") : QString());
        }
    }
}

Figures measure(int bills)
{
    Figures f;
    f.database = testing::freshDatabase(QStringLiteral("_%1").arg(bills));
    testing::createSchema();
    app::InitSession();
    forms::Messenger::startRecording();
    bench::makeShopHistory(bills);
    db::Gateway& g = db::Gateway::shared();
    g.execute(QStringLiteral("replace into settings values ('Invoice Setting','EditSalePrice','1')"));
    QVector<QPair<QString, double>> lines;
    for (int l = 1; l <= 100; ++l)
        lines << qMakePair(QStringLiteral("Item %1").arg(l), 1.0);
    const qint64 hundred = store::DocumentStore(store::DocumentKind::bill())
                               .save(testing::SampleBill(QStringLiteral("Sale"), 1, lines));
    {
        forms::FrmBill first; // counts the kept totals once
    }
    const int runs = 15;
    f.open = medianMs(runs, [] { forms::FrmBill fresh; });
    {
        forms::FrmBill form;
        f.clear = medianMs(runs, [&] { form.Clear(); });
        f.load = medianMs(runs, [&] { form.FndNavMain(double(hundred)); });
    }
    // A 20-line bill as the bill window stores it (with its audit entry),
    // beside the same rows by the fewest statements.
    QVector<QPair<QString, double>> twenty;
    for (int l = 1; l <= 20; ++l)
        twenty << qMakePair(QStringLiteral("Item %1").arg(l), 2.0);
    store::Document bill = testing::SampleBill(QStringLiteral("Sale"), 2, twenty, 50);
    // Each line with the Id of the item chosen, as the bill window saves it.
    for (int l = 0; l < bill.lines.size(); ++l)
        bill.lines[l].insert(QStringLiteral("ItemID"), l + 1);
    store::DocumentStore bills_(store::DocumentKind::bill());
    QString lineSql =
        QStringLiteral("insert into billdetail (MBillNo,SrNo,Descr,ItemID,Qty,SalePrice,Amount,Unit,"
                       "Bardana,TaxPer,TaxRs,TaxTotal,BillDate) values ");
    for (int l = 1; l <= 20; ++l)
        lineSql += QStringLiteral("%1(?,%2,'Item %2',%2,2,50,100,' ',0,0,0,0,'2026-12-01')")
                       .arg(l > 1 ? "," : "")
                       .arg(l);
    QVector<double> viaStore, plain;
    QElapsedTimer t;
    for (int i = 0; i < 60; ++i) {
        t.start();
        store::Audited([&] { return bills_.save(bill, true); }, [&] { return QStringLiteral("Bill saved"); });
        viaStore << t.nsecsElapsed() / 1e6;
        const qint64 number = 9000000 - i; // below the store's next number
        QVariantList params;
        for (int l = 0; l < 20; ++l)
            params << number;
        t.start();
        db::Transaction unit(g);
        g.execute(
            QStringLiteral("insert into billmain (BillNo,DAT,TRANS,BLTYPE,ClientID,CLNT,TOTALBILL,NETBILL,"
                           "CASH,CREDIT,Remarks,drvrPhone,ClientOrderNo,Condtion,Broker) values "
                           "(?,'2026-12-01','Sale','Sale',2,'Client 2',2000,2000,0,2000,'-','','','','')"),
            {number});
        g.execute(lineSql, params);
        g.execute(QStringLiteral("update items set PrcStk = PrcStk - 2 where itmID <= 20"));
        g.execute(
            QStringLiteral("update ac_subcodes set ProcessBalance = ProcessBalance + 2000 where Id = 2"));
        unit.commit();
        plain << t.nsecsElapsed() / 1e6;
    }
    f.save = median(viaStore);
    f.fewest = median(plain);
    {
        forms::Rpt_Business w;
        f.listingShown = firstShown(w, t, [&] { w.ShwReport(); });
        f.listing = t.nsecsElapsed() / 1e6;
    }
    {
        // The main window's day at a glance on the history's last day, for a
        // user granted it: every figure read and the chart drawn.
        const core::FixedClock lastDay(QDateTime(QDate(2026, 12, 31), QTime(12, 0)));
        app::session().CurrentUser = QStringLiteral("BENCH");
        testing::grantRights(QStringLiteral("bench"),
                             {QStringLiteral("Reports"), QStringLiteral("Day at a Glance")});
        forms::MDIForm1 main;
        forms::DayGlance* glance = main.glance();
        f.glance = glance ? medianMs(runs, [glance] { glance->refresh(); }) : -1;
    }
    explainLedger(f);
    f.report = child(f.database, QStringLiteral("show"));
    f.excel = child(f.database, QStringLiteral("Excel"));
    f.pdf = child(f.database, QStringLiteral("PDF"));
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    core::settleLocalTimeZone(); // as the program does
    QApplication application(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--report")
        return reportChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int big = argc > 1 ? std::max(100, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    QElapsedTimer made;
    made.start();
    const Figures s = measure(100);
    const Figures b = measure(big);
    std::printf("history: 100 bills against %d bills (%d lines), made and measured in %lld s\n", big,
                big * 10, made.elapsed() / 1000);
    std::printf("  %-44s %12s %12s %7s\n", "", "100 bills", "big", "ratio");
    const auto row = [](const char* what, double a, double z) {
        std::printf("  %-44s %9.1f ms %9.1f ms %6.2fx\n", what, a, z, a > 0 ? z / a : 0.0);
    };
    row("bill form open (aim < 300 ms)", s.open, b.open);
    row("bill form Clear (aim < 50 ms)", s.clear, b.clear);
    row("load a 100-line bill (aim < 50 ms)", s.load, b.load);
    row("20-line bill save with audit", s.save, b.save);
    row("  the fewest statements", s.fewest, b.fewest);
    std::printf("  %-44s %9.2fx    %9.2fx   (aim <= 2)\n", "  save against the fewest",
                s.fewest > 0 ? s.save / s.fewest : 0, b.fewest > 0 ? b.save / b.fewest : 0);
    row("invoice listing of every bill: first page", s.listingShown, b.listingShown);
    row("invoice listing of every bill (aim < 1.5 s)", s.listing, b.listing);
    row("day at a glance refresh (aim < 100 ms)", s.glance, b.glance);
    const auto report = [](const char* what, const QStringList& a, const QStringList& z) {
        std::printf("  %-44s %9s ms %9s ms\n", qPrintable(QStringLiteral("%1: first page").arg(what)),
                    qPrintable(a[0]), qPrintable(z[0]));
        std::printf("  %-44s %9s ms %9s ms\n", qPrintable(QStringLiteral("%1: done").arg(what)),
                    qPrintable(a[1]), qPrintable(z[1]));
        std::printf("  %-44s %9s MB %9s MB   (aim < 300), %s lines\n",
                    qPrintable(QStringLiteral("%1: peak memory").arg(what)), qPrintable(a[2]),
                    qPrintable(z[2]), qPrintable(z[3]));
    };
    report("item report, every line", s.report, b.report);
    report("  and its Excel", s.excel, b.excel);
    report("  and its PDF", s.pdf, b.pdf);
    std::printf("  ledger of an account, access per part (big):\n");
    for (const QString& l : b.ledger)
        std::printf("    %s\n", qPrintable(l));
    const QStringList messages = forms::Messenger::recordedTexts();
    for (const QString& m : messages)
        std::printf("  message: %s\n", qPrintable(m));
    if (!b.ledgerKeyed)
        std::printf("  A ledger part reads a whole table although it filters.\n");
    return b.ledgerKeyed ? 0 : 1;
}
