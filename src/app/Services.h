#pragma once

#include <QString>

namespace db {
class Gateway;
}

namespace app {

// Connects the shared gateway with the configured settings and brings the
// schema up to date: missing tables, then the bootstrap. Throws db::DbError
// with a message fit to show when the server cannot be used.
void OpenConnection();
// The second half of OpenConnection on an open gateway: the schema brought
// up to date (or a refusal when the account may not and it is not) and the
// bootstrap run.
void PrepareDatabase(db::Gateway& gateway);
// Whether the program's connection to the database is open; closing it
// (after a failed login) makes the next attempt connect afresh.
bool IsConnected();
void CloseConnection();

// Appends one entry to the audit log, by `author` (the logged-in user when
// empty). Inside a unit of work it is part of the unit: a failure to write
// it fails the unit (DbError), so a stored change always has its entry.
// Outside one it never fails the caller. Two workstations writing at once
// both keep their entry.
void WriteAuditLog(const QString& text, const QString& author = {});

// The workstation's name: COMPUTERNAME when set, else the host name.
QString ComputerName();

// Rolls back the shared connection's open transaction; errors are ignored.
void RollbackPending();

// The folder of the program's own temporary files.
QString TempFolder();
// Deletes the program's stale temporary files ("*.tmp" in TempFolder()).
void DeleteTempFiles();

} // namespace app
