// A day of trade on a fresh install, entered through the windows as a
// shopkeeper would: categories, items, clients, a vendor, a purchase and
// its return, bills and a sale return, a part and a full recovery, a
// payment. Then every figure the program shows must agree with every
// other and with what is worked out by hand here.
#include "app/Services.h"
#include "app/Session.h"
#include "core/Numbers.h"
#include "db/Gateway.h"
#include "forms/Registry.h"
#include "forms/admin/frmSettings.h"
#include "forms/cash/FrmRecovery.h"
#include "forms/cash/frmPayments.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "forms/documents/FrmBill.h"
#include "forms/master/AccountForm.h"
#include "forms/master/FrmItems.h"
#include "forms/master/frmMislenus.h"
#include "forms/purchase/FrmPurchase.h"
#include "forms/reports/DocumentPrints.h"
#include "forms/reports/RptItemSaleR.h"
#include "forms/reports/Rpt_Ac_Ledger.h"
#include "forms/reports/Rpt_Annual.h"
#include "forms/reports/Rpt_Bill.h"
#include "forms/reports/Rpt_Business.h"
#include "forms/reports/Rpt_PurchaseRpt.h"
#include "forms/reports/Rpt_clients.h"
#include "store/Recalculation.h"
#include "support/Figures.h"
#include "support/FormDriver.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

using db::Gateway;
using forms::Messenger;
using namespace testing;

namespace {

double number(const QString& sql, const QVariantList& params = {})
{
    const db::ResultSet rs = Gateway::shared().query(sql, params);
    return rs.eof() || rs.isNull(0) ? 0 : rs.field(0).toDouble();
}

qint64 accountId(const QString& name)
{
    return qint64(number(QStringLiteral("select Id from ac_subcodes where SubAc = ?"), {name}));
}

// The shop's figures keep at most two decimals wherever they are shown.
void noMoreThanTwoDecimals(QWidget* form)
{
    static const QRegularExpression tooLong(QStringLiteral("^-?\\d+\\.\\d{3,}$"));
    for (const char* name : {"txtTB", "txtDiscount", "txtGstRs", "txtNb", "txtCredit", "txtCurBal",
                             "txtPrvBal", "txtTaxRs", "txtAmnt", "txtCommisionRs"})
        if (auto* e = form->findChild<QLineEdit*>(QString::fromLatin1(name)))
            QVERIFY2(!tooLong.match(e->text()).hasMatch(),
                     qPrintable(QString::fromLatin1(name) + u'=' + e->text()));
}

void addDescription(const QString& text, const QString& type)
{
    forms::frmMislenus f;
    setText(&f, "txtdesc", text);
    choose(&f, "CmbType", type);
    click(&f, "CmdSave");
}

void addItem(const QString& name, const QString& code, const QString& sale, const QString& cost)
{
    forms::FrmItems f;
    setText(&f, "txtItm", name);
    setText(&f, "txtPartNo", code);
    choose(&f, "CmbLanguage", QStringLiteral("Hardware"));
    choose(&f, "CmbType", QStringLiteral("Tools"));
    child<QComboBox>(&f, "CmbUnit")->setCurrentIndex(0);
    setText(&f, "txtSalePrice", sale);
    setText(&f, "txtPurPrice", cost);
    setText(&f, "txtMinStk", QStringLiteral("2"));
    click(&f, "CmdSave");
}

template <class Form> void addAccount(const QString& name, const QString& opening)
{
    Form f;
    setText(&f, "ClientName", name);
    choose(&f, "CmbDistrcit", QStringLiteral("Lahore"));
    setText(&f, "txtOpBal", opening);
    setText(&f, "txtCreditLimit", QStringLiteral("5000"));
    click(&f, "CmdSave");
}

// One line as typed: item, quantity, then the rate (empty: as proposed)
// and the line's GST percent, and Enter.
void enterLine(forms::DocumentForm& f, const QString& item, const QString& qty, const QString& rate = {},
               const QString& gst = {})
{
    choose(&f, "CmbItem", item);
    auto* quantity =
        child<QLineEdit>(&f, f.objectName() == QLatin1String("FrmPurchase") ? "txtQty" : "txtNoofPack");
    quantity->setText(qty);
    if (auto* tax = f.findChild<QLineEdit*>(QStringLiteral("txtTaxPer")); tax && tax->isVisibleTo(&f))
        tax->setText(gst);
    auto* price = child<QLineEdit>(&f, "txtPrice");
    if (!rate.isEmpty())
        price->setText(rate);
    QTest::keyClick(f.objectName() == QLatin1String("FrmPurchase") ? child<QLineEdit>(&f, "txtserialno")
                                                                   : price,
                    Qt::Key_Return);
}

const reports::ComputedTable& tableOf(forms::ReportViewer* viewer)
{
    static const reports::ComputedTable none;
    return viewer->table() ? *viewer->table() : none;
}

// A column's value on the row whose first text column reads `key`.
double valueOn(const reports::ComputedTable& t, int keyColumn, const QString& key, int column)
{
    for (const reports::TableRow& r : t.rows)
        if (r.kind == reports::TableRow::Kind::Detail && r.texts.value(keyColumn) == key)
            return r.values.value(column).toDouble();
    return qQNaN();
}

double totalOf(const reports::ComputedTable& t, int column)
{
    for (const reports::TableRow& r : t.rows)
        if (r.kind == reports::TableRow::Kind::Total)
            return r.values.value(column).toDouble();
    return qQNaN();
}

} // namespace

