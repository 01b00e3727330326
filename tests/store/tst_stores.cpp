// The stores alone, without windows: numbers checked against their columns,
// users with their rights, one audit entry per save.
#include "app/Session.h"
#include "db/Gateway.h"
#include "store/AccountStore.h"
#include "store/Fields.h"
#include "store/ItemStore.h"
#include "store/Refusal.h"
#include "store/UserStore.h"
#include "support/TestDb.h"

#include <QTest>

using db::Gateway;

// Each private slot is one test; init empties every table and sets the session's user before each,
// so every audit entry a test writes names that user.
class TestStores : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void numbersMustFitTheirColumn_data();
    void numbersMustFitTheirColumn();
    void longNumbersStoredExactly();
    void refusalNamesEveryField();
    void userAndRightsLandTogether();
    void saveWritesOneAuditEntry();
};

void TestStores::initTestCase()
{
    testing::freshDatabase();
    testing::createSchema();
    app::InitSession();
}

void TestStores::init()
{
    testing::emptyAllTables();
    app::session().CurrentUser = QStringLiteral("ALI");
}

void TestStores::numbersMustFitTheirColumn_data()
{
    // Each row gives a table, a column, the text typed and the problem the refusal must state; an
    // empty problem means the text is accepted.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // empty: stored
    QTest::newRow("whole number") << "ac_subcodes"
                                  << "CustomerNo"
                                  << "15"
                                  << "";
    QTest::newRow("fraction in a whole number") << "ac_subcodes"
                                                << "CustomerNo"
                                                << "1.5"
                                                << "must be a whole number";
    QTest::newRow("point zero is whole") << "ac_subcodes"
                                         << "CustomerNo"
                                         << "2.0"
                                         << "";
    // 2147483648 is one above the largest 32-bit int and is refused, while -2147483648, the
    // smallest, is accepted.
    QTest::newRow("beyond int") << "ac_subcodes"
                                << "CustomerNo"
                                << "2147483648"
                                << "is too large";
    QTest::newRow("negative int") << "ac_subcodes"
                                  << "CustomerNo"
                                  << "-2147483648"
                                  << "";
    QTest::newRow("two decimals") << "items"
                                  << "SalePrice"
                                  << "12.34"
                                  << "";
    QTest::newRow("three decimals") << "items"
                                    << "SalePrice"
                                    << "12.345"
                                    << "has more than 2 decimals";
    // Trailing zeros add no decimals, so 12.3400 counts as two decimals and fits.
    QTest::newRow("trailing zeros") << "items"
                                    << "SalePrice"
                                    << "12.3400"
                                    << "";
    // Eighteen whole digits are accepted for SalePrice and nineteen are refused as too large.
    QTest::newRow("18 digits") << "items"
                               << "SalePrice"
                               << "123456789012345678"
                               << "";
    QTest::newRow("19 digits") << "items"
                               << "SalePrice"
                               << "1234567890123456789"
                               << "is too large";
    QTest::newRow("exponent") << "items"
                              << "SalePrice"
                              << "1e3"
                              << "";
    QTest::newRow("words") << "items"
                           << "SalePrice"
                           << "ten"
                           << "is not a number";
}

void TestStores::numbersMustFitTheirColumn()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    // The check gathers problems instead of throwing at once; ok() tells whether none was found
    // and throwIfFailed throws them together.
    store::FieldCheck check(table);
    check.number(column, QStringLiteral("The Field"), text);
    if (problem.isEmpty()) {
        QVERIFY(check.ok());
        return;
    }
    try {
        check.throwIfFailed();
        QFAIL("accepted");
    } catch (const store::InvalidInput& e) {
        // The message names the caption, quotes the text and states the problem, as in The Field:
        // "12.345" has more than 2 decimals; on a mismatch the whole message is printed.
        QVERIFY2(e.message().contains(QStringLiteral("The Field: \"%1\" %2").arg(text, problem)),
                 qPrintable(e.message()));
        QCOMPARE(e.captions(), QStringList{QStringLiteral("The Field")});
    }
}

void TestStores::longNumbersStoredExactly()
{
    store::Item item;
    item.name = QStringLiteral("Press");
    item.category = QStringLiteral("Machines");
    item.purchasePrice = QStringLiteral("12345678901234567");
    item.salePrice = QStringLiteral("98765432109876543.21");
    const qint64 id = store::ItemStore().insert(item, testing::author());
    // Casting to char reads each stored decimal as text, so no conversion through double can round
    // what is compared.
    const db::ResultSet rs = Gateway::shared().query(
        QStringLiteral("select cast(PurpRICE as char), cast(SalePrice as char) from items where itmID = ?"),
        {id});
    // Seventeen digits are beyond what a double holds exactly, so matching text shows the value
    // went in as written, padded to the column's two decimals.
    QCOMPARE(rs.text(0), QStringLiteral("12345678901234567.00"));
    QCOMPARE(rs.text(1), QStringLiteral("98765432109876543.21"));
}

