/*
 * Converts between QDate and day numbers counted from 30 December 1899, and between QDateTime and
 * day-plus-fraction values, keeping every date within the years 1 to 9999. The short date format
 * is split by tokenize into literal and field tokens. formatShortDate writes a date from those
 * tokens, and parseShortDate hands them to matchFrom, which matches text against them with
 * backtracking. Both use one cached ShortDateState, which is rebuilt when the chosen format or the
 * default locale changes; each rebuild bumps a stamp that formatShortDate checks before reusing
 * its last result.
 */
#include "foundation/day_number.h"

#include "foundation/clock.h"

#include <QLocale>

#include <cmath>
#include <vector>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

qint64 dayZeroJulian()
{
    // Computed once on first use, so every day number is a plain difference of Julian days from
    // this one.
    static const qint64 value = QDate(1899, 12, 30).toJulianDay();
    return value;
}

bool inRange(const QDate &date)
{
    if (!date.isValid())
        return false;
    const int year = date.year();
    return year >= 1 && year <= 9999;
}

// The format stored by setShortDateFormat, already passed through usableFormat; empty means the
// locale's short format is used.
QString &chosenFormat()
{
    static QString value;
    return value;
}

enum class Field { Literal, Day, DayName, DayNameLong, Month, MonthName, MonthNameLong, Year };

struct Token {
    Field field = Field::Literal;
    bool twoDigits = false;
    QString text; // of a literal
};

