/*
 * Tests number formatting with picture patterns, for doubles and for Currency, and the parsing of
 * typed money text. The decimal point and grouping separator come from a process-wide number
 * locale: init sets '.' and ',' before each test function, the separators and parseMoney slots
 * swap in their own pair, and cleanupTestCase resets it once all have run. In a pattern 0 forces a
 * digit, # shows one only when needed, a comma asks for groups of three and other text is copied.
 * Formatting rounds half away from zero, while parsing rounds a fifth decimal half to even.
 */
#include "helpers_tests.h"

#include "foundation/number_format.h"

#include <QTest>

#include <limits>

class NumberFormatTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so a pair left by separators or parseMoney does not reach
    // the next function.
    void init() { setNumberLocale({QStringLiteral("."), QStringLiteral(",")}); }
    void cleanupTestCase() { resetNumberLocale(); }

    void formatNumber_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Rounding reads the double as its shortest decimal, then rounds half away from zero.
        QTest::newRow("half up as typed") << "0.00" << 12.345 << "12.35";
        // The double nearest 1.005 lies a little below it, but its shortest decimal reads back as
        // 1.005, so it rounds up to 1.01.
        QTest::newRow("binary below half still up") << "0.00" << 1.005 << "1.01";
        // 0.125 is an exact tie; it goes to 0.13, where rounding to even would give 0.12.
        QTest::newRow("half away, not to even") << "0.00" << 0.125 << "0.13";
        QTest::newRow("just below half") << "0.00" << 12.344999 << "12.34";
        QTest::newRow("carry into integer") << "0.00" << 9.995 << "10.00";
        QTest::newRow("negative half away") << "0.00" << -12.345 << "-12.35";
        // -0.004 rounds to 0.00 and is shown without a minus, while -0.005 rounds away to -0.01
        // and keeps it.
        QTest::newRow("negative rounding to zero has no sign") << "0.00" << -0.004 << "0.00";
        QTest::newRow("negative rounding away from zero") << "0.00" << -0.005 << "-0.01";
        QTest::newRow("zero") << "0.00" << 0.0 << "0.00";
        // Large values are written out in full digits, with no exponent.
        QTest::newRow("large") << "0.00" << 1e20 << "100000000000000000000.00";
        QTest::newRow("one decimal") << "0.0" << 0.05 << "0.1";
        QTest::newRow("forced integer digits") << "00.00" << 1.5 << "01.50";
        // With only # digits a zero shows nothing at all, and 0.5 shows as .5 with no leading
        // zero.
        QTest::newRow("optional: zero shows nothing") << "#.#" << 0.0 << "";
        QTest::newRow("optional: whole number has no point") << "#.#" << 25.0 << "25";
        QTest::newRow("optional: one decimal") << "#.#" << 2.5 << "2.5";
        QTest::newRow("optional: no integer zero") << "#.#" << 0.5 << ".5";
        // 2.96 rounds to 3.0; the optional decimal then drops, and the point with it.
        QTest::newRow("optional: rounds to whole") << "#.#" << 2.96 << "3";
        QTest::newRow("optional: negative to nothing") << "#.#" << -0.04 << "";
        QTest::newRow("forced decimals below one") << "#.00" << 0.5 << ".50";
        QTest::newRow("forced decimals") << "#.00" << 12.0 << "12.00";
        QTest::newRow("grouping millions") << "#,##0" << 1234567.0 << "1,234,567";
        // Grouping is applied after rounding, so 999.5 becomes 1000 first and then 1,000.
        QTest::newRow("grouping after rounding") << "#,##0" << 999.5 << "1,000";
        QTest::newRow("grouping negative") << "#,##0" << -1234.0 << "-1,234";
        QTest::newRow("grouping small") << "#,##0" << 123.0 << "123";
        QTest::newRow("grouping zero") << "#,##0" << 0.0 << "0";
        QTest::newRow("up to two decimals, one used") << "0.##" << 1.5 << "1.5";
        QTest::newRow("up to two decimals, whole") << "0.##" << 1.0 << "1";
        QTest::newRow("up to two decimals, rounded") << "0.##" << 1.006 << "1.01";
        QTest::newRow("up to two decimals, tiny") << "0.##" << 0.004 << "0";
        QTest::newRow("up to three decimals, half up") << "0.###" << 2.0005 << "2.001";
        QTest::newRow("up to three decimals, below half") << "0.###" << 2.0004 << "2";
        QTest::newRow("money sign with grouping") << "$#,##0.##" << 1234.5 << "$1,234.5";
        // The minus sign goes before a literal prefix such as $.
        QTest::newRow("money sign negative leads with minus") << "$#,##0.##" << -1234.567 << "-$1,234.57";
        QTest::newRow("money sign tiny") << "$#,##0.##" << 0.001 << "$0";
        QTest::newRow("literal after digits") << "0.00 oz." << 2.5 << "2.50 oz.";
        // A quoted # is copied as text instead of acting as a digit.
        QTest::newRow("quoted placeholder is literal") << "'#'0" << 5.0 << "#5";
        // An empty pattern shows the number with as many decimals as it needs.
        QTest::newRow("empty pattern shows in full") << "" << 2.5 << "2.5";
        // NaN and infinities ignore the pattern and give these fixed words.
        QTest::newRow("not a number") << "0.00" << std::numeric_limits<double>::quiet_NaN() << "NAN";
        QTest::newRow("negative infinity") << "0.00" << -std::numeric_limits<double>::infinity() << "-INF";
    }
    void formatNumber()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(::formatNumber(pattern, value), expected);
    }

    void formatCurrency_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("expected");
        // Raw values carry four decimals: 123450 is 12.3450, and the dropped 5 rounds away from
        // zero to 12.35, unlike the half-to-even rounding of the Currency operations.
        QTest::newRow("half up") << "0.00" << qint64(123450) << "12.35";
        QTest::newRow("below half") << "0.00" << qint64(123449) << "12.34";
        QTest::newRow("negative half away") << "0.00" << qint64(-123450) << "-12.35";
        QTest::newRow("negative to zero has no sign") << "0.00" << qint64(-49) << "0.00";
        QTest::newRow("negative away from zero") << "0.00" << qint64(-50) << "-0.01";
        // kMax raw is 922337203685477.5807 and rounds to .58; kMin is one more in magnitude and
        // also gives .58.
        QTest::newRow("largest") << "0.00" << std::numeric_limits<qint64>::max() << "922337203685477.58";
        QTest::newRow("smallest") << "0.00" << std::numeric_limits<qint64>::min() << "-922337203685477.58";
        // 12,345,678,900 raw is 1,234,567.89, shown rounded and grouped as 1,234,568.
        QTest::newRow("grouping rounded") << "#,##0" << qint64(12'345'678'900) << "1,234,568";
        QTest::newRow("money sign") << "$#,##0.##" << qint64(12'345'000) << "$1,234.5";
        // Four # decimals reach the smallest raw unit, 0.0001.
        QTest::newRow("all four decimals") << "0.####" << qint64(1) << "0.0001";
        QTest::newRow("optional zero") << "#.#" << qint64(0) << "";
        // An empty pattern writes the exact value with trailing zeros dropped, so 20000 gives 2.
        QTest::newRow("empty pattern shows in full") << "" << qint64(-12345) << "-1.2345";
        QTest::newRow("empty pattern whole") << "" << qint64(20000) << "2";
    }
    void formatCurrency()
    {
        QFETCH(QString, pattern);
        QFETCH(qint64, raw);
        QFETCH(QString, expected);
        QCOMPARE(::formatCurrency(pattern, Currency::fromRaw(raw)), expected);
    }

    void separators_data()
    {
        QTest::addColumn<QString>("decimalPoint");
        QTest::addColumn<QString>("thousands");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("expected");
        // The pattern keeps '.' and ',' as its markers for decimal point and grouping, and the
        // locale pair decides what is written: 1,234.50 comes out as 1.234,50.
        QTest::newRow("comma decimal, dot groups") << "," << "." << "#,##0.00" << qint64(12'345'000) << "1.234,50";
        QTest::newRow("comma decimal, plain") << "," << "." << "0.00" << qint64(-25000) << "-2,50";
        QTest::newRow("no-break space groups") << "," << "\u00a0" << "#,##0" << qint64(12'340'000) << "1\u00a0234";
        // An empty grouping separator writes the groups with nothing between them.
        QTest::newRow("no grouping separator") << "." << "" << "#,##0" << qint64(12'340'000) << "1234";
    }
    void separators()
    {
        QFETCH(QString, decimalPoint);
        QFETCH(QString, thousands);
        QFETCH(QString, pattern);
        QFETCH(qint64, raw);
        QFETCH(QString, expected);
        setNumberLocale({decimalPoint, thousands});
        QCOMPARE(::formatCurrency(pattern, Currency::fromRaw(raw)), expected);
        // formatNumber on the same value as a double must give the same text as formatCurrency.
        QCOMPARE(::formatNumber(pattern, Currency::fromRaw(raw).toDouble()), expected);
    }

    void parseMoney_data()
    {
        QTest::addColumn<QString>("decimalPoint");
        QTest::addColumn<QString>("thousands");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("decimals") << "." << "," << "12.345" << true << qint64(123450);
        QTest::newRow("negative whole") << "." << "," << "-3" << true << qint64(-30000);
        // Grouping separators are accepted and dropped, but only between groups of exactly three
        // digits (see the failing rows).
        QTest::newRow("grouped") << "." << "," << "1,234.50" << true << qint64(12'345'000);
        QTest::newRow("two groups") << "." << "," << "1,234,567" << true << qint64(12'345'670'000);
        QTest::newRow("plus sign") << "." << "," << "+7" << true << qint64(70000);
        QTest::newRow("fraction only") << "." << "," << ".5" << true << qint64(5000);
        QTest::newRow("point without fraction") << "." << "," << "5." << true << qint64(50000);
        QTest::newRow("blanks around") << "." << "," << "  12.5 " << true << qint64(125000);
        // Past four decimals the value rounds half to even on the raw unit: 0.00005 is 0.5 raw and
        // goes to 0, 0.00015 goes to 2, 0.00025 stays at 2, and any digit past the tie, as in
        // 0.000251, rounds up.
        QTest::newRow("fifth decimal half to even zero") << "." << "," << "0.00005" << true << qint64(0);
        QTest::newRow("fifth decimal half to even two") << "." << "," << "0.00015" << true << qint64(2);
        QTest::newRow("fifth decimal half to even stays two") << "." << "," << "0.00025" << true << qint64(2);
        QTest::newRow("past half rounds up") << "." << "," << "0.000251" << true << qint64(3);
        QTest::newRow("negative half to even") << "." << "," << "-0.00015" << true << qint64(-2);
        // 1.99995 is 19999.5 raw; the tie goes to the even 20000, carrying into the whole part.
        QTest::newRow("round up carries") << "." << "," << "1.99995" << true << qint64(20000);
        QTest::newRow("largest") << "." << "," << "922337203685477.5807" << true << qint64(std::numeric_limits<qint64>::max());
        // The mirror of the largest text gives -kMax, one above kMin.
        QTest::newRow("most negative kept") << "." << "," << "-922337203685477.5807" << true << -std::numeric_limits<qint64>::max();
        QTest::newRow("comma decimal") << "," << "." << "1.234,5" << true << qint64(12'345'000);
        QTest::newRow("comma decimal plain") << "," << "." << "1,5" << true << qint64(15000);
        // A plain space typed where the locale groups with a no-break space is accepted as that
        // separator.
        QTest::newRow("space typed for no-break space") << "," << "\u00a0" << "1 234,5" << true << qint64(12'345'000);

        QTest::newRow("short group") << "." << "," << "1,23" << false << qint64(0);
        QTest::newRow("long group") << "." << "," << "1,2345" << false << qint64(0);
        QTest::newRow("leading separator") << "." << "," << ",123" << false << qint64(0);
        QTest::newRow("trailing separator") << "." << "," << "12," << false << qint64(0);
        // When '.' is the grouping separator it is not read as a decimal point, and "1.5" fails as
        // a group of one digit.
        QTest::newRow("dot as group where it groups") << "," << "." << "1.5" << false << qint64(0);
        QTest::newRow("empty") << "." << "," << "" << false << qint64(0);
        QTest::newRow("sign only") << "." << "," << "-" << false << qint64(0);
        QTest::newRow("point only") << "." << "," << "." << false << qint64(0);
        QTest::newRow("word") << "." << "," << "abc" << false << qint64(0);
        QTest::newRow("trailing letter") << "." << "," << "12a" << false << qint64(0);
        QTest::newRow("two points") << "." << "," << "1.2.3" << false << qint64(0);
        // Exponent notation is not accepted.
        QTest::newRow("exponent") << "." << "," << "1e3" << false << qint64(0);
        // The fifth decimal makes this 9223372036854775807.5 raw; the tie goes to the even ...808,
        // one past kMax, so parsing fails instead of clamping.
        QTest::newRow("rounding past largest") << "." << "," << "922337203685477.58075" << false << qint64(0);
        QTest::newRow("past largest") << "." << "," << "922337203685477.5808" << false << qint64(0);
        QTest::newRow("far past largest") << "." << "," << "99999999999999999999999" << false << qint64(0);
    }
    void parseMoney()
    {
        QFETCH(QString, decimalPoint);
        QFETCH(QString, thousands);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        setNumberLocale({decimalPoint, thousands});
        // 777 marks the starting value; the last check proves that a failed parse leaves the out
        // value as it was.
        const Currency untouched = Currency::fromRaw(777);
        Currency value = untouched;
        QCOMPARE(::parseMoney(text, value), ok);
        QCOMPARE(value.raw, ok ? raw : untouched.raw);
    }
};

int runNumberFormatTest(int argc, char **argv)
{
    NumberFormatTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "number_format_test.moc"
