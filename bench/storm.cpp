// Many workstations at once against one server. Each process has its own
// connection and logged-in user and saves, changes and deletes bills,
// purchases, recoveries and payments at random through the stores the
// windows use, writing the audit entries the windows write. Afterwards the
// parent checks and prints: duplicate numbers, stock and balances against
// the rebuild from the stored documents, recovered bills that are not
// cleared, audit entries against saves, errors a user would have seen, and
// the conflicts the data layer ran again.
//
//   storm [--processes N] [--documents M] [--config FILE] [--stations-config FILE]
//         [--midway COMMAND]
//
// Exits 0 when every check holds. The test command runs it small; by hand:
// storm --processes 8 --documents 250 (through scripts/bench's server or
// any server QUORBE_TEST_SOCKET points at).
//
// --config names a configuration file (the database there is emptied and
// used); with hosts= naming the nodes of a cluster the stations are spread
// over them, each starting at another node, and afterwards every node must
// hold the same tables. --stations-config names the configuration the
// stations work with when it is another (the program's own account of an
// office server, while --config is its owner's). --midway runs a shell command once half of the
// work is done (stopping and starting a node, say) while the stations go on.
#include "app/Config.h"
#include "app/Services.h"
#include "app/Session.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Unit.h"
#include "store/Cash.h"
#include "store/Document.h"
#include "store/Recalculation.h"
#include "store/Refusal.h"
#include "store/UserStore.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kItems = 12, kClients = 6, kVendors = 4;

QString itemName(int i)
{
    return QStringLiteral("Item %1").arg(i);
}

// What one workstation did, as it prints it for the parent.
struct Tally
{
    long long saves = 0, errors = 0, retries = 0, failOvers = 0, moved = 0;
    void print() const
    {
        std::printf("saves=%lld errors=%lld retries=%lld failovers=%lld moved=%lld\n", saves, errors, retries,
                    failOvers, moved);
    }
};

class Workstation
{
public:
    explicit Workstation(int station) : m_random(quint32(station * 7919 + QCoreApplication::applicationPid()))
    {
    }

    // Logs in as the user the parent made for this station.
    bool login(const QString& user, const QString& password)
    {
        const QString stored = store::VerifyLogin(user, password);
        if (stored.isEmpty())
            return false;
        app::session().CurrentUser = stored.toUpper();
        audit(QStringLiteral("Login Sucess"));
        return true;
    }

    void act()
    {
        const int what = int(m_random.bounded(10));
        if (what < 4)
            saveBill();
        else if (what < 6)
            savePurchase();
        else if (what < 8)
            recover();
        else
            pay();
        // Now and then a document saved earlier is changed or deleted.
        if (m_random.bounded(5) == 0)
            changeOne();
        if (m_random.bounded(8) == 0)
            deleteOne();
    }

    Tally tally;

private:
    QVector<QPair<QString, double>> lines()
    {
        QVector<QPair<QString, double>> out;
        for (int l = int(m_random.bounded(4)); l >= 0; --l)
            out << qMakePair(itemName(int(m_random.bounded(kItems))), double(1 + m_random.bounded(5)));
        return out;
    }

    store::Document bill()
    {
        const bool back = m_random.bounded(5) == 0;
        store::Document d = testing::SampleBill(back ? QStringLiteral("Sale Return") : QStringLiteral("Sale"),
                                                1 + m_random.bounded(kClients), lines());
        d.header.insert(QStringLiteral("EBY"), app::session().CurrentUser);
        d.header.insert(QStringLiteral("InvoiceNo"),
                        store::DocumentStore(store::DocumentKind::bill()).proposedNumber());
        return d;
    }

    store::Document purchase()
    {
        const bool back = m_random.bounded(5) == 0;
        store::Document d = testing::SamplePurchase(
            back ? QStringLiteral("Purchase Return") : QStringLiteral("Purchase"),
            kClients + 1 + m_random.bounded(kVendors), lines(), 1 + m_random.bounded(9));
        d.header.insert(QStringLiteral("EBY"), app::session().CurrentUser);
        d.header.insert(QStringLiteral("PoNo"),
                        store::DocumentStore(store::DocumentKind::purchase()).proposedNumber());
        return d;
    }

