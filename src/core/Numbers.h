#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace core {

// Raised when a text that must be a number is not one. The text mirrors the
// description users of the system are used to seeing for this fault.
class TypeMismatch : public std::runtime_error
{
public:
    TypeMismatch() : std::runtime_error("Type mismatch") {}
    static QString description() { return QStringLiteral("Type mismatch"); }
};

// The leading number of a text, 0 when there is none. Blanks anywhere are
// ignored and the decimal separator is always a point, so "  12.5kg" reads
// 12.5, "1 000" reads 1000 and "" reads 0.
double lenientNumber(const QString& text);

// The whole text must be a number (surrounding blanks allowed); otherwise
// TypeMismatch is thrown. The empty text is not a number.
double strictNumber(const QString& text);

// True when strictNumber would accept the text.
bool isStrictNumber(const QString& text);

// The shortest decimal form with up to 15 significant digits, no grouping:
// 0.1 + 0.2 -> "0.3", 7.5 -> "7.5", 10 -> "10".
QString numberText(double value);

} // namespace core

namespace core {

// A strict number written out exactly as a plain decimal, without an
// exponent, leading zeros or trailing zeros after the point: " +012.50 " ->
// "12.5", "1e3" -> "1000", "-0" -> "0". Nothing is rounded, so a value with
// more digits than a double keeps them all. Empty when the text is not a
// strict number.
QString exactDecimal(const QString& text);

// `value` counted in units of its `scale`-th decimal (scale 2: hundredths),
// rounded half away from zero once the binary noise of a decimal figure is
// dropped (2.675 is held as 2.67499999...; it counts 268 hundredths).
// Empty when the value is not finite or its units pass what a 64-bit
// count holds.
std::optional<qint64> scaledUnits(double value, int scale);
// Units of the `scale`-th decimal written as a plain decimal: (-1234, 2)
// -> "-12.34", (5, 3) -> "0.005".
QString unitsText(qint64 units, int scale);

// Digits before and after the point of an exactDecimal() text.
int integerDigits(const QString& decimal);
int fractionDigits(const QString& decimal);

} // namespace core