void TestStores::refusalNamesEveryField()
{
    // Three fields are wrong at once: 1.005 has three decimals, lots is no number and 7.5 is not
    // whole.
    store::Account a;
    a.name = QStringLiteral("Acme");
    a.opening = QStringLiteral("1.005");
    a.credit = QStringLiteral("lots");
    a.number = QStringLiteral("7.5");
    try {
        store::AccountStore().insert(a, testing::author());
        QFAIL("accepted");
    } catch (const store::InvalidInput& e) {
        // Every refused field is named, in this order, not only the first one found.
        QCOMPARE(e.captions(), (QStringList{QStringLiteral("Opening Balance"), QStringLiteral("Credit Limit"),
                                            QStringLiteral("Customer No")}));
    }
    // No account and no audit entry were written, so the check runs before anything is stored.
    QCOMPARE(testing::rowCount(QStringLiteral("ac_subcodes")), 0);
    QCOMPARE(testing::rowCount(QStringLiteral("logprofile")), 0);
}

void TestStores::userAndRightsLandTogether()
{
    const int id = store::CreateLogin(QStringLiteral("Clerk"), QStringLiteral("pw"), testing::author(),
                                      {QStringLiteral("Bill / Invoice"), QStringLiteral("Items")});
    // The first user on an empty logins table gets number 1000, with one rights row for each of
    // its two rights.
    QCOMPARE(id, 1000);
    QCOMPARE(testing::rowCount(QStringLiteral("loginrights")), 2);
    // The same name again, in any case, is refused and adds no rights.
    QVERIFY_THROWS_EXCEPTION(store::AlreadyExists,
                             store::CreateLogin(QStringLiteral("CLERK"), QStringLiteral("x"),
                                                testing::author(), {QStringLiteral("A")}));
    // CLERK matches Clerk, so the name is refused and neither a login nor a right is added.
    QCOMPARE(testing::rowCount(QStringLiteral("logins")), 1);
    QCOMPARE(testing::rowCount(QStringLiteral("loginrights")), 2);
    // An update of a user removed meanwhile writes no rights for nobody.
    Gateway::shared().execute(QStringLiteral("delete from logins"));
    const store::Author by = testing::author();
    QVERIFY_THROWS_EXCEPTION(store::RecordGone, store::UpdateLogin(QStringLiteral("Clerk"), QString(), false,
                                                                   {QStringLiteral("Items")}, by));
    // RecordGone is thrown and the two rights rows stay as they were, so no rights are written for
    // a user that is gone.
    QCOMPARE(testing::rowCount(QStringLiteral("loginrights")), 2);
}

void TestStores::saveWritesOneAuditEntry()
{
    store::Item item;
    item.name = QStringLiteral("Globe");
    item.category = QStringLiteral("Books");
    item.purchasePrice = QStringLiteral("8");
    item.salePrice = QStringLiteral("10");
    item.partNo = QStringLiteral("G-1");
    store::ItemStore().insert(item, testing::author());
    const store::Author by = testing::author();
    // A second item with part number G-1 is refused with AlreadyExists.
    QVERIFY_THROWS_EXCEPTION(store::AlreadyExists, store::ItemStore().insert(item, by));
    // No code is no code: it never collides.
    item.partNo.clear();
    // With the part number empty, two more items of the same name are both stored, three items in
    // all.
    store::ItemStore().insert(item, testing::author());
    store::ItemStore().insert(item, testing::author());
    QCOMPARE(testing::rowCount(QStringLiteral("items")), 3);
    // Every audit entry but the one with the lowest AutoID is deleted; the inner select reads
    // logprofile through a derived table, as MySQL refuses a delete whose subquery reads the same
    // table directly.
    Gateway::shared().execute(QStringLiteral("delete from logprofile where AutoID > (select min(AutoID) from "
                                             "(select AutoID from logprofile) first)"));
    const db::ResultSet rs = Gateway::shared().query(QStringLiteral("select Descr, Eby from logprofile"));
    QCOMPARE(rs.rowCount(), 1);
    // The entry kept is the first save's: its text names the item and Eby holds the user set in
    // init.
    QCOMPARE(rs.text(0), QStringLiteral("Item Saved - Globe"));
    QCOMPARE(rs.text(1), QStringLiteral("ALI"));
}

QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"
