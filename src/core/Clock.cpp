#include "core/Clock.h"

#include <QFile>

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

void settleLocalTimeZone()
{
    // Without TZ the C library checks /etc/localtime at every conversion;
    // naming the same file makes it read it once. A TZ already set stays.
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace core
