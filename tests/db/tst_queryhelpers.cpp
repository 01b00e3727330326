/*
 * Checks the db query helpers and the forms list fillers against the application schema.
 * initTestCase builds that schema once, and init empties every table before each test. The tests
 * pin down the fallback values: SelectMax gives -1 and SelectMin gives 0 when no row matches, a
 * sum over no rows gives 0, and SelectField gives "0" for a missing row or a NULL field. On a
 * failing statement, SelectField throws, SelectMax and SelectMin post one notice and return their
 * fallback, and table lists come back empty without a notice. Clause values are bound, never
 * spliced into the SQL.
 */
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "forms/common/ListFill.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QTest>

using db::Gateway;

class TestQueryHelpers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void emptyTableResults();
    void aggregatesOverRows();
    void clauseValuesAreBound();
    void selectFieldFailureGoesToCaller();
    void fillFromTable();
    void fillFromSqlAndFixedLists();
};

void TestQueryHelpers::initTestCase()
{
    testing::freshDatabase();
    // The schema is created once for the whole run. Between tests only rows are removed, by init.
    testing::createSchema();
}

void TestQueryHelpers::init()
{
    testing::emptyAllTables();
}

void TestQueryHelpers::emptyTableResults()
{
    // NoticeRecorder collects the notices raised while it is in scope; the check at the end
    // expects none for an empty table.
    testing::NoticeRecorder notices;
    // The two fallbacks differ: SelectMax on no rows gives -1, SelectMin gives 0.
    QCOMPARE(db::SelectMax(QStringLiteral("itmID"), QStringLiteral("items")), -1.0);
    QCOMPARE(db::SelectMin(QStringLiteral("itmID"), QStringLiteral("items")), 0.0);
    QCOMPARE(
        db::SelectAggregate(QStringLiteral("PrcStk"), QStringLiteral("items"), {}, QStringLiteral("sum")),
        0.0);
    // No item has itmID 3, so SelectField falls back to the text "0".
    QCOMPARE(db::SelectField(QStringLiteral("ItmName"), QStringLiteral("items"),
                             db::Clause(" where itmID = ?", {3})),
             QStringLiteral("0"));
    QCOMPARE(notices.texts(), QStringList());
}

void TestQueryHelpers::aggregatesOverRows()
{
    Gateway& g = Gateway::shared();
    // The three rows give max 41 and min 3. The sum is 1.5 + 2 + 0 = 3.5, because row 7, though
    // dsable is 1, is still counted.
    g.execute(QStringLiteral(
        "INSERT INTO items (itmID, ItmName, PrcStk, dsable) VALUES (3,'a',1.5,0),(41,'b',2,0),(7,NULL,0,1)"));
    QCOMPARE(db::SelectMax(QStringLiteral("itmID"), QStringLiteral("items")), 41.0);
    QCOMPARE(db::SelectMin(QStringLiteral("itmID"), QStringLiteral("items")), 3.0);
    QCOMPARE(
        db::SelectAggregate(QStringLiteral("PrcStk"), QStringLiteral("items"), {}, QStringLiteral("sum")),
        3.5);
    // A clause that matches nothing: the empty-table values.
    QCOMPARE(db::SelectMax(QStringLiteral("itmID"), QStringLiteral("items"), db::Clause("where itmID > 100")),
             -1.0);
    QCOMPARE(db::SelectMin(QStringLiteral("itmID"), QStringLiteral("items"), db::Clause("where itmID > 100")),
             0.0);
    // A NULL field gives "0", the same as no row at all.
    QCOMPARE(
        db::SelectField(QStringLiteral("ItmName"), QStringLiteral("items"), db::Clause(" where itmID = 7")),
        QStringLiteral("0")); // null field
    // The lowercase column name itmname finds ItmName.
    QCOMPARE(
        db::SelectField(QStringLiteral("itmname"), QStringLiteral("items"), db::Clause(" where itmID = 41")),
        QStringLiteral("b"));
}

void TestQueryHelpers::clauseValuesAreBound()
{
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("INSERT INTO miscdesc (autoid, descripton, typ) VALUES (5, ?, 'Catagory')"),
              {QStringLiteral("O'Brien's")});
    QCOMPARE(db::SelectMax(QStringLiteral("autoid"), QStringLiteral("miscdesc"),
                           db::Clause("where descripton = ?", {QStringLiteral("O'Brien's")})),
             5.0);
    // The quoted text is bound as a plain value and matches no description, so the result is the
    // empty fallback -1, not the highest autoid.
    QCOMPARE(db::SelectMax(QStringLiteral("autoid"), QStringLiteral("miscdesc"),
                           db::Clause("where descripton = ?", {QStringLiteral("x' or '1'='1")})),
             -1.0);
}