    // Runs one user action: what the window would show on failure counts as
    // an error shown; a success writes the window's audit entry.
    template <class Action> void attempt(const QString& auditText, Action&& action)
    {
        try {
            action();
            audit(auditText);
        } catch (const db::DbError& e) {
            ++tally.errors;
            std::fprintf(stderr, "error shown: %s\n  (error %d at: %s)\n", qPrintable(e.description()),
                         e.number(), qPrintable(e.statement()));
        } catch (const store::Refusal& e) {
            ++tally.errors;
            std::fprintf(stderr, "refusal shown: %s\n", qPrintable(e.message()));
        }
    }

    void audit(const QString& text)
    {
        app::WriteAuditLog(text);
        ++tally.saves;
    }

    void saveBill()
    {
        const store::Document d = bill();
        attempt(QStringLiteral("Bill - ") + d.header.value(QStringLiteral("TRANS")).toString(),
                [&] { m_bills << store::DocumentStore(store::DocumentKind::bill()).save(d, true).number; });
    }

    void savePurchase()
    {
        const store::Document d = purchase();
        attempt(QStringLiteral("Purchase - ") + d.header.value(QStringLiteral("TRANS")).toString(), [&] {
            m_purchases << store::DocumentStore(store::DocumentKind::purchase()).save(d, true).number;
        });
    }

    // Receives the money of one of this station's unpaid sale bills.
    void recover()
    {
        for (int i = 0; i < m_bills.size(); ++i) {
            const qint64 number = m_bills[i];
            const store::Document b = store::DocumentStore(store::DocumentKind::bill()).load(number);
            if (b.number < 0 || !b.header.value(QStringLiteral("RecoveryID")).isNull() ||
                b.header.value(QStringLiteral("TRANS")).toString() != QLatin1String("Sale"))
                continue;
            const QVariantMap row{{QStringLiteral("dat"), QDateTime(QDate(2026, 12, 2), QTime())},
                                  {QStringLiteral("Clnt"), b.header.value(QStringLiteral("CLNT"))},
                                  {QStringLiteral("Amnt"), b.header.value(QStringLiteral("CREDIT"))},
                                  {QStringLiteral("Eby"), app::session().CurrentUser},
                                  {QStringLiteral("ClientID"), b.header.value(QStringLiteral("ClientID"))},
                                  {QStringLiteral("BillRef"), number},
                                  {QStringLiteral("BillInvNo"), b.header.value(QStringLiteral("InvoiceNo"))},
                                  {QStringLiteral("ReceiptNo"), 100 + number},
                                  {QStringLiteral("Tax"), QStringLiteral("0")}};
            attempt(QStringLiteral("Recovery Saved - ") + QString::number(number), [&] {
                store::CashStore(store::CashKind::recovery()).save(row);
                m_paid << number;
                m_bills.removeAt(i);
            });
            return;
        }
        saveBill();
    }

    void pay()
    {
        const QVariantMap row{{QStringLiteral("Clnt"), kClients + 1 + m_random.bounded(kVendors)},
                              {QStringLiteral("Operation"), QStringLiteral("DEBIT")},
                              {QStringLiteral("Amnt"), double(10 + m_random.bounded(90))},
                              {QStringLiteral("dat"), QDateTime(QDate(2026, 12, 2), QTime())},
                              {QStringLiteral("Eby"), app::session().CurrentUser}};
        attempt(QStringLiteral("Adjustments Saved"),
                [&] { m_payments << store::CashStore(store::CashKind::payment()).save(row); });
    }

