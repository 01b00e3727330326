#pragma once

#include "core/DataError.h"

namespace db {

// Server error numbers the data layer acts on: both end the transaction,
// and the unit runs again.
inline constexpr int kDeadlock = 1213;
inline constexpr int kLockWaitTimeout = 1205;

using DbError = core::DataError;

} // namespace db
