/*
 * Checks that Bootstrap and the db::schema helpers bring a database of any age to the tables,
 * columns, keys, settings and seed rows the program reads, leaving what is already right
 * unchanged. init gives every test an empty database; most tests then build the full schema,
 * damage one part with direct SQL, run the repair and read the result back through Gateway
 * queries. The schema helpers report what they changed as lists of names, so a second call
 * returning nothing shows each change is made once. NoticeRecorder collects the notices a run
 * raises, which is how the tests see failures that run() reports instead of throwing.
 */
#include "db/Bootstrap.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Schema.h"
#include "support/TestDb.h"

#include <QTest>

using db::Gateway;

// All tests use the one connection from Gateway::shared(), and init resets the database before
// each, so no test depends on another's leftovers.
class TestBootstrap : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void emptyDatabaseGetsEverything();
    void upToDateDatabaseUnchanged();
    void missingKeysAdded();
    void counterSaleReseededWithNextNumber();
    void missingQuotationHeaderCreated();
    void missingColumnAdded();
    void missingBaseTableReportedAndRestGoesOn();
    void quotationMoneyKeepsDecimals();
    void urduItemNameSurvives();
    void settingsSeededNeverOverwritten();
    void taxPercentGetsDecimals();
    void auditNumberedByServerKeepsOldEntries();
    void oldestDatabaseUpgradedToNewest();
};

namespace {
// Names come from the first field of SHOW COLUMNS, in the table's column order; the table name is
// pasted into the SQL as is.
QStringList columnsOf(const QString& table)
{
    QStringList cols;
    db::ResultSet rs = Gateway::shared().query(QStringLiteral("SHOW COLUMNS FROM ") + table);
    for (; !rs.eof(); rs.moveNext())
        cols << rs.text(0);
    return cols;
}
} // namespace

void TestBootstrap::init()
{
    // QTest calls init before every test function, so each starts with no tables at all.
    testing::freshDatabase();
}

void TestBootstrap::emptyDatabaseGetsEverything()
{
    testing::NoticeRecorder notices;
    // On an empty database createMissingBaseTables returns the names of the tables it made.
    const QStringList created = db::schema::createMissingBaseTables(Gateway::shared());
    QVERIFY(created.contains(QStringLiteral("billmain")));
    db::Bootstrap(Gateway::shared()).run();
    // A run on freshly made base tables raises no notice and leaves no table or column missing.
    QCOMPARE(notices.texts(), QStringList());
    QCOMPARE(db::schema::missingTablesAndColumns(Gateway::shared()), QStringList());
    // Seed rows: numbering starts at 0, the seeded author is empty before login.
    db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("SELECT ClID, CLNAME, CLTYPE, SysFix, eby FROM clients ORDER BY ClID"));
    // The first seed client is number 0, "N/A" of type Publisher with SysFix 1; its author is
    // empty because this Bootstrap was built without a user name.
    QCOMPARE(rs.field(0).toInt(), 0);
    QCOMPARE(rs.text(1), QStringLiteral("N/A"));
    QCOMPARE(rs.text(2), QStringLiteral("Publisher"));
    QCOMPARE(rs.field(3).toInt(), 1);
    QCOMPARE(rs.text(4), QString());
    rs.moveNext();
    // Counter Sale is the second seed client, numbered 1.
    QCOMPARE(rs.field(0).toInt(), 1);
    QCOMPARE(rs.text(1), QStringLiteral("Counter Sale"));
    // One district and one tehsil, both Lahore, are seeded with their codes.
    QCOMPARE(Gateway::shared()
                 .query(QStringLiteral("SELECT DisID, DisCode FROM districts WHERE DisName='Lahore'"))
                 .text(1),
             QStringLiteral("LH"));
    QCOMPARE(Gateway::shared()
                 .query(QStringLiteral("SELECT DisName, TehCode FROM tehsil WHERE TehName='Lahore'"))
                 .text(1),
             QStringLiteral("LHR"));
    // Quotation lines get their GST columns, so the first quotation saves.
    QVERIFY(columnsOf(QStringLiteral("QoutDetail")).contains(QStringLiteral("GstPer")));
    QVERIFY(columnsOf(QStringLiteral("QoutDetail")).contains(QStringLiteral("GstRs")));
}

