#pragma once

#include <QString>
#include <QtGlobal>

namespace core {

// An amount of money in whole cents: sums and differences are exact, and a
// product or a percent is rounded to the cent once, half away from zero, as
// the two-decimal columns keep it.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    // The nearest cent to a value read from a field or a double column.
    static Money fromDouble(double value);
    // The leading number of a field's text, 0 when there is none.
    static Money fromText(const QString& text);

    constexpr qint64 cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100.0; }
    // Shortest form, never more than two decimals: "7147.5", "12", "-0.05".
    QString text() const;

    // This amount times a factor (a quantity), rounded to the cent.
    Money times(double factor) const;
    // `percent` % of this amount, rounded to the cent.
    Money percent(double percent) const;

    constexpr Money operator+(Money o) const { return fromCents(m_cents + o.m_cents); }
    constexpr Money operator-(Money o) const { return fromCents(m_cents - o.m_cents); }
    constexpr Money operator-() const { return fromCents(-m_cents); }
    Money& operator+=(Money o)
    {
        m_cents += o.m_cents;
        return *this;
    }
    Money& operator-=(Money o)
    {
        m_cents -= o.m_cents;
        return *this;
    }
    constexpr bool operator==(const Money&) const = default;
    constexpr auto operator<=>(const Money&) const = default;

private:
    qint64 m_cents = 0;
};

} // namespace core
