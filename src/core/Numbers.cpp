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
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        buf += s[i++];
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        qsizetype j = i + 1;
        QString frac;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128)
            frac += s[j++];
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
    if (!ok || !std::isfinite(out))
        return 0;
    return i;
}

} // namespace

double lenientNumber(const QString& text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            compact += c;
    double value = 0;
    if (scanNumber(compact, value) == 0)
        return 0;
    return value == 0 ? 0 : value; // no negative zero in texts
}

bool isStrictNumber(const QString& text)
{
    const QString t = text.trimmed();
    double value = 0;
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
