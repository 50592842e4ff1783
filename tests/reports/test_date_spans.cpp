// Date spans and the history tables behind the report fields.
#include "foundation/day_number.h"
#include "output/date_spans.h"

#include <QtTest>

namespace {
// Converts a calendar date to the day number that DateSpanYMD takes.
int day(int y, int m, int d)
{
    return dayNumberFromDate(QDate(y, m, d));
}
} // namespace

class TestDateSpans : public QObject
{
    Q_OBJECT
private slots:
    void addMonths_data();
    void addMonths();
    void span_data();
    void span();
    void statesInUnion_data();
    void statesInUnion();
    void inflation_data();
    void inflation();
    void inflationBeyondMoneyRange();
    void officeHolders_data();
    void officeHolders();
    void officeTableHasNoGaps();
};

// AddMonthsClamped keeps the day of the month but clamps it to the last day of the target month.
// So 31 January 2011 plus one month is 28 February, and in the leap year 2012 it is 29 February.
void TestDateSpans::addMonths_data()
{
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("none") << 0 << QDate(2011, 1, 31) << QDate(2011, 1, 31);
    QTest::newRow("into short February") << 1 << QDate(2011, 1, 31) << QDate(2011, 2, 28);
    QTest::newRow("into leap February") << 1 << QDate(2012, 1, 31) << QDate(2012, 2, 29);
    QTest::newRow("back into February") << -1 << QDate(2011, 3, 31) << QDate(2011, 2, 28);
    QTest::newRow("over the year end") << 2 << QDate(2011, 12, 15) << QDate(2012, 2, 15);
    QTest::newRow("back over the year end") << -3 << QDate(2012, 2, 29) << QDate(2011, 11, 29);
    // Going back 24 months from 29 February 2012 lands in 2010, where February has only 28 days.
    QTest::newRow("whole years back") << -24 << QDate(2012, 2, 29) << QDate(2010, 2, 28);
    QTest::newRow("thirteen months") << 13 << QDate(2000, 1, 31) << QDate(2001, 2, 28);
    QTest::newRow("to 31 of a 30-day month") << 1 << QDate(2011, 5, 31) << QDate(2011, 6, 30);
    // Dates before day 0 still go through the day-number conversion both ways.
    QTest::newRow("before day 0") << 1 << QDate(1899, 1, 31) << QDate(1899, 2, 28);
}

void TestDateSpans::addMonths()
{
    QFETCH(int, months);
    QFETCH(QDate, from);
    QFETCH(QDate, expected);
    // The month count comes first in AddMonthsClamped's arguments. The result is converted back to
    // a QDate for comparison.
    QCOMPARE(dateFromDayNumber(AddMonthsClamped(months, dayNumberFromDate(from))), expected);
}

// DateSpanYMD gives the years, months and days between two days whatever their order, plus a flag
// telling whether the first came earlier.
void TestDateSpans::span_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QList<int>>("ymd");
    QTest::addColumn<bool>("firstEarlier");
    QTest::newRow("same day") << day(2011, 3, 1) << day(2011, 3, 1) << QList<int>{0, 0, 0} << false;
    QTest::newRow("end of January to March") << day(2011, 1, 31) << day(2011, 3, 1) << QList<int>{0, 1, 1} << true;
    // Reversing the arguments gives the same span with the flag false. Equal days also give false.
    QTest::newRow("reversed") << day(2011, 3, 1) << day(2011, 1, 31) << QList<int>{0, 1, 1} << false;
    QTest::newRow("leap day to next year") << day(2012, 2, 29) << day(2013, 3, 1) << QList<int>{1, 0, 1} << true;
    // From 20 October 2009, two years reach 20 October 2011 and two months reach 20 December 2011.
    // Fourteen days then reach 3 January 2012.
    QTest::newRow("years months days") << day(2009, 10, 20) << day(2012, 1, 3) << QList<int>{2, 2, 14} << true;
    QTest::newRow("one day across a month") << day(2011, 4, 30) << day(2011, 5, 1) << QList<int>{0, 0, 1} << true;
    // From 15 January to 14 February falls one day short of a month, so the span is counted as 30
    // days.
    QTest::newRow("month not quite full") << day(2011, 1, 15) << day(2011, 2, 14) << QList<int>{0, 0, 30} << true;
    // Days are not counted on or before day 0 (30 December 1899), as stored reports show.
    QTest::newRow("days before day 0 not counted") << day(1899, 12, 1) << day(1899, 12, 20) << QList<int>{0, 0, 0}
                                                   << true;
}

