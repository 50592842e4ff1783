#include "helpers_tests.h"

#include "collection/text_utils.h"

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
        QTest::newRow("no digits") << "abc" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("sign only") << "-" << -1;
        QTest::newRow("leading blank") << " 12" << -1;
        QTest::newRow("other script digits") << "\u0661\u0662" << -1;
    }
    void leadingInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(::leadingInteger(text, -1), expected);
    }

    void leadingIntegerDefaultFallback()
    {
        QCOMPARE(::leadingInteger(QStringLiteral("none")), 0);
    }
};

int runTextUtilsTest(int argc, char **argv)
{
    TextUtilsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "text_utils_test.moc"
