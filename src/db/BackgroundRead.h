#pragma once

#include "db/ConnectionSettings.h"
#include "db/DbError.h"
#include "db/ResultSet.h"

#include <QVariantList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace db {

// A read that may take long (a report over years of history), run on a
// connection of its own in a thread of its own, so the window that asked
// for it stays live, shows how far it got and can stop it. Each row goes
// to `take` in that thread as it is read; nothing else is kept. Cancel
// stops the statement on the server (KILL QUERY).
class BackgroundRead
{
public:
    enum class End { Running, Done, Failed, Cancelled };

    BackgroundRead(ConnectionSettings where, QString sql, QVariantList params,
                   std::function<void(const ResultSet& row)> take);
    // Cancels a read still running and waits for its thread.
    ~BackgroundRead();
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    End end() const { return m_shared->end.load(); }
    // Waits up to `ms` for the read to end; true when it has.
    bool waitFor(int ms) const;
    qint64 rowsRead() const { return m_shared->rows.load(); }
    // Why it failed (End::Failed).
    DbError error() const;
    void cancel();

private:
    struct Shared
    {
        std::atomic<End> end{End::Running};
        std::atomic<qint64> rows{0};
        std::atomic<qint64> connection{-1};
        std::atomic<bool> cancelled{false};
        DbError failure{QString()};
        std::mutex mutex;
        std::condition_variable ended;
    };
    ConnectionSettings m_where;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace db
