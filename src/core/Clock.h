#pragma once

#include <QDateTime>
#include <functional>

namespace core {

// The one place the program reads "now". Tests set a fixed moment (or any
// function) to see dates written as they expect; an empty function goes
// back to the system clock.
QDateTime now();
QDate today();

// Read once at start, before any thread: the C library reads the local
// time zone file once instead of looking it up again at every date it
// converts (a long report converts millions).
void settleLocalTimeZone();

using ClockFunction = std::function<QDateTime()>;
// Installs the clock and returns the previous one.
ClockFunction setClock(ClockFunction clock);

// Fixes "now" at `moment` while alive; the previous clock comes back after.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime& moment);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    ClockFunction m_previous;
};

} // namespace core
