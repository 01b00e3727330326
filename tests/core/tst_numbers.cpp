/*
 * Checks the program's conversions between text, doubles, dates and money with data-driven QTest
 * slots: each _data slot lists rows, and its partner fetches them by column name and compares one
 * call's result. Numbers are read leniently (the leading number, or 0) or strictly (the whole
 * text, else TypeMismatch). They are also written back with no more than fifteen significant
 * digits, rewritten exactly as decimal text, or counted as whole units at a given scale. Dates are
 * written in the database's form and shown with English month names. Money rounds to whole cents,
 * and the last test works a two-line bill through store::computeTotals.
 */
#include "core/Dates.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "store/Totals.h"

#include <QTest>

using namespace core;

// Each slot ending in _data fills a table whose rows the slot of the same name without the suffix
// runs once each; QTEST_GUILESS_MAIN at the end runs the slots with no GUI.
class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void lenient_data();
    void lenient();
    void strict_data();
    void strict();
    void text_data();
    void text();
    void exact_data();
    void exact();
    void scaled_data();
    void scaled();
    void dbDateTime();
    void shownDates();
    void money_data();
    void money();
    void documentTotals();
};

void TestNumbers::lenient_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Empty and blank texts give 0 rather than an error: lenientNumber never reports failure, it
    // returns the number at the start of the text or 0.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("decimal point") << "12.75" << 12.75;
    QTest::newRow("leading blanks") << "  7" << 7.0;
    // Blanks between digits are skipped, so "1 000" reads as one thousand, not 1.
    QTest::newRow("blanks inside") << "1 000" << 1000.0;
    // Reading stops at the first character that cannot continue a number and keeps what came
    // before: "12abc" gives 12, while "abc12" gives 0 because no number comes first.
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("number then unit") << "2.5 kg" << 2.5;
    QTest::newRow("letters first") << "abc12" << 0.0;
    QTest::newRow("negative") << "-250" << -250.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "3." << 3.0;
    // A comma ends the number like any letter, so "1,5" gives 1, neither 1.5 nor 15.
    QTest::newRow("comma is no separator") << "1,5" << 1.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // An "e" with no digits after it is dropped, leaving the 12 before it.
    QTest::newRow("bare e") << "12e" << 12.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
}

void TestNumbers::lenient()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(lenientNumber(text), expected);
}

void TestNumbers::strict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    QTest::newRow("integer") << "10" << true << 10.0;
    QTest::newRow("decimal") << "110.50" << true << 110.5;
    QTest::newRow("surrounding blanks") << " 5 " << true << 5.0;
    QTest::newRow("negative") << "-3.25" << true << -3.25;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks") << "  " << false << 0.0;
    QTest::newRow("digits then letters") << "12abc" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
}

void TestNumbers::strict()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    // isStrictNumber and strictNumber must agree on every row: a text is valid only when, apart
    // from surrounding blanks, all of it is one number.
    QCOMPARE(isStrictNumber(text), valid);
    if (valid) {
        QCOMPARE(strictNumber(text), expected);
    } else {
        // Invalid text throws TypeMismatch instead of giving 0, so a caller cannot take bad input
        // for zero.
        QVERIFY_THROWS_EXCEPTION(TypeMismatch, strictNumber(text));
    }
}

void TestNumbers::text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // 0.1 + 0.2 is held as 0.30000000000000004; at fifteen significant digits that is
    // 0.300000000000000, and trailing zeros are dropped, giving "0.3".
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("2.5 x 3") << 2.5 * 3 << "7.5";
    QTest::newRow("ten") << 10.0 << "10";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero is written without its sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -250.0 << "-250";
    // No thousands separator is written, whatever the locale.
    QTest::newRow("no grouping") << 1234567.0 << "1234567";
    QTest::newRow("fifteen digits") << 123456789012.345 << "123456789012.345";
    QTest::newRow("cents") << 110.5 << "110.5";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
}

void TestNumbers::text()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(numberText(value), expected);
}

