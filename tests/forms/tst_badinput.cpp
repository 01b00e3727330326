// Whatever is typed into any box of the forms that write: every editable
// box of each form gets each hostile value on top of an otherwise good
// entry, and the form saves. Each attempt must end in a message or in a
// save; never a crash, a half-saved document, a stock or balance that
// differs from its documents, or a text stored other than as typed.
#include "app/Session.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/cash/FrmRecovery.h"
#include "forms/cash/frmPayments.h"
#include "forms/common/Messenger.h"
#include "forms/documents/FrmBill.h"
#include "forms/documents/frmQuotation.h"
#include "forms/master/AccountForm.h"
#include "forms/master/FrmItems.h"
#include "forms/purchase/FrmPurchase.h"
#include "store/Recalculation.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/SampleDocuments.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

using db::Gateway;
using forms::Messenger;
using namespace testing;

namespace {

// A form that writes: how to make it, fill a good entry, and save it; and
// which boxes keep their text in which column.
struct FormCase
{
    // Labels the data rows of both tests.
    const char* name;
    // Builds a fresh form that the caller owns; sweep makes one per box, so no box sees another
    // box's value.
    std::function<QWidget*()> make;
    // Puts in a good entry, which goodEntrySaves shows saves with no problem left.
    std::function<void(QWidget*)> fill;
    // Does the user's last steps; the bill, quotation and purchase saves press Return in a box
    // before clicking Save.
    std::function<void(QWidget*)> save;
    QList<QPair<QString, QString>> textColumns; // box -> "table.column"
};

void enterKey(QWidget* form, const char* box)
{
    // Return is sent as a key press, so whatever the form does on Enter runs as it would for a
    // typist.
    QTest::keyClick(child<QLineEdit>(form, box), Qt::Key_Return);
}

QList<FormCase> formCases()
{
    // Data rows carry an index into this list, and each test rebuilds the list and takes that
    // index, so the order must stay fixed. The Ids 1 and 5 chosen below are the client and vendor
    // that seed stores.
    return {
        {"bill",
         [] { return new forms::FrmBill; },
         [](QWidget* f) {
             chooseData(f, "CmbClients", 1);
             choose(f, "CmbItem", QStringLiteral("Bolt"));
             setText(f, "txtNoofPack", QStringLiteral("2"));
             setText(f, "txtPrice", QStringLiteral("10"));
         },
         [](QWidget* f) {
             enterKey(f, "txtPrice");
             click(f, "CmdSave");
         },
         {{"txtRemarks", "billmain.Remarks"}}},
        {"quotation",
         [] { return new forms::frmQuotation; },
         [](QWidget* f) {
             chooseData(f, "CmbClients", 1);
             child<QComboBox>(f, "CmbItem")->setEditText(QStringLiteral("Bolt"));
             setText(f, "txtNoofPack", QStringLiteral("2"));
             setText(f, "txtPrice", QStringLiteral("10"));
         },
         [](QWidget* f) {
             enterKey(f, "txtPrice");
             click(f, "CmdSave");
         },
         {{"txtRemarks", "qoutmain.Remarks"}}},
        {"purchase",
         [] { return new forms::FrmPurchase; },
         [](QWidget* f) {
             chooseData(f, "CmbClients", 5);
             choose(f, "CmbItem", QStringLiteral("Bolt"));
             setText(f, "txtPrice", QStringLiteral("10"));
             setText(f, "txtQty", QStringLiteral("1"));
         },
         [](QWidget* f) {
             enterKey(f, "txtserialno");
             click(f, "CmdSave");
         },
         {{"txtserialno", "purdetail.SerialNo"}, {"txtRemarks", "purmain.Remarks"}}},
        {"recovery",
         [] { return new forms::FrmRecovery; },
         [](QWidget* f) {
             // Invoice 7 is the sale bill that seed saves; finding it fills the recovery.
             setText(f, "txtBillInv", QStringLiteral("7"));
             click(f, "cmdFind");
             setText(f, "txtReceiptNo", QStringLiteral("501"));
         },
         [](QWidget* f) { click(f, "CmdSave"); },
         {{"TxtRemarks", "recovery.Remarks"}, {"txtChq", "recovery.Chq"}}},
        {"payment",
         [] { return new forms::frmPayments; },
         [](QWidget* f) {
             chooseData(f, "CmbClient", 5);
             setText(f, "txtAmnt", QStringLiteral("100"));
         },
         [](QWidget* f) { click(f, "CmdSave"); },
         {{"TxtRemarks", "adjustments.Remarks"}, {"txtChq", "adjustments.Chq"}}},
        {"item",
         [] {
             auto* f = new forms::FrmItems;
             click(f, "lblAddNew");
             return f;
         },
         [](QWidget* f) {
             setText(f, "txtItm", QStringLiteral("Washer"));
             setText(f, "txtPartNo", QStringLiteral("W-1"));
             // Books, Novel and Items can be chosen because seed stores them in miscdesc and
             // units.
             choose(f, "CmbLanguage", QStringLiteral("Books"));
             choose(f, "CmbType", QStringLiteral("Novel"));
             choose(f, "CmbUnit", QStringLiteral("Items"));
             setText(f, "txtSalePrice", QStringLiteral("12"));
             setText(f, "txtPurPrice", QStringLiteral("9"));
             setText(f, "txtMinStk", QStringLiteral("5"));
         },
         [](QWidget* f) { click(f, "CmdSave"); },
         {{"txtItm", "items.ItmName"}, {"txtManfac", "items.manufacture"}, {"txtPartNo", "items.PartNo"}}},
        {"client",
         [] {
             // The entry boxes show once "Add New" is chosen.
             auto* f = new forms::FrmClietns;
             click(f, "lblAddNew");
             return f;
         },
         [](QWidget* f) {
             setText(f, "ClientName", QStringLiteral("Zeta Traders"));
             choose(f, "CmbDistrcit", QStringLiteral("Multan"));
         },
         [](QWidget* f) { click(f, "CmdSave"); },
         {{"ClientName", "ac_subcodes.SubAc"}, {"txtAddress", "ac_subcodes.Address"}}},
    };
}

// The values every box gets.
QList<QPair<const char*, QString>> hostileValues()
{
    // Each label joins the form's name in a data row name, as in bill, apostrophe.
    return {
        {"empty", QString()},
        {"words", QStringLiteral("abc")},
        {"number then words", QStringLiteral("12abc")},
        {"beyond double", QStringLiteral("1e400")},
        {"minus zero", QStringLiteral("-0")},
        {"Arabic-Indic digits", QStringLiteral("\u0661\u0662")},
        {"apostrophe", QStringLiteral("O'Brien")},
        {"backslash", QStringLiteral("C:\\shop\\")},
        {"Urdu", QStringLiteral("\u06a9\u0631\u0627\u0686\u06cc \u0679\u0631\u06cc\u0688\u0631\u0632")},
        {"injection", QStringLiteral("'); DROP TABLE items; --")},
        {"control characters", QStringLiteral("a\tb\x01")},
        {"10,000 characters", QString(10000, u'x')},
    };
}

// Every text the form shows in a box the user can type into.
QList<QLineEdit*> editableBoxes(QWidget* form)
{
    QList<QLineEdit*> boxes;
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        if (e->isVisibleTo(form) && e->isEnabled() && !e->isReadOnly() && !e->objectName().isEmpty())
            boxes << e;
    return boxes;
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void goodEntrySaves_data();
    void goodEntrySaves();
    void sweep_data();
    void sweep();

private:
    static void seed();
    static QString problems();
};

void TestBadInput::initTestCase()
{
    freshDatabase();
    createSchema();
    app::InitSession();
    forms::RegisterForms();
    Messenger::startRecording();
}

void TestBadInput::seed()
{
    // Called before every attempt, so each box starts from the same tables.
    emptyAllTables();
    Gateway& g = Gateway::shared();
    g.execute(
        QStringLiteral("insert into items (itmID, ItmName, OpStk, PrcStk, PurpRICE, SalePrice, PrBundle, "
                       "dsable) values (1, 'Bolt', 0, 0, 8, 10, 1, 0), (2, 'Nut', 0, 0, 3, 5, 1, 0)"));
    g.execute(QStringLiteral(
        "insert into ac_subcodes (Id, SubAc, ClientType, dsable, OpeningBalance, ProcessBalance, "
        "CreditLimit, "
        "FixPerage) values (1, 'Acme', 'Clients', 0, 0, 0, 0, 1), (5, 'Steel Co', 'Vendor', 0, 0, 0, 0, 0)"));
    g.execute(QStringLiteral(
        "insert into clients (ClID, CLNAME, PRCBAL) values (1, 'Acme', 0), (2, 'Steel Co', 0)"));
    g.execute(QStringLiteral("insert into units values ('Items')"));
    g.execute(QStringLiteral("insert into districts (DisID, DisName) values (0, 'Lahore'), (1, 'Multan')"));
    g.execute(QStringLiteral(
        "insert into miscdesc (autoid, descripton, typ) values (1, '0', 'Tax'), (2, '5', 'Tax'), "
        "(3, 'Rent', 'Accounts Head'), (4, 'Books', 'Catagory'), (5, 'Novel', 'Sub Catagory')"));
    // A sale bill with invoice number 7 for the recovery; its stock and
    // balance moved as a save moves them.
    store::Document bill = SampleBill(QStringLiteral("Sale"), 1, {{QStringLiteral("Nut"), 1}}, 500);
    bill.header.insert(QStringLiteral("InvoiceNo"), 7);
    // Saved through the document store rather than by SQL, so stock and balances agree with it and
    // problems() is empty before any form saves.
    store::DocumentStore(store::DocumentKind::bill()).save(bill);
    app::session().CurrentUser = QStringLiteral("ALI");
    Messenger::clearRecorded();
}

// What is wrong with the stored data now: documents without lines, stock
// or balances that differ from their documents.
QString TestBadInput::problems()
{
    QStringList out;
    // The detail table is the main table's name with main replaced by detail, so billmain pairs
    // with billdetail; a document counts as bare when no detail row has its BillNo as MBillNo.
    for (const char* main : {"billmain", "purmain", "qoutmain"}) {
        const qint64 bare =
            Gateway::shared()
                .query(QStringLiteral("select count(*) from %1 m where not exists (select 1 "
                                      "from %2 d where d.MBillNo = m.BillNo)")
                           .arg(QLatin1String(main), QString::fromLatin1(main).replace(
                                                         QStringLiteral("main"), QStringLiteral("detail"))))
                .field(0)
                .toLongLong();
        if (bare > 0)
            out << QStringLiteral("%1 document(s) in %2 without lines").arg(bare).arg(QLatin1String(main));
    }
    // Every change the stock recalculation reports is listed, while a balance is listed only where
    // the stored figure differs from the rebuilt one.
    for (const store::FigureChange& c : store::Recalculation().stock(false))
        out << QStringLiteral("stock of %1: %2, its documents say %3")
                   .arg(c.name)
                   .arg(c.stored)
                   .arg(c.rebuilt);
    for (const store::FigureChange& c : store::Recalculation().balances(false))
        if (c.stored != c.rebuilt)
            out << QStringLiteral("balance of %1: %2, its documents say %3")
                       .arg(c.name)
                       .arg(c.stored)
                       .arg(c.rebuilt);
    return out.join(u'\n');
}

void TestBadInput::goodEntrySaves_data()
{
    QTest::addColumn<int>("form");
    const QList<FormCase> forms = formCases();
    for (int f = 0; f < forms.size(); ++f)
        QTest::addRow("%s", forms[f].name) << f;
}

// The good entry the sweep spoils one box of saves as it is.
void TestBadInput::goodEntrySaves()
{
    QFETCH(int, form);
    const FormCase fc = formCases().at(form);
    // Each row gets a freshly seeded database, so an earlier row's save does not carry over.
    seed();
    std::unique_ptr<QWidget> f(fc.make());
    fc.fill(f.get());
    Messenger::clearRecorded();
    // The unspoiled entry saves and leaves no problem, so any refusal or problem in sweep comes
    // from the spoiled box.
    fc.save(f.get());
    QVERIFY2(Messenger::recordedTexts().contains(QStringLiteral("Record is Saved")),
             qPrintable(Messenger::recordedTexts().join(u'|')));
    QCOMPARE(problems(), QString());
}

void TestBadInput::sweep_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("value");
    const QList<FormCase> forms = formCases();
    // One row for each form and value: 7 forms and 12 values make 84 rows.
    for (int f = 0; f < forms.size(); ++f)
        for (const auto& [label, value] : hostileValues())
            QTest::addRow("%s, %s", forms[f].name, label) << f << value;
}

