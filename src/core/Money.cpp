/*
 * Converts between whole cents and doubles or texts. Every conversion into Money goes through
 * scaledUnits at scale 2, so a value that is not finite or is too large becomes zero cents.
 */
#include "core/Money.h"

#include "core/Numbers.h"

#include <cmath>

namespace core {

Money Money::fromDouble(double value)
{
    // 321.525, held as 321.52499999..., is 32153 cents.
    return fromCents(scaledUnits(value, 2).value_or(0));
}

Money Money::fromText(const QString& text)
{
    // Blanks are ignored and any trailing text is dropped, so "12.5 kg" gives 1250 cents.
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
