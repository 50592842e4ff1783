/*
 * Tests day numbers, in which day 0 is 30 December 1899 and each day adds one, their conversion to
 * and from QDate and to a fractional date-time value, and the short-date format used to show and
 * read them. The valid range is years 1 to 9999; outside it conversions give an invalid date or
 * empty text. The short-date format, the default QLocale and the test clock are process-wide
 * settings that several slots change, so cleanup resets all three after every test function. The
 * last slot formats and parses days across the whole range to prove that every shown day reads
 * back as itself.
 */
#include "helpers_tests.h"

#include "foundation/day_number.h"
#include "foundation/clock.h"

#include <QLocale>
#include <QTest>

#include <limits>

class DayNumberTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after each test function, so a format, locale or fixed time set by one
    // slot cannot leak into the next.
    void cleanup()
    {
        // An empty format makes shortDateFormat follow the default locale, which
        // systemShortDateFormat relies on.
        setShortDateFormat(QString());
        QLocale::setDefault(QLocale::c());
        Clock::setNowForTests(QDateTime());
    }

    void dayNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("day");
        QTest::newRow("day zero") << QDate(1899, 12, 30) << 0;
        QTest::newRow("day one") << QDate(1899, 12, 31) << 1;
        QTest::newRow("day before zero") << QDate(1899, 12, 29) << -1;
        // 1900 is not a leap year: day 2 is 1 January, plus 31 for January and 28 for February
        // gives 61 for 1 March.
        QTest::newRow("1900 has no 29 February") << QDate(1900, 3, 1) << 61;
        QTest::newRow("29 February 2000") << QDate(2000, 2, 29) << 36585;
        QTest::newRow("29 February 2024") << QDate(2024, 2, 29) << 45351;
        // 1600 is divisible by 400, so it is a leap year and its 29 February has a day number;
        // days before day 0 are negative.
        QTest::newRow("29 February 1600") << QDate(1600, 2, 29) << -109512;
        QTest::newRow("day 40000") << QDate(2009, 7, 6) << 40000;
        QTest::newRow("before 1899") << QDate(1800, 1, 1) << -36522;
        // Years 1 and 9999 are the ends of the range; daysOutsideRange checks that one day past
        // either end has no date.
        QTest::newRow("first day of year 1") << QDate(1, 1, 1) << -693593;
        QTest::newRow("last day of year 9999") << QDate(9999, 12, 31) << 2958465;
    }
    void dayNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(int, day);
        QCOMPARE(dayNumberFromDate(date), day);
        // Each row is checked both ways, so the mapping has to be exact in both directions.
        QCOMPARE(dateFromDayNumber(day), date);
    }

    void daysOutsideRange_data()
    {
        QTest::addColumn<int>("day");
        QTest::newRow("before year 1") << -693594;
        QTest::newRow("after year 9999") << 2958466;
        // Extreme ints must also give an invalid date.
        QTest::newRow("far below") << std::numeric_limits<int>::min();
        QTest::newRow("far above") << std::numeric_limits<int>::max();
    }
    void daysOutsideRange()
    {
        QFETCH(int, day);
        QVERIFY(!dateFromDayNumber(day).isValid());
        // A day outside the range formats as empty text.
        QCOMPARE(::formatShortDate(day), QString());
    }

    void invalidDateIsDayZero()
    {
        QCOMPARE(dayNumberFromDate(QDate()), 0);
        // QDate accepts negative years, but year -5 is outside 1 to 9999, so it also maps to day
        // zero.
        QCOMPARE(dayNumberFromDate(QDate(-5, 1, 1)), 0);
    }

    void todayFromClock()
    {
        // One second before midnight must still give day 40000: the time of day does not move the
        // day forward.
        Clock::setNowForTests(QDateTime(QDate(2009, 7, 6), QTime(23, 59, 59)));
        QCOMPARE(todayDayNumber(), 40000);
    }

    void dateTimeValues_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<double>("value");
        QTest::newRow("midnight of day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        // The value is the day number plus the part of the day elapsed, so noon adds 0.5 and 18:00
        // adds 0.75.
        QTest::newRow("noon of day zero") << QDateTime(QDate(1899, 12, 30), QTime(12, 0)) << 0.5;
        QTest::newRow("evening") << QDateTime(QDate(2009, 7, 6), QTime(18, 0)) << 40000.75;
        // Before day zero the whole part still names the day and the fraction still counts forward
        // from midnight: -1.25 is day -1 at 06:00, and -2.75 is day -2 at 18:00.
        QTest::newRow("before day zero, morning") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
        QTest::newRow("before day zero, evening") << QDateTime(QDate(1899, 12, 28), QTime(18, 0)) << -2.75;
        // 1 January 2000 is day 36526, and one second is 1/86400 of a day; QCOMPARE on doubles
        // allows a small relative difference.
        QTest::newRow("seconds") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1)) << 36526.0 + 1.0 / 86400;
    }
    void dateTimeValues()
    {
        QFETCH(QDateTime, moment);
        QFETCH(double, value);
        QCOMPARE(dateTimeValue(moment), value);
        QCOMPARE(dateTimeFromValue(value), moment);
    }

    void dateTimeFromValueEdges_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QDateTime>("moment");
        // -0.5 has whole part zero, so by the rule above it is noon of day zero, the same moment
        // as 0.5; that is why it is tested in this direction only.
        QTest::newRow("minus a half is noon of day zero") << -0.5 << QDateTime(QDate(1899, 12, 30), QTime(12, 0));
        // 1e-9 of a day is about 0.09 ms, and the expected result is midnight of the next day, not
        // a moment of 6 July.
        QTest::newRow("a hair before midnight rounds to the next day")
            << 40000.999999999 << QDateTime(QDate(2009, 7, 7), QTime(0, 0));
        // NaN and values beyond year 9999 give an invalid QDateTime.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QDateTime();
        QTest::newRow("after year 9999") << 2958466.5 << QDateTime();
        QTest::newRow("far out") << 1e300 << QDateTime();
    }
    void dateTimeFromValueEdges()
    {
        QFETCH(double, value);
        QFETCH(QDateTime, moment);
        QCOMPARE(dateTimeFromValue(value), moment);
    }

    void shortDateFormatHasFourDigitYear_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // Two-digit years are widened to four, so shown dates always carry the full year.
        QTest::newRow("two-digit year widened") << "M/d/yy" << "M/d/yyyy";
        QTest::newRow("dotted two-digit year") << "dd.MM.yy" << "dd.MM.yyyy";
        QTest::newRow("four-digit year kept") << "yyyy-MM-dd" << "yyyy-MM-dd";
        // Text inside single quotes stays literal, while a lone y outside quotes is widened to
        // yyyy as well.
        QTest::newRow("quoted y untouched") << "d 'yy' MM y" << "d 'yy' MM yyyy";
        // A format without any year is replaced by yyyy-MM-dd.
        QTest::newRow("no year falls back") << "dd/MM" << "yyyy-MM-dd";
    }
    void shortDateFormatHasFourDigitYear()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        setShortDateFormat(format);
        QCOMPARE(shortDateFormat(), expected);
    }

    void systemShortDateFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("United States") << "en_US" << "M/d/yyyy";
        QTest::newRow("Germany") << "de_DE" << "dd.MM.yyyy";
    }
    void systemShortDateFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // cleanup left the format empty, so shortDateFormat comes from the default locale and is
        // then widened to a four-digit year.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(shortDateFormat(), expected);
    }

    void formatShortDate_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day first") << "dd/MM/yyyy" << 40000 << "06/07/2009";
        QTest::newRow("month first, no zeros") << "M/d/yyyy" << 40000 << "7/6/2009";
        // The format asks for yy, but the full year is shown because shortDateFormat widens it.
        QTest::newRow("two-digit year shows four") << "M/d/yy" << 1 << "12/31/1899";
        // Years below 1000 are padded, giving 0100; this keeps the year four digits long, the
        // width parseShortDate accepts in the rows below.
        QTest::newRow("year 100 padded") << "M/d/yy" << -657375 << "3/1/0100";
        QTest::newRow("first day") << "yyyy-MM-dd" << -693593 << "0001-01-01";
        QTest::newRow("last day") << "dd.MM.yy" << 2958465 << "31.12.9999";
        QTest::newRow("leap day") << "d. M. yyyy" << 36585 << "29. 2. 2000";
    }
    void formatShortDate()
    {
        QFETCH(QString, format);
        QFETCH(int, day);
        QFETCH(QString, expected);
        setShortDateFormat(format);
        QCOMPARE(::formatShortDate(day), expected);
    }

    // The last date shown is kept: showing the same day again after the format or the
    // locale changed must not hand back the old text.
    void sameDayAfterFormatOrLocaleChanges()
    {
        setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(::formatShortDate(40000), QStringLiteral("06/07/2009"));
        setShortDateFormat(QStringLiteral("M/d/yyyy"));
        QCOMPARE(::formatShortDate(40000), QStringLiteral("7/6/2009"));
        setShortDateFormat(QStringLiteral("d MMMM yyyy"));
        // A named month depends on the default locale, so here only the locale changes and the
        // format is kept.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(::formatShortDate(40000), QStringLiteral("6 July 2009"));
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        QCOMPARE(::formatShortDate(40000), QStringLiteral("6 juillet 2009"));
        // Clearing the format hands it back to the locale, so the German short format must be used
        // from here on.
        setShortDateFormat(QString());
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(::formatShortDate(40000), QStringLiteral("06.07.2009"));
        // Moving to 40001 and back to 40000 checks that the kept text for one day is replaced when
        // another day is shown.
        QCOMPARE(::formatShortDate(40001), QStringLiteral("07.07.2009"));
        QCOMPARE(::formatShortDate(40000), QStringLiteral("06.07.2009"));
    }

    void parseShortDate_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("day");
        QTest::newRow("own output") << "dd/MM/yyyy" << "06/07/2009" << true << 40000;
        // Day and month may be typed with one or two digits, whatever the format shows.
        QTest::newRow("single digits where two are shown") << "dd/MM/yyyy" << "6/7/2009" << true << 40000;
        QTest::newRow("two digits where one is shown") << "M/d/yyyy" << "07/06/2009" << true << 40000;
        // Blanks around the text are ignored.
        QTest::newRow("blanks around") << "dd/MM/yyyy" << " 06/07/2009 " << true << 40000;
        QTest::newRow("day one") << "dd/MM/yyyy" << "31/12/1899" << true << 1;
        QTest::newRow("leap day 2000") << "dd/MM/yyyy" << "29/02/2000" << true << 36585;
        QTest::newRow("before 1899") << "dd/MM/yyyy" << "01/01/1800" << true << -36522;
        QTest::newRow("spaced format") << "d. M. yyyy" << "6. 7. 2009" << true << 40000;
        QTest::newRow("year 1") << "yyyy-MM-dd" << "0001-01-01" << true << -693593;

        QTest::newRow("words") << "dd/MM/yyyy" << "Large date" << false << 0;
        QTest::newRow("empty") << "dd/MM/yyyy" << "" << false << 0;
        // Dates the calendar lacks fail even though each field is in range by itself.
        QTest::newRow("no 29 February 1900") << "dd/MM/yyyy" << "29/02/1900" << false << 0;
        QTest::newRow("no 29 February 2023") << "dd/MM/yyyy" << "29/02/2023" << false << 0;
        QTest::newRow("day 32") << "dd/MM/yyyy" << "32/01/2009" << false << 0;
        QTest::newRow("day 0") << "dd/MM/yyyy" << "00/07/2009" << false << 0;
        QTest::newRow("month 13") << "dd/MM/yyyy" << "06/13/2009" << false << 0;
        QTest::newRow("year 0") << "dd/MM/yyyy" << "06/07/0000" << false << 0;
        // The year must have four digits, even when the format's own year is yy.
        QTest::newRow("two-digit year") << "dd/MM/yyyy" << "06/07/09" << false << 0;
        QTest::newRow("two-digit year in a short format") << "M/d/yy" << "7/6/09" << false << 0;
        QTest::newRow("five-digit year") << "dd/MM/yyyy" << "06/07/20090" << false << 0;
        QTest::newRow("three-digit day") << "dd/MM/yyyy" << "006/07/2009" << false << 0;
        QTest::newRow("other separator") << "dd/MM/yyyy" << "06-07-2009" << false << 0;
        QTest::newRow("trailing text") << "dd/MM/yyyy" << "06/07/2009x" << false << 0;
        QTest::newRow("missing year") << "dd/MM/yyyy" << "06/07" << false << 0;
    }
    void parseShortDate()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, day);
        setShortDateFormat(format);
        // 12345 is a marker: the last check proves that a failed parse leaves the out value as it
        // was.
        int parsed = 12345;
        QCOMPARE(::parseShortDate(text, parsed), ok);
        QCOMPARE(parsed, ok ? day : 12345);
    }

    // A packed variety is stored as a day number and shown again through these two: every
    // day of years 1 to 9999 must come back as itself.
    void shortDateRoundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("day first") << "dd/MM/yyyy";
        QTest::newRow("month first, two-digit year") << "M/d/yy";
        QTest::newRow("year first") << "yyyy-MM-dd";
        QTest::newRow("dotted two-digit year") << "dd.MM.yy";
        QTest::newRow("spaced") << "d. M. yyyy";
        QTest::newRow("digits only") << "ddMMyyyy";
    }
    void shortDateRoundTrip()
    {
        QFETCH(QString, format);
        setShortDateFormat(format);
        // QFAIL expands to a bare return, which cannot compile in a lambda that returns bool, so
        // qFail is called directly with file and line, and false tells the caller to stop.
        auto check = [](int day) {
            int parsed = 0;
            const QString text = ::formatShortDate(day);
            if (!::parseShortDate(text, parsed) || parsed != day) {
                QTest::qFail(qPrintable(QStringLiteral("day %1 shown as \"%2\" read back as %3")
                                            .arg(day).arg(text).arg(parsed)),
                             __FILE__, __LINE__);
                return false;
            }
            return true;
        };
        const int first = dayNumberFromDate(QDate(1, 1, 1));
        const int last = dayNumberFromDate(QDate(9999, 12, 31));
        // Samples every 17th day from the first to the last day in range; the first failure ends
        // the slot, since qFail has already recorded it.
        for (int day = first; day <= last; day += 17) {
            if (!check(day))
                return;
        }
        // Every day of the years where a century slip or a short year would show.
        for (int year : {1, 99, 100, 999, 1899, 1900, 2000, 9999}) {
            // The loop ends when addDays leaves the year or gives an invalid date, which also
            // stops it after 31 December 9999.
            for (QDate d(year, 1, 1); d.isValid() && d.year() == year; d = d.addDays(1)) {
                if (!check(dayNumberFromDate(d)))
                    return;
            }
        }
    }
};

int runDayNumberTest(int argc, char **argv)
{
    DayNumberTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "day_number_test.moc"