void TestBootstrap::upToDateDatabaseUnchanged()
{
    testing::createSchema();
    const qint64 clients = testing::rowCount(QStringLiteral("clients"));
    const QStringList billColumns = columnsOf(QStringLiteral("billdetail"));
    testing::NoticeRecorder notices;
    // The second argument is the author name written into seeded rows, as
    // counterSaleReseededWithNextNumber shows in eby.
    db::Bootstrap again(Gateway::shared(), QStringLiteral("SOMEONE"));
    again.run();
    // On a complete database run() only looks things up, so this count changes whenever a step is
    // added or starts writing.
    QCOMPARE(again.statementsRun(), 16); // look-ups only
    QCOMPARE(notices.texts(), QStringList());
    // Seeds are not repeated: the client count is unchanged and districts and tehsil still hold
    // one row each.
    QCOMPARE(testing::rowCount(QStringLiteral("clients")), clients);
    QCOMPARE(testing::rowCount(QStringLiteral("districts")), 1);
    QCOMPARE(testing::rowCount(QStringLiteral("tehsil")), 1);
    QCOMPARE(columnsOf(QStringLiteral("billdetail")), billColumns);
    QCOMPARE(db::schema::createMissingBaseTables(Gateway::shared()), QStringList());
}

// A database made before the listings' keys gets them once.
void TestBootstrap::missingKeysAdded()
{
    testing::createSchema();
    // addMissingIndexes returns the keys it created, here only the dropped one, and nothing when
    // called again.
    Gateway::shared().execute(QStringLiteral("ALTER TABLE billmain DROP KEY ix_billmain_date"));
    QCOMPARE(db::schema::addMissingIndexes(Gateway::shared()), QStringList{"ix_billmain_date"});
    QCOMPARE(db::schema::addMissingIndexes(Gateway::shared()), QStringList());
}

void TestBootstrap::counterSaleReseededWithNextNumber()
{
    testing::createSchema();
    Gateway& g = Gateway::shared();
    // Client 41 is now the highest number, so after Counter Sale is deleted the run seeds it again
    // as 42 rather than 1, typed Customer, with author ALI and SysFix 1.
    g.execute(QStringLiteral("INSERT INTO clients (ClID, CLNAME, CLTYPE) VALUES (41, 'Other', 'Customer')"));
    g.execute(QStringLiteral("DELETE FROM clients WHERE CLNAME = 'Counter Sale'"));
    db::Bootstrap(g, QStringLiteral("ALI")).run();
    db::ResultSet rs = g.query(QStringLiteral(
        "SELECT ClID, eby, SysFix FROM Clients WHERE CLNAME = 'Counter Sale' AND CLTYPE = 'Customer'"));
    QVERIFY(!rs.eof());
    QCOMPARE(rs.field(0).toInt(), 42);
    QCOMPARE(rs.text(1), QStringLiteral("ALI"));
    QCOMPARE(rs.field(2).toInt(), 1);
}

void TestBootstrap::missingQuotationHeaderCreated()
{
    testing::createSchema();
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("DROP TABLE QOUTMAIN"));
    testing::NoticeRecorder notices;
    db::Bootstrap b(g);
    // IsTableExits ignores letter case: "Qoutmain" and "qoutmain" both name the QOUTMAIN just
    // dropped.
    QVERIFY(!b.IsTableExits(QStringLiteral("Qoutmain")));
    b.run();
    QCOMPARE(notices.texts(), QStringList());
    QVERIFY(b.IsTableExits(QStringLiteral("qoutmain")));
    const QStringList cols = columnsOf(QStringLiteral("qoutmain"));
    // The recreated header has its whole column list, from BillNo to CP.
    QCOMPARE(cols.size(), 48);
    QCOMPARE(cols.first(), QStringLiteral("BillNo"));
    QCOMPARE(cols.last(), QStringLiteral("CP"));
}

void TestBootstrap::missingColumnAdded()
{
    testing::createSchema();
    Gateway& g = Gateway::shared();
    // Columns dropped from two different tables are both restored by one run.
    g.execute(QStringLiteral("ALTER TABLE clients DROP COLUMN SysFix"));
    g.execute(QStringLiteral("ALTER TABLE billdetail DROP COLUMN SrvType"));
    db::Bootstrap(g).run();
    QVERIFY(columnsOf(QStringLiteral("clients")).contains(QStringLiteral("SysFix")));
    QVERIFY(columnsOf(QStringLiteral("billdetail")).contains(QStringLiteral("SrvType")));
}

