#pragma once

#include "core/Rows.h"

namespace db {

using ResultSet = core::Rows;
using core::kNoCurrentRecord;

} // namespace db
