// A second workstation for the tests: its own process and connection, the
// configuration the test pointed QUORBE_DB_* at, and the same stores the
// windows use. Prints one line "errors=N retries=N stored=N" and exits 0.
//
//   workstation number N           N units, each numbering two tables
//   workstation item CODE N        N attempts to store an item with part no CODE
//   workstation user PREFIX N      N new users PREFIX1..PREFIXN
//   workstation bill N             N bills of random items and accounts; every
//                                  fifth one updated, every seventh deleted
//   workstation purchase N         the same with purchases
//   workstation prepare            connect as at login on a database that may be
//                                  empty; every notice counts as an error
//   workstation update-item ID 1 hold   one item update inside a unit that
//                                  stays open (the test kills it half-way)
#include "app/Config.h"
#include "app/Services.h"
#include "app/Session.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Notice.h"
#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "store/Document.h"
#include "store/ItemStore.h"
#include "store/Refusal.h"
#include "store/UserStore.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

namespace {

store::Item item(const QString& name, const QString& partNo)
{
    store::Item i;
    i.name = name;
    i.partNo = partNo;
    i.category = QStringLiteral("Books");
    i.unit = QStringLiteral("Items");
    i.purchasePrice = QStringLiteral("8");
    i.salePrice = QStringLiteral("10");
    return i;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    app::InitSession();
    app::session().CurrentUser = QStringLiteral("STATION");
    db::Gateway& g = db::Gateway::shared();
    const QString what = args.value(0);
    if (what == QLatin1String("prepare")) {
        int notices = 0;
        db::setNoticeSink([&](const db::Notice& n) {
            ++notices;
            std::fprintf(stderr, "%s\n", qPrintable(n.text));
        });
        try {
            app::OpenConnection();
        } catch (const db::DbError& e) {
            ++notices;
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        }
        std::printf("errors=%d retries=0 stored=%d\n", notices, notices == 0 ? 1 : 0);
        return 0;
    }
    g.open(app::Config::load().database);
    const int count = args.value(what == QLatin1String("number") ? 1 : 2).toInt();
    int errors = 0, stored = 0;
    for (int n = 1; n <= qMax(count, 1); ++n) {
        try {
            if (what == QLatin1String("number")) {
                db::runUnit(g, [&] {
                    db::InsertNumbered(QStringLiteral("numbered_a"), QStringLiteral("Id"),
                                       {QStringLiteral("Who")}, {QCoreApplication::applicationPid()});
                    db::InsertNumbered(QStringLiteral("numbered_b"), QStringLiteral("Id"),
                                       {QStringLiteral("Who")}, {QCoreApplication::applicationPid()});
                });
            } else if (what == QLatin1String("item")) {
                store::ItemStore().insert(item(QStringLiteral("Item %1").arg(n), args.value(1)),
                                          testing::author());
            } else if (what == QLatin1String("bill") || what == QLatin1String("purchase")) {
                const bool sale = what == QLatin1String("bill");
                store::DocumentStore bills(sale ? store::DocumentKind::bill()
                                                : store::DocumentKind::purchase());
                QRandomGenerator* random = QRandomGenerator::global();
                const auto randomBill = [&] {
                    const bool back = random->bounded(4) == 0;
                    QVector<QPair<QString, double>> lines;
                    for (int l = 1; l <= 1 + int(random->bounded(4)); ++l)
                        lines << qMakePair(QStringLiteral("Item %1").arg(random->bounded(5)),
                                           double(1 + random->bounded(5)));
                    if (!sale)
                        return testing::SamplePurchase(back ? QStringLiteral("Purchase Return")
                                                            : QStringLiteral("Purchase"),
                                                       random->bounded(3), lines, 1 + random->bounded(9));
                    return testing::SampleBill(back ? QStringLiteral("Sale Return") : QStringLiteral("Sale"),
                                               random->bounded(3), lines);
                };
                store::Document d = randomBill();
                const qint64 number = bills.save(d);
                if (n % 5 == 0) {
                    store::Document again = randomBill();
                    again.number = number;
                    bills.save(again);
                }
                if (n % 7 == 0)
                    bills.remove(number);
            } else if (what == QLatin1String("user")) {
                store::CreateLogin(args.value(1) + QString::number(n), QStringLiteral("pw"),
                                   testing::author());
            } else if (what == QLatin1String("update-item")) {
                store::Item i = item(QStringLiteral("Changed"), QStringLiteral("Changed"));
                i.id = args.value(1);
                i.minStock = QStringLiteral("1");
                db::runUnit(g, [&] {
                    store::ItemStore().update(i, {}, true);
                    std::printf("updated\n");
                    std::fflush(stdout);
                    QThread::sleep(60); // the rest of a long save
                });
            } else {
                return 2;
            }
            ++stored;
        } catch (const db::DbError& e) {
            ++errors;
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        } catch (const store::Refusal& e) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(e.message()));
        }
    }
    std::printf("errors=%d retries=%lld stored=%d\n", errors, db::conflictRetries(), stored);
    return 0;
}