void TestBootstrap::missingBaseTableReportedAndRestGoesOn()
{
    testing::createSchema();
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("DROP TABLE billdetail"));
    g.execute(QStringLiteral("DELETE FROM tehsil"));
    testing::NoticeRecorder notices;
    db::Bootstrap(g).run();
    // A missing base table gives one notice naming it, with an empty title, and does not stop the
    // run: tehsil, emptied beforehand, is seeded again.
    QCOMPARE(notices.notices().size(), 1);
    QVERIFY2(notices.texts().first().contains(QStringLiteral("billdetail")),
             qPrintable(notices.texts().first()));
    QCOMPARE(notices.notices().first().title, QString());
    QCOMPARE(testing::rowCount(QStringLiteral("tehsil")), 1); // later steps still ran

    // A failing seed ends the remaining steps with the procedure's name.
    g.execute(QStringLiteral("DROP TABLE clients"));
    g.execute(QStringLiteral("DELETE FROM tehsil"));
    notices.clear();
    db::Bootstrap(g).run();
    QVERIFY(notices.texts().last().endsWith(
        QStringLiteral(") in procedure CreateTableColum of Module DbColums")));
    QVERIFY(notices.texts().last().startsWith(QStringLiteral("Error 1146 (")));
    QCOMPARE(testing::rowCount(QStringLiteral("tehsil")), 0);
}

void TestBootstrap::quotationMoneyKeepsDecimals()
{
    testing::createSchema();
    Gateway& g = Gateway::shared();
    // The three values are bound to the placeholders in order and must come back exactly, so the
    // quotation's money columns keep their cents.
    g.execute(
        QStringLiteral(
            "INSERT INTO qoutmain (BillNo, DAT, TOTALBILL, NETBILL, ComAmount, drvrPhone, ClientOrderNo, "
            "Condtion, Broker) VALUES (0, '2026-01-02', ?, ?, ?, '', '', '', '')"),
        {110.50, 99.99, 2.75});
    db::ResultSet rs = g.query(QStringLiteral("SELECT TOTALBILL, NETBILL, ComAmount FROM QoutMain"));
    QCOMPARE(rs.field(0).toDouble(), 110.5);
    QCOMPARE(rs.field(1).toDouble(), 99.99);
    QCOMPARE(rs.field(2).toDouble(), 2.75);
}

void TestBootstrap::urduItemNameSurvives()
{
    testing::createSchema();
    Gateway& g = Gateway::shared();
    // The Urdu text must come back unchanged from both repiardetail.Descr and items.iu, so those
    // columns and the connection must carry Unicode.
    const QString name = QStringLiteral("چائے کی پتی");
    g.execute(QStringLiteral("INSERT INTO repiardetail (MBillNo, Descr) VALUES (1, ?)"), {name});
    g.execute(QStringLiteral("INSERT INTO items (itmID, ItmName, iu) VALUES (0, 'Tea', ?)"), {name});
    QCOMPARE(g.query(QStringLiteral("SELECT Descr FROM RepiarDetail")).text(0), name);
    QCOMPARE(g.query(QStringLiteral("SELECT iu FROM items")).text(0), name);
}

// A new database gets every setting the program reads, with defaults a
// shop can work with; a shop's own value is never touched again.
void TestBootstrap::settingsSeededNeverOverwritten()
{
    Gateway& g = Gateway::shared();
    // Only the base tables are made, with no Bootstrap run, so settings holds just the row
    // inserted next.
    db::schema::createMissingBaseTables(g);
    g.execute(QStringLiteral("insert into settings values ('Invoice Setting', 'EditSalePrice', '0')"));
    const QStringList added = db::schema::seedSettings(g);
    // seedSettings adds each default not yet present and reports it as "type/name"; the existing
    // row is neither reported nor overwritten, and a second call adds nothing.
    QCOMPARE(added.size(), db::schema::settingDefaults().size() - 1);
    QVERIFY(!added.contains(QStringLiteral("Invoice Setting/EditSalePrice")));
    QCOMPARE(
        g.query(QStringLiteral("select sValue from settings where SetingType = 'EditSalePrice'")).text(0),
        QStringLiteral("0"));
    QCOMPARE(
        g.query(QStringLiteral("select sValue from settings where SetingType = 'Comission%age'")).text(0),
        QStringLiteral("0"));
    QVERIFY(db::schema::seedSettings(g).isEmpty());
}

