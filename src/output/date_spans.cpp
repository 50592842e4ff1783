/*
 * Computes the report fields that place a coin in its time from constant tables and day numbers.
 * Day numbers become QDate values through dateFromDayNumber and back, and AddMonthsClamped is the
 * step DateSpanYMD uses to count whole months before it counts the remaining days one by one. The
 * state count, price index and office holders are read from tables kept in year order, and
 * AdjustForInflation scales money through indexOfYear with 128-bit intermediate arithmetic.
 */
#include "output/date_spans.h"

#include "foundation/day_number.h"

#include <QDate>

#include <array>
#include <limits>

namespace {

// Lengths of a common year; MonthDayCount adds February's leap day.
constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Years in which the states joined the Union, in order (ratification of the constitution for
// the first thirteen); from the admission dates of each state.
constexpr std::array<qint32, 50> kAdmissionYears{
    1787, 1787, 1787, 1788, 1788, 1788, 1788, 1788, 1788, 1788, 1788, 1789, 1790,
    1791, 1792, 1796, 1803, 1812, 1816, 1817, 1818, 1819, 1820, 1821, 1836, 1837,
    1845, 1845, 1846, 1848, 1850, 1858, 1859, 1861, 1863, 1864, 1867, 1876, 1889,
    1889, 1889, 1889, 1890, 1890, 1896, 1907, 1912, 1912, 1959, 1959};

// United States consumer prices, yearly average, 1967 = 1000: from 1913 the Bureau of Labor
// Statistics' CPI-U rebased, before that the historical estimates the Federal Reserve Bank of
// Minneapolis publishes. The rows 1800, 1900, 1967, 2000 and 2010 are fixed as stored reports
// have always printed them.
constexpr int kFirstIndexYear = 1800;
// kPriceIndex holds one row per year from kFirstIndexYear through this year, so its size follows
// from the two bounds; every row is positive, which AdjustForInflation needs for its divisor.
constexpr int kLastIndexYear = 2010;
constexpr std::array<qint32, kLastIndexYear - kFirstIndexYear + 1> kPriceIndex{
    // 1800
    510, 500, 430, 450, 470, 460, 480, 460, 510, 500,
    500, 530, 540, 630, 700, 620, 570, 530, 500, 500,
    // 1820
    470, 450, 460, 430, 400, 410, 410, 410, 400, 380,
    380, 360, 360, 350, 360, 370, 390, 410, 390, 390,
    // 1840
    360, 360, 330, 300, 310, 310, 310, 340, 320, 310,
    310, 310, 310, 310, 340, 350, 340, 350, 320, 330,
    // 1860
    330, 340, 390, 490, 610, 630, 610, 570, 540, 530,
    500, 470, 470, 460, 440, 420, 410, 400, 370, 370,
    // 1880
    380, 380, 380, 370, 360, 350, 340, 350, 350, 340,
    340, 340, 340, 340, 320, 310, 310, 310, 310, 310,
    // 1900
    250, 250, 260, 270, 270, 270, 280, 290, 280, 280,
    280, 280, 290, 297, 301, 304, 327, 384, 451, 518,
    // 1920
    600, 536, 502, 511, 512, 525, 530, 520, 513, 513,
    500, 456, 409, 388, 401, 411, 415, 430, 422, 416,
    // 1940
    420, 441, 488, 518, 527, 539, 585, 669, 721, 714,
    721, 778, 795, 801, 805, 802, 814, 843, 866, 873,
    // 1960
    887, 896, 906, 917, 929, 945, 972, 1000, 1042, 1098,
    1163, 1213, 1253, 1331, 1477, 1612, 1705, 1815, 1954, 2174,
    // 1980
    2468, 2724, 2891, 2984, 3111, 3222, 3284, 3404, 3543, 3713,
    3914, 4080, 4203, 4327, 4440, 4565, 4699, 4808, 4883, 4990,
    // 2000
    5158, 5304, 5388, 5511, 5658, 5850, 6039, 6211, 6448, 6427,
    6578};

// The pair in office on 1 July of each year, so an inauguration year belongs to the incoming
// administration and a death or resignation to the holder who served most of the year. From
// the official lists of presidents and vice presidents.
struct OfficeRow {
    // first and last are inclusive years; the rows run without gap or overlap from 1789 to 2012,
    // so the first match in PresidentForYear is the only one.
    int first;
    int last;
    // One semicolon separates the two names; PresidentForYear splits at the first one.
    const char *names; // "president;vice president"
};
constexpr std::array kOfficeHolders{
    OfficeRow{1789, 1796, "George Washington;John Adams"},
    OfficeRow{1797, 1800, "John Adams;Thomas Jefferson"},
    OfficeRow{1801, 1804, "Thomas Jefferson;Aaron Burr"},
    OfficeRow{1805, 1808, "Thomas Jefferson;George Clinton"},
    OfficeRow{1809, 1811, "James Madison;George Clinton"},
    OfficeRow{1812, 1812, "James Madison;None"},
    OfficeRow{1813, 1814, "James Madison;Elbridge Gerry"},
    OfficeRow{1815, 1816, "James Madison;None"},
    OfficeRow{1817, 1824, "James Monroe;Daniel D. Tompkins"},
    OfficeRow{1825, 1828, "John Quincy Adams;John C. Calhoun"},
    OfficeRow{1829, 1832, "Andrew Jackson;John C. Calhoun"},
    OfficeRow{1833, 1836, "Andrew Jackson;Martin Van Buren"},
    OfficeRow{1837, 1840, "Martin Van Buren;Richard M. Johnson"},
    OfficeRow{1841, 1844, "John Tyler;None"},
    OfficeRow{1845, 1848, "James K. Polk;George M. Dallas"},
    OfficeRow{1849, 1850, "Zachary Taylor;Millard Fillmore"},
    OfficeRow{1851, 1852, "Millard Fillmore;None"},
    OfficeRow{1853, 1856, "Franklin Pierce;None"},
    OfficeRow{1857, 1860, "James Buchanan;John C. Breckinridge"},
    OfficeRow{1861, 1864, "Abraham Lincoln;Hannibal Hamlin"},
    OfficeRow{1865, 1868, "Andrew Johnson;None"},
    OfficeRow{1869, 1872, "Ulysses S. Grant;Schuyler Colfax"},
    OfficeRow{1873, 1875, "Ulysses S. Grant;Henry Wilson"},
    OfficeRow{1876, 1876, "Ulysses S. Grant;None"},
    OfficeRow{1877, 1880, "Rutherford B. Hayes;William A. Wheeler"},
    OfficeRow{1881, 1881, "James A. Garfield;Chester A. Arthur"},
    OfficeRow{1882, 1884, "Chester A. Arthur;None"},
    OfficeRow{1885, 1885, "Grover Cleveland;Thomas A. Hendricks"},
    OfficeRow{1886, 1888, "Grover Cleveland;None"},
    OfficeRow{1889, 1892, "Benjamin Harrison;Levi P. Morton"},
    OfficeRow{1893, 1896, "Grover Cleveland;Adlai E. Stevenson"},
    OfficeRow{1897, 1899, "William McKinley;Garret A. Hobart"},
    OfficeRow{1900, 1900, "William McKinley;None"},
    OfficeRow{1901, 1901, "William McKinley;Theodore Roosevelt"},
    OfficeRow{1902, 1904, "Theodore Roosevelt;None"},
    OfficeRow{1905, 1908, "Theodore Roosevelt;Charles W. Fairbanks"},
    OfficeRow{1909, 1912, "William H. Taft;James S. Sherman"},
    OfficeRow{1913, 1920, "Woodrow Wilson;Thomas R. Marshall"},
    OfficeRow{1921, 1923, "Warren G. Harding;Calvin Coolidge"},
    OfficeRow{1924, 1924, "Calvin Coolidge;None"},
    OfficeRow{1925, 1928, "Calvin Coolidge;Charles G. Dawes"},
    OfficeRow{1929, 1932, "Herbert Hoover;Charles Curtis"},
    OfficeRow{1933, 1940, "Franklin D. Roosevelt;John N. Garner"},
    OfficeRow{1941, 1944, "Franklin D. Roosevelt;Henry A. Wallace"},
    OfficeRow{1945, 1948, "Harry S. Truman;None"},
    OfficeRow{1949, 1952, "Harry S. Truman;Alben W. Barkley"},
    OfficeRow{1953, 1960, "Dwight D. Eisenhower;Richard M. Nixon"},
    OfficeRow{1961, 1963, "John F. Kennedy;Lyndon B. Johnson"},
    OfficeRow{1964, 1964, "Lyndon B. Johnson;None"},
    OfficeRow{1965, 1968, "Lyndon B. Johnson;Hubert H. Humphrey"},
    OfficeRow{1969, 1973, "Richard M. Nixon;Spiro T. Agnew"},
    OfficeRow{1974, 1974, "Richard M. Nixon;Gerald R. Ford"},
    OfficeRow{1975, 1976, "Gerald R. Ford;Nelson A. Rockefeller"},
    OfficeRow{1977, 1980, "Jimmy Carter;Walter F. Mondale"},
    OfficeRow{1981, 1988, "Ronald Reagan;George H. W. Bush"},
    OfficeRow{1989, 1992, "George H. W. Bush;Dan Quayle"},
    OfficeRow{1993, 2000, "Bill Clinton;Al Gore"},
    OfficeRow{2001, 2008, "George W. Bush;Dick Cheney"},
    OfficeRow{2009, 2012, "Barack Obama;Joe Biden"},
};

// Years outside the table take its nearest end row: 1750 reads the 1800 row and 2020 the 2010 row.
int indexOfYear(int year)
{
    const int clamped = std::clamp(year, kFirstIndexYear, kLastIndexYear);
    return kPriceIndex[static_cast<std::size_t>(clamped - kFirstIndexYear)];
}

} // namespace

bool IsLeapYearDate(int year)
{
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthDayCount(int month, int year)
{
    // Out-of-range months give 0 so kMonthDays is never indexed outside its twelve rows.
    if (month < 1 || month > 12)
        return 0;
    return kMonthDays[static_cast<std::size_t>(month - 1)] + (month == 2 && IsLeapYearDate(year) ? 1 : 0);
}

int AddMonthsClamped(int months, int dayNumber)
{
    if (months == 0)
        return dayNumber;
    const QDate date = dateFromDayNumber(dayNumber);
    if (!date.isValid())
        return dayNumber;
    int year = date.year() + months / 12;
    // Example: 15 January 2000 minus one month gives month 0, wrapped to December 1999; 31 January
    // 2000 plus one gives February, whose 29 days lower the day to 29.
    int month = date.month() + months % 12; // C++ keeps the remainder's sign, as wanted
    if (month > 12) {
        month -= 12;
        ++year;
    } else if (month < 1) {
        month += 12;
        --year;
    }
    const int day = std::min(date.day(), MonthDayCount(month, year));
    const QDate result(year, month, day);
    // A target date QDate rejects, such as one falling in year 0, leaves the day number unchanged
    // rather than failing.
    return result.isValid() ? dayNumberFromDate(result) : dayNumber;
}

DateSpan DateSpanYMD(int firstDay, int secondDay)
{
    DateSpan span;
    if (firstDay == secondDay)
        return span;
    span.firstWasEarlier = firstDay < secondDay;
    const int early = std::min(firstDay, secondDay);
    const int late = std::max(firstDay, secondDay);
    const QDate e = dateFromDayNumber(early);
    const QDate l = dateFromDayNumber(late);
    if (!e.isValid() || !l.isValid())
        return span;
    // Starts from the difference in calendar months and steps back one when adding that many
    // overshoots: 31 January to 1 March 2000 gives 2 months, which reaches 31 March, too late, so
    // 1 month reaching 29 February is used and one remaining day is counted.
    int months = (l.year() * 12 + l.month()) - (e.year() * 12 + e.month());
    int reached = months > 0 ? AddMonthsClamped(months, early) : early;
    if (reached > late) {
        --months;
        reached = months > 0 ? AddMonthsClamped(months, early) : early;
    }
    // Whole years and months are split from the month count; the loop below adds the leftover days
    // one at a time.
    span.years = months / 12;
    span.months = months % 12;
    // Days before day 0 are not counted: stored reports have always shown them so.
    while (reached < late && reached > 0) {
        ++reached;
        ++span.days;
    }
    return span;
}

int CountStatesInUnion(int year)
{
    int count = 0;
    // The table is in ascending order, so the first later year ends the count: 1788 gives 11.
    for (const qint32 admitted : kAdmissionYears) {
        if (admitted > year)
            break;
        ++count;
    }
    return count;
}

std::optional<Currency> AdjustForInflation(int fromYear, int toYear, Currency amount)
{
    // The amount is multiplied before dividing so no precision is lost, and in 128 bits so the
    // product cannot overflow; the divisor is never zero because every index row is positive.
    const __int128 numerator = static_cast<__int128>(amount.raw) * indexOfYear(toYear);
    const __int128 divisor = indexOfYear(fromYear);
    __int128 quotient = numerator / divisor;
    const __int128 remainder = numerator % divisor;
    // Nearest ten-thousandth, a half to the even neighbour, as all money arithmetic rounds.
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    // Example: 25 over 10 is 2 remainder 5, a tie on an even quotient, so it stays 2; 35 over 10
    // is 3 remainder 5, odd, so it moves one further from zero to 4.
    if (twice > divisor || (twice == divisor && (quotient % 2) != 0))
        quotient += numerator < 0 ? -1 : 1;
    // A result that does not fit the 64-bit raw value gives no amount instead of being cut.
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Currency::fromRaw(static_cast<qint64>(quotient));
}

QString PresidentForYear(int year, Office office)
{
    // Linear scan of the rows; a year before 1789 or after 2012 matches none and yields an empty
    // string.
    for (const OfficeRow &row : kOfficeHolders) {
        if (year >= row.first && year <= row.last) {
            const QString names = QString::fromLatin1(row.names);
            const qsizetype split = names.indexOf(QLatin1Char(';'));
            // The text before the semicolon is the president, the text after it the vice
            // president.
            return office == Office::President ? names.left(split) : names.mid(split + 1);
        }
    }
    return {};
}
