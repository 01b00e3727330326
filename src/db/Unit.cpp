#include "db/Unit.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace db {

namespace {
std::atomic<long long> g_retries{0};
std::atomic<long long> g_failOvers{0};
} // namespace

long long conflictRetries()
{
    return g_retries.load();
}

long long failOvers()
{
    return g_failOvers.load();
}

namespace detail {

void afterFailedRun(Gateway& gateway, const DbError& error, int attempt)
{
    if (isConnectionLost(error.number()) && attempt < kDeadlockAttempts) {
        // The server rolled the unit back with the connection (a commit
        // whose answer was lost is not retried: it arrives with another
        // number). Whatever answers now runs it from the start.
        if (!gateway.failOver())
            throw error;
        ++g_failOvers;
        return;
    }
    if (!isConflict(error.number()))
        throw error;
    const bool deadlock = error.number() == kDeadlock;
    if (attempt >= (deadlock ? kDeadlockAttempts : kUnitAttempts))
        throw DbError(
            QStringLiteral("Other workstations were saving the same records at the same moment; the save "
                           "was tried %1 times and nothing was stored. Please try again.\n\n%2")
                .arg(attempt)
                .arg(error.description()),
            error.number(), error.statement());
    ++g_retries;
    // Units that collided should not collide again in step: a random pause
    // that grows with each attempt.
    const int most = deadlock ? std::min(10 << std::min(attempt, 6), 500) : 20 * attempt;
    const int pause = 2 + 3 * attempt + int(QRandomGenerator::global()->bounded(most));
    QThread::msleep(pause);
}

} // namespace detail

} // namespace db
