/*
 * Runs the installer's admin tool as a separate process against the test server and checks its
 * exit codes and output for check, init, create-user and rebuild stock. The slots depend on
 * running in order: checkThenInitThenCheck creates the schema the later ones use. The shared
 * gateway is opened only around the test's own direct reads and writes and is closed again before
 * the tool runs. The exit codes checked are 0 for success, 1 for a refusal or failed check, and 2
 * for a bad argument.
 */
#include "app/Passwords.h"
#include "db/Gateway.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// The installer's tool, run as a separate program against the test server.
class TestAdmin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void checkThenInitThenCheck();
    void checkRefusesCaseSensitiveServer();
    void createUserFromStandardInput();
    void rebuildStock();

private:
    int run(const QStringList& args, QString* output, const QProcessEnvironment& env,
            const QByteArray& input = {});
    QProcessEnvironment m_env;
};

void TestAdmin::initTestCase()
{
    testing::freshDatabase();
    // The gateway starts closed, and each slot opens it only around its own queries.
    db::Gateway::shared().close();
    // The copy taken here carries the database variables set by freshDatabase to every run of the
    // tool.
    m_env =
        QProcessEnvironment::systemEnvironment(); // freshDatabase pointed QUORBE_DB_* at the test database
}

int TestAdmin::run(const QStringList& args, QString* output, const QProcessEnvironment& env,
                   const QByteArray& input)
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Merged channels, so the captured output holds both standard output and error.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUORBE_ADMIN_PATH), args);
    p.write(input);
    // Closing the write channel tells a tool that reads standard input, such as create-user, that
    // the input has ended.
    p.closeWriteChannel();
    // A run that is still going after 60 seconds returns -1 and leaves *output as it was.
    if (!p.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

void TestAdmin::checkThenInitThenCheck()
{
    QString out;
    // On a fresh database the check fails with 1. It reports the server's lower_case_table_names
    // and lists each missing table, such as billmain, on its own indented line.
    QCOMPARE(run({QStringLiteral("check")}, &out, m_env), 1);
    QVERIFY2(out.contains(QStringLiteral("lower_case_table_names: 1")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("  billmain\n")), qPrintable(out));

    QCOMPARE(run({QStringLiteral("init")}, &out, m_env), 0);
    QVERIFY2(out.contains(QStringLiteral("is ready")), qPrintable(out));

    QCOMPARE(run({QStringLiteral("check")}, &out, m_env), 0);
    QVERIFY2(out.contains(QStringLiteral("schema:        complete")), qPrintable(out));

    db::Gateway::shared().open(testing::serverSettings(qEnvironmentVariable("QUORBE_DB_NAME")));
    // Dropping one column makes the check fail again and name items.MinStk, so it checks columns
    // as well as tables.
    db::Gateway::shared().execute(QStringLiteral("ALTER TABLE items DROP COLUMN MinStk"));
    db::Gateway::shared().close();
    QCOMPARE(run({QStringLiteral("check")}, &out, m_env), 1);
    QVERIFY2(out.contains(QStringLiteral("items.MinStk")), qPrintable(out));
}

void TestAdmin::checkRefusesCaseSensitiveServer()
{
    QProcessEnvironment env = m_env;
    // Points the tool at a second server through its socket. The check then reports that server's
    // lower_case_table_names = 0 and fails.
    env.insert(QStringLiteral("QUORBE_DB_SOCKET"), qEnvironmentVariable("QUORBE_TEST_CS_SOCKET"));
    env.insert(QStringLiteral("QUORBE_DB_NAME"), QStringLiteral("mysql"));
    QString out;
    QCOMPARE(run({QStringLiteral("check")}, &out, env), 1);
    QVERIFY2(out.contains(QStringLiteral("lower_case_table_names = 0")), qPrintable(out));
    // An unknown command exits with 2.
    QCOMPARE(run({QStringLiteral("bogus")}, &out, env), 2);

    // init refuses it before creating anything there.
    env.insert(QStringLiteral("QUORBE_DB_NAME"), QStringLiteral("refused_here"));
    QCOMPARE(run({QStringLiteral("init")}, &out, env), 1);
    QVERIFY2(out.contains(QStringLiteral("lower_case_table_names = 0")), qPrintable(out));
    db::ConnectionSettings cs = testing::serverSettings();
    cs.socket = qEnvironmentVariable("QUORBE_TEST_CS_SOCKET");
    // A direct connection under its own name, "cs-probe", confirms that init created no
    // refused_here database on that server.
    QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("cs-probe"));
    probe.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + cs.socket);
    probe.setHostName(QStringLiteral("localhost"));
    probe.setUserName(cs.user);
    probe.setPassword(cs.password);
    QVERIFY(probe.open());
    QSqlQuery q(probe);
    QVERIFY(q.exec(QStringLiteral("SHOW DATABASES LIKE 'refused_here'")));
    QVERIFY(!q.next());
}