class TestShopDay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aDayOfTradeAddsUpEverywhere();
    void settingsWindowChangesHowBillsWork();
};

void TestShopDay::initTestCase()
{
    freshDatabase();
    // What the program does when a workstation connects: tables, settings
    // and the bootstrap; nothing is added by hand after it.
    app::OpenConnection();
    app::InitSession();
    app::session().CurrentUser = QStringLiteral("ADMIN");
    forms::RegisterForms();
    Messenger::startRecording();
}

void TestShopDay::aDayOfTradeAddsUpEverywhere()
{
    // Master data through its windows.
    addDescription(QStringLiteral("Hardware"), QStringLiteral("Catagory"));
    addDescription(QStringLiteral("Tools"), QStringLiteral("Sub Catagory"));
    addDescription(QStringLiteral("5"), QStringLiteral("Tax"));
    addItem(QStringLiteral("Hammer"), QStringLiteral("H-1"), QStringLiteral("150"), QStringLiteral("90"));
    addItem(QStringLiteral("Nails Box"), QStringLiteral("N-1"), QStringLiteral("128.61"),
            QStringLiteral("75"));
    addAccount<forms::FrmClietns>(QStringLiteral("Acme"), QStringLiteral("500"));
    addAccount<forms::FrmClietns>(QStringLiteral("Zeta"), QStringLiteral("0"));
    addAccount<forms::frmVendor>(QStringLiteral("Steel Co"), QStringLiteral("0"));
    QCOMPARE(Messenger::recordedTexts().filter(QStringLiteral("Saved")).size(), 8);
    Messenger::clearRecorded();
    const qint64 acme = accountId(QStringLiteral("Acme")), zeta = accountId(QStringLiteral("Zeta")),
                 steel = accountId(QStringLiteral("Steel Co"));

    // A purchase of 10 hammers at 100 and 20 boxes at 80 (2,600), and one
    // hammer sent back (100).
    {
        forms::FrmPurchase p;
        choose(&p, "CmbClients", QStringLiteral("Steel Co"));
        enterLine(p, QStringLiteral("Hammer"), QStringLiteral("10"), QStringLiteral("100"));
        enterLine(p, QStringLiteral("Nails Box"), QStringLiteral("20"), QStringLiteral("80"));
        QCOMPARE(text(&p, "txtNb"), QStringLiteral("2600"));
        click(&p, "CmdSave");
        choose(&p, "CmbTrans", QStringLiteral("Purchase Return"));
        choose(&p, "CmbClients", QStringLiteral("Steel Co"));
        enterLine(p, QStringLiteral("Hammer"), QStringLiteral("1"), QStringLiteral("100"));
        click(&p, "CmdSave");
    }
    // Bills: the rate is the item's sale price as proposed; cents all the
    // way (2.5 × 128.61 = 321.525 → 321.53; its 10 % GST 32.15).
    {
        forms::FrmBill b;
        choose(&b, "CmbClients", QStringLiteral("Acme"));
        QCOMPARE(text(&b, "txtPrvBal"), QStringLiteral("500"));
        QCOMPARE(text(&b, "txtCrLm"), QStringLiteral("5000"));
        QVERIFY(child<QLineEdit>(&b, "txtPrvBal")->isVisibleTo(&b));
        choose(&b, "CmbItem", QStringLiteral("Hammer"));
        QCOMPARE(text(&b, "txtPrice"), QStringLiteral("150"));
        QVERIFY(!child<QLineEdit>(&b, "txtPrice")->isReadOnly()); // rate typing is on from the start
        enterLine(b, QStringLiteral("Hammer"), QStringLiteral("2"));
        enterLine(b, QStringLiteral("Nails Box"), QStringLiteral("2.5"), {}, QStringLiteral("10"));
        setText(&b, "txtDiscPer", QStringLiteral("5"));
        setText(&b, "txtGstPer", QStringLiteral("17"));
        QCOMPARE((QStringList{text(&b, "txtTB"), text(&b, "txtDiscount"), text(&b, "txtGstRs"),
                              text(&b, "txtNb"), text(&b, "txtCurBal")}),
                 (QStringList{"653.68", "32.68", "105.57", "726.57", "1226.57"}));
        noMoreThanTwoDecimals(&b);
        if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS")) { // to look at it
            b.resize(1280, 720);
            b.grab().save(qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/bill.png"));
        }
        click(&b, "CmdSave");
        choose(&b, "CmbClients", QStringLiteral("Zeta"));
        enterLine(b, QStringLiteral("Hammer"), QStringLiteral("1"));
        click(&b, "CmdSave");
        // One hammer comes back from Acme: a sale return.
        QVERIFY(child<QComboBox>(&b, "CmbTrans")->isVisibleTo(&b));
        choose(&b, "CmbClients", QStringLiteral("Acme"));
        choose(&b, "CmbTrans", QStringLiteral("Sale Return"));
        enterLine(b, QStringLiteral("Hammer"), QStringLiteral("1"));
        QCOMPARE(text(&b, "txtCurBal"), QStringLiteral("1076.57")); // 1,226.57 − 150
        closeWindows<forms::Rpt_Bill>();
        click(&b, "CmdSave");
        forms::Rpt_Bill* print = shownWindow<forms::Rpt_Bill>();
        QVERIFY(print);
        QCOMPARE(tableOf(print->viewer()).title, QStringLiteral("SALE RETURN")); // printed as what it is
    }
    // The vendor's figures come from the accounts table: a vendor made in
    // the vendor form has no credit limit, and his purchase return warns of none.
    QCOMPARE(Messenger::recordedTexts(), (QStringList{"Record is Saved", "Record is Saved", "Record is Saved",
                                                      "Record is Saved", "Record is Saved"}));
    Messenger::clearRecorded();

    // Money received: 500 of Acme's invoice 0 with 5 % withheld, then
    // Zeta's invoice 1 in full as proposed; a payment of 1,000 to the vendor.
    {
        forms::FrmRecovery r;
        setText(&r, "txtBillInv", QStringLiteral("0"));
        click(&r, "cmdFind");
        QCOMPARE(text(&r, "txtAmnt"), QStringLiteral("726.57"));
        setText(&r, "txtAmnt", QStringLiteral("500"));
        choose(&r, "cmbTax", QStringLiteral("5"));
        QCOMPARE(text(&r, "txtPaidAmount"), QStringLiteral("475"));
        if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS")) {
            r.resize(1100, 760);
            r.grab().save(qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/recovery.png"));
        }
        setText(&r, "txtReceiptNo", QStringLiteral("1"));
        click(&r, "CmdSave");
        setText(&r, "txtBillInv", QStringLiteral("1"));
        click(&r, "cmdFind");
        QCOMPARE(text(&r, "txtAmnt"), QStringLiteral("150"));
        setText(&r, "txtReceiptNo", QStringLiteral("2"));
        click(&r, "CmdSave");
        forms::frmPayments p;
        chooseData(&p, "CmbClient", steel);
        setText(&p, "txtAmnt", QStringLiteral("1000"));
        click(&p, "CmdSave");
    }
    QCOMPARE(Messenger::recordedTexts(),
             (QStringList{"Record is Saved", "Record is Saved", "Record is Saved"}));

    // Worked out by hand.
    const double acmeMoved = 726.57 - 150 - 500, zetaMoved = 150 - 150, steelMoved = -2600 + 100 + 1000;
    QCOMPARE(balanceOf(acme), acmeMoved);
    QCOMPARE(balanceOf(zeta), zetaMoved);
    QCOMPARE(balanceOf(steel), steelMoved);
    QCOMPARE(number(QStringLiteral("select PrcStk from items where ItmName = 'Hammer'")),
             10 - 1 - 2 - 1 + 1.0);
    QCOMPARE(number(QStringLiteral("select PrcStk from items where ItmName = 'Nails Box'")), 20 - 2.5);
    // Only Zeta's invoice is settled; Acme's owes 226.57.
    QCOMPARE(number(QStringLiteral("select count(*) from billmain where RecoveryID is not null")), 1.0);
    QCOMPARE(number(QStringLiteral("select RecoveryID from billmain where InvoiceNo = 1")), 1.0);

    // The rebuild finds nothing to change, and CurBal follows the balance.
    QCOMPARE(store::Recalculation().balances(false).size(), 0);
    QCOMPARE(store::Recalculation().stock(false).size(), 0);
    QCOMPARE(number(QStringLiteral("select count(*) from ac_subcodes where CurBal <> ProcessBalance")), 0.0);

    // Each ledger closes at opening + processed balance, which the clients
    // listing prints and the bill form shows as the previous balance.
    forms::Rpt_Ac_Ledger ledger;
    forms::Rpt_clients clients;
    clients.ShwReport();
    const reports::ComputedTable& list = tableOf(clients.viewer());
    forms::FrmBill bill;
    const struct
    {
        qint64 id;
        QString name;
        double expected;
    } accounts[] = {
        {acme, "Acme", 500 + acmeMoved}, {zeta, "Zeta", zetaMoved}, {steel, "Steel Co", steelMoved}};
    for (const auto& a : accounts) {
        chooseData(&ledger, "CmbTypes", a.id);
        ledger.ShwReport();
        const reports::ComputedTable& l = tableOf(ledger.viewer());
        QVERIFY(!l.rows.isEmpty());
        QCOMPARE(l.rows.last().values.last().toDouble(), a.expected);
        if (a.id != steel) {
            QCOMPARE(valueOn(list, 1, a.name, 9), a.expected);
            choose(&bill, "CmbClients", a.name);
            QCOMPARE(core::strictNumber(text(&bill, "txtPrvBal")), a.expected);
        }
    }

    // The invoice listing: the return shows as one and nets off; what is
    // receivable is what is still owed.
    forms::Rpt_Business invoices;
    child<QCheckBox>(&invoices, "chkCustomerWise")->setChecked(true);
    child<QRadioButton>(&invoices, "optReceivable")->setChecked(true);
    invoices.ShwReport();
    const reports::ComputedTable& owed = tableOf(invoices.viewer());
    QCOMPARE(owed.detailCount(), 2);                                      // Acme's bill and its return
    QCOMPARE(valueOn(owed, 3, QStringLiteral("Sale Return"), 9), -150.0); // the Received columns are left out
    QCOMPARE(totalOf(owed, 9), 726.57 - 500 - 150);

    // Sales figures: cost is quantity × unit cost (hammers at 100 and boxes
    // at 80 after the purchase), a return counts against sale and cost.
    const double sale = 653.68 + 150 - 150, cost = 2 * 100 + 2.5 * 80 + 100 - 100;
    forms::Rpt_Annual annual;
    annual.ShwReport();
    const reports::ComputedTable& year = tableOf(annual.viewer());
    QCOMPARE(totalOf(year, 1), sale);
    QCOMPARE(totalOf(year, 2), cost);
    forms::RptItemSaleR items;
    child<QDateEdit>(&items, "txtFrom")->setDate(QDate::currentDate().addDays(-1));
    child<QDateEdit>(&items, "txtTo")->setDate(QDate::currentDate());
    items.ShwReport();
    const reports::ComputedTable& byItem = tableOf(items.viewer());
    QCOMPARE(totalOf(byItem, 6), sale);
    QCOMPARE(totalOf(byItem, 7), cost);
    forms::rpt_ProfitLoss pl;
    child<QDateEdit>(&pl, "txtFrom")->setDate(QDate::currentDate().addDays(-1));
    child<QDateEdit>(&pl, "txtTo")->setDate(QDate::currentDate());
    pl.search();
    const reports::ComputedTable& profit = tableOf(pl.viewer());
    if (qEnvironmentVariableIsSet("QUORBE_KEEP_PRINTS"))
        pl.viewer()->exportTo(QStringLiteral("PDF"),
                              qEnvironmentVariable("QUORBE_KEEP_PRINTS") + QStringLiteral("/profitloss.pdf"));
    QCOMPARE((QList<double>{totalOf(profit, 1), totalOf(profit, 2), totalOf(profit, 3), totalOf(profit, 4),
                            totalOf(profit, 5)}),
             (QList<double>{653.68 + 150, 150, sale, cost, sale - cost}));
    QCOMPARE(Messenger::recordedTexts(),
             (QStringList{"Record is Saved", "Record is Saved", "Record is Saved"}));
}

