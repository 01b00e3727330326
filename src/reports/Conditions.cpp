/*
 * Builds the LIKE pattern for a contains search by handing the text to db::LikeContains.
 */
#include "reports/Conditions.h"

#include "db/QueryHelpers.h"

namespace reports {

QString containsPattern(const QString& text)
{
    return db::LikeContains(text);
}

} // namespace reports