void TestAdmin::createUserFromStandardInput()
{
    QString out;
    // The password arrives on standard input with a quote and a space in it. The first user is
    // numbered 1000 and gets every right.
    QCOMPARE(run({QStringLiteral("create-user"), QStringLiteral("Owner")}, &out, m_env, "pa'ss word\n"), 0);
    QVERIFY2(out.contains(QStringLiteral("created login \"Owner\" (1000) with every right")),
             qPrintable(out));
    // "OWNER" is refused as a duplicate of "Owner", because names are compared without regard to
    // case.
    QCOMPARE(run({QStringLiteral("create-user"), QStringLiteral("OWNER")}, &out, m_env, "other\n"), 1);
    QVERIFY2(out.contains(QStringLiteral("already exists")), qPrintable(out));
    QCOMPARE(run({QStringLiteral("create-user"), QStringLiteral("x")}, &out, m_env, "\n"),
             1); // empty password
    // Eleven characters is over kLoginNameLength (10). It is refused as a bad argument with exit
    // 2, not 1.
    QCOMPARE(run({QStringLiteral("create-user"), QStringLiteral("ElevenChars")}, &out, m_env, "pw\n"), 2);

    db::Gateway::shared().open(testing::serverSettings(qEnvironmentVariable("QUORBE_DB_NAME")));
    db::ResultSet rs =
        db::Gateway::shared().query(QStringLiteral("select Pwd from logins where Usr = 'Owner'"));
    // The stored hash verifies against the exact typed text, without the newline that ended the
    // input.
    QVERIFY(app::VerifyPassword(rs.text(0), QStringLiteral("pa'ss word")));
    // More than 20 rights rows are expected for the user created with every right.
    QVERIFY(testing::rowCount(QStringLiteral("loginrights")) > 20);
    QCOMPARE(testing::rowCount(QStringLiteral("logins")), 1);
    // The audit entry says who made the user, and when: the business date
    // and the moment the server wrote it.
    rs = db::Gateway::shared().query(QStringLiteral("select Eby, Edate, Logged from logprofile"));
    QCOMPARE(rs.rowCount(), 1);
    QVERIFY2(rs.text(0).startsWith(QStringLiteral("quorbe-admin (")), qPrintable(rs.text(0)));
    QVERIFY(!rs.isNull(1));
    // Within 600 seconds of this machine's clock, which allows for the server's clock differing
    // slightly.
    QVERIFY(qAbs(rs.field(2).toDateTime().secsTo(QDateTime::currentDateTime())) < 600);
    db::Gateway::shared().close();
}

// The rebuild from the command line: the dry run lists and writes nothing,
// the run writes and counts.
void TestAdmin::rebuildStock()
{
    QString out; // the tables are there since checkThenInitThenCheck
    db::Gateway& g = db::Gateway::shared();
    g.open(testing::serverSettings(qEnvironmentVariable("QUORBE_DB_NAME")));
    // Bolt is stored with stock 40 and Nut with 0. The dry run below lists only Bolt, going from
    // 40 to 0.
    g.execute(QStringLiteral("delete from items"));
    g.execute(
        QStringLiteral("insert into items (itmID, ItmName, PrcStk) values (1, 'Bolt', 40), (2, 'Nut', 0)"));
    g.close();
    QCOMPARE(
        run({QStringLiteral("rebuild"), QStringLiteral("stock"), QStringLiteral("--dry-run")}, &out, m_env),
        0);
    QVERIFY2(out.contains(QStringLiteral("1\tBolt\t40 -> 0\n")) &&
                 out.contains(QStringLiteral("1 rows would change")),
             qPrintable(out));
    QCOMPARE(run({QStringLiteral("rebuild"), QStringLiteral("stock")}, &out, m_env), 0);
    QVERIFY2(out.contains(QStringLiteral("1 rows changed")), qPrintable(out));
    // A second real run finds nothing left to change.
    QCOMPARE(run({QStringLiteral("rebuild"), QStringLiteral("stock")}, &out, m_env), 0);
    QVERIFY2(out.contains(QStringLiteral("0 rows changed")), qPrintable(out));
    // An unknown rebuild target exits with 2.
    QCOMPARE(run({QStringLiteral("rebuild"), QStringLiteral("everything")}, &out, m_env), 2);
}

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
