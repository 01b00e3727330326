#include "core/Dates.h"
#include "core/Numbers.h"

#include <QTest>

using namespace core;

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
    void dbDateTime();
    void shownDates();
};

void TestNumbers::lenient_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("decimal point") << "12.75" << 12.75;
    QTest::newRow("leading blanks") << "  7" << 7.0;
    QTest::newRow("blanks inside") << "1 000" << 1000.0;
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("number then unit") << "2.5 kg" << 2.5;
    QTest::newRow("letters first") << "abc12" << 0.0;
    QTest::newRow("negative") << "-250" << -250.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "3." << 3.0;
    QTest::newRow("comma is no separator") << "1,5" << 1.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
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
    QCOMPARE(isStrictNumber(text), valid);
    if (valid) {
        QCOMPARE(strictNumber(text), expected);
    } else {
        QVERIFY_THROWS_EXCEPTION(TypeMismatch, strictNumber(text));
    }
}

void TestNumbers::text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("2.5 x 3") << 2.5 * 3 << "7.5";
    QTest::newRow("ten") << 10.0 << "10";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -250.0 << "-250";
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
    QCOMPARE(FormatDbDateTime(QDate(2026, 12, 31)), QStringLiteral("2026-12-31 00:00:00"));
    // Texts that read as dates are converted first.
    QCOMPARE(FormatDbDateTime(QVariant(QStringLiteral("05-Mar-2026"))),
             QStringLiteral("2026-03-05 00:00:00"));
    QCOMPARE(FormatDbDateTime(QVariant(QStringLiteral("05-Mar-26"))), QStringLiteral("2026-03-05 00:00:00"));
    QCOMPARE(FormatDbDateTime(QVariant(QStringLiteral("2026-03-05 14:07:09"))),
             QStringLiteral("2026-03-05 14:07:09"));
    QCOMPARE(FormatDbDateTime(QVariant(when)), QStringLiteral("2026-03-05 14:07:09"));
    QVERIFY_THROWS_EXCEPTION(TypeMismatch, FormatDbDateTime(QVariant(QStringLiteral("not a date"))));
}

void TestNumbers::shownDates()
{
    // English month names whatever the workstation's language.
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(shortDate(QDate(2026, 3, 5)), QStringLiteral("05-Mar-26"));
    QCOMPARE(reportDate(QDate(2026, 3, 5)), QStringLiteral("2026/03/05"));
    QLocale::setDefault(QLocale::c());
}

void TestNumbers::exact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decimal");
    QTest::newRow("plain") << "12.5"
                           << "12.5";
    QTest::newRow("blanks and sign") << " +012.50 "
                                     << "12.5";
    QTest::newRow("negative") << "-0.050"
                              << "-0.05";
    QTest::newRow("negative zero") << "-0"
                                   << "0";
    QTest::newRow("point first") << ".5"
                                 << "0.5";
    QTest::newRow("exponent") << "1.25e3"
                              << "1250";
    QTest::newRow("negative exponent") << "125e-4"
                                       << "0.0125";
    QTest::newRow("more digits than a double") << "12345678901234567.89"
                                               << "12345678901234567.89";
    QTest::newRow("not a number") << "12abc"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestNumbers::exact()
{
    QFETCH(QString, text);
    QFETCH(QString, decimal);
    QCOMPARE(core::exactDecimal(text), decimal);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