void TestNumbers::dbDateTime()
{
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
    QCOMPARE(FormatDbDateTime(when), QStringLiteral("2026-03-05 14:07:09"));
    // A bare QDate is written at midnight.
    QCOMPARE(FormatDbDateTime(QDate(2026, 12, 31)), QStringLiteral("2026-12-31 00:00:00"));
    // Texts that read as dates are converted first.
    QCOMPARE(FormatDbDateTime(QVariant(QStringLiteral("05-Mar-2026"))),
             QStringLiteral("2026-03-05 00:00:00"));
    // A two-digit year is read in this century: "26" gives 2026.
    QCOMPARE(FormatDbDateTime(QVariant(QStringLiteral("05-Mar-26"))), QStringLiteral("2026-03-05 00:00:00"));
    QCOMPARE(FormatDbDateTime(QVariant(QStringLiteral("2026-03-05 14:07:09"))),
             QStringLiteral("2026-03-05 14:07:09"));
    QCOMPARE(FormatDbDateTime(QVariant(when)), QStringLiteral("2026-03-05 14:07:09"));
    // Text that reads as no date throws TypeMismatch rather than writing an empty or zero date.
    QVERIFY_THROWS_EXCEPTION(TypeMismatch, FormatDbDateTime(QVariant(QStringLiteral("not a date"))));
}

void TestNumbers::shownDates()
{
    // English month names whatever the workstation's language.
    QLocale::setDefault(QLocale(QLocale::German));
    // The month stays "Mar" although the default locale was just set to German, so these formats
    // do not follow QLocale's default.
    QCOMPARE(shortDate(QDate(2026, 3, 5)), QStringLiteral("05-Mar-26"));
    QCOMPARE(reportDate(QDate(2026, 3, 5)), QStringLiteral("2026/03/05"));
    // The default locale is process-wide, so it goes back to C here to keep later tests off
    // German.
    QLocale::setDefault(QLocale::c());
}

void TestNumbers::exact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decimal");
    QTest::newRow("plain") << "12.5"
                           << "12.5";
    // exactDecimal drops surrounding blanks, a plus sign, leading zeros and trailing zeros after
    // the point.
    QTest::newRow("blanks and sign") << " +012.50 "
                                     << "12.5";
    QTest::newRow("negative") << "-0.050"
                              << "-0.05";
    QTest::newRow("negative zero") << "-0"
                                   << "0";
    QTest::newRow("point first") << ".5"
                                 << "0.5";
    // The exponent moves the point: 1.25e3 gives 1250 and 125e-4 gives 0.0125.
    QTest::newRow("exponent") << "1.25e3"
                              << "1250";
    QTest::newRow("negative exponent") << "125e-4"
                                       << "0.0125";
    // Nineteen significant digits come back unchanged, more than a double holds, so the result
    // cannot pass through a double.
    QTest::newRow("more digits than a double") << "12345678901234567.89"
                                               << "12345678901234567.89";
    // An empty result marks text that is not a number, empty input included.
    QTest::newRow("not a number") << "12abc"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

// A figure counted in its last kept decimal, and written back from the
// count: half away from zero once a double's noise is dropped.
void TestNumbers::scaled_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("written"); // empty: cannot be counted
    // 2.675 is held just below itself, so a plain round at two decimals would count 267;
    // scaledUnits counts 268 hundredths, written "2.68".
    QTest::newRow("held just under its half") << 2.675 << 2 << "2.68";
    QTest::newRow("negative half") << -0.015 << 2 << "-0.02";
    QTest::newRow("below the first kept digit") << 0.0005 << 3 << "0.001";
    // 1e-7 at scale 3 is a ten-thousandth of one unit, counted as 0; the scale still fixes three
    // decimals in "0.000".
    QTest::newRow("noise only") << 1e-7 << 3 << "0.000";
    QTest::newRow("whole") << 12.0 << 0 << "12";
    QTest::newRow("negative below one") << -0.005 << 3 << "-0.005";
    // 1e17 at scale 2 is 1e19 hundredths, more than the largest qint64 (about 9.22e18), so
    // scaledUnits gives no value; infinity gives none either.
    QTest::newRow("too large to count") << 1e17 << 2 << "";
    QTest::newRow("not finite") << qInf() << 2 << "";
}

void TestNumbers::scaled()
{
    QFETCH(double, value);
    QFETCH(int, scale);
    QFETCH(QString, written);
    const std::optional<qint64> units = core::scaledUnits(value, scale);
    // An empty optional becomes an empty QString, so one column records both the written text and
    // failure.
    QCOMPARE(units ? core::unitsText(*units, scale) : QString(), written);
}

