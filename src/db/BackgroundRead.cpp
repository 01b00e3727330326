#include "db/BackgroundRead.h"

#include "db/Gateway.h"

#include <QThread>

namespace db {

BackgroundRead::BackgroundRead(ConnectionSettings where, QString sql, QVariantList params,
                               std::function<void(const ResultSet& row)> take)
    : m_where(std::move(where)), m_shared(std::make_shared<Shared>())
{
    m_thread = std::thread([shared = m_shared, where = m_where, sql = std::move(sql),
                            params = std::move(params), take = std::move(take)] {
        End end = End::Done;
        try {
            Gateway reading;
            reading.open(where);
            shared->connection =
                reading.query(QStringLiteral("SELECT CONNECTION_ID()")).field(0).toLongLong();
            if (!shared->cancelled)
                reading.streamRows(sql, params, [&](const ResultSet& row) {
                    if (shared->cancelled)
                        return false;
                    take(row);
                    ++shared->rows;
                    return true;
                });
            if (shared->cancelled)
                end = End::Cancelled;
        } catch (const DbError& e) {
            shared->failure = e;
            end = shared->cancelled ? End::Cancelled : End::Failed;
        } catch (const std::exception& e) {
            shared->failure = DbError(QString::fromStdString(e.what()));
            end = shared->cancelled ? End::Cancelled : End::Failed;
        }
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->end = end;
        }
        shared->ended.notify_all();
    });
}

BackgroundRead::~BackgroundRead()
{
    if (end() == End::Running)
        cancel();
    if (m_thread.joinable())
        m_thread.join();
}

bool BackgroundRead::waitFor(int ms) const
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    return m_shared->ended.wait_for(lock, std::chrono::milliseconds(ms),
                                    [&] { return m_shared->end.load() != End::Running; });
}

DbError BackgroundRead::error() const
{
    return end() == End::Failed ? m_shared->failure : DbError(QString());
}

void BackgroundRead::cancel()
{
    m_shared->cancelled = true;
    // The statement may still be running on the server: stopped there, so
    // the thread's read ends at once. A read not yet connected sees the
    // flag when it is.
    for (int waited = 0; m_shared->connection < 0 && end() == End::Running && waited < 200; ++waited)
        QThread::msleep(5);
    const qint64 id = m_shared->connection;
    if (id < 0 || end() != End::Running)
        return;
    try {
        Gateway killer;
        killer.open(m_where);
        // The number is the server's own, read from it: no outside text.
        killer.execute(QStringLiteral("KILL QUERY %1").arg(id));
    } catch (const DbError&) {
        // Nothing to stop any more (the read ended meanwhile) or no way to
        // reach the server: the flag ends the read at its next row.
    }
}

} // namespace db
