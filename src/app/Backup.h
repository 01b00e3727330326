#pragma once

#include "db/ConnectionSettings.h"

#include <QString>
#include <stdexcept>

namespace app {

// A backup or restore that could not be done; the text says why.
class BackupError : public std::runtime_error
{
public:
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Writes a consistent, compressed (gzip) dump of the database of
// `settings` to `file`: one snapshot taken while workstations keep working
// (mariadb-dump --single-transaction). The file appears only once complete.
// Returns its size in bytes.
qint64 Backup(const db::ConnectionSettings& settings, const QString& file);

// Loads a dump written by Backup into `database` on the server of
// `settings` (created when missing). A database holding tables is refused
// unless `force`; then the dump's tables replace theirs.
void Restore(const db::ConnectionSettings& settings, const QString& file, const QString& database,
             bool force);

} // namespace app