// Qt's date format: runs of d, M and y, quoted text ('' is one quote), other characters as
// they stand. Any run of y is the four-digit year.
std::vector<Token> tokenize(const QString &format)
{
    // For "dd.MM.yyyy" the result is Day (two digits), ".", Month (two digits), ".", Year;
    // neighbouring literal pieces merge into one token.
    std::vector<Token> tokens;
    auto literal = [&](const QString &text) {
        if (tokens.empty() || tokens.back().field != Field::Literal)
            tokens.push_back({Field::Literal, false, {}});
        tokens.back().text += text;
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == u'\'') {
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            // An unclosed quote takes the rest of the format as literal text; i then lands past
            // the end and the loop stops.
            const qsizetype close = format.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            literal(format.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == u'y') {
            tokens.push_back({Field::Year, false, {}});
            i += run;
        } else if (c == u'd' || c == u'M') {
            // A run longer than four takes four letters as a long name and leaves the rest for the
            // next pass: "ddddd" gives a long day name, then a one-digit day.
            const int n = static_cast<int>(std::min<qsizetype>(run, 4));
            const bool day = c == u'd';
            Field field = day ? Field::Day : Field::Month;
            if (n == 3)
                field = day ? Field::DayName : Field::MonthName;
            else if (n == 4)
                field = day ? Field::DayNameLong : Field::MonthNameLong;
            tokens.push_back({field, n == 2, {}});
            i += n;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return tokens;
}

bool namesAllFields(const std::vector<Token> &tokens)
{
    // Only a numeric day counts, as a weekday name alone does not fix the date; the month may be a
    // number or a name.
    bool day = false, month = false, year = false;
    for (const Token &t : tokens) {
        day = day || t.field == Field::Day;
        month = month || t.field == Field::Month || t.field == Field::MonthName || t.field == Field::MonthNameLong;
        year = year || t.field == Field::Year;
    }
    return day && month && year;
}

// Year runs widened to "yyyy" outside quoted text.
QString withFourDigitYear(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        // Each quote flips the state, so a doubled quote flips it twice and changes nothing;
        // "d/M/yy" becomes "d/M/yyyy".
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u'y') {
            while (i < format.size() && format.at(i) == u'y')
                ++i;
            out += QStringLiteral("yyyy");
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString usableFormat(const QString &format)
{
    const QString widened = withFourDigitYear(format);
    // A format that cannot name a whole date would lose dates; fall back to one that can.
    return namesAllFields(tokenize(widened)) ? widened : QStringLiteral("yyyy-MM-dd");
}

struct DateParts {
    int day = 0;
    int month = 0;
    int year = 0;
    int dayOfWeek = 0; // 0 when the text names none
};

// Matches the name at pos among names[1..count], longest first; returns its number or 0.
int matchName(QStringView text, qsizetype &pos, const QStringList &names)
{
    int best = 0;
    qsizetype bestLength = 0;
    // The longest case-insensitive match wins, so a long name is not cut short by a shorter one it
    // begins with; pos stays put when none matches.
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (!name.isEmpty() && name.size() > bestLength
            && text.mid(pos).startsWith(name, Qt::CaseInsensitive)) {
            best = i + 1;
            bestLength = name.size();
        }
    }
    pos += bestLength;
    return best;
}

// Tries the tokens from index on against the text from pos on; a whole match that makes a
// real date fills found.
bool matchFrom(const std::vector<Token> &tokens, std::size_t index, QStringView text, qsizetype pos,
               DateParts parts, QDate &found)
{
    // Every token is used up: the text must be used up too, the parts must form a date in range,
    // and a named weekday must agree with it. A day or month of 0 makes QDate invalid and fails
    // here.
    if (index == tokens.size()) {
        if (pos != text.size())
            return false;
        const QDate date(parts.year, parts.month, parts.day);
        if (!inRange(date) || (parts.dayOfWeek != 0 && parts.dayOfWeek != date.dayOfWeek()))
            return false;
        found = date;
        return true;
    }
    const Token &token = tokens[index];
    auto digitAt = [&](qsizetype p) { return p < text.size() && text[p] >= u'0' && text[p] <= u'9'; };
    switch (token.field) {
    case Field::Literal:
        if (!text.mid(pos).startsWith(token.text, Qt::CaseInsensitive))
            return false;
        return matchFrom(tokens, index + 1, text, pos + token.text.size(), parts, found);
    case Field::Year: {
        for (int k = 0; k < 4; ++k) {
            if (!digitAt(pos + k))
                return false;
        }
        parts.year = text.mid(pos, 4).toInt();
        return matchFrom(tokens, index + 1, text, pos + 4, parts, found);
    }
    case Field::Day:
    case Field::Month:
        // Two digits first, then one, so "dM" formats find their split.
        for (int length = 2; length >= 1; --length) {
            if (!digitAt(pos) || (length == 2 && !digitAt(pos + 1)))
                continue;
            // parts is passed by value, so each try has its own copy. With "dMyyyy" and "1122024",
            // day 11 and month 22 leave three digits for the year and fail, so month 2 is tried
            // and gives 11 February 2024.
            DateParts next = parts;
            (token.field == Field::Day ? next.day : next.month) = text.mid(pos, length).toInt();
            if (matchFrom(tokens, index + 1, text, pos + length, next, found))
                return true;
        }
        return false;
    case Field::DayName:
    case Field::DayNameLong:
    case Field::MonthName:
    case Field::MonthNameLong: {
        // Names come from the default locale, the same one shortDateState writes them with.
        const QLocale locale;
        const bool longName = token.field == Field::DayNameLong || token.field == Field::MonthNameLong;
        const bool isDay = token.field == Field::DayName || token.field == Field::DayNameLong;
        const QLocale::FormatType type = longName ? QLocale::LongFormat : QLocale::ShortFormat;
        QStringList names;
        for (int i = 1; i <= (isDay ? 7 : 12); ++i)
            names.append(isDay ? locale.dayName(i, type) : locale.monthName(i, type));
        const int number = matchName(text, pos, names);
        if (number == 0)
            return false;
        (isDay ? parts.dayOfWeek : parts.month) = number;
        return matchFrom(tokens, index + 1, text, pos, parts, found);
    }
    }
    return false;
}

} // namespace

int dayNumberFromDate(const QDate &date)
{
    if (!inRange(date))
        return 0;
    return static_cast<int>(date.toJulianDay() - dayZeroJulian());
}

QDate dateFromDayNumber(int dayNumber)
{
    const QDate date = QDate::fromJulianDay(dayZeroJulian() + dayNumber);
    return inRange(date) ? date : QDate();
}

int todayDayNumber()
{
    return dayNumberFromDate(Clock::today());
}

double dateTimeValue(const QDateTime &moment)
{
    if (!moment.isValid() || !inRange(moment.date()))
        return 0;
    const int day = dayNumberFromDate(moment.date());
    const double fraction = static_cast<double>(moment.time().msecsSinceStartOfDay()) / kMsecsPerDay;
    return day >= 0 ? day + fraction : day - fraction;
}

QDateTime dateTimeFromValue(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return {};
    // trunc goes toward zero and the fraction is taken as a magnitude, undoing dateTimeValue:
    // -1.25 gives whole -1 and 21,600,000 ms.
    const double whole = std::trunc(value);
    qint64 msecs = std::llround(std::fabs(value - whole) * kMsecsPerDay);
    QDate date = dateFromDayNumber(static_cast<int>(whole));
    // A fraction that rounds to a whole day is midnight of the next.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        date = date.addDays(1);
    }
    // Catches an out-of-range whole day, which stays invalid through addDays, and 31 December 9999
    // rolled into the year 10000.
    if (!inRange(date))
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

namespace {
// The short date format in use and its tokens, worked out again only when the chosen format
// or the locale changes: dates are formatted by the thousand when price entries are matched.
struct ShortDateState {
    QLocale locale;
    QString chosen;
    QString format;
    std::vector<Token> tokens;
    quint64 stamp = 0; // changes with every new format or locale
};

const ShortDateState &shortDateState()
{
    static ShortDateState state;
    const QLocale locale;
    // stamp 0 marks a state never built, so the first call always builds it; after that it is
    // rebuilt only when the locale or the chosen format differs from the one it was built from.
    if (state.stamp != 0 && locale == state.locale && chosenFormat() == state.chosen)
        return state;
    state.locale = locale;
    state.chosen = chosenFormat();
    state.format = state.chosen.isEmpty() ? usableFormat(locale.dateFormat(QLocale::ShortFormat)) : state.chosen;
    state.tokens = tokenize(state.format);
    ++state.stamp;
    return state;
}

const std::vector<Token> &shortDateTokens() { return shortDateState().tokens; }

void appendNumber(QString &out, int value, int digits)
{
    // Digits go in last first, are padded with zeros to the width, then copied out reversed: 7 at
    // width two gives "07", year 33 at width four "0033".
    char16_t text[12];
    int length = 0;
    do {
        text[length++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (length < digits)
        text[length++] = u'0';
    while (length > 0)
        out += QChar(text[--length]);
}
} // namespace

QString shortDateFormat()
{
    return shortDateState().format;
}

void setShortDateFormat(const QString &format)
{
    // The cached state notices the new choice on its next use and rebuilds its tokens.
    chosenFormat() = format.isEmpty() ? QString() : usableFormat(format);
}

QString formatShortDate(int dayNumber)
{
    // The same day is often shown many times over (a date variety matched against every coin
    // of its year): the last one is kept.
    static int lastDay = 0;
    static quint64 lastStamp = 0;
    static QString lastText;
    const ShortDateState &state = shortDateState();
    // A built state's stamp is at least 1 and lastStamp starts at 0, so the first call never takes
    // the cache, even for day 0.
    if (lastStamp == state.stamp && lastDay == dayNumber)
        return lastText;

    const QDate date = dateFromDayNumber(dayNumber);
    if (!date.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    QString out;
    out.reserve(24);
    for (const Token &t : state.tokens) {
        switch (t.field) {
        case Field::Literal: out += t.text; break;
        case Field::Day: appendNumber(out, day, t.twoDigits ? 2 : 1); break;
        case Field::Month: appendNumber(out, month, t.twoDigits ? 2 : 1); break;
        case Field::Year: appendNumber(out, year, 4); break;
        case Field::DayName: out += state.locale.dayName(date.dayOfWeek(), QLocale::ShortFormat); break;
        case Field::DayNameLong: out += state.locale.dayName(date.dayOfWeek(), QLocale::LongFormat); break;
        case Field::MonthName: out += state.locale.monthName(month, QLocale::ShortFormat); break;
        case Field::MonthNameLong: out += state.locale.monthName(month, QLocale::LongFormat); break;
        }
    }
    lastDay = dayNumber;
    lastStamp = state.stamp;
    lastText = out;
    return out;
}

bool parseShortDate(const QString &text, int &dayNumber)
{
    QDate found;
    // Surrounding spaces are trimmed; all the rest must match the current format's tokens.
    if (!matchFrom(shortDateTokens(), 0, QStringView(text).trimmed(), 0, {}, found))
        return false;
    dayNumber = dayNumberFromDate(found);
    return true;
}