void TestDateSpans::span()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QList<int>, ymd);
    QFETCH(bool, firstEarlier);
    const DateSpan span = DateSpanYMD(first, second);
    QCOMPARE((QList<int>{span.years, span.months, span.days}), ymd);
    QCOMPARE(span.firstWasEarlier, firstEarlier);
}

void TestDateSpans::statesInUnion_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("count");
    QTest::newRow("before the first") << 1700 << 0;
    QTest::newRow("first year") << 1787 << 3;
    QTest::newRow("1788") << 1788 << 11;
    QTest::newRow("1900") << 1900 << 45;
    QTest::newRow("1958") << 1958 << 48;
    QTest::newRow("1959") << 1959 << 50;
    QTest::newRow("long after the table's end") << 2500 << 50;
}

// CountStatesInUnion gives 0 before 1787 and holds at 50 for any year past the end of its table.
void TestDateSpans::statesInUnion()
{
    QFETCH(int, year);
    QFETCH(int, count);
    QCOMPARE(CountStatesInUnion(year), count);
}

// AdjustForInflation scales a raw amount by the ratio of two year indexes and rounds the result.
// Years are clamped to the range 1800 to 2010.
void TestDateSpans::inflation_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("same year") << 1955 << 1955 << qint64(12345) << qint64(12345);
    // 10000 raw in 1967 becomes 51580 in 2000, which is a ratio of 5.158.
    QTest::newRow("1967 to 2000") << 1967 << 2000 << qint64(10000) << qint64(51580);
    QTest::newRow("2000 to 1900") << 2000 << 1900 << qint64(1000000) << qint64(48468); // 250/5158, rounded
    QTest::newRow("before 1800 uses 1800") << 1700 << 1967 << qint64(510) << qint64(1000);
    QTest::newRow("after 2010 uses 2010") << 1967 << 2050 << qint64(1000) << qint64(6578);
    // Negative amounts scale the same way: -10000 from 1967 to 1900 gives -2500.
    QTest::newRow("negative amount") << 1967 << 1900 << qint64(-10000) << qint64(-2500);
}

void TestDateSpans::inflation()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(qint64, amount);
    QFETCH(qint64, expected);
    const auto result = AdjustForInflation(from, to, Currency::fromRaw(amount));
    QVERIFY(result.has_value());
    QCOMPARE(result->raw, expected);
}

// The upward case is about 4.6e18 times 6578/250, roughly 1.2e20. That is past the qint64 range,
// so no value is returned instead of a wrapped one.
void TestDateSpans::inflationBeyondMoneyRange()
{
    // The product of a large amount and the index is computed wide: no wrap-around.
    const qint64 big = std::numeric_limits<qint64>::max() / 2;
    const auto down = AdjustForInflation(2010, 1900, Currency::fromRaw(big));
    QVERIFY(down.has_value());
    // The expected value rounds half up, by adding half the divisor before the integer division.
    QCOMPARE(down->raw, qint64((static_cast<__int128>(big) * 250 + 6578 / 2) / 6578));
    QVERIFY(!AdjustForInflation(1900, 2010, Currency::fromRaw(big)).has_value());
}

// PresidentForYear gives empty text for years outside 1789 to 2012. "None" is the text it gives
// for a vacant office.
void TestDateSpans::officeHolders_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("president");
    QTest::addColumn<QString>("vice");
    QTest::newRow("before the first") << 1788 << QString() << QString();
    QTest::newRow("first year") << 1789 << "George Washington" << "John Adams";
    QTest::newRow("term's last year") << 1796 << "George Washington" << "John Adams";
    QTest::newRow("next term") << 1797 << "John Adams" << "Thomas Jefferson";
    QTest::newRow("vacancy") << 1815 << "James Madison" << "None";
    QTest::newRow("succession") << 1865 << "Andrew Johnson" << "None";
    QTest::newRow("last year") << 2012 << "Barack Obama" << "Joe Biden";
    QTest::newRow("after the table") << 2013 << QString() << QString();
}

void TestDateSpans::officeHolders()
{
    QFETCH(int, year);
    QFETCH(QString, president);
    QFETCH(QString, vice);
    QCOMPARE(PresidentForYear(year, Office::President), president);
    QCOMPARE(PresidentForYear(year, Office::VicePresident), vice);
}

// Every year from 1789 to 2012 must have both a president and a vice president.
void TestDateSpans::officeTableHasNoGaps()
{
    for (int year = 1789; year <= 2012; ++year) {
        QVERIFY2(!PresidentForYear(year, Office::President).isEmpty(), qPrintable(QString::number(year)));
        QVERIFY2(!PresidentForYear(year, Office::VicePresident).isEmpty(), qPrintable(QString::number(year)));
    }
}

QTEST_GUILESS_MAIN(TestDateSpans)
#include "test_date_spans.moc"
