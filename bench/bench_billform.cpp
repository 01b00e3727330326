// The bill form on a shop-sized database (20,000 items, 5,000 client
// accounts): opening it (Clear), entering one line into a 100-line bill with
// the totals recomputed, and loading a 100-line bill (FndNavMain). Medians
// of N runs (default 20). Prints the figures.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/documents/FrmBill.h"
#include "store/Document.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

// Sorts the copy and takes the element at size/2, which is the upper middle for an even count.
// Runs of 1, 2, 3 and 4 µs give 3 µs, returned as 0.003 ms because microseconds come in and
// milliseconds go out. An empty vector gives 0.
double median(QVector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2] / 1000.0;
}

// Each run is recorded in whole microseconds (nanoseconds / 1000). A count of zero or less records
// nothing, so the median is 0.
template <class F> double timed(int runs, F&& f)
{
    QVector<qint64> spent;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        f();
        spent << t.nsecsElapsed() / 1000;
    }
    return median(spent);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since that is when the platform is chosen; offscreen
    // lets the forms be built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A non-numeric argument converts to 0, which means no runs and every figure 0.
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
    forms::Messenger::startRecording();
    db::Gateway& g = db::Gateway::shared();
    g.execute(QStringLiteral("insert into items (itmID, ItmName, PrcStk, PurpRICE, dsable) select seq, "
                             "concat('Item ', seq), 1000, 5, 0 from seq_1_to_20000"));
    g.execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ClientType, dsable, OpeningBalance, "
                             "ProcessBalance) select seq, concat('Client ', seq), 'Clients', 0, 0, 0 from "
                             "seq_1_to_5000"));
    g.execute(QStringLiteral("replace into settings values ('Invoice Setting','EditSalePrice','1')"));
    QVector<QPair<QString, double>> lines;
    for (int l = 1; l <= 100; ++l)
        lines << qMakePair(QStringLiteral("Item %1").arg(l), 1.0);
    // The 100-line sale bill for account 1 that the load measure and the line entry work on.
    store::DocumentStore(store::DocumentKind::bill())
        .save(testing::SampleBill(QStringLiteral("Sale"), 1, lines));

    // The form is constructed and destroyed inside each run, so "open" includes its teardown.
    const double open = timed(runs, [&] { forms::FrmBill fresh; });
    forms::FrmBill form;
    const double clear = timed(runs, [&] { form.Clear(); });
    const double load = timed(runs, [&] { form.FndNavMain(0); });
    // One more line into the loaded 100-line bill, then opened and removed
    // again so every run enters into 100 lines.
    auto* item = form.findChild<QComboBox*>(QStringLiteral("CmbItem"));
    auto* packs = form.findChild<QLineEdit*>(QStringLiteral("txtNoofPack"));
    auto* price = form.findChild<QLineEdit*>(QStringLiteral("txtPrice"));
    QVector<qint64> spent;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        // The inputs are set before the timer starts, so only GridEntery is measured.
        item->setCurrentIndex(item->findText(QStringLiteral("Item 500")));
        packs->setText(QStringLiteral("3"));
        price->setText(QStringLiteral("12.5"));
        t.start();
        form.GridEntery();
        spent << t.nsecsElapsed() / 1000;
        form.EditSelRow(form.lineCount());
        form.DelRow();
    }
    const double entry = median(spent);
    std::printf("bill form, 20000 items, 5000 accounts, median of %d:\n", runs);
    std::printf("  open a new bill form           %8.1f ms   (aim < 300)\n", open);
    std::printf("  Clear an open form             %8.1f ms\n", clear);
    std::printf("  enter a line into 100 lines    %8.1f ms   (aim < 5)\n", entry);
    std::printf("  FndNavMain of a 100-line bill  %8.1f ms   (aim < 50)\n", load);
    // Exits 1 when any message was recorded while the forms ran.
    return forms::Messenger::recordedTexts().isEmpty() ? 0 : 1;
}
