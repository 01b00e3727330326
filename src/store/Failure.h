#pragma once

#include "db/DbError.h"

namespace store {

// What a store (or the program's services) throws when the database
// refuses or cannot be reached: the server's description of it, shown to
// the user as it is.
using Failure = db::DbError;

} // namespace store
