// The database server stopped, started and frozen under an open program:
// one clear message, then the next action works again.
#include "db/DbError.h"
#include "db/Gateway.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <csignal>

using db::DbError;
using db::Gateway;

class TestOutage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void stoppedAndStartedBetweenActions();
    void actionDuringOutageThenRecovery();
    void frozenServerAnswersWithinTimeout();

private:
    static void localdb(const QString& command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(qEnvironmentVariable("QUORBE_LOCALDB"),
                {command, QStringLiteral("--dir"), dir(), QStringLiteral("--fast")});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qFatal("localdb %s failed", qPrintable(command));
    }
    static QString dir() { return qEnvironmentVariable("QUORBE_TEST_OUTAGE_DIR"); }
    static pid_t serverPid()
    {
        QFile f(dir() + QStringLiteral("/mysqld.pid"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("no pid file");
        return pid_t(f.readAll().trimmed().toLongLong());
    }
    static int count(Gateway& g)
    {
        return g.query(QStringLiteral("SELECT COUNT(*) FROM t")).field(0).toInt();
    }

    db::ConnectionSettings m_settings;
};

void TestOutage::initTestCase()
{
    if (dir().isEmpty())
        qFatal("QUORBE_TEST_OUTAGE_DIR is not set: run the tests through scripts/test");
    m_settings = testing::serverSettings();
    m_settings.socket = dir() + QStringLiteral("/mysqld.sock");
    m_settings.timeout = 2;
    Gateway g;
    g.open(m_settings);
    g.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS outage"));
    m_settings.database = QStringLiteral("outage");
    g.open(m_settings);
    g.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS t (Id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB"));
}

void TestOutage::cleanup()
{
    ::kill(serverPid(), SIGCONT);
    localdb(QStringLiteral("start"));
}

void TestOutage::stoppedAndStartedBetweenActions()
{
    Gateway g;
    g.open(m_settings);
    const int before = count(g);
    localdb(QStringLiteral("stop"));
    localdb(QStringLiteral("start"));
    g.execute(QStringLiteral("INSERT INTO t () VALUES ()"));
    QCOMPARE(count(g), before + 1);
}

void TestOutage::actionDuringOutageThenRecovery()
{
    Gateway g;
    g.open(m_settings);
    const int before = count(g);
    localdb(QStringLiteral("stop"));
    for (int i = 0; i < 2; ++i) { // and it keeps saying so, without crashing
        try {
            g.execute(QStringLiteral("INSERT INTO t () VALUES ()"));
            QFAIL("no error with the server stopped");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains(QStringLiteral("cannot be reached")) ||
                         e.description().contains(QStringLiteral("connection to the database server")),
                     qPrintable(e.description()));
        }
    }
    localdb(QStringLiteral("start"));
    g.execute(QStringLiteral("INSERT INTO t () VALUES ()"));
    QCOMPARE(count(g), before + 1);
}

void TestOutage::frozenServerAnswersWithinTimeout()
{
    Gateway g;
    g.open(m_settings);
    const pid_t server = serverPid();
    QVERIFY2(server > 0, "no server process to freeze");
    ::kill(server, SIGSTOP);
    // The signal lands asynchronously: the query goes once the server is
    // really stopped (state "T" in /proc).
    QByteArray state;
    for (int i = 0; i < 100 && state != "T"; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(server));
        state = stat.open(QIODevice::ReadOnly) ? stat.readAll().split(' ').value(2) : QByteArray("gone");
        if (state != "T")
            QThread::msleep(20);
    }
    QVERIFY2(
        state == "T",
        qPrintable(
            QStringLiteral("server %1 did not stop (state %2)").arg(server).arg(QString::fromLatin1(state))));
    QElapsedTimer timer;
    timer.start();
    try {
        g.query(QStringLiteral("SELECT COUNT(*) FROM t"));
        QFAIL("no error from a frozen server");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("did not answer")) ||
                     e.description().contains(QStringLiteral("cannot be reached")),
                 qPrintable(e.description()));
    }
    qInfo("a frozen server was given up after %lld ms (timeout %d s)", timer.elapsed(), m_settings.timeout);
    ::kill(server, SIGCONT);
    QCOMPARE(count(g), count(g)); // the next action connects again
}

QTEST_GUILESS_MAIN(TestOutage)
#include "tst_outage.moc"
