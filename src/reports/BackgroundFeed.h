#pragma once

#include "db/BackgroundRead.h"
#include "reports/ComputedTable.h"

#include <QString>
#include <QVariantList>

namespace reports {

// A report's rows read in a thread and on a connection of their own (the
// program's connection settings with a read timeout of `seconds`), each
// added to `table` as the server sends it. The window that asked stays
// live, shows how far the read got and may cancel it.
class BackgroundFeed
{
public:
    using End = db::BackgroundRead::End;

    BackgroundFeed(const QString& sql, const QVariantList& params, TableBuilder& table, int seconds);

    End end() const { return m_read.end(); }
    // Waits up to `ms` for the read to end; true when it has.
    bool waitFor(int ms) const { return m_read.waitFor(ms); }
    qint64 rowsRead() const { return m_read.rowsRead(); }
    void cancel() { m_read.cancel(); }
    // Throws why the read failed (End::Failed).
    [[noreturn]] void throwFailure() const { throw m_read.error(); }

private:
    db::BackgroundRead m_read;
};

} // namespace reports
