/*
 * Declares the program's tables as data and brings a live database up to them through its Gateway.
 * Eight builders fill one static table list, each entry holding column definitions and key
 * clauses. createMissingBaseTables issues a CREATE TABLE for every absent entry, while numbered
 * migrations alter existing databases and record each step in schema_version, so migrate runs only
 * the newer steps. The bill header and line layouts are shared text pieces parsed into columns,
 * and expectedTables adds four tables built from them so missingTablesAndColumns can compare
 * everything against information_schema. grantReader gives a named account SELECT on the existing
 * tables.
 */
#include "db/Schema.h"
#include "db/TypedQuery.h"
#include <QRegularExpression>

#include "db/Gateway.h"

#include <QRegularExpression>
#include <QSet>

namespace db::schema {

namespace {

// Money keeps two decimals everywhere the program creates a table.
const QString kMoney = QStringLiteral("decimal(20,2) default NULL");
// Same scale as kMoney but never NULL: a row inserted without this column starts at 0.
const QString kMoneyZero = QStringLiteral("decimal(20,2) NOT NULL default 0");
// Quantities keep three decimals, one more than money.
const QString kQty = QStringLiteral("decimal(20,3) default NULL");
const QString kText = QStringLiteral("varchar(255) default NULL");
const QString kShort = QStringLiteral("varchar(50) default NULL");
const QString kInt = QStringLiteral("int(11) default NULL");
const QString kFlag = QStringLiteral("int(11) NOT NULL default 0");
const QString kDateTime = QStringLiteral("datetime default NULL");
// MySQL accepts an AUTO_INCREMENT column only as a key, so every table given a RowID here declares
// it as its PRIMARY KEY.
const QString kRowId = QStringLiteral("bigint NOT NULL AUTO_INCREMENT");
// Closes the column list; every CREATE statement built here, schema_version included, ends with
// it, so each table gets InnoDB and utf8mb4.
const QString kTail = QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");

// name is unquoted; type is everything after the name, such as "int(11) NOT NULL".
struct Column
{
    QString name;
    QString type;
};

struct Table
{
    QString name;
    QVector<Column> columns;
    // Written after the columns verbatim; only clauses starting with KEY and a backquote are ever
    // added to an existing table.
    QStringList keys; // "PRIMARY KEY (...)", "KEY name (...)"
};

// The first backquoted name in the piece, or an empty string when it has none.
QString columnName(const QString& piece)
{
    static const QRegularExpression re(QStringLiteral("`([^`]+)`"));
    return re.match(piece).captured(1);
}

// Turns layout pieces into columns. For " `DAT` date NOT NULL," the trim and chop leave "`DAT`
// date NOT NULL", the name is DAT, and the type is what follows the second backquote, "date NOT
// NULL"; searching from index 1 assumes each trimmed piece starts with a backquote.
QVector<Column> fromLayout(const QStringList& layout)
{
    QVector<Column> cols;
    for (const QString& piece : layout) {
        QString def = piece.trimmed();
        if (def.endsWith(u','))
            def.chop(1);
        const QString name = columnName(def);
        cols.push_back({name, def.mid(def.indexOf(u'`', 1) + 1).trimmed()});
    }
    return cols;
}

// The accounts and the item catalogue.
void accountsAndItems(QVector<Table>& t)
{
    // Id carries no AUTO_INCREMENT, so whoever inserts an account supplies its number; the same
    // holds for items, the bill and purchase headers, recovery, adjustments and the other
    // identifiers declared plain int(11) NOT NULL.
    t.push_back({QStringLiteral("ac_subcodes"),
                 {{"Id", "int(11) NOT NULL"},
                  {"SubAc", kText},
                  {"SubCode", kText},
                  {"ClientType", kShort},
                  {"FormName", kShort},
                  {"CustomerNo", kInt},
                  {"VendorNo", kInt},
                  {"ContolID", kShort},
                  {"MainAc", kShort},
                  {"CntAc", kShort},
                  {"ClientID", kShort},
                  {"DeptID", kShort},
                  {"CompanyID", kShort},
                  {"ContactPerson", kText},
                  {"Attn", kText},
                  {"Voice", kText},
                  {"Mobile", kText},
                  {"Office", kText},
                  {"Email", kText},
                  {"WebSite", kText},
                  {"Address", "varchar(500) default NULL"},
                  {"Adda", kText},
                  {"Districts", kText},
                  {"Tehsil", kText},
                  {"Country", kText},
                  {"PostalCode", "bigint default NULL"},
                  {"Institute", kInt},
                  {"SampleAc", kInt},
                  {"Sector", kText},
                  {"FixPerage", kMoney},
                  {"CreditLimit", kMoney},
                  {"OpDebit", kMoney},
                  {"OpCredit", kMoney},
                  {"OpeningBalance", kMoney},
                  {"CurBal", kMoneyZero},
                  {"ProcessBalance", kMoneyZero},
                  {"Dsable", kFlag},
                  {"Eby", kShort},
                  {"Edate", kDateTime}},
                 {"PRIMARY KEY (`Id`)", "KEY `ix_ac_subcodes_name` (`SubAc`)",
                  "KEY `ix_ac_subcodes_type` (`ClientType`)"}});
    // ix_items_list leads with dsable and Language, so it helps a look-up on ItmName only when
    // those two columns are constrained first.
    t.push_back(
        {QStringLiteral("items"),
         {{"itmID", "int(11) NOT NULL"},
          {"ItmName", kText},
          {"ItmCod", "varchar(100) default NULL"},
          {"Language", kText},
          {"ItmType", kText},
          {"PartNo", "varchar(100) default NULL"},
          {"manufacture", kText},
          {"iu", kText},
          {"unit", "varchar(100) default NULL"},
          {"PrBundle", kQty},
          {"Frma", kQty},
          {"Gram", kQty},
          {"Height", kQty},
          {"Width", kQty},
          {"ipath", "varchar(500) default NULL"},
          {"SalePrice", kMoney},
          {"PurpRICE", kMoney},
          {"OpStk", kQty},
          {"PrcStk", "decimal(20,3) NOT NULL default 0"},
          {"MinStk", kQty},
          {"dsable", kFlag},
          {"Eby", kShort},
          {"Edate", kDateTime}},
         {"PRIMARY KEY (`itmID`)", "KEY `ix_items_name` (`ItmName`)", "KEY `ix_items_partno` (`PartNo`)",
          // A code scanned into the bill finds its item by either number.
          "KEY `ix_items_code` (`ItmCod`)", "KEY `ix_items_list` (`dsable`,`Language`,`ItmName`)"}});
}

// The bills and their lines.
void saleTables(QVector<Table>& t)
{
    // billmain is the shared header layout plus the bill's sales tax.
    QVector<Column> bill = fromLayout(headerLayout());
    // The extra columns go after every layout column, so billmain's order is the header layout
    // followed by GST, GSTRS, QuoteKind and QuoteNo.
    bill.push_back({"GST", kMoney});
    bill.push_back({"GSTRS", kMoney});
    // The quotation a bill was made from: its kind and number.
    bill.push_back({"QuoteKind", "varchar(20) default NULL"});
    bill.push_back({"QuoteNo", kInt});
    // What the clients owe, and since when, is read from this key alone: the
    // bills not yet cleared come first.
    const char* const owedKey = "KEY `ix_billmain_owed` (`RecoveryID`, `ClientID`, `DAT`, `TRANS`, `CREDIT`, "
                                "`RecoveryManualNo`, `Clearon`)";
    // Every key here names a column of the header layout or one appended above, so renaming a
    // layout column means changing these clauses too.
    t.push_back({QStringLiteral("billmain"),
                 bill,
                 {"PRIMARY KEY (`BillNo`)", "KEY `ix_billmain_client` (`ClientID`)",
                  "KEY `ix_billmain_invoice` (`InvoiceNo`)", "KEY `ix_billmain_date` (`DAT`)",
                  // The invoice listing walks the bills in its order from this.
                  "KEY `ix_billmain_listing` (`DAT`, `InvoiceNo`)", "KEY `ix_billmain_name` (`CLNT`)",
                  // The driver and vehicle lists read each name once from these.
                  "KEY `ix_billmain_driver` (`Driver`)", "KEY `ix_billmain_vehicle` (`Vehicle`)",
                  "KEY `ix_billmain_quote` (`QuoteKind`, `QuoteNo`)", owedKey}});
    // The line layout has no key of its own, so an auto-numbered RowID is added as the primary
    // key.
    QVector<Column> billLines = fromLayout(detailLayout());
    billLines.push_back({"TaxPer", kMoney});
    billLines.push_back({"TaxRs", kMoney});
    billLines.push_back({"TaxTotal", kMoney});
    billLines.push_back({"SrvType", "varchar(200) default NULL"});
    billLines.push_back({"Descrtext", "text default NULL"});
    billLines.push_back({"RowID", kRowId});
    billLines.push_back({"ItemID", kInt});
    // The bill's date, kept on each of its lines: the item report reads
    // the lines in its order (item, date) from one key.
    billLines.push_back({"BillDate", kDateTime});
    // ix_billdetail_item_date needs BillDate, which addLineBillDates fills on older databases.
    t.push_back({QStringLiteral("billdetail"),
                 billLines,
                 {"PRIMARY KEY (`RowID`)", "KEY `ix_billdetail_bill` (`MBillNo`)",
                  "KEY `ix_billdetail_item` (`Descr`)",
                  // What a bill moves, read from the key alone (saves and the stock rebuild).
                  "KEY `ix_billdetail_moves` (`MBillNo`, `ItemID`, `Qty`)",
                  // A bill's sale and cost read from the key alone (annual figures, listings).
                  "KEY `ix_billdetail_sums` (`MBillNo`, `Amount`, `PurpRICE`)",
                  // A bill's cost (quantity × unit cost) from the key alone.
                  "KEY `ix_billdetail_cost` (`MBillNo`, `Qty`, `PurpRICE`)",
                  "KEY `ix_billdetail_item_date` (`Descr`, `BillDate`, `MBillNo`)"}});
}

// The purchases and their lines.
void purchaseTables(QVector<Table>& t)
{
    // Written out in full instead of being built from headerLayout, so changes to the shared
    // header do not reach this table.
    t.push_back(
        {QStringLiteral("purmain"),
         {{"BillNo", "int(11) NOT NULL"},
          {"DAT", kDateTime},
          {"TRANS", kShort},
          {"BLTYPE", kShort},
          {"CLNT", kShort},
          {"DIST", kShort},
          {"TEH", kShort},
          {"PRVBAL", kMoney},
          {"WITHbill", kMoney},
          {"TOTALBILL", kMoney},
          {"DISCOUT", kMoney},
          {"FREIGHT", kMoney},
          {"NETBILL", kMoney},
          {"CASH", kMoney},
          {"CREDIT", kMoney},
          {"EBY", kShort},
          {"EDATE", kDateTime},
          {"Remarks", "varchar(250) default NULL"},
          {"Dated", kDateTime},
          {"PoNo", kInt}},
         {"PRIMARY KEY (`BillNo`)", "KEY `ix_purmain_vendor` (`CLNT`)", "KEY `ix_purmain_date` (`DAT`)"}});
    // Its first eight names match the line layout but carry decimal types, so declaredScale
    // reports 3 for Qty here and 2 for billdetail's double(20,2).
    t.push_back(
        {QStringLiteral("purdetail"),
         {{"MBillNo", kInt},
          {"SrNo", kInt},
          {"Descr", "varchar(250) default NULL"},
          {"Stock", kQty},
          {"SalePrice", kMoney},
          {"Qty", kQty},
          {"Amount", kMoney},
          {"PurpRICE", kMoney},
          {"SerialNo", "varchar(200) default NULL"},
          {"RowID", kRowId},
          {"ItemID", kInt}},
         {"PRIMARY KEY (`RowID`)", "KEY `ix_purdetail_bill` (`MBillNo`)", "KEY `ix_purdetail_item` (`Descr`)",
          "KEY `ix_purdetail_moves` (`MBillNo`, `ItemID`, `Qty`)"}});
}

// Money received, adjustments and vouchers.
void cashTables(QVector<Table>& t)
{
    t.push_back({QStringLiteral("recovery"),
                 {{"RcID", "int(11) NOT NULL"},
                  {"dat", kDateTime},
                  {"ClientID", kShort},
                  {"Clnt", kText},
                  {"Amnt", kMoney},
                  {"PaidAmount", kMoney},
                  {"Mde", kShort},
                  {"Chq", "varchar(100) default NULL"},
                  {"Catagory", kShort},
                  {"Remarks", "varchar(500) default NULL"},
                  {"Tax", kShort},
                  {"TaxRs", kMoney},
                  {"SaleTaxRs", kMoney},
                  {"BillInvNo", kShort},
                  {"BillRef", kShort},
                  {"InvoiceDated", kShort},
                  {"BillWithoutSaleTax", kMoney},
                  {"ReceiptNo", kShort},
                  {"Eby", kShort}},
                 {"PRIMARY KEY (`RcID`)", "KEY `ix_recovery_client` (`ClientID`)",
                  "KEY `ix_recovery_date` (`dat`)", "KEY `ix_recovery_bill` (`BillRef`)"}});
    t.push_back({QStringLiteral("adjustments"),
                 {{"RcID", "int(11) NOT NULL"},
                  {"dat", kDateTime},
                  {"Operation", "varchar(20) default NULL"},
                  {"Clnt", kInt},
                  {"Amnt", kMoney},
                  {"Mde", kShort},
                  {"Chq", "varchar(100) default NULL"},
                  {"Catagory", kText},
                  {"Remarks", "varchar(500) default NULL"},
                  {"Dbt", kMoney},
                  {"Credit", kMoney},
                  {"Eby", kShort}},
                 {"PRIMARY KEY (`RcID`)", "KEY `ix_adjustments_vendor` (`Clnt`)",
                  "KEY `ix_adjustments_date` (`dat`)"}});
    // vID is neither unique nor indexed; only RowID identifies a row, and AccountID is the one
    // indexed look-up.
    t.push_back({QStringLiteral("vouchers"),
                 {{"vID", kInt},
                  {"SrNo", kInt},
                  {"VType", kShort},
                  {"Vcode", kShort},
                  {"Dated", kDateTime},
                  {"Narration", "varchar(500) default NULL"},
                  {"Chq", "varchar(100) default NULL"},
                  {"Debit", kMoney},
                  {"Crdit", kMoney},
                  {"AccountID", kInt},
                  {"RowID", kRowId}},
                 {"PRIMARY KEY (`RowID`)", "KEY `ix_vouchers_account` (`AccountID`)"}});
}

// Stock taken in or out by hand, and the closings.
void stockTables(QVector<Table>& t)
{
    t.push_back({QStringLiteral("stkmain"),
                 {{"StKMnID", "int(11) NOT NULL"}, {"StkTyp", "varchar(10) default NULL"}},
                 {"PRIMARY KEY (`StKMnID`)"}});
    // MainID refers to stkmain.StKMnID by value only; no foreign key is declared here or anywhere
    // else in this list.
    t.push_back({QStringLiteral("stkdetail"),
                 {{"MainID", kInt},
                  {"Descrp", "varchar(250) default NULL"},
                  {"Qty", kQty},
                  {"RowID", kRowId},
                  {"ItemID", kInt}},
                 {"PRIMARY KEY (`RowID`)", "KEY `ix_stkdetail_main` (`MainID`)",
                  "KEY `ix_stkdetail_moves` (`MainID`, `ItemID`, `Qty`)"}});
    t.push_back({QStringLiteral("item_closing"),
                 {{"Edate", kDateTime}, {"RowID", kRowId}},
                 {"PRIMARY KEY (`RowID`)"}});
}

// Logins, their rights, failures, the menu catalogue and the audit log.
void loginTables(QVector<Table>& t)
{
    // Pwd starts at varchar(255) here; widenPasswordColumn brings databases whose Pwd holds fewer
    // than 128 characters to the same width.
    t.push_back({QStringLiteral("logins"),
                 {{"AutoID", "int(11) NOT NULL"},
                  {"Usr", kShort},
                  {"Pwd", kText},
                  {"Dsable", kFlag},
                  {"Edate", "varchar(30) default NULL"},
                  {"Eby", kShort}},
                 {"PRIMARY KEY (`AutoID`)", "KEY `ix_logins_usr` (`Usr`)"}});
    t.push_back({QStringLiteral("loginrights"),
                 {{"SrNo", kInt},
                  {"DisplayMnu", "varchar(100) default NULL"},
                  {"updLogin", kShort},
                  {"Edate", "varchar(30) default NULL"},
                  {"Eby", kShort},
                  {"RowID", kRowId}},
                 {"PRIMARY KEY (`RowID`)", "KEY `ix_loginrights_user` (`updLogin`)"}});
    // Failed logins of each name, for the growing wait between guesses.
    t.push_back({QStringLiteral("loginfailures"),
                 {{"Usr", "varchar(50) NOT NULL"},
                  {"Failures", "int(11) NOT NULL default 0"},
                  {"LastFailure", "datetime NOT NULL"},
                  {"LastComp", "varchar(50) default NULL"}},
                 {"PRIMARY KEY (`Usr`)"}});
    t.push_back({QStringLiteral("menuname"),
                 {{"DispName", "varchar(100) default NULL"},
                  {"ProgName", "varchar(100) default NULL"},
                  {"MnuType", "varchar(20) default NULL"},
                  {"RowID", kRowId}},
                 {"PRIMARY KEY (`RowID`)"}});
    // AutoID is AUTO_INCREMENT in a new database; numberAuditByServer gives the same to older
    // ones, and addAuditMoment adds Logged.
    t.push_back({QStringLiteral("logprofile"),
                 {{"AutoID", "int(11) NOT NULL AUTO_INCREMENT"},
                  {"Comp", "varchar(100) default NULL"},
                  {"Eby", kShort},
                  {"Edate", kDateTime},
                  {"Descr", "varchar(1000) default NULL"},
                  {"Logged", "datetime NOT NULL default CURRENT_TIMESTAMP"}},
                 {"PRIMARY KEY (`AutoID`)"}});
}

// What the program keeps for itself: colours, list versions, kept totals, turns, settings.
void programTables(QVector<Table>& t)
{
    // Several schemes may share one Eby: only RowID is unique, and Eby is indexed for the per-user
    // look-up.
    t.push_back({QStringLiteral("colorscheme"),
                 {{"DefaultScheme", kInt},
                  {"sType", kShort},
                  {"Eby", kShort},
                  {"Color1", kInt},
                  {"Color2", kInt},
                  {"Color3", kInt},
                  {"Color4", kInt},
                  {"Color5", kInt},
                  {"Color6", kInt},
                  {"cName", "varchar(100) default NULL"},
                  {"RowID", kRowId}},
                 {"PRIMARY KEY (`RowID`)", "KEY `ix_colorscheme_user` (`Eby`)"}});
    // Bumped with every change of what the item and account lists show,
    // so a window can tell whether its list is still current by one
    // look-up instead of reading thousands of rows again.
    t.push_back({QStringLiteral("listversions"),
                 {{"name", "varchar(50) NOT NULL"}, {"version", "bigint NOT NULL default 0"}},
                 {"PRIMARY KEY (`name`)"}});
    // One row per numbered table, written by every unit that numbers
    // it: the units take turns on the row, on one server or a cluster.
    // Running figures over every document of a kind (what was billed,
    // what it cost, how many), kept by each save inside its unit so a
    // window shows them without reading every document. A missing row
    // is counted afresh from the documents the first time it is read.
    t.push_back({QStringLiteral("doctotals"),
                 {{"name", "varchar(64) NOT NULL"},
                  {"amount", "decimal(30,4) NOT NULL default 0"},
                  {"cost", "decimal(30,4) NOT NULL default 0"},
                  {"docs", "bigint NOT NULL default 0"}},
                 {"PRIMARY KEY (`name`)"}});
    t.push_back({QStringLiteral("turns"),
                 {{"name", "varchar(64) NOT NULL"}, {"taken", "bigint NOT NULL default 0"}},
                 {"PRIMARY KEY (`name`)"}});
    // The composite key allows one row per group and name pair.
    t.push_back({QStringLiteral("settings"),
                 {{"svalueFrom", "varchar(100) NOT NULL"},
                  {"SetingType", "varchar(100) NOT NULL"},
                  {"sValue", kText}},
                 {"PRIMARY KEY (`svalueFrom`,`SetingType`)"}});
}

// Descriptions, the older client table, cities, tehsils, sectors and units.
void referenceTables(QVector<Table>& t)
{
    t.push_back({QStringLiteral("miscdesc"),
                 {{"autoid", "int(11) NOT NULL"},
                  {"descripton", kText},
                  {"typ", kShort},
                  {"ProdITem", kFlag},
                  {"dsable", kFlag},
                  {"Eby", kShort},
                  {"Edate", kDateTime}},
                 {"PRIMARY KEY (`autoid`)", "KEY `ix_miscdesc_typ` (`typ`)"}});
    t.push_back({QStringLiteral("clients"),
                 {{"ClID", "int(11) NOT NULL"},
                  {"CLNAME", kText},
                  {"CLTYPE", kShort},
                  {"DIST", kText},
                  {"TEH", kText},
                  {"CP", kText},
                  {"CRLMT", kMoney},
                  {"OPBAL", kMoney},
                  {"PRCBAL", kMoneyZero},
                  {"Dsable", kFlag},
                  {"eby", kShort},
                  {"SysFix", "int(10) default NULL"}},
                 {"PRIMARY KEY (`ClID`)", "KEY `ix_clients_name` (`CLNAME`)"}});
    t.push_back({QStringLiteral("districts"),
                 {{"DisID", "int(11) NOT NULL"},
                  {"DisName", "varchar(100) default NULL"},
                  {"DivName", "varchar(100) default NULL"},
                  {"DisCode", "varchar(20) default NULL"},
                  {"eby", kShort}},
                 {"PRIMARY KEY (`DisID`)", "KEY `ix_districts_name` (`DisName`)"}});
    t.push_back({QStringLiteral("tehsil"),
                 {{"THID", "int(11) NOT NULL"},
                  {"DisName", "varchar(100) default NULL"},
                  {"TehName", "varchar(100) default NULL"},
                  {"TehCode", "varchar(20) default NULL"},
                  {"eby", kShort},
                  {"dsable", kFlag}},
                 {"PRIMARY KEY (`THID`)", "KEY `ix_tehsil_district` (`DisName`)"}});
    // The name is both the whole row and its key, so a second sector of the same name is refused;
    // units below work the same way.
    t.push_back({QStringLiteral("sectors"),
                 {{"sectorName", "varchar(100) NOT NULL"}},
                 {"PRIMARY KEY (`sectorName`)"}});
    t.push_back(
        {QStringLiteral("units"), {{"Unit_Name", "varchar(100) NOT NULL"}}, {"PRIMARY KEY (`Unit_Name`)"}});
}

// Built once, on the first call, by running the builders in turn (C++ initialises a local static
// once even with concurrent callers); their order is the order in which tables are created,
// checked for columns and keys, and listed by expectedTables.
const QVector<Table>& baseTables()
{
    static const QVector<Table> tables = [] {
        QVector<Table> t;
        // Each builder has the signature void(QVector<Table>&), so the list holds function
        // pointers and each appends its tables in turn.
        for (const auto& add : {accountsAndItems, saleTables, purchaseTables, cashTables, stockTables,
                                loginTables, programTables, referenceTables})
            add(t);
        return t;
    }();
    return tables;
}

// For sectors this yields CREATE TABLE IF NOT EXISTS `sectors` (, then `sectorName` varchar(100)
// NOT NULL and PRIMARY KEY (`sectorName`) on indented lines joined by commas, then a newline and
// kTail.
QString createBaseTable(const Table& t)
{
    QStringList defs;
    for (const Column& c : t.columns)
        defs << QStringLiteral("`%1` %2").arg(c.name, c.type);
    defs << t.keys;
    // Column names are backquoted here, while the key clauses already carry their own quoting.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS `%1` (\n  %2\n")
               .arg(t.name, defs.join(QStringLiteral(",\n  "))) +
           kTail;
}

// Names come back lowercased, and every name in the table list is lowercase, so contains matches
// however the server reports case.
QSet<QString> existingTables(Gateway& gateway)
{
    QSet<QString> names;
    ResultSet rs = gateway.query(QStringLiteral(
        "SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
    // Reads column 0 of each row until eof; a database with no tables yields an empty set.
    for (; !rs.eof(); rs.moveNext())
        names.insert(rs.text(0));
    return names;
}

// Whether the table of this database has that column (a change made once
// looks before it adds).
bool hasColumn(Gateway& gateway, const QString& table, const QString& column)
{
    // Counts matching columns in the current database; a missing table also counts 0, giving
    // false.
    return gateway
               .query(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                     "DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                      {table, column})
               .field(0)
               .toInt() > 0;
}

} // namespace

// Each piece keeps its leading spaces and trailing comma, so createStatement can join the pieces
// with nothing between them and still follow the last with a key; fromLayout and columnName trim
// or skip that padding.
const QStringList& headerLayout()
{
    // Money figures keep their decimals (a quotation of 110.50 stays 110.50).
    static const QStringList layout = {
        QStringLiteral(" `BillNo` int(11) NOT NULL,"),
        QStringLiteral(" `DAT` date NOT NULL,"),
        QStringLiteral(" `TRANS` varchar(50) default NULL,"),
        QStringLiteral(" `BLTYPE` varchar(50) default NULL,"),
        QStringLiteral(" `ClientID` double(20,0) default NULL,"),
        QStringLiteral(" `CLNT` varchar(250) default NULL,"),
        QStringLiteral("   `DIST` varchar(50) default NULL,"),
        QStringLiteral(" `TEH` varchar(50) default NULL,"),
        QStringLiteral(" `PRVBAL` decimal(20,2) default NULL,"),
        QStringLiteral(" `WITHbill` decimal(20,2) default NULL,"),
        QStringLiteral(" `TOTALBILL` decimal(20,2) default NULL,"),
        QStringLiteral(" `DISCOUT` decimal(20,2) default NULL,"),
        QStringLiteral(" `FREIGHT` decimal(20,2) default NULL,"),
        QStringLiteral(" `NETBILL` decimal(20,2) default NULL,"),
        QStringLiteral(" `CASH` decimal(20,2) default NULL,"),
        QStringLiteral(" `CREDIT` decimal(20,2) default NULL,"),
        QStringLiteral(" `EBY` varchar(50) default NULL,"),
        QStringLiteral(" `EDATE` timestamp NULL default CURRENT_TIMESTAMP,"),
        QStringLiteral(" `Remarks` varchar(250) default NULL,"),
        QStringLiteral(" `Dated` datetime default NULL,"),
        QStringLiteral(" `ComPer` double(20,2) default NULL,"),
        QStringLiteral(" `ComAmount` double(20,2) default NULL,"),
        QStringLiteral(" `Driver` varchar(200) default NULL,"),
        QStringLiteral(" `Vehicle` varchar(200) default NULL,"),
        QStringLiteral(" `Turns` int(20) default NULL,"),
        QStringLiteral(" `TruckFreight` double(20,2) default NULL,"),
        QStringLiteral(" `Sootri` double(20,2) default NULL,"),
        QStringLiteral(" `SaliMachine` double(20,2) default NULL,"),
        QStringLiteral(" `Labour` double(20,2) default NULL,"),
        QStringLiteral(" `Printing` double(20,2) default NULL,"),
        QStringLiteral(" `ProcessingExp` double(20,2) default NULL,"),
        QStringLiteral(" `BankExp` double(20,2) default NULL,"),
        QStringLiteral(" `Brokery` double(20,2) default NULL,"),
        QStringLiteral(" `PriceBardana` double(20,2) default NULL,"),
        QStringLiteral(" `TotalExpense` double(20,2) default NULL,"),
        QStringLiteral(" `drvrPhone` varchar(200) NOT NULL,"),
        QStringLiteral(" `ClientOrderNo` varchar(200) NOT NULL,"),
        QStringLiteral(" `Condtion` varchar(200) NOT NULL,"),
        QStringLiteral(" `Broker` varchar(200) NOT NULL,"),
        QStringLiteral(" `InvoiceNo` double(20,0) default NULL,"),
        QStringLiteral(" `Incident` varchar(20) default NULL,"),
        QStringLiteral(" `RecoveryID` double(20,0) default NULL,"),
        QStringLiteral(" `RecoveryManualNo` double(20,0) default NULL,"),
        QStringLiteral(" `Clearon` datetime default NULL,"),
        QStringLiteral(" `ClearedBY` varchar(200) default NULL,"),
        QStringLiteral(" `taxper` double(20,2) default NULL,"),
        QStringLiteral(" `Subj` varchar(2000) default NULL,"),
        QStringLiteral(" `CP` varchar(200) default NULL,"),
    };
    return layout;
}

// Same padding as headerLayout; billdetail and purdetail share its first eight names, and
// expectedTables lists these for the quotation and repair lines.
const QStringList& detailLayout()
{
    static const QStringList layout = {
        QStringLiteral("  `MBillNo` int(11) default NULL,"),
        QStringLiteral("  `SrNo` int(11) default NULL,"),
        QStringLiteral("  `Descr` varchar(250) default NULL,"),
        QStringLiteral("  `Stock` double(20,2) default NULL,"),
        QStringLiteral("  `SalePrice` double(20,2) default NULL,"),
        QStringLiteral("  `Qty` double(20,2) default NULL,"),
        QStringLiteral("  `Amount` double(20,2) default NULL,"),
        QStringLiteral("  `PurpRICE` double(20,2) default NULL,"),
        QStringLiteral("  `NoofPack` double(20,0) default NULL,"),
        QStringLiteral("  `wtPackPerkG` double(20,0) default NULL,"),
        QStringLiteral("  `Unit` varchar(200) default NULL,"),
        QStringLiteral("  `Bardana` double(20,2) default NULL,"),
    };
    return layout;
}

// Scale of a base-table column as declared, matched without regard to case. "decimal(20,2) default
// NULL" gives 2 and "decimal(20,3)" gives 3; "int(11)" or "varchar(255)" has no second number and
// gives -1, as does any table or column not in the list, the quotation and repair tables among
// them.
int declaredScale(const QString& table, const QString& column)
{
    static const QRegularExpression scale(QStringLiteral("^\\w+\\(\\d+,\\s*(\\d+)\\)"));
    for (const Table& t : baseTables()) {
        if (t.name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        for (const Column& c : t.columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
                const QRegularExpressionMatch m = scale.match(c.type);
                return m.hasMatch() ? m.captured(1).toInt() : -1;
            }
    }
    return -1;
}

// Plain concatenation: the layout pieces carry their own commas, so head must open the column list
// and key must be a clause that may follow a comma.
QString createStatement(const QString& head, const QStringList& layout, const QString& key,
                        const QString& tail)
{
    return head + layout.join(QString()) + key + tail;
}

// Base tables first, then qoutmain, qoutdetail, repiarmain and repiardetail from the layouts;
// createMissingBaseTables never creates these four, they are only checked and granted.
QVector<TableColumns> expectedTables()
{
    QVector<TableColumns> out;
    // Column names keep their declared case; only the table names are lowercase.
    for (const Table& t : baseTables()) {
        TableColumns tc{t.name, {}};
        for (const Column& c : t.columns)
            tc.columns << c.name;
        out << tc;
    }
    QStringList header, detail;
    for (const QString& piece : headerLayout())
        header << columnName(piece);
    for (const QString& piece : detailLayout())
        detail << columnName(piece);
    // Only the quotation lines add GstPer and GstRs; repair lines have exactly the detail layout.
    out << TableColumns{QStringLiteral("qoutmain"), header}
        << TableColumns{QStringLiteral("qoutdetail"), detail + QStringList{"GstPer", "GstRs"}}
        << TableColumns{QStringLiteral("repiarmain"), header}
        << TableColumns{QStringLiteral("repiardetail"), detail};
    return out;
}

// Returns the tables that gained the column; a table already holding ItemID is skipped, so a
// second run changes nothing.
QStringList addLineItemIds(Gateway& gateway)
{
    // Lines that move stock keep their item's Id. Databases from before
    // get the column once, filled from the names the lines carry (with two
    // items of one name, the first).
    const struct
    {
        const char* table;
        const char* nameColumn;
    } lines[] = {{"billdetail", "Descr"}, {"purdetail", "Descr"}, {"stkdetail", "Descrp"}};
    QStringList added;
    // Per table: one hasColumn query, then at most one ALTER and one UPDATE.
    for (const auto& l : lines) {
        const QString table = QString::fromLatin1(l.table);
        if (hasColumn(gateway, table, QStringLiteral("ItemID")))
            continue;
        // Table names come from the fixed list above.
        gateway.execute(QStringLiteral("ALTER TABLE %1 ADD ItemID int(11) default NULL").arg(table));
        // Each line takes the lowest itmID whose ItmName equals its name; a line naming no item
        // keeps NULL.
        gateway.execute(
            QStringLiteral(
                "UPDATE %1 d SET d.ItemID = (SELECT MIN(i.itmID) FROM items i WHERE i.ItmName = d.%2)")
                .arg(table, QLatin1String(l.nameColumn)));
        added << table;
    }
    return added;
}

// Returns true only when the column was added. The join fills the lines whose MBillNo matches a
// bill; lines without one keep NULL.
bool addLineBillDates(Gateway& gateway)
{
    // Bill lines keep their bill's date. A database from before (or a
    // restored older dump) gets the column once, filled from the bills.
    if (hasColumn(gateway, QStringLiteral("billdetail"), QStringLiteral("BillDate")))
        return false;
    gateway.execute(QStringLiteral("ALTER TABLE billdetail ADD BillDate datetime default NULL"));
    gateway.execute(
        QStringLiteral("UPDATE billdetail d JOIN billmain m ON m.BillNo = d.MBillNo SET d.BillDate = m.DAT"));
    return true;
}

// One information_schema query per column of every base table; each absent column is appended to
// its table and named as table.column in the result.
QStringList addMissingColumns(Gateway& gateway)
{
    // Columns a base table gained after an older database made it: added
    // as declared, empty.
    QStringList added;
    for (const Table& t : baseTables())
        for (const Column& c : t.columns) {
            if (hasColumn(gateway, t.name, c.name))
                continue;
            // The program's own names and declarations: ALTER takes no
            // parameters.
            gateway.execute(QStringLiteral("ALTER TABLE %1 ADD `%2` %3").arg(t.name, c.name, c.type));
            added << t.name + u'.' + c.name;
        }
    return added;
}

// Only clauses beginning with KEY and a backquote count; primary keys are left to CREATE TABLE.
// For "KEY `ix_items_code` (`ItmCod`)" the section between the first two backquotes gives
// ix_items_code.
QStringList addMissingIndexes(Gateway& gateway)
{
    // The look-ups the listings and the ledger make, on databases created
    // before these keys were part of their tables.
    QStringList added;
    for (const Table& t : baseTables())
        for (const QString& key : t.keys) {
            if (!key.startsWith(QLatin1String("KEY `")))
                continue;
            const QString name = key.section(u'`', 1, 1);
            // An index of that name is enough to skip, whatever its columns; steps 3, 9 and 10 all
            // call this, and each adds only the keys still absent.
            if (gateway
                    .query(QStringLiteral(
                               "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                               "DATABASE() AND TABLE_NAME = ? AND INDEX_NAME = ?"),
                           {t.name, name})
                    .field(0)
                    .toInt() > 0)
                continue;
            gateway.execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(t.name, key));
            added << name;
        }
    return added;
}

QStringList createMissingBaseTables(Gateway& gateway)
{
    // Read once: a table created in this loop is not looked up again.
    const QSet<QString> existing = existingTables(gateway);
    QStringList created;
    for (const Table& t : baseTables()) {
        if (existing.contains(t.name))
            continue;
        gateway.execute(createBaseTable(t));
        created << t.name;
    }
    return created;
}

bool widenPasswordColumn(Gateway& gateway)
{
    ResultSet rs = gateway.query(QStringLiteral(
        "SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
        "TABLE_NAME = 'logins' AND COLUMN_NAME = 'Pwd'"));
    // No row (table or column absent) or a NULL length leaves things alone; a column of 50 is
    // widened, while 128 or more is kept.
    if (rs.eof() || rs.isNull(0) || rs.field(0).toLongLong() >= 128)
        return false;
    // Widened to varchar(255), the width a new database declares, not just to the 128 threshold.
    gateway.execute(QStringLiteral("ALTER TABLE logins MODIFY Pwd varchar(255) default NULL"));
    return true;
}

bool addAuditMoment(Gateway& gateway)
{
    // Returns false when logprofile already has Logged, so the step can run again without error.
    if (hasColumn(gateway, QStringLiteral("logprofile"), QStringLiteral("Logged")))
        return false;
    gateway.execute(
        QStringLiteral("ALTER TABLE logprofile ADD Logged datetime NOT NULL default CURRENT_TIMESTAMP"));
    return true;
}

bool numberAuditByServer(Gateway& gateway)
{
    // Audit entries are numbered by the server as they are inserted, so a
    // save's entry needs no turn of its own (on a cluster each node
    // numbers apart from the others).
    ResultSet rs = gateway.query(
        QStringLiteral("SELECT EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                       "TABLE_NAME = 'logprofile' AND COLUMN_NAME = 'AutoID'"));
    // No row means no AutoID column to change; an EXTRA already mentioning auto_increment means
    // the step is done.
    if (rs.eof() || rs.text(0).contains(QLatin1String("auto_increment"), Qt::CaseInsensitive))
        return false;
    // The first entry of an older database is numbered 0: it keeps its
    // number instead of being numbered anew (which would collide).
    gateway.execute(QStringLiteral("SET @quorbe_sql_mode = @@SESSION.sql_mode"));
    // NULLIF turns an empty mode into NULL, which CONCAT_WS skips: '' becomes
    // NO_AUTO_VALUE_ON_ZERO, and STRICT_TRANS_TABLES becomes
    // STRICT_TRANS_TABLES,NO_AUTO_VALUE_ON_ZERO, with no stray comma.
    gateway.execute(QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                                   "'NO_AUTO_VALUE_ON_ZERO')"));
    try {
        gateway.execute(
            QStringLiteral("ALTER TABLE logprofile MODIFY AutoID int(11) NOT NULL AUTO_INCREMENT"));
    } catch (const DbError&) {
        // The session gets its mode back before the error goes on, so later statements on this
        // connection run as before.
        gateway.execute(QStringLiteral("SET SESSION sql_mode = @quorbe_sql_mode"));
        throw;
    }
    gateway.execute(QStringLiteral("SET SESSION sql_mode = @quorbe_sql_mode"));
    return true;
}

bool seedUnits(Gateway& gateway)
{
    // Any existing unit stops the seed; IGNORE turns an existing 'Items' row into no error.
    if (gateway.query(QStringLiteral("SELECT COUNT(*) FROM units")).field(0).toInt() > 0)
        return false;
    gateway.execute(QStringLiteral("INSERT IGNORE INTO units (Unit_Name) VALUES ('Items')"));
    return true;
}

// Group, name and value of each row that seedSettings writes when absent.
const QVector<SettingDefault>& settingDefaults()
{
    // What a new shop works with: the rate may be typed, an item may be
    // billed twice, no cargo panel, commission hidden and 0 %.
    static const QVector<SettingDefault> defaults = {
        {QStringLiteral("Invoice Setting"), QStringLiteral("EditSalePrice"), QStringLiteral("1")},
        {QStringLiteral("Invoice Setting"), QStringLiteral("SaveDuplicateItemInBill"), QStringLiteral("0")},
        {QStringLiteral("Invoice Setting"), QStringLiteral("CargoInfo"), QStringLiteral("0")},
        {QStringLiteral("Comission"), QStringLiteral("ShowComission"), QStringLiteral("0")},
        {QStringLiteral("Comission"), QStringLiteral("Comission%age"), QStringLiteral("0")},
        // Limits warn; on, these refuse (the credit limit unless the user
        // holds "Override credit limit").
        {QStringLiteral("Invoice Setting"), QStringLiteral("CreditControl"), QStringLiteral("0")},
        {QStringLiteral("Invoice Setting"), QStringLiteral("StockControl"), QStringLiteral("0")},
    };
    return defaults;
}

// CURRENT_USER() returns user@host and SUBSTRING_INDEX with -1 keeps what follows the last @, so
// app@localhost gives localhost. The host goes into GRANT text, so anything outside letters,
// digits and . % _ : -, or longer than 255 characters, yields an empty string.
QString accountHost(Gateway& gateway)
{
    static const QRegularExpression hostPattern(QStringLiteral("^[A-Za-z0-9.%_:-]{1,255}$"));
    const QString host =
        gateway.query(QStringLiteral("SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', -1)")).text(0);
    return hostPattern.match(host).hasMatch() ? host : QString();
}

// Returns the tables granted; empty when the user name fails isValidIdentifier, the host is
// unusable, or no host took a grant.
QStringList grantReader(Gateway& gateway, const QString& user)
{
    if (!isValidIdentifier(user))
        return {};
    const QString host = accountHost(gateway);
    // An empty host ends the call before the session mode is touched.
    if (host.isEmpty())
        return {};
    // A GRANT must never create the account (it would have no password).
    const QString mode = gateway.query(QStringLiteral("SELECT @@SESSION.sql_mode")).text(0);
    bool modeSet = false;
    // A server that rejects NO_AUTO_CREATE_USER throws here and modeSet stays false, so the old
    // mode is not written back at the end.
    try {
        gateway.execute(QStringLiteral("SET SESSION sql_mode = ?"),
                        {mode + QStringLiteral(",NO_AUTO_CREATE_USER")});
        modeSet = true;
    } catch (const DbError&) {
        // A server without that mode never creates an account on GRANT.
    }
    // The reader at the program's own host, or at any host (an office
    // server's, where the owner grants through the socket).
    QStringList granted;
    // Only tables present now are granted; the four layout tables may be absent.
    const QSet<QString> existing = existingTables(gateway);
    // A host of % is tried alone; any other host is tried first, then %, stopping at the first
    // where the grants run without error and cover at least one table.
    for (const QString& at :
         host == QLatin1String("%") ? QStringList{host} : QStringList{host, QStringLiteral("%")}) {
        try {
            for (const TableColumns& t : expectedTables()) {
                if (!existing.contains(t.table) ||
                    tablesHiddenFromReader().contains(t.table, Qt::CaseInsensitive))
                    continue;
                // Names checked above and the program's own table names: GRANT
                // takes no parameters.
                gateway.execute(QStringLiteral("GRANT SELECT ON `%1` TO '%2'@'%3'").arg(t.table, user, at));
                granted << t.table;
            }
        } catch (const DbError&) {
            // The program's account may not grant, or the reader account is
            // not there: typed queries then say what is missing.
            granted.clear();
        }
        if (!granted.isEmpty())
            break;
    }
    // Written back only when the mode was changed; the value passes as a parameter.
    if (modeSet)
        gateway.execute(QStringLiteral("SET SESSION sql_mode = ?"), {mode});
    return granted;
}

// Returns group/name of each default written, such as Invoice Setting/CargoInfo; a positive count
// from execute marks an insert.
QStringList seedSettings(Gateway& gateway)
{
    QStringList added;
    for (const SettingDefault& d : settingDefaults()) {
        // Only a missing row is written: a shop's own value is never touched.
        if (gateway.execute(
                QStringLiteral("INSERT INTO settings (svalueFrom, SetingType, sValue) SELECT ?, ?, ? "
                               "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM settings WHERE "
                               "svalueFrom = ? AND SetingType = ?)"),
                {d.group, d.name, d.value, d.group, d.name}) > 0)
            added << d.group + u'/' + d.name;
    }
    return added;
}

QStringList widenPercentColumns(Gateway& gateway)
{
    // The tax percent a recovery writes on its bill keeps two decimals
    // (4.5 %); older databases made it a whole number.
    QStringList widened;
    // The three tables whose header layout carries taxper; the two besides billmain may not exist.
    for (const char* table : {"billmain", "qoutmain", "repiarmain"}) {
        ResultSet rs = gateway.query(
            QStringLiteral(
                "SELECT NUMERIC_SCALE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                "AND TABLE_NAME = ? AND COLUMN_NAME = 'taxper'"),
            {QString::fromLatin1(table)});
        // No row (table or column absent) or a NULL scale is skipped; scale 0 is widened, 2 or
        // more is kept.
        if (rs.eof() || rs.isNull(0) || rs.field(0).toInt() >= 2)
            continue;
        // Widens to the header layout's declared double(20,2).
        gateway.execute(QStringLiteral("ALTER TABLE %1 MODIFY taxper double(20,2) default NULL")
                            .arg(QLatin1String(table)));
        widened << QString::fromLatin1(table);
    }
    return widened;
}

// Versions ascend, and migrate relies on that order and on the last being the highest. Each step
// checks before it changes, and addMissingColumns and addMissingIndexes read the current table
// list, so a later step calling them also brings older databases up to columns or keys declared
// since.
const QVector<Migration>& migrations()
{
    static const QVector<Migration> steps = {
        {1, QStringLiteral("lines keep their item's Id"), [](Gateway& g) { addLineItemIds(g); }},
        {2, QStringLiteral("bill lines keep their bill's date"), [](Gateway& g) { addLineBillDates(g); }},
        {3, QStringLiteral("keys of the listings, the ledger and the bill form"),
         [](Gateway& g) { addMissingIndexes(g); }},
        {4, QStringLiteral("passwords fit a hash"), [](Gateway& g) { widenPasswordColumn(g); }},
        {5, QStringLiteral("the audit keeps the real moment"), [](Gateway& g) { addAuditMoment(g); }},
        {6, QStringLiteral("the audit is numbered by the server"),
         [](Gateway& g) { numberAuditByServer(g); }},
        {7, QStringLiteral("tax percents keep two decimals"), [](Gateway& g) { widenPercentColumns(g); }},
        {8, QStringLiteral("the first unit"), [](Gateway& g) { seedUnits(g); }},
        {9, QStringLiteral("bills keep the quotation they were made from; items are found by code"),
         [](Gateway& g) {
             // Columns before keys: keys such as ix_billmain_quote name columns this call adds.
             addMissingColumns(g);
             addMissingIndexes(g);
         }},
        {10, QStringLiteral("what clients owe is read from a key"), [](Gateway& g) { addMissingIndexes(g); }},
    };
    return steps;
}

// 0 both when schema_version is absent and, through COALESCE, when it holds no rows.
int schemaVersion(Gateway& gateway)
{
    if (!existingTables(gateway).contains(QStringLiteral("schema_version")))
        return 0;
    return gateway.query(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_version"))
        .field(0)
        .toInt();
}

// Returns the names of the steps run, in version order; empty when none were due.
QStringList migrate(Gateway& gateway)
{
    // An up-to-date database is only read: an account without the right to
    // change tables works on it.
    const int have = schemaVersion(gateway);
    // With a recorded 7, steps 8, 9 and 10 run, each followed by its row in schema_version; with
    // 10 or more, nothing is written.
    if (have >= migrations().last().version)
        return {};
    // Created only once a step must run; version is the primary key, so each step can be recorded
    // once.
    gateway.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version int NOT NULL, name "
                       "varchar(200) NOT NULL, applied datetime NOT NULL default CURRENT_TIMESTAMP, "
                       "PRIMARY KEY (version)") +
        kTail);
    QStringList run;
    for (const Migration& m : migrations()) {
        if (m.version <= have)
            continue;
        // A step that throws leaves its version unrecorded, so the next migrate runs it again; the
        // steps check before they change, so that rerun redoes only what is still missing.
        m.run(gateway);
        gateway.execute(QStringLiteral("INSERT INTO schema_version (version, name) VALUES (?, ?)"),
                        {m.version, m.name});
        run << m.name;
    }
    return run;
}

// Returns bare table names for absent tables and table.column for absent columns; extra tables and
// columns in the database are ignored, so an empty list means everything expected is there.
QStringList missingTablesAndColumns(Gateway& gateway)
{
    QMap<QString, QSet<QString>> present;
    ResultSet rs =
        gateway.query(QStringLiteral("SELECT LOWER(TABLE_NAME), LOWER(COLUMN_NAME) FROM "
                                     "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"));
    // One pass over every column of the current database builds the map, so the check costs a
    // single query.
    for (; !rs.eof(); rs.moveNext())
        present[rs.text(0)].insert(rs.text(1));
    QStringList missing;
    // Walks expectedTables in its order, so the result lists base tables first and then the four
    // layout tables.
    for (const TableColumns& t : expectedTables()) {
        if (!present.contains(t.table)) {
            missing << t.table;
            continue;
        }
        for (const QString& c : t.columns)
            if (!present[t.table].contains(c.toLower()))
                missing << t.table + u'.' + c;
    }
    return missing;
}

} // namespace db::schema
