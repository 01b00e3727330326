#pragma once

#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/Transaction.h"

#include <type_traits>

namespace db {

// How many times a unit is run before a conflict is shown to the user: a
// lock wait costs seconds each time, a deadlock next to nothing (on a
// cluster it is how two nodes numbering the same table take turns).
inline constexpr int kUnitAttempts = 6;
inline constexpr int kDeadlockAttempts = 16;

namespace detail {
// After a failed run of an outermost unit: returns when the unit is to run
// again (after a conflict, following a short, growing, random pause; after
// losing the server before the commit, once connected again, to the next
// server of a cluster first); rethrows `error` otherwise, with a message fit
// to show once the attempts are spent.
void afterFailedRun(Gateway& gateway, const DbError& error, int attempt);
} // namespace detail

// Conflicts retried by this process so far (deadlocks, lock waits), for the
// figures benchmarks print.
long long conflictRetries();
// Units run again on another connection after the server was lost.
long long failOvers();

// Runs `work` as one unit of work: everything it writes commits together or
// not at all. A deadlock or lock-wait timeout makes the server drop the
// transaction; the outermost unit is then rolled back and `work` runs again
// from the start, up to kUnitAttempts times (deadlocks kDeadlockAttempts);
// so it does after losing the server before the commit, once a connection
// (to the next server of a cluster) is made. Inside an open unit `work`
// simply joins it, and a conflict goes up to the outermost unit, which runs
// the whole of it again. `work` must therefore compute everything it writes
// from its inputs and the database, and show nothing.
template <class Work> auto runUnit(Gateway& gateway, Work&& work) -> std::invoke_result_t<Work&>
{
    using Result = std::invoke_result_t<Work&>;
    for (int attempt = 1;; ++attempt) {
        const bool outermost = !gateway.inTransaction();
        try {
            Transaction unit(gateway);
            if constexpr (std::is_void_v<Result>) {
                work();
                unit.commit();
                return;
            } else {
                Result result = work();
                unit.commit();
                return result;
            }
        } catch (const DbError& e) {
            if (!outermost)
                throw;
            detail::afterFailedRun(gateway, e, attempt);
        }
    }
}

} // namespace db