// An older database kept the recovery's tax percent as a whole number:
// 4.5 % came back as 4 (or 5).
void TestBootstrap::taxPercentGetsDecimals()
{
    Gateway& g = Gateway::shared();
    db::schema::createMissingBaseTables(g);
    // Fresh tables need no widening; after billmain.taxper loses its decimals, widenPercentColumns
    // reports billmain and 4.5 is stored exactly.
    QVERIFY(db::schema::widenPercentColumns(g).isEmpty());
    g.execute(QStringLiteral("alter table billmain modify taxper double(20,0) default NULL"));
    QCOMPARE(db::schema::widenPercentColumns(g), QStringList{QStringLiteral("billmain")});
    g.execute(QStringLiteral(
        "insert into billmain (BillNo, DAT, drvrPhone, ClientOrderNo, Condtion, Broker, taxper) "
        "values (0, '2026-12-13', '', '', '', '', 4.5)"));
    QCOMPARE(g.query(QStringLiteral("select taxper from billmain")).field(0).toDouble(), 4.5);
}

// An older database numbered its audit from 0 by the program: its entries
// keep their numbers and the next one follows the last.
void TestBootstrap::auditNumberedByServerKeepsOldEntries()
{
    Gateway& g = Gateway::shared();
    db::schema::createMissingBaseTables(g);
    // Fresh tables already have server-numbered audit entries, so there is nothing to change.
    QVERIFY(!db::schema::numberAuditByServer(g));
    // AutoID becomes a plain int holding 0, 1 and 7, the state numberAuditByServer has to convert.
    g.execute(QStringLiteral("alter table logprofile modify AutoID int(11) NOT NULL"));
    g.execute(QStringLiteral("insert into logprofile (AutoID, Descr) values (0, 'first'), (1, 'second'), "
                             "(7, 'eighth')"));
    // The session's sql_mode is read before and compared after, so any change the call makes to it
    // must be undone.
    const QString mode = g.query(QStringLiteral("select @@SESSION.sql_mode")).text(0);
    // The first call converts and returns true; the second finds nothing to do and returns false.
    QVERIFY(db::schema::numberAuditByServer(g));
    QVERIFY(!db::schema::numberAuditByServer(g));
    QCOMPARE(g.query(QStringLiteral("select @@SESSION.sql_mode")).text(0), mode);
    g.execute(QStringLiteral("insert into logprofile (Descr) values ('next')"));
    db::ResultSet rs = g.query(QStringLiteral("select AutoID, Descr from logprofile order by AutoID"));
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.text(0) + u' ' + rs.text(1);
    // Entry 0 keeps its number, and the new entry takes 8, the next after the highest, 7.
    QCOMPARE(rows, (QStringList{"0 first", "1 second", "7 eighth", "8 next"}));
}

namespace {
// Every column and key of the database, as the server describes them.
QStringList shapeOfDatabase()
{
    Gateway& g = Gateway::shared();
    QStringList out;
    // One line per column with its type, nullability, default and extra, sorted by table and
    // column.
    db::ResultSet rs = g.query(QStringLiteral(
        "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA FROM "
        "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, COLUMN_NAME"));
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1.%2 %3 %4 %5 %6")
                   .arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5));
    // Then one line per key column in key order, so two databases compare equal only when all
    // their columns and keys match.
    rs = g.query(QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME FROM "
                                "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() ORDER BY "
                                "TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"));
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("key %1.%2 %3 %4").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3));
    return out;
}

void makeTables()
{
    // Base tables plus a Bootstrap run, with no migrations: migrate on the result still applies
    // all of them.
    db::schema::createMissingBaseTables(Gateway::shared());
    db::Bootstrap(Gateway::shared()).run();
}
} // namespace

