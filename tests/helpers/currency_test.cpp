/*
 * Tests the fixed-point Currency type and divideRoundHalfEven through Qt Test data tables. A
 * Currency holds a 64-bit raw count in which 10000 is one unit, as fromDouble(12.345) giving
 * 123450 shows. Each operation is checked for rounding half to even on the digits it drops and for
 * results past the 64-bit range clamping to the nearer limit. Division by zero, a NaN factor and
 * an infinite double all give zero, while a finite value or factor too large for the range clamps.
 */
#include "helpers_tests.h"

#include "foundation/currency.h"

#include <QTest>

#include <limits>

namespace {
// Limits used by the rows that expect clamping instead of wrap-around.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
} // namespace

class CurrencyTest : public QObject
{
    Q_OBJECT

private slots:
    void divideRoundHalfEven_data()
    {
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("exact") << qint64(10) << qint64(5) << qint64(2);
        QTest::newRow("below half") << qint64(1) << qint64(3) << qint64(0);
        QTest::newRow("above half") << qint64(2) << qint64(3) << qint64(1);
        // 5 / 2 is 2.5 and the tie goes to the even neighbour 2, while 7 / 2 = 3.5 goes to 4.
        QTest::newRow("half to even below") << qint64(5) << qint64(2) << qint64(2);
        QTest::newRow("half to even above") << qint64(7) << qint64(2) << qint64(4);
        // Ties are decided on the magnitude, so -2.5 becomes -2 and -3.5 becomes -4; a negative
        // denominator flips the sign the same way a negative numerator does.
        QTest::newRow("negative half to even") << qint64(-5) << qint64(2) << qint64(-2);
        QTest::newRow("negative half up in size") << qint64(-7) << qint64(2) << qint64(-4);
        QTest::newRow("negative denominator") << qint64(5) << qint64(-2) << qint64(-2);
        QTest::newRow("both negative") << qint64(-7) << qint64(-2) << qint64(4);
        QTest::newRow("negative above half") << qint64(-2) << qint64(3) << qint64(-1);
        // Division by zero yields zero instead of failing.
        QTest::newRow("zero denominator") << qint64(12345) << qint64(0) << qint64(0);
        // kMax is odd, so kMax / 2 is exactly ...903.5; the tie goes to the even ...904, which is
        // kMax / 2 + 1.
        QTest::newRow("largest halves") << kMax << qint64(2) << kMax / 2 + 1;
        // kMin / -1 would be kMax + 1, one past the range, so the result clamps to kMax.
        QTest::newRow("smallest by minus one saturates") << kMin << qint64(-1) << kMax;
    }
    void divideRoundHalfEven()
    {
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(qint64, expected);
        QCOMPARE(::divideRoundHalfEven(numerator, denominator), expected);
    }