    // Saves a new version of one of this station's documents (a paid bill
    // included: it stays paid).
    void changeOne()
    {
        const int which = int(m_random.bounded(3));
        if (which == 0 && !(m_bills.isEmpty() && m_paid.isEmpty())) {
            const bool paid = m_bills.isEmpty() || (!m_paid.isEmpty() && m_random.bounded(2) == 0);
            const QList<qint64>& from = paid ? m_paid : m_bills;
            store::Document d = bill();
            d.number = from[int(m_random.bounded(from.size()))];
            if (paid) // a paid bill stays a sale
                d.header.insert(QStringLiteral("TRANS"), QStringLiteral("Sale"));
            attempt(QStringLiteral("Bill - Update"),
                    [&] { store::DocumentStore(store::DocumentKind::bill()).save(d, true); });
        } else if (which == 1 && !m_purchases.isEmpty()) {
            store::Document d = purchase();
            d.number = m_purchases[int(m_random.bounded(m_purchases.size()))];
            attempt(QStringLiteral("Purchase - Update"),
                    [&] { store::DocumentStore(store::DocumentKind::purchase()).save(d, true); });
        } else if (which == 2 && !m_payments.isEmpty()) {
            const qint64 number = m_payments[int(m_random.bounded(m_payments.size()))];
            QVariantMap row = store::CashStore(store::CashKind::payment()).load(number);
            row.remove(QStringLiteral("RcID"));
            row.insert(QStringLiteral("Amnt"), double(10 + m_random.bounded(90)));
            attempt(QStringLiteral("Update Record"),
                    [&] { store::CashStore(store::CashKind::payment()).save(row, number); });
        }
    }

    // Deletes one of this station's unpaid bills or its purchases.
    void deleteOne()
    {
        QList<qint64>& from = m_random.bounded(2) == 0 ? m_bills : m_purchases;
        if (from.isEmpty())
            return;
        const int i = int(m_random.bounded(from.size()));
        const store::DocumentKind& kind =
            &from == &m_bills ? store::DocumentKind::bill() : store::DocumentKind::purchase();
        attempt(kind.name + QStringLiteral(" deleted"), [&] {
            store::DocumentStore(kind).remove(from[i]);
            from.removeAt(i);
        });
    }

    QRandomGenerator m_random;
    QList<qint64> m_bills, m_paid, m_purchases, m_payments;
};

int worker(int station, int documents, const QString& password)
{
    if (qEnvironmentVariableIsSet("QUORBE_STORM_STATIONS_CONFIG"))
        qputenv("QUORBE_CONFIG", qgetenv("QUORBE_STORM_STATIONS_CONFIG"));
    app::InitSession();
    db::ConnectionSettings settings = app::Config::load().database;
    // Stations of a cluster start at different nodes.
    for (int i = 1; i < station && !settings.hosts.isEmpty(); ++i)
        settings.hosts.append(settings.hosts.takeFirst());
    db::Gateway::shared().open(settings);
    const QString firstServer = db::Gateway::shared().serverInUse();
    Workstation w(station);
    if (!w.login(QStringLiteral("STORM%1").arg(station), password)) {
        std::fprintf(stderr, "station %d could not log in\n", station);
        return 1;
    }
    for (int n = 0; n < documents; ++n)
        w.act();
    w.tally.retries = db::conflictRetries();
    w.tally.failOvers = db::failOvers();
    w.tally.moved = db::Gateway::shared().serverInUse() != firstServer;
    w.tally.print();
    return 0;
}

void seed(int processes, const QString& password)
{
    db::Gateway& g = db::Gateway::shared();
    for (int i = 0; i < kItems; ++i)
        g.execute(
            QStringLiteral("insert into items (itmID, ItmName, OpStk, PrcStk, SalePrice, PurpRICE, dsable) "
                           "values (?, ?, 100, 0, 10, 8, 0)"),
            {i + 1, itemName(i)});
    for (int a = 1; a <= kClients + kVendors; ++a) {
        const bool vendor = a > kClients;
        const QString name = (vendor ? QStringLiteral("Vendor %1") : QStringLiteral("Client %1")).arg(a);
        g.execute(QStringLiteral("insert into ac_subcodes (Id, SubAc, ClientType, dsable, OpeningBalance, "
                                 "ProcessBalance, CurBal) values (?, ?, ?, 0, 0, 0, 0)"),
                  {a, name, vendor ? QStringLiteral("Vendor") : QStringLiteral("Clients")});
        g.execute(QStringLiteral("insert into clients (ClID, CLNAME, PRCBAL) values (?, ?, 0)"),
                  {100 + a, name});
    }
    for (int s = 1; s <= processes; ++s)
        store::CreateLogin(QStringLiteral("STORM%1").arg(s), password, testing::author());
}