// A database as the oldest program made it (no keys of the listings, no
// item Id or date on lines, short password column, audit numbered by the
// program, whole tax percents, no unit) is brought to the newest tables by
// the ordered changes, each once, and keeps its documents.
void TestBootstrap::oldestDatabaseUpgradedToNewest()
{
    Gateway& g = Gateway::shared();
    makeTables();
    // migrate returns one entry per migration applied: all of them on new tables, none the second
    // time, and the recorded version is the last migration's.
    QCOMPARE(db::schema::migrate(g).size(), db::schema::migrations().size());
    QCOMPARE(db::schema::migrate(g), QStringList());
    QCOMPARE(db::schema::schemaVersion(g), db::schema::migrations().last().version);
    // The schema_version table is dropped so the compared shapes leave it out.
    g.execute(QStringLiteral("DROP TABLE schema_version"));
    const QStringList newest = shapeOfDatabase();

    testing::freshDatabase();
    makeTables();
    // In LIKE, 'ix\_%' has an escaped underscore that matches only itself, so only keys whose
    // names start with "ix_" are dropped.
    db::ResultSet keys = g.query(QStringLiteral(
        "SELECT DISTINCT TABLE_NAME, INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
        "DATABASE() AND INDEX_NAME LIKE 'ix\\_%'"));
    for (; !keys.eof(); keys.moveNext())
        g.execute(QStringLiteral("ALTER TABLE `%1` DROP KEY `%2`").arg(keys.text(0), keys.text(1)));
    // Each change undoes something the migrations add, and the rows give the upgrade data to carry
    // over: item 4 named Bolt, a bill dated 2026-12-13 with a Bolt line, and audit entry 0.
    for (const QString& change :
         {QStringLiteral("ALTER TABLE billdetail DROP COLUMN ItemID, DROP COLUMN BillDate"),
          QStringLiteral("ALTER TABLE purdetail DROP COLUMN ItemID"),
          QStringLiteral("ALTER TABLE stkdetail DROP COLUMN ItemID"),
          QStringLiteral("ALTER TABLE logins MODIFY Pwd varchar(50) default NULL"),
          QStringLiteral("ALTER TABLE logprofile DROP COLUMN Logged, MODIFY AutoID int(11) NOT NULL"),
          QStringLiteral("ALTER TABLE billmain MODIFY taxper double(20,0) default NULL"),
          QStringLiteral("ALTER TABLE qoutmain MODIFY taxper double(20,0) default NULL"),
          QStringLiteral("ALTER TABLE repiarmain MODIFY taxper double(20,0) default NULL"),
          QStringLiteral("DELETE FROM units"),
          QStringLiteral("INSERT INTO items (itmID, ItmName) VALUES (4, 'Bolt')"),
          QStringLiteral(
              "INSERT INTO billmain (BillNo, DAT, drvrPhone, ClientOrderNo, Condtion, Broker) VALUES "
              "(0, '2026-12-13', '', '', '', '')"),
          QStringLiteral("INSERT INTO billdetail (MBillNo, SrNo, Descr, Qty) VALUES (0, 1, 'Bolt', 2)"),
          QStringLiteral("INSERT INTO logprofile (AutoID, Descr) VALUES (0, 'first')")})
        g.execute(change);
    // With no schema_version table the version reads 0, so migrate applies every migration again.
    QCOMPARE(db::schema::schemaVersion(g), 0);
    QCOMPARE(db::schema::migrate(g).size(), db::schema::migrations().size());
    g.execute(QStringLiteral("DROP TABLE schema_version"));
    // The upgraded database must match the newest one column for column and key for key.
    QCOMPARE(shapeOfDatabase(), newest);
    // The old line is given ItemID 4, the Id of the item named by its description, and its bill's
    // date.
    QCOMPARE(g.query(QStringLiteral("SELECT CONCAT(ItemID, ' ', DATE(BillDate)) FROM billdetail")).text(0),
             QStringLiteral("4 2026-12-13"));
    // units is seeded again with one row.
    QCOMPARE(g.query(QStringLiteral("SELECT COUNT(*) FROM units")).field(0).toInt(), 1);
    g.execute(QStringLiteral("INSERT INTO logprofile (Descr) VALUES ('next')"));
    // The next audit entry is numbered by the server: 1, after the old entry 0.
    QCOMPARE(g.query(QStringLiteral("SELECT MAX(AutoID) FROM logprofile")).field(0).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestBootstrap)
#include "tst_bootstrap.moc"
