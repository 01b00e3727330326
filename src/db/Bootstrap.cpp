/*
 * Brings the database schema up to date through the Gateway and reports problems to the notice
 * sink instead of throwing them. run() creates the four quotation and repair tables first, then
 * adds columns, some of them to those new tables, and then seeds reference rows. Every change is
 * made only after a catalogue or table check finds it missing, so a database that already has
 * everything is only read. Each statement sent is counted in m_statements before it runs, so
 * failed statements count as well. Each step traps its own DbError, except EnsureClient, which
 * relies on the trap in CreateTableColum.
 */
#include "db/Bootstrap.h"

#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Notice.h"
#include "db/QueryHelpers.h"
#include "db/Schema.h"

namespace db {

namespace {

// The index clause of both detail tables, on their MBillNo column. It is passed to
// schema::createStatement together with the layout and the tail.
const QString kDetailKey = QStringLiteral("  KEY `{1B50755A-D267-4478-A2E3-ADA9C1625AEC}` (`MBillNo`)");
// Both header tables are keyed by their BillNo.
const QString kHeaderKey = QStringLiteral(" PRIMARY KEY  (`BillNo`)");
// utf8mb4 rather than latin1: item names are also kept in Urdu.
const QString kDetailTail = QStringLiteral("  ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;");
const QString kHeaderTail = QStringLiteral(" ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;");

// A server error 1050 with the description "x" reads "Error 1050 (x)".
QString errorText(const DbError& e)
{
    return QStringLiteral("Error %1 (%2)").arg(e.number()).arg(e.description());
}

} // namespace

Bootstrap::Bootstrap(Gateway& gateway, QString currentUser)
    : m_gateway(gateway), m_user(std::move(currentUser))
{
}

void Bootstrap::run()
{
    CreateMissingTables();
    CreateTableColum();
}

bool Bootstrap::IsTableExits(const QString& name)
{
    // The server's SHOW TABLES takes no bound values; the catalogue answers
    // the same question with the name bound.
    const QString sql = QStringLiteral(
        "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME LIKE ?");
    try {
        // Counted before the query runs, so a failing check still adds one.
        ++m_statements;
        return !m_gateway.query(sql, {m_gateway.databaseName(), name}).eof();
    } catch (const DbError& e) {
        // On failure the table is taken as missing, so createTable still tries to create it. With
        // IF NOT EXISTS that changes nothing when the table is there.
        notify(Notice{QStringLiteral("IsTableExits\n") + e.description() + u'\n' + sql,
                      QStringLiteral("Tessarix"), Notice::Icon::Information});
        return false;
    }
}

void Bootstrap::createTable(const QString& step, const QString& testName, const QString& statement)
{
    try {
        if (IsTableExits(testName))
            return;
        ++m_statements;
        // Another workstation may have created it since the check.
        QString create = statement;
        // Every "CREATE TABLE" in the text is rewritten. The statements built below each begin
        // with it once.
        create.replace(QStringLiteral("CREATE TABLE"), QStringLiteral("CREATE TABLE IF NOT EXISTS"));
        m_gateway.execute(create);
    } catch (const DbError& e) {
        notifyError(errorText(e) + QStringLiteral(" in procedure ") + step + QStringLiteral(" of Module Db"));
    }
}

void Bootstrap::CreateMissingTables()
{
    using schema::createStatement;
    // The step name appears only in an error message. The second argument is the name checked for,
    // and the statement creates the table.
    createTable(QStringLiteral("CreateTableQoutDetail"), QStringLiteral("Qoutdetail"),
                createStatement(QStringLiteral("  CREATE TABLE `qoutdetail` ("), schema::detailLayout(),
                                kDetailKey, kDetailTail));
    createTable(QStringLiteral("CreateTableQoutMain"), QStringLiteral("Qoutmain"),
                createStatement(QStringLiteral(" CREATE TABLE `qoutmain` ("), schema::headerLayout(),
                                kHeaderKey, kHeaderTail));
    createTable(QStringLiteral("CreateTableRepiarMain"), QStringLiteral("Repiarmain"),
                createStatement(QStringLiteral(" CREATE TABLE `Repiarmain` ("), schema::headerLayout(),
                                kHeaderKey, kHeaderTail));
    createTable(QStringLiteral("CreateTableRepiarDetail"), QStringLiteral("Repiardetail"),
                createStatement(QStringLiteral("  CREATE TABLE `Repiardetail` ("), schema::detailLayout(),
                                kDetailKey, kDetailTail));
}

// AddColumnIfMissing, EnsureDistrict and EnsureTehsil trap their own errors, so only a failure in
// EnsureClient reaches this trap, and it then skips the seeds after it.
void Bootstrap::CreateTableColum()
{
    try {
        // SysFix is added here before EnsureClient writes into it below. The seeding depends on
        // this order.
        AddColumnIfMissing(QStringLiteral("Clients"), QStringLiteral("SysFix"), QStringLiteral("int(10)"));
        AddColumnIfMissing(QStringLiteral("qoutmain"), QStringLiteral("Subj"),
                           QStringLiteral("Varchar(2000)"));
        AddColumnIfMissing(QStringLiteral("qoutmain"), QStringLiteral("CP"), QStringLiteral("Varchar(200)"));
        AddColumnIfMissing(QStringLiteral("repiarmain"), QStringLiteral("Subj"),
                           QStringLiteral("Varchar(2000)"));
        AddColumnIfMissing(QStringLiteral("repiarmain"), QStringLiteral("CP"),
                           QStringLiteral("Varchar(200)"));
        AddColumnIfMissing(QStringLiteral("billdetail"), QStringLiteral("SrvType"),
                           QStringLiteral("Varchar(200)"));
        // Quotation lines keep their own GST.
        AddColumnIfMissing(QStringLiteral("qoutdetail"), QStringLiteral("GstPer"),
                           QStringLiteral("double(20,2)"));
        AddColumnIfMissing(QStringLiteral("qoutdetail"), QStringLiteral("GstRs"),
                           QStringLiteral("double(20,2)"));
        // The `fixed` value 1 goes into the SysFix column of the seeded client.
        EnsureClient(QStringLiteral("N/A"), QStringLiteral("Publisher"), 1);
        EnsureClient(QStringLiteral("Counter Sale"), QStringLiteral("Customer"), 1);
        EnsureDistrict(QStringLiteral("Lahore"), QStringLiteral("Lahore"), QStringLiteral("LH"));
        EnsureTehsil(QStringLiteral("Lahore"), QStringLiteral("Lahore"), QStringLiteral("LHR"));
    } catch (const DbError& e) {
        notifyError(errorText(e) + QStringLiteral(" in procedure CreateTableColum of Module DbColums"));
    }
}

void Bootstrap::AddColumnIfMissing(const QString& table, const QString& column, const QString& type)
{
    try {
        // One count for the catalogue check and one more, below, for the ALTER when the column is
        // missing.
        ++m_statements;
        // Table, column and type are the program's own constants.
        if (m_gateway
                .query(
                    QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                   "DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME LIKE ?"),
                    {table, column})
                .eof()) {
            ++m_statements;
            // Names cannot be bound, so the statement is put together as text: ("qoutdetail",
            // "GstPer", "double(20,2)") gives "Alter table qoutdetail ADD GstPer double(20,2)".
            m_gateway.execute(QStringLiteral("Alter table ") + table + QStringLiteral(" ADD ") + column +
                              u' ' + type);
        }
    } catch (const DbError& e) {
        constexpr int kDuplicateColumn = 1060; // added by another workstation since the check
        // A duplicate column is ignored without a notice. Any other failure shows only the
        // server's description.
        if (e.number() != kDuplicateColumn)
            notifyError(e.description());
    }
}

