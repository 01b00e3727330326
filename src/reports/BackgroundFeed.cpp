/*
 * Reads a report's rows on the program's connection settings with a timeout of its own, adding
 * each row to a TableBuilder as it arrives.
 */
#include "reports/BackgroundFeed.h"

#include "db/Gateway.h"

namespace reports {

namespace {
db::ConnectionSettings readingSettings(int seconds)
{
    db::ConnectionSettings where = db::Gateway::shared().settingsInUse();
    where.timeout = seconds;
    return where;
}
} // namespace

// `table` is captured by reference in the row callback, so it must outlive the read.
BackgroundFeed::BackgroundFeed(const QString& sql, const QVariantList& params, TableBuilder& table,
                               int seconds)
    : m_read(readingSettings(seconds), sql, params, [&table](const core::Rows& row) { table.add(row); })
{
}

} // namespace reports
