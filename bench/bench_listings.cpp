// The ledger and the listing windows on a generated shop of many years:
// 100,000 bills with 1,000,000 lines, 20,000 purchases, 20,000 recoveries,
// 5,000 accounts and 20,000 items (a scale argument divides the documents).
// For each window: its statement with the computed table, and its first
// page painted. Prints the figures.
#include "ShopHistory.h"
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/reports/RptItemSaleR.h"
#include "forms/reports/Rpt_Ac_Ledger.h"
#include "forms/reports/Rpt_Adjustment.h"
#include "forms/reports/Rpt_Annual.h"
#include "forms/reports/Rpt_Business.h"
#include "forms/reports/Rpt_ItmsStk.h"
#include "forms/reports/Rpt_PurchaseRpt.h"
#include "forms/reports/Rpt_Recovery.h"
#include "forms/reports/Rpt_clients.h"
#include "reports/PageRenderer.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <cstdio>

namespace {

// Shows the report and paints its first page; prints both times.
template <class W> void measure(const char* what, W& window, const std::function<void()>& show)
{
    // Three figures come from this. The first is the whole of `show`. The second is the viewer
    // alone, taken by showing a copy of the same table again. The third is the painting of page 0
    // onto an image.
    QElapsedTimer t;
    t.start();
    show();
    const qint64 shown = t.elapsed();
    const reports::ComputedTable* table = window.viewer()->table();
    // The viewer's part: showing the same table again.
    qint64 preview = 0;
    if (table) {
        // The copy is shown so the viewer gets the same rows again. The pointer is then read again
        // so that the page painted is the table the viewer now holds.
        const reports::ComputedTable copy = *table;
        t.start();
        window.viewer()->showReport(copy);
        preview = t.elapsed();
        table = window.viewer()->table();
    }
    t.start();
    if (table) {
        reports::PageRenderer pages(*table);
        // A white 595 × 842 image on which the renderer paints the first page.
        QImage page(595, 842, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        pages.paintPage(p, 0);
    }
    // Prints -1 lines when the window produced no table, and in that case the viewer time stays 0.
    std::printf("  %-30s %6lld ms shown (%5lld ms of it the viewer), first page painted in "
                "%lld ms, %d lines\n",
                what, shown, preview, t.elapsed(), table ? table->detailCount() : -1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Divides all documents, with a floor of 1; a missing or non-numeric argument gives 1. For
    // example, 10 gives 10,000 bills and 2,000 purchases.
    const int scale = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1;
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
    forms::Messenger::startRecording();
    // These counts only feed the printout; makeShopHistory derives its own from `bills`.
    const int bills = 100000 / scale, purchases = bills / 5, recoveries = bills / 5;
    QElapsedTimer t;
    t.start();
    bench::makeShopHistory(bills);
    std::printf("listings on %d bills (%d lines), %d purchases, %d recoveries, 5000 accounts, 20000 items "
                "(made in %lld s):\n",
                bills, bills * 10, purchases, recoveries, t.elapsed() / 1000);

    // Relies on the window having date edits named txtFrom and txtTo, and sets them to the
    // history's last month.
    const auto month = [](QWidget& w) {
        w.findChild<QDateEdit*>(QStringLiteral("txtFrom"))->setDate(QDate(2026, 12, 1));
        w.findChild<QDateEdit*>(QStringLiteral("txtTo"))->setDate(QDate(2026, 12, 31));
    };
    {
        forms::Rpt_Ac_Ledger w;
        auto* accounts = w.findChild<QComboBox*>(QStringLiteral("CmbTypes"));
        // Account 1 carries a fifth of all bills and recoveries, so this is the largest ledger.
        accounts->setCurrentIndex(accounts->findData(1));
        measure("ledger of an account (big)", w, [&] { w.ShwReport(); });
    }
    {
        forms::Rpt_clients w;
        measure("clients", w, [&] { w.ShwReport(); });
    }
    {
        forms::Rpt_ItmsStk w;
        measure("stock", w, [&] { w.ShwReport(); });
    }
    {
        forms::Rpt_Recovery w;
        month(w);
        measure("recoveries, a month", w, [&] { w.ShwReport(); });
    }
    {
        forms::Rpt_Adjustment w;
        month(w);
        measure("payments, a month", w, [&] { w.ShwReport(); });
    }
    {
        forms::Rpt_PurchaseRpt w;
        month(w);
        // This window is run through search() rather than ShwReport.
        measure("purchases, a month", w, [&] { w.search(); });
        // Purchase serials are 'SN-<purchase>-<line>', so this prefix matches the ten lines of
        // purchase 77 when at least 77 purchases exist. The trailing dash keeps purchases such as
        // 770 out.
        w.findChild<QLineEdit*>(QStringLiteral("txtSrNo"))->setText(QStringLiteral("SN-77-"));
        measure("purchases, a serial number", w, [&] { w.search(); });
    }
    {
        forms::Rpt_Business w;
        w.findChild<QCheckBox*>(QStringLiteral("chkDateWise"))->setChecked(true);
        month(w);
        measure("invoices, a month", w, [&] { w.ShwReport(); });
        // The same window is reused, switching from the date-wise filter to the customer-wise one.
        w.findChild<QCheckBox*>(QStringLiteral("chkDateWise"))->setChecked(false);
        w.findChild<QCheckBox*>(QStringLiteral("chkCustomerWise"))->setChecked(true);
        auto* clients = w.findChild<QComboBox*>(QStringLiteral("CmbClient"));
        // Client 1, the account holding a fifth of the bills.
        clients->setCurrentIndex(clients->findText(QStringLiteral("Client 1")));
        measure("outstanding of a customer", w, [&] { w.ShwReport(); });
    }
    {
        forms::RptItemSaleR w;
        month(w);
        measure("items sold, a month", w, [&] { w.ShwReport(); });
    }
    {
        forms::Rpt_Annual w;
        // No dates are set here, so this runs over all bills.
        measure("annual (all bills)", w, [&] { w.ShwReport(); });
    }
    const QStringList messages = forms::Messenger::recordedTexts();
    for (const QString& m : messages)
        std::printf("  message: %s\n", qPrintable(m));
    // Exits 1 when any window recorded a message.
    return messages.isEmpty() ? 0 : 1;
}