long long single(const QString& sql)
{
    return db::Gateway::shared().query(sql).field(0).toLongLong();
}

// Empties the database the configuration names (a cluster's, say) and
// opens the shared connection on it.
void freshConfiguredDatabase()
{
    const db::ConnectionSettings settings = app::Config::load().database;
    {
        db::Gateway admin;
        admin.open(settings);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(settings.database));
    }
    db::Gateway::createDatabase(settings);
    db::Gateway::shared().open(settings);
}

// The checksum of every table of the storm on each server of the cluster;
// servers that differ from the first, by name.
QStringList nodesThatDiffer()
{
    const db::ConnectionSettings settings = app::Config::load().database;
    const QString tables = QStringLiteral("billmain, billdetail, purmain, purdetail, recovery, adjustments, "
                                          "items, ac_subcodes, logprofile, turns");
    QStringList differ;
    QString first;
    for (const db::ConnectionSettings& node : settings.servers()) {
        db::Gateway g;
        g.open(node);
        QStringList sums;
        for (db::ResultSet rs = g.query(QStringLiteral("CHECKSUM TABLE ") + tables); !rs.eof(); rs.moveNext())
            sums << rs.text(1);
        const QString all = sums.join(u',');
        if (first.isEmpty())
            first = all;
        else if (all != first)
            differ << node.where();
    }
    return differ;
}

