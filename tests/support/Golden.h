#pragma once

#include <QString>

namespace testing {

// The expected text kept in a golden file beside the tests. With
// QUORBE_WRITE_GOLDEN=1 it writes `actual` there instead and returns it, for
// whoever changed a layout to read and commit.
QString golden(const QString& path, const QString& actual);

} // namespace testing