    void multiplyByAmount_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("expected");
        // Both operands are 1.5; the raw product 225,000,000 is divided by 10000 to give 22500,
        // that is 2.25.
        QTest::newRow("exact") << qint64(15000) << qint64(15000) << qint64(22500);
        QTest::newRow("half ten-thousandth to even zero") << qint64(1) << qint64(5000) << qint64(0);
        // 3 * 5000 scaled by 10000 is 1.5 raw, which rounds to the even 2; 5 * 5000 gives 2.5 and
        // also lands on 2.
        QTest::newRow("one and a half up to two") << qint64(3) << qint64(5000) << qint64(2);
        QTest::newRow("two and a half down to two") << qint64(5) << qint64(5000) << qint64(2);
        QTest::newRow("negative half to even") << qint64(-3) << qint64(5000) << qint64(-2);
        // 9e12 raw times 1.0 must come back as 9e12 unchanged.
        QTest::newRow("large without 64-bit overflow")
            << qint64(9'000'000'000'000) << qint64(10000) << qint64(9'000'000'000'000);
        // The scaled product is 10^26 / 10^4 = 10^22, far above kMax (about 9.2e18), so it clamps;
        // with one operand negative it clamps to kMin.
        QTest::newRow("beyond range saturates") << qint64(10'000'000'000'000) << qint64(10'000'000'000'000) << kMax;
        QTest::newRow("beyond range negative saturates")
            << qint64(-10'000'000'000'000) << qint64(10'000'000'000'000) << kMin;
    }
    void multiplyByAmount()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, expected);
        QCOMPARE((Currency::fromRaw(a) * Currency::fromRaw(b)).raw, expected);
    }

    void multiplyByWhole_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("factor");
        QTest::addColumn<qint64>("expected");
        // A whole factor is not rescaled: 12345 * 3 = 37035 raw.
        QTest::newRow("count of coins") << qint64(12345) << qint64(3) << qint64(37035);
        QTest::newRow("negative factor") << qint64(12345) << qint64(-2) << qint64(-24690);
        // kMax / 2 * 3 is about one and a half times kMax, so the product clamps.
        QTest::newRow("overflow saturates") << kMax / 2 << qint64(3) << kMax;
    }
    void multiplyByWhole()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, factor);
        QFETCH(qint64, expected);
        QCOMPARE((Currency::fromRaw(a) * factor).raw, expected);
    }

    void multiplyByDouble_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<double>("factor");
        QTest::addColumn<qint64>("expected");
        // 0.1 is read as one tenth: its binary neighbour is a hair above and would round up.
        QTest::newRow("tenth of 25 halves to even") << qint64(25) << 0.1 << qint64(2);
        QTest::newRow("tenth of 35 halves to even") << qint64(35) << 0.1 << qint64(4);
        QTest::newRow("half of one ten-thousandth") << qint64(1) << 0.5 << qint64(0);
        QTest::newRow("half of three ten-thousandths") << qint64(3) << 0.5 << qint64(2);
        // 12,345,600 raw is 1234.56; times 0.7734 that is 954.808704, raw 9548087.04, which rounds
        // to 9548087.
        QTest::newRow("spot price times content") << qint64(12'345'600) << 0.7734 << qint64(9'548'087);
        QTest::newRow("factor above one") << qint64(10000) << 1.1 << qint64(11000);
        QTest::newRow("negative factor") << qint64(25) << -0.1 << qint64(-2);
        QTest::newRow("negative amount") << qint64(-35) << 0.1 << qint64(-4);
        // The exact product is far below half a raw unit, so it must round to zero.
        QTest::newRow("tiny factor") << qint64(10000) << 1e-30 << qint64(0);
        // kMax times 1.0 must return kMax exactly, though kMax has no exact double.
        QTest::newRow("large amount, exact") << kMax << 1.0 << kMax;
        QTest::newRow("huge factor saturates") << qint64(1) << 1e300 << kMax;
        QTest::newRow("huge negative factor saturates") << qint64(1) << -1e300 << kMin;
        QTest::newRow("overflow saturates") << kMax / 2 << 3.0 << kMax;
        // A NaN factor gives zero, while the huge factors above clamp by their sign.
        QTest::newRow("not a number") << qint64(10000) << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    }
    void multiplyByDouble()
    {
        QFETCH(qint64, a);
        QFETCH(double, factor);
        QFETCH(qint64, expected);
        QCOMPARE((Currency::fromRaw(a) * factor).raw, expected);
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("typed amount") << 12.345 << qint64(123450);
        // 0.1 + 0.2 is 0.30000000000000004 as a double; scaled to about 3000.0000000000004 it
        // rounds to 3000, so the binary noise is gone.
        QTest::newRow("binary noise") << 0.1 + 0.2 << qint64(3000);
        // 1.23456 scales to 12345.6, which rounds up to 12346.
        QTest::newRow("fifth decimal above half") << 1.23456 << qint64(12346);
        // 0.00005 is half a raw unit and rounds to the even 0, while 0.00015 (1.5 raw) rounds to
        // 2.
        QTest::newRow("half to even zero") << 0.00005 << qint64(0);
        QTest::newRow("half to even two") << 0.00015 << qint64(2);
        QTest::newRow("negative half to even") << -0.00015 << qint64(-2);
        QTest::newRow("negative whole") << -3.0 << qint64(-30000);
        // 1e20 would be 1e24 raw, so it clamps to kMax, yet infinity in the next row gives zero.
        QTest::newRow("too large saturates") << 1e20 << kMax;
        QTest::newRow("infinity gives zero") << std::numeric_limits<double>::infinity() << qint64(0);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(Currency::fromDouble(value).raw, expected);
    }

    void divideByWhole_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("divisor");
        QTest::addColumn<qint64>("expected");
        // 10000 / 3 is 3333.33 and rounds down to 3333; 20000 / 3 is 6666.67 and rounds up to
        // 6667.
        QTest::newRow("third rounds down") << qint64(10000) << qint64(3) << qint64(3333);
        QTest::newRow("two thirds round up") << qint64(20000) << qint64(3) << qint64(6667);
        QTest::newRow("half to even down") << qint64(5) << qint64(2) << qint64(2);
        QTest::newRow("half to even up") << qint64(7) << qint64(2) << qint64(4);
        QTest::newRow("negative") << qint64(-20000) << qint64(3) << qint64(-6667);
        // As with divideRoundHalfEven, a zero divisor gives zero.
        QTest::newRow("by zero gives zero") << qint64(10000) << qint64(0) << qint64(0);
    }
    void divideByWhole()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, divisor);
        QFETCH(qint64, expected);
        QCOMPARE((Currency::fromRaw(a) / divisor).raw, expected);
    }

    void divideByAmount_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("expected");
        // Dividing two amounts rescales: 10000 * 10000 / 30000 = 3333.33, raw 3333, one third.
        QTest::newRow("one third") << qint64(10000) << qint64(30000) << qint64(3333);
        QTest::newRow("two and a half") << qint64(100000) << qint64(40000) << qint64(25000);
        // 1 * 10000 / 20000 = 0.5 rounds to the even 0; with 3 the quotient is 1.5 and rounds to
        // 2.
        QTest::newRow("quotient half to even zero") << qint64(1) << qint64(20000) << qint64(0);
        QTest::newRow("quotient half to even two") << qint64(3) << qint64(20000) << qint64(2);
        QTest::newRow("negative divisor") << qint64(20000) << qint64(-30000) << qint64(-6667);
        // Dividing by 1.0 (raw 10000) must return kMax / 10 unchanged.
        QTest::newRow("large amount by small one") << kMax / 10 << qint64(10000) << kMax / 10;
        // Raw 1 is 0.0001, so kMax divided by it would be kMax * 10000 raw, which clamps to kMax.
        QTest::newRow("past range saturates") << kMax << qint64(1) << kMax;
        QTest::newRow("by zero gives zero") << qint64(10000) << qint64(0) << qint64(0);
    }
    void divideByAmount()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, expected);
        QCOMPARE((Currency::fromRaw(a) / Currency::fromRaw(b)).raw, expected);
    }
};

int runCurrencyTest(int argc, char **argv)
{
    CurrencyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "currency_test.moc"
