#pragma once

#include "db/ConnectionSettings.h"

#include <QString>
#include <stdexcept>

namespace store {

// A backup or restore that could not be done; the text says why.
class BackupError : public std::runtime_error
{
public:
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The database this workstation works in and how to reach it: what a
// backup from the program's window is taken of. Read it on the thread that
// opened the connection; hand it to Backup on any thread.
db::ConnectionSettings CurrentDatabase();

// Writes a consistent, compressed (gzip) dump of the database of
// `settings` to `file`: one snapshot taken while workstations keep working
// (mariadb-dump --single-transaction). The file appears only once complete.
// Returns its size in bytes.
qint64 Backup(const db::ConnectionSettings& settings, const QString& file);

// Loads a dump written by Backup into `database` on the server of
// `settings` (created when missing). The dump is read through first (a
// damaged, cut-off or foreign one is refused), loaded into a scratch
// database and checked there (every table of it present, rows counted, its
// balances and stock what its documents add up to); only then do its
// tables replace the target's, in one statement. Any failure leaves the
// target as it was. A database holding tables, or a dump whose figures the
// rebuild would change, is refused unless `force`. Returns what was
// restored ("N tables, M rows").
QString Restore(const db::ConnectionSettings& settings, const QString& file, const QString& database,
                bool force);

// The folder of this user's private files (option files holding the
// database password, error outputs), mode 0700; refused when it is not his.
QString PrivateFolder();
// Removes option files that runs killed before they could remove them left.
void RemoveStaleOptionFiles();

} // namespace store
