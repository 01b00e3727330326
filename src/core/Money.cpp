#include "core/Money.h"

#include "core/Numbers.h"

#include <cmath>

namespace core {

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // First to millionths, which drops the binary noise of a decimal figure
    // (321.525 is stored as 321.52499999...), then to the cent.
    const double millionths = std::round(value * 1e6);
    return fromCents(std::llround(millionths / 1e4));
}

Money Money::fromText(const QString& text)
{
    return fromDouble(lenientNumber(text));
}

QString Money::text() const
{
    return numberText(toDouble());
}

Money Money::times(double factor) const
{
    return fromDouble(toDouble() * factor);
}

Money Money::percent(double percent) const
{
    return fromDouble(toDouble() * percent / 100.0);
}

} // namespace core
