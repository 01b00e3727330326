#pragma once

#include <QString>

namespace store {

// Who enters a record and on which business day, as the tables keep them
// beside it (Eby, Edate). The windows pass the logged-in user's.
struct Author
{
    QString user;
    QString today; // the business date, as the session writes it
};

} // namespace store
