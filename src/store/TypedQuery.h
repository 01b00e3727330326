#pragma once

#include "db/TypedQuery.h"

namespace store {

// A statement typed by a user, run under the read-only account in a thread
// of its own with a time and row limit (see db::TypedQuery).
using TypedQuery = db::TypedQuery;
using TypedQueryOutcome = db::TypedQueryOutcome;

} // namespace store
