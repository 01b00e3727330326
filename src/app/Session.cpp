/*
 * Keeps one Session per process in a function-local static. InitSession copies the configured
 * database name and company lines into it and fixes TodayText at start-up.
 */
#include "app/Session.h"
#include "core/Clock.h"

#include "app/Config.h"
#include "core/Dates.h"

namespace app {

Session& session()
{
    static Session s;
    return s;
}

void InitSession()
{
    const Config config = Config::load();
    Session& s = session();
    s.DatabaseName = config.database.database;
    s.AddressLine = config.addressLine;
    s.PhoneLine = config.phoneLine;
    s.TodayText = core::FormatDbDateTime(core::today());
}

} // namespace app