// One form and one value, put into each of the form's boxes in turn.
void TestBadInput::sweep()
{
    QFETCH(int, form);
    QFETCH(QString, value);
    const FormCase fc = formCases().at(form);
    QStringList boxNames;
    {
        seed();
        // The probe form only supplies box names and is destroyed before any save.
        std::unique_ptr<QWidget> probe(fc.make());
        for (QLineEdit* e : editableBoxes(probe.get()))
            boxNames << e->objectName();
    }
    QVERIFY(!boxNames.isEmpty());
    int saved = 0, refused = 0;
    QStringList said; // the messages, each once
    for (const QString& box : boxNames) {
        seed();
        std::unique_ptr<QWidget> f(fc.make());
        fc.fill(f.get());
        auto* edit = f->findChild<QLineEdit*>(box);
        if (!edit || !edit->isEnabled() || edit->isReadOnly())
            continue; // the good entry made it read-only (a figure the form works out)
        Messenger::clearRecorded();
        // The value replaces only this box's text after the good entry, so every other box still
        // holds good data.
        edit->setText(value);
        // What the box holds: a box as long as its column takes no more.
        const QString typed = edit->text();
        try {
            fc.save(f.get());
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(box, QString::fromUtf8(e.what()))));
        }
        const QStringList shown = Messenger::recordedTexts();
        // One workstation alone: nothing was taken by another.
        for (const QString& m : shown)
            QVERIFY2(!m.contains(QStringLiteral("another workstation")),
                     qPrintable(box + QStringLiteral(": ") + m));
        // An attempt counts as saved when Record is Saved is among its messages, as refused when
        // other messages appear, and as neither when nothing was said.
        if (shown.contains(QStringLiteral("Record is Saved")))
            ++saved;
        else if (!shown.isEmpty())
            ++refused;
        for (const QString& m : shown)
            if (const QString one = box + QStringLiteral(": ") + m.simplified().left(100);
                !said.contains(one))
                said << one;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != f.get() && w->isVisible())
                w->close(); // a print the save opened
        // The stored data must agree with itself after every attempt, whether it saved or was
        // refused.
        const QString wrong = problems();
        QVERIFY2(wrong.isEmpty(), qPrintable(box + QStringLiteral(": ") + wrong));
        // A text box either keeps what it holds exactly or says why not.
        for (const auto& [textBox, where] : fc.textColumns) {
            // Only the spoiled text box is checked, and only when it holds something.
            if (textBox != box || typed.isEmpty())
                continue;
            const QString table = where.section(u'.', 0, 0), column = where.section(u'.', 1, 1);
            // Compared as binary, so a collation that ignores case or accents cannot count a
            // different text as stored; the value searched for is the one set in the box.
            const bool stored =
                Gateway::shared()
                    .query(QStringLiteral("select count(*) from %1 where cast(%2 as binary) = "
                                          "cast(? as binary)")
                               .arg(table, column),
                           {value})
                    .field(0)
                    .toInt() > 0;
            QVERIFY2(stored || !shown.isEmpty(),
                     qPrintable(QStringLiteral("%1: not stored as typed and nothing said").arg(box)));
            // A text over 1000 characters that was not stored must get a message naming its
            // column; for example, 10,000 x's in txtRemarks must produce a message that mentions
            // Remarks.
            if (!stored && typed.size() > 1000)
                QVERIFY2(shown.join(u' ').contains(column, Qt::CaseInsensitive),
                         qPrintable(QStringLiteral("%1: the message does not name the field: %2")
                                        .arg(box, shown.join(u' '))));
        }
    }
    // neither is the boxes minus saved minus refused; for example, 20 boxes with 15 saved and 3
    // refused leave 2.
    qInfo("%lld boxes: %d saved, %d refused with a message, %lld neither (the value changed nothing)",
          qint64(boxNames.size()), saved, refused, qint64(boxNames.size()) - saved - refused);
    for (const QString& m : said)
        qInfo("  %s", qPrintable(m));
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
