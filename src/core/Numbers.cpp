/*
 * Reads and writes decimal numbers without the locale. scanNumber reads an optional sign, ASCII
 * digits, a point and an exponent. lenientNumber, isStrictNumber and strictNumber differ only in
 * how much of the text scanNumber must consume. numberText writes up to 15 significant digits,
 * exactDecimal rewrites a strict number as plain digits without going through a double, and
 * scaledUnits and unitsText convert between doubles, whole units of ten to the minus scale, and
 * their text.
 */
#include "core/Numbers.h"

#include <cmath>
#include <cstdio>

namespace core {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads a decimal number from the start of `s` (no blanks inside). Returns the
// number of characters consumed; 0 when no digit was found.
qsizetype scanNumber(const QString& s, double& out)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    QString buf;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        buf += s[i++];
    qsizetype digits = 0;
    // The unicode() < 128 test keeps out the digits of other scripts, which isDigit also accepts.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        buf += s[i++];
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        qsizetype j = i + 1;
        QString frac;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128)
            frac += s[j++];
        // A point is consumed only with a digit on at least one side: "5." reads 5 and ".5" reads
        // 0.5, but a lone "." reads nothing.
        if (digits > 0 || !frac.isEmpty()) {
            buf += u'.';
            buf += frac;
            digits += frac.size();
            i = j;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it: "12e" is 12, "1e3" is 1000.
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            exp += s[j++];
        qsizetype expDigits = 0;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp += s[j++];
            ++expDigits;
        }
        if (expDigits > 0) {
            buf += exp;
            i = j;
        }
    }
    bool ok = false;
    out = buf.toDouble(&ok);
    // A text that overflows, such as "1e999", is infinite and counts as no number at all.
    if (!ok || !std::isfinite(out))
        return 0;
    return i;
}

} // namespace

double lenientNumber(const QString& text)
{
    QString compact;
    compact.reserve(text.size());
    // Blanks are removed everywhere, not just at the ends, so "1 234" reads 1234 and "- 5" reads
    // -5. Reading stops at the first other character: "12abc" gives 12 and "abc" gives 0.
    for (QChar c : text)
        if (!isBlank(c))
            compact += c;
    double value = 0;
    if (scanNumber(compact, value) == 0)
        return 0;
    // Turns -0 (as in "-0.0") into plain 0.
    return value == 0 ? 0 : value; // no negative zero in texts
}

bool isStrictNumber(const QString& text)
{
    const QString t = text.trimmed();
    double value = 0;
    // The whole trimmed text must be consumed: " 3.5 " passes, while "12e" and "1,5" fail.
    return !t.isEmpty() && scanNumber(t, value) == t.size();
}

double strictNumber(const QString& text)
{
    const QString t = text.trimmed();
    double value = 0;
    if (t.isEmpty() || scanNumber(t, value) != t.size())
        throw TypeMismatch();
    return value == 0 ? 0 : value;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints "0.3". Large and small
    // values come out as "1e+20" or "1e-05", and the code below rewrites them as "1E+20" and
    // "1E-5".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf);
    // "%g" writes 1e+20; keep the exponent but drop the redundant plus and zeros.
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        const bool neg = exp.startsWith(u'-');
        if (exp.startsWith(u'+') || neg)
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(u'0'))
            exp.remove(0, 1);
        s = mant + QStringLiteral("E") + (neg ? QStringLiteral("-") : QStringLiteral("+")) + exp;
    }
    return s;
}

} // namespace core

namespace core {

QString exactDecimal(const QString& text)
{
    if (!isStrictNumber(text))
        return {};
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // Safe to index, because isStrictNumber rejected an empty text.
    if (t[i] == u'+' || t[i] == u'-')
        negative = t[i++] == u'-';
    QString digits;
    qsizetype point = -1; // digits before the point
    for (; i < t.size() && (t[i].isDigit() || t[i] == u'.'); ++i) {
        if (t[i] == u'.')
            point = digits.size();
        else
            digits += t[i];
    }
    if (point < 0)
        point = digits.size();
    // An exponent moves the point. For "1.25e3" the digits are "125" with the point after 1; the
    // shift of 3 puts it after 4, the digits are padded to "1250", and the result is "1250".
    if (i < t.size()) { // an exponent: strict numbers allow only that here
        bool ok = false;
        const long long shift = t.mid(i + 1).toLongLong(&ok);
        // Bounding the shift keeps the zero padding below to roughly 400 characters.
        if (!ok || shift > 400 || shift < -400)
            return {};
        point += qsizetype(shift);
    }
    // Pad so that the point falls inside the digits.
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    if (point > digits.size())
        digits.append(QString(point - digits.size(), u'0'));
    QString whole = digits.left(point);
    QString fraction = digits.mid(point);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString out = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // A value that rounds to all zeros, such as "-0.00", loses its sign.
    if (negative && out != QLatin1String("0"))
        out.prepend(u'-');
    return out;
}

int integerDigits(const QString& decimal)
{
    QString t = decimal;
    if (t.startsWith(u'-'))
        t.remove(0, 1);
    const qsizetype dot = t.indexOf(u'.');
    const QString whole = dot < 0 ? t : t.left(dot);
    // Measures digits before the point, not counting a lone zero: "0.5" gives 0 and "-123.4" gives
    // 3.
    return whole == QLatin1String("0") ? 0 : int(whole.size());
}

int fractionDigits(const QString& decimal)
{
    const qsizetype dot = decimal.indexOf(u'.');
    // Counts every character after the point, so "1.25" gives 2; exactDecimal's output has no
    // trailing zeros there.
    return dot < 0 ? 0 : int(decimal.size() - dot - 1);
}

std::optional<qint64> scaledUnits(double value, int scale)
{
    // At or above 9e18 units the result would not fit a qint64. Scales outside 0 to 6 are refused
    // as well.
    if (!std::isfinite(value) || scale < 0 || scale > 6 || std::fabs(value) * std::pow(10.0, scale) >= 9e18)
        return std::nullopt;
    // First to millionths, then to the scale.
    const double millionths = std::round(value * 1e6);
    return std::llround(millionths / std::pow(10.0, 6 - scale));
}

QString unitsText(qint64 units, int scale)
{
    const bool negative = units < 0;
    QString digits = QString::number(negative ? -units : units);
    if (scale > 0) {
        // Pads so one digit stays before the point: 5 units at scale 2 become "005", then "0.05".
        if (digits.size() <= scale)
            digits = QString(scale + 1 - digits.size(), u'0') + digits;
        digits.insert(digits.size() - scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

} // namespace core
