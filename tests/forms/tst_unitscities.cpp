// The units and cities window: lists that other windows choose from, kept
// consistent with the records that use them.
#include "app/Session.h"
#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "forms/common/Messenger.h"
#include "forms/master/frmUnitsCities.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QListWidget>

using db::Gateway;
using forms::Messenger;
using namespace testing;

class TestUnitsCities : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void unitsAddRenameRemove();
    void citiesCarryTheirAccountsAndTehsils();

private:
    // Looks up the entry by exact text; with no match, value(0) yields a null pointer, so the list
    // is left with no current item.
    static void choose(QWidget* f, const char* list, const QString& entry)
    {
        auto* l = child<QListWidget>(f, list);
        l->setCurrentItem(l->findItems(entry, Qt::MatchExactly).value(0));
    }
    // Returns the texts in display order, so comparisons against it also check the order of the
    // list.
    static QStringList entries(QWidget* f, const char* list)
    {
        QStringList out;
        auto* l = child<QListWidget>(f, list);
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
};

// Runs once before all tests: a new database and schema, a session, then recording, so messages
// shown by the window can be read back through recordedTexts.
void TestUnitsCities::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    Messenger::startRecording();
}

// Runs before each test so that no rows or messages carry over from the previous one.
void TestUnitsCities::init()
{
    emptyAllTables();
    Messenger::clearRecorded();
}

void TestUnitsCities::unitsAddRenameRemove()
{
    forms::frmUnitsCities f;
    setText(&f, "txtUnit", QStringLiteral("Pieces"));
    click(&f, "cmdAddUnit");
    // Differs only in case; the expected refusal and the single "Pieces" entry show that
    // duplicates are compared without case.
    setText(&f, "txtUnit", QStringLiteral("pieces"));
    click(&f, "cmdAddUnit");
    QCOMPARE(Messenger::recordedTexts(),
             QStringList{QStringLiteral("The unit \"pieces\" is already in the list.")});
    QCOMPARE(entries(&f, "lstUnit"), QStringList{QStringLiteral("Pieces")});

    // Inserted straight through the gateway, so the rename below must reach the items table
    // itself, not just the list.
    Gateway::shared().execute(
        QStringLiteral("insert into items (itmID, ItmName, unit) values (1, 'Globe', 'Pieces')"));
    choose(&f, "lstUnit", QStringLiteral("Pieces"));
    setText(&f, "txtUnit", QStringLiteral("Boxes"));
    click(&f, "cmdRenameUnit");
    QCOMPARE(entries(&f, "lstUnit"), QStringList{QStringLiteral("Boxes")});
    QCOMPARE(Gateway::shared().query(QStringLiteral("select unit from items")).text(0),
             QStringLiteral("Boxes"));

    // Cleared so that last() below reads the message from this removal rather than earlier ones.
    Messenger::clearRecorded();
    choose(&f, "lstUnit", QStringLiteral("Boxes"));
    click(&f, "cmdRemoveUnit"); // asked, answered Yes, refused: an item uses it
    QCOMPARE(Messenger::recordedTexts().last(),
             QStringLiteral("The unit \"Boxes\" is used by 1 item(s): it cannot be removed."));
    // With no item left using it, the same selected unit is removed on the second click and the
    // list ends empty.
    Gateway::shared().execute(QStringLiteral("delete from items"));
    click(&f, "cmdRemoveUnit");
    QCOMPARE(entries(&f, "lstUnit"), QStringList());
}

void TestUnitsCities::citiesCarryTheirAccountsAndTehsils()
{
    forms::frmUnitsCities f;
    setText(&f, "txtCity", QStringLiteral("Lahore"));
    click(&f, "cmdAddCity");
    // The tehsil is added under the city selected here, and lstTehsil shows the tehsils of that
    // city.
    choose(&f, "lstCity", QStringLiteral("Lahore"));
    setText(&f, "txtTehsil", QStringLiteral("Model Town"));
    click(&f, "cmdAddTehsil");
    QCOMPARE(entries(&f, "lstTehsil"), QStringList{QStringLiteral("Model Town")});
    // An account that refers to both the city and the tehsil by name, so renaming the city must
    // update it.
    Gateway::shared().execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, Districts, Tehsil) values (1, 'Acme', 'Lahore', 'Model Town')"));

    choose(&f, "lstCity", QStringLiteral("Lahore"));
    setText(&f, "txtCity", QStringLiteral("Lahore City"));
    click(&f, "cmdRenameCity");
    // No recorded message means the rename went through without a refusal or an error.
    QCOMPARE(Messenger::recordedTexts(), QStringList());
    // The join on the tehsil name reads the account's Districts and the tehsil's DisName together;
    // both must now carry the new city name.
    const db::ResultSet rs = Gateway::shared().query(QStringLiteral(
        "select a.Districts, t.DisName from ac_subcodes a, tehsil t where t.TehName = a.Tehsil"));
    QCOMPARE(rs.text(0), QStringLiteral("Lahore City"));
    QCOMPARE(rs.text(1), QStringLiteral("Lahore City"));
    QCOMPARE(entries(&f, "lstTehsil"), QStringList{QStringLiteral("Model Town")});

    // Refused because the account still uses the city; the districts table keeps its one row.
    click(&f, "cmdRemoveCity");
    QVERIFY2(Messenger::recordedTexts().last().contains(QStringLiteral("used by 1 account(s)")),
             qPrintable(Messenger::recordedTexts().last()));
    QCOMPARE(rowCount(QStringLiteral("districts")), 1);
}

QTEST_MAIN(TestUnitsCities)
#include "tst_unitscities.moc"