void TestQueryHelpers::selectFieldFailureGoesToCaller()
{
    testing::NoticeRecorder notices;
    // SelectField lets the DbError reach the caller and posts no notice.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::SelectField(QStringLiteral("x"), QStringLiteral("no_table")));
    QCOMPARE(notices.notices().size(), 0);
    // SelectMax and SelectMin show the description and give -1 and 0.
    QCOMPARE(db::SelectMax(QStringLiteral("x"), QStringLiteral("no_table")), -1.0);
    QCOMPARE(notices.notices().size(), 1);
    QVERIFY(notices.texts().first().contains(QStringLiteral("no_table")));
    QCOMPARE(db::SelectMin(QStringLiteral("x"), QStringLiteral("no_table")), 0.0);
    QCOMPARE(notices.notices().size(), 2);
}

namespace {
// A list read by the database helper, as the stores hand it to the windows.
QVector<store::Choice> choices(const QString& table, const QString& field, int dataPosition,
                               const db::Clause& clause = {})
{
    QVector<store::Choice> out;
    // Each ListItem's text and data are copied into a store::Choice, the form FillCombo takes.
    for (const db::ListItem& item : db::ListFromTable(table, field, dataPosition, clause))
        out << store::Choice{item.text, item.data};
    return out;
}
} // namespace

void TestQueryHelpers::fillFromTable()
{
    Gateway& g = Gateway::shared();
    g.execute(QStringLiteral("INSERT INTO units (Unit_Name) VALUES ('Kg'), ('Bag')"));
    g.execute(QStringLiteral("INSERT INTO ac_subcodes (Id, SubAc, ClientType) VALUES "
                             "(4,'Ali','Clients'),(9,NULL,'Clients'),(12,'Bilal','Vendor')"));
    QComboBox combo;
    combo.setObjectName(QStringLiteral("CmbClient"));
    // This stale entry is gone after FillCombo, and the count is 1, so FillCombo clears the combo
    // before filling it.
    combo.addItem(QStringLiteral("stale"));
    forms::FillCombo(&combo,
                     choices(QStringLiteral("ac_subcodes"), QStringLiteral("SubAc"), 0,
                             db::Clause(" where ClientType = ? order by Id", {QStringLiteral("Clients")})));
    QCOMPARE(combo.count(), 1); // the row whose name is null is skipped
    QCOMPARE(combo.itemText(0), QStringLiteral("Ali"));
    // With dataPosition 0, the item's data is 4, the Id of Ali's row; Bilal is left out by the
    // ClientType clause.
    QCOMPARE(combo.itemData(0).toInt(), 4);

    QWidget form;
    auto* units = new QComboBox(&form);
    units->setObjectName(QStringLiteral("CmbUnit"));
    forms::FillCombo(forms::FindCombo(&form, QStringLiteral("CmbUnit")),
                     choices(QStringLiteral("units"), QStringLiteral("Unit_Name"), db::kNoItemData,
                             db::Clause(" order by Unit_Name")));
    QCOMPARE(units->count(), 2);
    QCOMPARE(units->itemText(0), QStringLiteral("Bag"));
    QVERIFY(!units->itemData(0).isValid());
    // A failing statement leaves the list empty and says nothing.
    testing::NoticeRecorder notices;
    forms::FillCombo(units, choices(QStringLiteral("no_table"), QStringLiteral("x"), 0));
    QCOMPARE(units->count(), 0);
    QCOMPARE(notices.notices().size(), 0);
}

void TestQueryHelpers::fillFromSqlAndFixedLists()
{
    Gateway::shared().execute(QStringLiteral("INSERT INTO sectors (sectorName) VALUES ('North'), ('South')"));
    QComboBox combo;
    // South is bound as the value of ?, so only North is listed.
    forms::FillCombo(&combo, db::ListFromSql(QStringLiteral("select sectorName from sectors where sectorName "
                                                            "<> ? order by 1"),
                                             {QStringLiteral("South")}));
    QCOMPARE(combo.count(), 1);
    forms::FillAccountTypes(&combo);
    // The count is 20, not 21, so the fixed list replaces the entry left by ListFromSql.
    QCOMPARE(combo.count(), 20);
    QCOMPARE(combo.itemText(0), QStringLiteral("Customer"));
    QCOMPARE(combo.itemText(19), QStringLiteral("Marketing"));
    forms::FillPaymentModes(&combo);
    // FillPaymentModes also replaces the contents, leaving 7 entries.
    QCOMPARE(combo.count(), 7);
    QCOMPARE(combo.itemText(6), QStringLiteral("Credit Card"));
}

QTEST_MAIN(TestQueryHelpers)
#include "tst_queryhelpers.moc"