// Admin > Settings: the seeded values shown with plain captions; turning
// rate typing off leaves the proposed price standing read-only; a percent
// that is no number is refused and nothing is written.
void TestShopDay::settingsWindowChangesHowBillsWork()
{
    Messenger::clearRecorded();
    forms::frmSettings s;
    QVERIFY(child<QCheckBox>(&s, "chkEditSalePrice")->isChecked());
    QVERIFY(!child<QCheckBox>(&s, "chkSaveDuplicateItemInBill")->isChecked());
    QCOMPARE(text(&s, "txtComission_age"), QStringLiteral("0"));
    setText(&s, "txtComission_age", QStringLiteral("two"));
    child<QCheckBox>(&s, "chkEditSalePrice")->setChecked(false);
    click(&s, "CmdSave");
    QCOMPARE(Messenger::recordedTexts().size(), 1);
    QVERIFY(Messenger::recordedTexts().first().contains(QStringLiteral("must be a number")));
    QCOMPARE(number(QStringLiteral("select sValue from settings where SetingType = 'EditSalePrice'")), 1.0);
    setText(&s, "txtComission_age", QStringLiteral("3"));
    click(&s, "CmdSave");
    QCOMPARE(Messenger::recordedTexts().last(), QStringLiteral("Record is Saved"));
    QCOMPARE(number(QStringLiteral("select sValue from settings where SetingType = 'EditSalePrice'")), 0.0);
    QCOMPARE(
        Gateway::shared().query(QStringLiteral("select Descr from logprofile order by AutoID desc")).text(0),
        QStringLiteral("Settings changed: EditSalePrice=0 Comission%age=3"));
    forms::FrmBill b;
    QCOMPARE(text(&b, "txtComission"), QStringLiteral("3"));
    choose(&b, "CmbItem", QStringLiteral("Hammer"));
    QCOMPARE(text(&b, "txtPrice"), QStringLiteral("150"));
    QVERIFY(child<QLineEdit>(&b, "txtPrice")->isReadOnly());
}

QTEST_MAIN(TestShopDay)
#include "tst_shopday.moc"
