/*
 * Tests the shared form helpers on bare widgets, without opening any real form. Combo boxes, check
 * boxes and a date edit are built in place, handed to the helper under test, and read back.
 * Messenger captures the prompts, with their answers queued beforehand; initTestCase turns
 * recording on and init clears it. The colour scheme and rights tests write their rows through
 * db::Gateway into tables that init empties before each test.
 */
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/Messenger.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using forms::Messenger;

class TestFormHelpers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void typeAheadCompletes();
    void typeAheadKeepsUnmatchedText();
    void promptsCarryTheirTexts();
    void colorScheme();
    void rightsBoxes();
    void datePicker();
};

void TestFormHelpers::initTestCase()
{
    testing::freshDatabase();
    testing::createSchema();
    Messenger::startRecording();
}

void TestFormHelpers::init()
{
    testing::emptyAllTables();
    Messenger::clearRecorded();
}

void TestFormHelpers::typeAheadCompletes()
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Abacus"), QStringLiteral("Cable")});
    forms::EnableAutoComplete(&combo);
    // Index -1 empties the combo, so typing starts with no item chosen.
    combo.setCurrentIndex(-1);
    combo.show();
    QLineEdit* edit = combo.lineEdit();
    // 'ab' matches 'Abacus' whatever the case: the whole item is shown and chosen, the untyped
    // 'acus' is selected, and the cursor stays after the 2 typed letters.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QCOMPARE(combo.currentText(), QStringLiteral("Abacus"));
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(edit->selectedText(), QStringLiteral("acus"));
    QCOMPARE(edit->cursorPosition(), 2);
    // Backspace deletes as usual and completes nothing.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The first Backspace removes only the selected 'acus' and the second removes one letter;
    // neither brings the completion back.
    QCOMPARE(edit->text(), QStringLiteral("Ab"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("A"));
}

void TestFormHelpers::typeAheadKeepsUnmatchedText()
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Abacus"), QStringLiteral("Cable")});
    forms::EnableAutoComplete(&combo);
    combo.setCurrentIndex(-1);
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("cA"));
    // Completion replaced the typed 'cA' with the item's own 'Ca', so the 'x' typed over the
    // selected 'ble' leaves 'Cax', which matches no item.
    QCOMPARE(combo.currentText(), QStringLiteral("Cable"));
    QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("ble"));
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("x"));
    QCOMPARE(combo.lineEdit()->text(), QStringLiteral("Cax")); // typed over the selected remainder
}

void TestFormHelpers::promptsCarryTheirTexts()
{
    // Answers go out in call order: Yes to Save, No to Clear and No to Exit; ShowSaved asks
    // nothing and takes no answer.
    Messenger::setNextAnswers({true, false, false});
    QVERIFY(forms::ConfirmSave());
    QVERIFY(!forms::ConfirmClear());
    QVERIFY(!forms::ConfirmExit());
    forms::ShowSaved();
    const auto& m = Messenger::recorded();
    QCOMPARE(m.size(), 4);
    // The leading spaces belong to the texts; for Exit only the title and that it is a question
    // are checked.
    QCOMPARE(m[0].text, QStringLiteral("         Are You sure to save  record"));
    QCOMPARE(m[0].title, QStringLiteral("Save"));
    QCOMPARE(m[1].text, QStringLiteral("         Are You sure to clear form"));
    QCOMPARE(m[1].title, QStringLiteral("Clear"));
    QCOMPARE(m[2].title, QStringLiteral("Exit"));
    QVERIFY(m[2].question);
    QCOMPARE(m[3].text, QStringLiteral("         Record is saved"));
    QCOMPARE(m[3].title, QStringLiteral("Saved"));
    QVERIFY(!m[3].question);
    QCOMPARE(m[3].icon, Messenger::Icon::Information);
}

void TestFormHelpers::colorScheme()
{
    app::session().CurrentUser = QStringLiteral("ALI");
    // color1 is set to 1 first so the reload is seen to replace it.
    forms::FormColors().color1 = 1;
    forms::LoadColorScheme();
    QCOMPARE(forms::FormColors().color1, 188); // defaults without a row
    QCOMPARE(forms::FormColors().color4, 255);
    QCOMPARE(forms::ButtonStyle().buttonType, QStringLiteral("3"));
    db::Gateway::shared().execute(
        QStringLiteral("INSERT INTO ColorScheme (DefaultScheme, sType, Eby, Color1, Color2, Color3, Color4, "
                       "Color5, Color6) VALUES "
                       "(1,'FormColor','ALI',1,2,3,4,5,6), (1,'GridColor','ALI',9,9,9,9,9,9), "
                       "(1,'FormColor','ALI',10,20,30,40,50,60),"
                       "(1,'FormColor','BOB',7,7,7,7,7,7)"));
    // Only the current user's FormColor rows count here; the expected 10 and 60 are those of the
    // second such row, and the GridColor row and the other user's row are passed over.
    forms::LoadColorScheme();
    QCOMPARE(forms::FormColors().color1, 10);
    QCOMPARE(forms::FormColors().color6, 60);
}

void TestFormHelpers::rightsBoxes()
{
    QWidget form;
    auto* clients = new QCheckBox(QStringLiteral("Clients"), &form);
    auto* ledger = new QCheckBox(QStringLiteral("Ledger"), &form);
    auto* admin = new QCheckBox(QStringLiteral("Admin"), &form);
    ledger->setChecked(true);
    forms::CheckRightsBoxes(QStringLiteral("nobody"), &form);
    QVERIFY(!clients->isChecked());
    QVERIFY(ledger->isChecked()); // nothing is unticked
    // Boxes are matched by their text against DisplayMnu for the user in updLogin: the named user
    // gets Clients ticked, and the other user's Admin stays unticked.
    db::Gateway::shared().execute(QStringLiteral("INSERT INTO loginrights (SrNo, DisplayMnu, updLogin) "
                                                 "VALUES (0,'Clients','ali'), (0,'Admin','bob')"));
    forms::CheckRightsBoxes(QStringLiteral("ali"), &form);
    QVERIFY(clients->isChecked());
    QVERIFY(!admin->isChecked());
}

void TestFormHelpers::datePicker()
{
    // A French default locale shows that the picker's month names come from the C locale; the
    // default is restored at the end so later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::French));
    QWidget form;
    auto* picker = new QDateEdit(&form);
    picker->setObjectName(QStringLiteral("DTPicker1"));
    forms::SetDatePickerFormat(&form, QStringLiteral("DTPicker1"));
    QCOMPARE(picker->date(), QDate::currentDate());
    QCOMPARE(picker->text(), QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")));
    forms::SetDatePickerFormat(&form, QStringLiteral("missing")); // nothing happens
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(TestFormHelpers)
#include "tst_formhelpers.moc"