void TestNumbers::exact()
{
    QFETCH(QString, text);
    QFETCH(QString, decimal);
    QCOMPARE(core::exactDecimal(text), decimal);
}

// Money is whole cents: a product or a percent is rounded once, half away
// from zero, and the binary noise of a decimal (321.525 held as
// 321.52499...) never decides the cent.
void TestNumbers::money_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("percent"); // factor read as a percent
    // 128.61 x 2.5 = 321.525, held as 321.52499..., yet written "321.53"; 2.5 percent of 128.61 is
    // 3.21525, giving 3.22.
    QTest::newRow("quantity x rate") << 128.61 << 2.5 << "321.53"
                                     << "3.22";
    // 0.05 x 0.5 = 0.025 rounds up to 0.03 and its negative to -0.03; 0.5 percent is 0.00025,
    // which rounds to no cents and is written "0".
    QTest::newRow("half a cent up") << 0.05 << 0.5 << "0.03"
                                    << "0";
    QTest::newRow("negative half away") << -0.05 << 0.5 << "-0.03"
                                        << "0";
    // Whole amounts are written without decimals ("30"), and 3 percent of 10 is "0.3", so text()
    // drops trailing zeros.
    QTest::newRow("whole") << 10.0 << 3.0 << "30"
                           << "0.3";
    QTest::newRow("noise of a sum") << 0.1 + 0.2 << 1.0 << "0.3"
                                    << "0";
    QTest::newRow("4.5 percent") << 1000.0 << 4.5 << "4500"
                                 << "45";
}

void TestNumbers::money()
{
    QFETCH(double, amount);
    QFETCH(double, factor);
    QFETCH(QString, times);
    QFETCH(QString, percent);
    const Money m = Money::fromDouble(amount);
    QCOMPARE(m.times(factor).text(), times);
    QCOMPARE(m.percent(factor).text(), percent);
}

// A bill worked out as the shop reads it: every figure in cents.
void TestNumbers::documentTotals()
{
    // Arguments are quantity, rate and tax percent: the hammer is 2 x 150 with no tax; the nails'
    // goods are 321.53, and 10 percent of that is 32.153, kept as 32.15.
    const store::LineFigures hammer = store::lineFigures(2, 150, 0);
    const store::LineFigures nails = store::lineFigures(2.5, 128.61, 10);
    QCOMPARE(nails.goods.text(), QStringLiteral("321.53"));
    QCOMPARE(nails.tax.text(), QStringLiteral("32.15"));
    store::TotalsInput in;
    in.lineAmounts = {hammer.amount(), nails.amount()};
    in.lineTaxes = {hammer.tax, nails.tax};
    const Money total = hammer.amount() + nails.amount();
    // 653.68 is the hammer's 300 plus the nails' goods 321.53 and tax 32.15, so amount() includes
    // the line's tax.
    QCOMPARE(total.text(), QStringLiteral("653.68"));
    // 5 percent of 653.68 is 32.684, rounded to 32.68.
    in.discount = total.percent(5);
    in.gstPercent = 17;
    in.previousBalance = Money::fromDouble(500);
    store::Totals t = store::computeTotals(in);
    // GST is 17 percent of 653.68 - 32.68 = 621.00, i.e. 105.57; netBill is 653.68 - 32.68 +
    // 105.57 = 726.57; withBill adds the 500 balance to reach 1226.57; lineTax is the nails'
    // 32.15, since the hammer has none.
    QCOMPARE((QStringList{t.totalBill.text(), in.discount.text(), t.gst.text(), t.netBill.text(),
                          t.credit.text(), t.withBill.text(), t.lineTax.text()}),
             (QStringList{"653.68", "32.68", "105.57", "726.57", "726.57", "1226.57", "32.15"}));
    // A return lowers what is owed by the same credit.
    in.balanceSign = -1;
    t = store::computeTotals(in);
    // With balanceSign -1 the bill comes off the balance instead: 500 - 726.57 = -226.57.
    QCOMPARE(t.withBill.text(), QStringLiteral("-226.57"));
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
