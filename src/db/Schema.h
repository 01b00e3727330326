#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace db {

class Gateway;

struct TableColumns
{
    QString table;       // lower case, as the server stores it
    QStringList columns; // as the program names them
};

namespace schema {

// The column definitions of the quotation and repair quotation tables. Each
// piece carries its own leading blanks and trailing comma; a CREATE statement
// is the head, the pieces, the key and the tail joined with nothing between.
const QStringList& headerLayout();
const QStringList& detailLayout();
QString createStatement(const QString& head, const QStringList& layout, const QString& key,
                        const QString& tail);

// One change that brings an older database up to the program's tables,
// numbered in the order they are made. Each is safe to run again (it looks
// before it changes), so one cut short by a lost server runs anew.
struct Migration
{
    int version;
    QString name;
    std::function<void(Gateway&)> run;
};

// Every change, in order. A change made later gets the next number at the
// end (a new key in the base tables: another addMissingIndexes step).
const QVector<Migration>& migrations();

// The highest change this database has had; 0 for none (or no record).
int schemaVersion(Gateway& gateway);

// Runs, in order, each change this database has not had and records it in
// schema_version; the names of those run. Meant to run under the start-up
// lock, after the base tables are made.
QStringList migrate(Gateway& gateway);

// Every table the program uses and the columns its statements name.
QVector<TableColumns> expectedTables();

// The decimals the program declares for a base table's column
// ("double(20,2)" -> 2, "decimal(20,3)" -> 3); -1 for a column declared
// without them or not declared at all.
int declaredScale(const QString& table, const QString& column);

// Creates each base table that is missing (the quotation and repair
// quotation tables are the bootstrap's). Leaves existing tables alone.
// Returns the tables created.
QStringList createMissingBaseTables(Gateway& gateway);

// Adds the item Id to stock-moving lines of a database from before it,
// filled from the lines' item names; the tables it changed.
QStringList addLineItemIds(Gateway& gateway);
// Adds the bill's date to the bill lines of a database from before it,
// filled from the bills; true when it was added.
bool addLineBillDates(Gateway& gateway);
// Adds the columns of the base tables that a table created before them
// lacks, empty; "table.column" of those added.
QStringList addMissingColumns(Gateway& gateway);
// Adds the keys of the base tables that a table created before them lacks.
// Returns the keys added.
QStringList addMissingIndexes(Gateway& gateway);

// Older databases keep passwords in a column too short for a hash; widen
// it. Returns true when it was changed.
bool widenPasswordColumn(Gateway& gateway);

// The audit log's Edate is the business date; Logged keeps the real moment
// of each entry, filled by the server. Adds it to an older database.
bool addAuditMoment(Gateway& gateway);

// Seeds the unit the document forms choose when clearing ("Items") when
// there is no unit at all, so a new database can store its first item.
// Returns true when it added it.
bool seedUnits(Gateway& gateway);
// Makes the audit's AutoID numbered by the server; false when it was.
bool numberAuditByServer(Gateway& gateway);

// The settings rows the program reads, with the values a new shop starts
// with.
struct SettingDefault
{
    QString group; // svalueFrom
    QString name;  // SetingType
    QString value; // sValue
};
const QVector<SettingDefault>& settingDefaults();

// Adds each settings row that is missing with its default; existing rows
// keep their values. Returns "group/name" of the rows added.
QStringList seedSettings(Gateway& gateway);

// Gives the tax percent columns two decimals on a database that has them
// as whole numbers. Returns the tables changed.
QStringList widenPercentColumns(Gateway& gateway);

// The host part of the program's own account ("localhost", "%", …), as
// account statements may name it; empty when it holds anything else.
QString accountHost(Gateway& gateway);

// Lets the reader account `user` (at the host the program's own account
// connects from, else at any host: '%') read every table of the program but the login tables.
// Returns the tables granted; none when the program's account may not grant
// or the reader account does not exist (a GRANT never creates it).
QStringList grantReader(Gateway& gateway, const QString& user);

// Tables and columns the database lacks, as "table" or "table.column".
QStringList missingTablesAndColumns(Gateway& gateway);

} // namespace schema
} // namespace db
