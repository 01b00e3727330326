#include "reports/queries/Query.h"

#include "core/Dates.h"

namespace reports::queries {

QString periodWords(const QDate& from, const QDate& to)
{
    return core::shortDate(from) + QStringLiteral(" to ") + core::shortDate(to);
}

} // namespace reports::queries
