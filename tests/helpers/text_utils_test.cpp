/*
 * Data-driven Qt tests for three text helpers: the plural suffix for a count, and two readers of a
 * number at the start of a string that differ on blanks, signs, hex prefixes and the value
 * returned when nothing is read. Each `_data` slot fills a table of named rows, and the slot of
 * the same name fetches each row's columns and compares the helper's result with the row's
 * expectation. `runTextUtilsTest` runs the whole class through `QTest::qExec` with the caller's
 * arguments and returns its failure count.
 */
#include "helpers_tests.h"

#include "foundation/text_utils.h"

#include <QTest>

#include <limits>

class TextUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void PluralSuffix_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << qint64(0) << "s";
        QTest::newRow("one") << qint64(1) << "";
        QTest::newRow("two") << qint64(2) << "s";
        QTest::newRow("minus one") << qint64(-1) << "s";
        // (1 << 32) + 1 is 4294967297. A count cut to 32 bits would become 1 and wrongly drop the
        // suffix, so this row expects "s".
        QTest::newRow("one past 32 bits") << (qint64(1) << 32) + 1 << "s";
    }
    void PluralSuffix()
    {
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QCOMPARE(::PluralSuffix(count), expected);
    }

    void leadingInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // These limits are the targets of the saturating rows: digits past the int range clamp to
        // the nearest end instead of wrapping.
        constexpr int kMax = std::numeric_limits<int>::max();
        constexpr int kMin = std::numeric_limits<int>::min();
        QTest::newRow("digits") << "1995" << 1995;
        QTest::newRow("stops at a letter") << "1995D" << 1995;
        QTest::newRow("negative") << "-12abc" << -12;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("stops at a point") << "12.9" << 12;
        QTest::newRow("largest") << "2147483647" << kMax;
        QTest::newRow("smallest") << "-2147483648" << kMin;
        QTest::newRow("one past largest saturates") << "2147483648" << kMax;
        QTest::newRow("far past largest saturates") << "99999999999999999999" << kMax;
        QTest::newRow("far past smallest saturates") << "-99999999999999999999x" << kMin;
        // Rows expecting -1 get the fallback that the test slot passes in, so -1 here means
        // nothing was read.
        QTest::newRow("no digits") << "abc" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("sign only") << "-" << -1;
        // A leading blank is not skipped here, unlike the "blanks before" row of
        // readLeadingNumber.
        QTest::newRow("leading blank") << " 12" << -1;
        QTest::newRow("other script digits") << "\u0661\u0662" << -1;
    }
    void leadingInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // The explicit -1 fallback keeps a failed read apart from a real leading 0 or 7.
        QCOMPARE(::leadingInteger(text, -1), expected);
    }

    void leadingIntegerDefaultFallback()
    {
        // With the argument left out, the fallback is 0.
        QCOMPARE(::leadingInteger(QStringLiteral("none")), 0);
    }

    void readLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("expected");
        constexpr qint32 kMax = std::numeric_limits<qint32>::max();
        constexpr qint32 kMin = std::numeric_limits<qint32>::min();
        QTest::newRow("digits") << "7001" << 7001;
        QTest::newRow("stops at a letter") << "7001abc" << 7001;
        // readLeadingNumber takes no fallback, so text that holds no number reads as 0.
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks before") << "  \t42" << 42;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("plus") << "+8" << 8;
        QTest::newRow("sign then blank") << "- 5" << 0;
        // A "$", "0x" or "0X" prefix switches to hex: $1F is 31 and 0Xff is 255.
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("0x hex") << "0x1F" << 31;
        QTest::newRow("0X hex lower digits") << "0Xff" << 255;
        QTest::newRow("negative hex") << "-$10" << -16;
        QTest::newRow("hex stops at a non-digit") << "$1G" << 1;
        QTest::newRow("dollar alone") << "$" << 0;
        QTest::newRow("0x without digits") << "0x" << 0;
        QTest::newRow("point stops") << "2.9" << 2;
        QTest::newRow("largest") << "2147483647" << kMax;
        QTest::newRow("held at the top") << "2147483648" << kMax;
        QTest::newRow("held at the bottom") << "-99999999999999999999999" << kMin;
        // $FFFFFFFFFF is 1099511627775, far above 2147483647, so the result clamps to kMax.
        QTest::newRow("hex past 32 bits") << "$FFFFFFFFFF" << kMax;
        // A thousand nines checks that the value stays clamped through a long run of digits.
        QTest::newRow("a thousand digits") << QString(1000, u'9') << kMax;
    }
    void readLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(qint32, expected);
        QCOMPARE(::readLeadingNumber(text), expected);
    }
};

int runTextUtilsTest(int argc, char **argv)
{
    TextUtilsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "text_utils_test.moc"