void Bootstrap::EnsureClient(const QString& name, const QString& type, int fixed)
{
    ++m_statements;
    // A client is matched on name and type together, so a "Counter Sale" of another type does not
    // count as present.
    if (!m_gateway.query(QStringLiteral("SELECT * FROM clients WHERE CLNAME =? And CLTYPE =?"), {name, type})
             .eof())
        return;
    // The new ClID is one more than the largest found by SelectMax over the whole table.
    const double number = SelectMax(QStringLiteral("ClID"), QStringLiteral("clients"), {}, m_gateway) + 1;
    ++m_statements;
    // dsable starts at 0, and eby records the user given to the constructor.
    m_gateway.execute(QStringLiteral("INSERT INTO clients (ClID,CLNAME, CLTYPE, dsable,eby,SysFix) "
                                     "    VALUES (?,?, ?,0,?,?) "),
                      {number, name, type, m_user, fixed});
}

void Bootstrap::EnsureDistrict(const QString& name, const QString& division, const QString& code)
{
    try {
        ++m_statements;
        if (!m_gateway.query(QStringLiteral("SELECT * FROM districts WHERE DisName =?"), {name}).eof())
            return;
        // The new DisID is one more than the largest found by SelectMax, as for clients.
        const double number =
            SelectMax(QStringLiteral("DisID"), QStringLiteral("districts"), {}, m_gateway) + 1;
        ++m_statements;
        m_gateway.execute(QStringLiteral("INSERT INTO districts (DisID,DisName, DivName,DisCode, eby) "
                                         "    VALUES (?,?, ?,?,?) "),
                          {number, name, division, code, m_user});
    } catch (const DbError& e) {
        notifyError(e.description());
    }
}

void Bootstrap::EnsureTehsil(const QString& name, const QString& district, const QString& code)
{
    try {
        ++m_statements;
        if (!m_gateway.query(QStringLiteral("SELECT * FROM tehsil WHERE TehName =?"), {name}).eof())
            return;
        const double number = SelectMax(QStringLiteral("THID"), QStringLiteral("tehsil"), {}, m_gateway) + 1;
        ++m_statements;
        // A tehsil row stores the name of its district in DisName.
        m_gateway.execute(QStringLiteral("INSERT INTO tehsil (THID,DisName, TehName,TehCode, eby) "
                                         "    VALUES (?,?, ?,?,?) "),
                          {number, district, name, code, m_user});
    } catch (const DbError& e) {
        notifyError(e.description());
    }
}

} // namespace db