int parent(int processes, int documents, bool configured, const QString& midway)
{
    if (configured) {
        freshConfiguredDatabase();
    } else {
        testing::freshDatabase();
    }
    testing::createSchema();
    app::InitSession();
    const QString password = QString::number(QRandomGenerator::system()->generate64(), 36);
    seed(processes, password);
    const long long auditBefore = single(QStringLiteral("select count(*) from logprofile"));

    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> stations;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORBE_STORM_PASSWORD"), password);
    for (int s = 1; s <= processes; ++s) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), QString::number(s), QString::number(documents)});
        stations.push_back(std::move(p));
    }
    Tally all;
    bool complete = true;
    if (!midway.isEmpty()) {
        // Once half the work is done (the audit log counts it), the command
        // runs while the stations go on.
        const long long half = auditBefore + processes + (long long)processes * documents / 2;
        bool running = true;
        while (running && single(QStringLiteral("select count(*) from logprofile")) < half) {
            running = false;
            for (auto& p : stations)
                running = running || !p->waitForFinished(0);
            QThread::msleep(100);
        }
        std::printf("midway: %s\n", qPrintable(midway));
        std::fflush(stdout);
        const int rc = QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), midway});
        if (rc != 0) {
            complete = false;
            std::fprintf(stderr, "the midway command failed (%d)\n", rc);
        }
    }
    static const QRegularExpression line(
        QStringLiteral("saves=(\\d+) errors=(\\d+) retries=(\\d+) failovers=(\\d+) moved=(\\d+)"));
    for (auto& p : stations) {
        p->waitForFinished(-1);
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        const QByteArray errors = p->readAllStandardError();
        if (!errors.isEmpty())
            std::fprintf(stderr, "%s", errors.constData());
        const QRegularExpressionMatch m = line.match(out);
        if (!m.hasMatch() || p->exitCode() != 0) {
            complete = false;
            std::fprintf(stderr, "a station ended without its figures (exit %d)\n", p->exitCode());
            continue;
        }
        all.saves += m.captured(1).toLongLong();
        all.errors += m.captured(2).toLongLong();
        all.retries += m.captured(3).toLongLong();
        all.failOvers += m.captured(4).toLongLong();
        all.moved += m.captured(5).toLongLong();
    }
    const double seconds = timer.elapsed() / 1000.0;

    // On a cluster, this node may still be applying what stations on the
    // other nodes committed last: the checks below read once it has
    // applied all of it, so no two of them see different moments.
    try {
        db::Gateway::shared().execute(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    } catch (const db::DbError&) {
        // A single server: there is nothing to wait for.
    }
    const long long duplicates =
        single(QStringLiteral("select count(*) - count(distinct InvoiceNo) from billmain")) +
        single(QStringLiteral("select count(*) - count(distinct PoNo) from purmain")) +
        single(
            QStringLiteral("select count(*) - count(distinct RecoveryID) from billmain where RecoveryID is "
                           "not null"));
    long long stockOff = 0, balancesOff = 0;
    for (const store::FigureChange& c : store::Recalculation().stock(false))
        stockOff += c.stored != c.rebuilt;
    for (const store::FigureChange& c : store::Recalculation().balances(false))
        balancesOff += c.stored != c.rebuilt;
    const long long notCleared = single(
        QStringLiteral("select count(*) from recovery r left join billmain b on b.BillNo = r.BillRef and "
                       "b.RecoveryID = r.RcID where b.BillNo is null"));
    const long long audits = single(QStringLiteral("select count(*) from logprofile")) - auditBefore;
    const long long documentsStored = single(QStringLiteral("select count(*) from billmain")) +
                                      single(QStringLiteral("select count(*) from purmain")) +
                                      single(QStringLiteral("select count(*) from recovery")) +
                                      single(QStringLiteral("select count(*) from adjustments"));
    const long long actions = all.saves - processes; // the logins are audited too

    std::printf("storm: %d processes x %d actions in %.1f s\n", processes, documents, seconds);
    std::printf("  saves, changes and deletes: %lld (%.0f a second), documents stored: %lld\n", actions,
                actions / std::max(seconds, 0.001), documentsStored);
    std::printf("  duplicate numbers:          %lld\n", duplicates);
    std::printf("  stock mismatches:           %lld\n", stockOff);
    std::printf("  balance mismatches:         %lld\n", balancesOff);
    std::printf("  recoveries not cleared:     %lld\n", notCleared);
    std::printf("  audit entries:              %lld for %lld saves and logins\n", audits, all.saves);
    std::printf("  errors shown:               %lld\n", all.errors);
    std::printf("  conflicts run again:        %lld\n", all.retries);
    std::printf("  run again after a lost server: %lld\n", all.failOvers);
    std::printf("  stations now on another server: %lld\n", all.moved);
    QStringList differ;
    if (configured && app::Config::load().database.hosts.size() > 1) {
        differ = nodesThatDiffer();
        std::printf("  nodes whose tables differ:  %lld%s%s\n", (long long)differ.size(),
                    differ.isEmpty() ? "" : " ", qPrintable(differ.join(QStringLiteral(", "))));
    }
    const bool ok = complete && duplicates == 0 && stockOff == 0 && balancesOff == 0 && notCleared == 0 &&
                    audits == all.saves && all.errors == 0 && differ.isEmpty();
    std::printf("  %s\n", ok ? "all checks hold" : "CHECKS FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.value(1) == QLatin1String("--worker"))
        return worker(args.value(2).toInt(), args.value(3).toInt(),
                      qEnvironmentVariable("QUORBE_STORM_PASSWORD"));
    int processes = 4, documents = 50;
    QString midway;
    bool configured = false;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--processes"))
            processes = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--documents"))
            documents = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--config"))
            configured = qputenv("QUORBE_CONFIG", args[i + 1].toUtf8()); // the stations read it too
        else if (args[i] == QLatin1String("--stations-config"))
            qputenv("QUORBE_STORM_STATIONS_CONFIG", args[i + 1].toUtf8());
        else if (args[i] == QLatin1String("--midway"))
            midway = args[i + 1];
    }
    try {
        return parent(std::max(processes, 1), std::max(documents, 1), configured, midway);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 2;
    }
}
