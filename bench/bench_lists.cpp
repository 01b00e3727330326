// How long the master-data lists take to fill with many rows: the account
// and item lists with N rows each (default 50,000), filled as the forms do
// when they open. Prints the figures.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/common/DataGrid.h"
#include "forms/common/Messenger.h"
#include "forms/master/AccountForm.h"
#include "forms/master/FrmItems.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The same row count fills both lists; a non-numeric argument gives 0 rows.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
    forms::Messenger::startRecording();
    db::Gateway& g = db::Gateway::shared();
    const QString seq = QStringLiteral("seq_1_to_%1").arg(rows);
    g.execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ClientType, Districts, Mobile, dsable) "
                             "select seq, concat('Client ', seq), 'Clients', 'Lahore', '0300', 0 from ") +
              seq);
    // Categories cycle over 40 values, and SalePrice is seq / 3 computed by the server.
    g.execute(QStringLiteral("insert into items (itmID, ItmName, Language, SalePrice, dsable) "
                             "select seq, concat('Item ', seq), concat('Cat ', seq % 40), seq / 3, 0 from ") +
              seq);

    QTextStream out(stdout);
    // `build` constructs the form, reads its grid and destroys it before elapsed() is read, so
    // each figure includes the form's teardown.
    const auto measure = [&](const char* what, auto&& build) {
        QElapsedTimer t;
        t.start();
        const int shown = build();
        const qint64 ms = t.elapsed();
        out << what << ": " << shown << " rows in " << ms << " ms\n";
        out.flush();
    };
    measure("client list (open the form)", [] {
        forms::FrmClietns f;
        // The row count read from the grid named FGrid is what the form actually shows, which can
        // differ from `rows`.
        return f.findChild<forms::DataGrid*>(QStringLiteral("FGrid"))->rows();
    });
    measure("item list (open the form)", [] {
        forms::FrmItems f;
        return f.findChild<forms::DataGrid*>(QStringLiteral("FGrid"))->rows();
    });
    // Built once outside the timing, so the refill figure holds only FillGird and the row count.
    forms::FrmClietns f;
    measure("client list (refill)", [&] {
        f.FillGird();
        return f.findChild<forms::DataGrid*>(QStringLiteral("FGrid"))->rows();
    });
    return 0;
}
