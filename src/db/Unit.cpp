#include "db/Unit.h"

#include <QRandomGenerator>
#include <QThread>
#include <atomic>

namespace db {

namespace {
std::atomic<long long> g_retries{0};
} // namespace

long long conflictRetries()
{
    return g_retries.load();
}

namespace detail {

void afterFailedRun(const DbError& error, int attempt)
{
    if (!isConflict(error.number()))
        throw error;
    if (attempt >= kUnitAttempts)
        throw DbError(
            QStringLiteral("Other workstations were saving the same records at the same moment; the save "
                           "was tried %1 times and nothing was stored. Please try again.\n\n%2")
                .arg(attempt)
                .arg(error.description()),
            error.number(), error.statement());
    ++g_retries;
    // Two workstations that collided should not collide again in step.
    const int pause = 5 * attempt + int(QRandomGenerator::global()->bounded(20 * attempt));
    QThread::msleep(pause);
}

} // namespace detail

} // namespace db
