#include "core/Clock.h"

namespace core {

namespace {

ClockFunction& installed()
{
    static ClockFunction clock;
    return clock;
}

} // namespace

QDateTime now()
{
    const ClockFunction& clock = installed();
    return clock ? clock() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

ClockFunction setClock(ClockFunction clock)
{
    ClockFunction previous = std::move(installed());
    installed() = std::move(clock);
    return previous;
}

FixedClock::FixedClock(const QDateTime& moment) : m_previous(setClock([moment] { return moment; })) {}

FixedClock::~FixedClock()
{
    setClock(std::move(m_previous));
}

} // namespace core
