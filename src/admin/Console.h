#pragma once

#include <QTextStream>

namespace admin {

// What quorbe-admin says: results on standard output, problems on standard
// error.
inline QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

inline QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

} // namespace admin
