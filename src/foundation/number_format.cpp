/*
 * Formats doubles and currency amounts through number patterns and parses typed amounts into
 * Currency, with a decimal point and thousands separator either set through setNumberLocale or
 * read from the system locale. Both kinds of value first become a Decimal, a digit string with a
 * point position, so the pattern code works on exact decimal digits. shapeOf reads the pattern's
 * placeholders, roundDecimal rounds to its fraction places, and formatDecimal pads, trims and lays
 * the digits into the pattern. parseMoney reads a sign, grouped integer digits and a fraction in
 * 128 bits, rounding past the fourth fraction digit.
 */
#include "foundation/number_format.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

std::optional<NumberLocale> &chosenLocale()
{
    // Empty until setNumberLocale and again after resetNumberLocale; while empty, numberLocale
    // asks the system locale at every call.
    static std::optional<NumberLocale> value;
    return value;
}

// A value as decimal digits: digits with the point after pointPos of them (pointPos may lie
// outside the digits, as for 0.001 or 1e20).
struct Decimal {
    bool negative = false;
    std::string digits;
    // Examples: 0.001 is digits "1" with pointPos -2, and 1e20 is "1" with pointPos 21.
    int pointPos = 0;
};

// The shortest text that reads back as the same double: 12.345 is 12.345, so it rounds the
// way the user expects rather than by its binary neighbour.
Decimal decimalOf(double value)
{
    Decimal d;
    char text[64];
    // Scientific form without a precision gives the shortest round-trip digits with one before the
    // point: 12.345 is "1.2345e+01", so digits "12345" and exponent 1 give pointPos 2.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const char *p = text;
    if (p < result.ptr && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits += *p;
    }
    // The '+' is stepped over because from_chars does not take a leading plus.
    int exponent = 0;
    if (p < result.ptr)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
    d.pointPos = exponent + 1;
    return d;
}

Decimal decimalOf(Currency value)
{
    Decimal d;
    d.negative = value.raw < 0;
    // Unsigned, so the most negative amount has a magnitude too.
    const quint64 magnitude = d.negative ? 0 - static_cast<quint64>(value.raw) : static_cast<quint64>(value.raw);
    d.digits = std::to_string(magnitude);
    // Raw counts ten-thousandths, so four digits follow the point: raw 12345 gives pointPos 1
    // (1.2345), raw 5 gives pointPos -3 (0.0005).
    d.pointPos = static_cast<int>(d.digits.size()) - 4;
    return d;
}

// The rounded value split into its integer digits (no leading zeros) and exactly
// fractionCount fraction digits. Halves round away from zero.
void roundDecimal(const Decimal &d, int fractionCount, std::string &integerDigits, std::string &fractionDigits)
{
    // keep counts the digits left of the cut. Rounding works on the magnitude with the sign added
    // later, hence halves away from zero. When keep is below zero the first digit lies more than
    // one place past the cut and the value rounds to 0.
    const int keep = d.pointPos + fractionCount;
    std::string kept;
    int pointPos = d.pointPos;
    if (keep >= 0) {
        kept = d.digits.substr(0, static_cast<std::size_t>(keep));
        if (static_cast<std::size_t>(keep) < d.digits.size() && d.digits[keep] >= '5') {
            int i = static_cast<int>(kept.size()) - 1;
            // A carry through all nines adds a leading 1 and moves the point: 9.96 to one place
            // keeps "99", the 6 carries it to "100" with pointPos 2, giving 10.0.
            for (; i >= 0 && kept[i] == '9'; --i)
                kept[i] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept.insert(kept.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Positions outside the kept digits read as zero, which supplies the zeros of 1e20 and the
    // leading fraction zeros of 0.001.
    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(kept.size()) ? kept[index] : '0';
    };
    integerDigits.clear();
    for (int i = 0; i < pointPos; ++i)
        integerDigits += digitAt(i);
    // A value below one leaves the integer part empty; formatDecimal adds back the zeros the
    // pattern forces.
    const auto firstSignificant = integerDigits.find_first_not_of('0');
    integerDigits.erase(0, firstSignificant == std::string::npos ? integerDigits.size() : firstSignificant);
    fractionDigits.clear();
    for (int j = 0; j < fractionCount; ++j)
        fractionDigits += digitAt(pointPos + j);
}

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#'; }
bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// The closing quote of the literal opened at index; an unclosed one runs to the end.
qsizetype closingQuote(const QString &pattern, qsizetype index)
{
    const qsizetype close = pattern.indexOf(pattern.at(index), index + 1);
    return close < 0 ? pattern.size() : close;
}

struct PatternShape {
    qsizetype pointIndex = -1;  // the decimal point in the pattern, -1 without one
    int integerPlaceholders = 0;
    int forcedIntegerDigits = 0; // placeholders from the first "0" of the integer part on
    bool grouping = false;
    int fractionPlaceholders = 0;
    int forcedFractionDigits = 0; // up to the last "0" of the fraction part
};

PatternShape shapeOf(const QString &pattern)
{
    // "#,##0.0#" gives four integer placeholders with one forced, grouping, and two fraction
    // placeholders with one forced.
    PatternShape shape;
    bool forcing = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (isQuote(c)) {
            i = closingQuote(pattern, i) + 1;
            continue;
        }
        // A comma counts for grouping only before the point; past it, commas are dropped in the
        // output as well.
        if (shape.pointIndex < 0) {
            if (c == u'.') {
                shape.pointIndex = i;
            } else if (c == u',') {
                shape.grouping = true;
            } else if (isPlaceholder(c)) {
                ++shape.integerPlaceholders;
                forcing = forcing || c == u'0';
                if (forcing)
                    ++shape.forcedIntegerDigits;
            }
        } else if (isPlaceholder(c)) {
            ++shape.fractionPlaceholders;
            if (c == u'0')
                shape.forcedFractionDigits = shape.fractionPlaceholders;
        }
        ++i;
    }
    return shape;
}

QString formatDecimal(const QString &pattern, const Decimal &value)
{
    const NumberLocale locale = numberLocale();
    QString effective = pattern;
    // An empty pattern shows every fraction digit the value has: 12.345 gets "0.###", and currency
    // 1.5 gets "0.####" and, once trailing zeros are trimmed, prints "1.5".
    if (effective.isEmpty()) {
        // In full: every fraction digit the value has.
        const int fraction = std::max(0, static_cast<int>(value.digits.size()) - value.pointPos);
        effective = QStringLiteral("0") + (fraction > 0 ? QStringLiteral(".") + QString(fraction, u'#') : QString());
    }
    const PatternShape shape = shapeOf(effective);

    std::string integerDigits;
    std::string fractionDigits;
    roundDecimal(value, shape.fractionPlaceholders, integerDigits, fractionDigits);
    // Decided before padding: -0.001 under "0.00" rounds to nothing but zeros and so is shown
    // without a minus sign.
    const bool showsNonZero = !integerDigits.empty() || fractionDigits.find_first_not_of('0') != std::string::npos;
    if (static_cast<int>(integerDigits.size()) < shape.forcedIntegerDigits)
        integerDigits.insert(0, shape.forcedIntegerDigits - integerDigits.size(), '0');
    // Fraction zeros past the last forced place are dropped: "0.0#" shows 1.50 as "1.5" and 1.00
    // as "1.0".
    while (static_cast<int>(fractionDigits.size()) > shape.forcedFractionDigits && fractionDigits.back() == '0')
        fractionDigits.pop_back();

    const int integerCount = static_cast<int>(integerDigits.size());
    QString out;
    // A separator follows each digit that has a positive multiple of three digits after it, so
    // 1234567 is written 1,234,567 with the locale's separator.
    auto emitIntegerDigit = [&](int k) {
        out += QLatin1Char(integerDigits[k]);
        const int remaining = integerCount - 1 - k;
        if (shape.grouping && remaining > 0 && remaining % 3 == 0)
            out += locale.thousandsSeparator;
    };
    // Placeholder i of the integer part shows digit i - offset; digits beyond the
    // placeholders all go out at the first one.
    const int offset = shape.integerPlaceholders - integerCount;
    // Under "#,##0" with 1234567 the offset is -3: the first placeholder writes digits 0 to 2 and
    // then digit 3, the other three write 4 to 6. Under "000" with 5 the digits were padded to
    // "005", so the offset is 0.
    int integerPlaceholder = 0;
    int fractionPlaceholder = 0;
    const qsizetype integerEnd = shape.pointIndex < 0 ? effective.size() : shape.pointIndex;

    for (qsizetype i = 0; i < effective.size();) {
        const QChar c = effective.at(i);
        if (isQuote(c)) {
            const qsizetype close = closingQuote(effective, i);
            out += effective.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (i < integerEnd) {
            if (isPlaceholder(c)) {
                if (integerPlaceholder == 0) {
                    for (int k = 0; k < -offset; ++k)
                        emitIntegerDigit(k);
                }
                const int k = integerPlaceholder - offset;
                if (k >= 0)
                    emitIntegerDigit(k);
                ++integerPlaceholder;
            } else if (c != u',') {
                out += c;
            }
        } else if (i == shape.pointIndex) {
            // A pattern with fraction places only still shows the whole part before the point.
            if (shape.integerPlaceholders == 0) {
                for (int k = 0; k < integerCount; ++k)
                    emitIntegerDigit(k);
            }
            // Written only if a fraction digit survived trimming, so "0.##" shows 3 as "3".
            if (!fractionDigits.empty())
                out += locale.decimalPoint;
        } else if (isPlaceholder(c)) {
            if (fractionPlaceholder < static_cast<int>(fractionDigits.size()))
                out += QLatin1Char(fractionDigits[fractionPlaceholder]);
            ++fractionPlaceholder;
        } else if (c != u',') {
            out += c;
        }
        ++i;
    }
    // The minus goes in front of everything, literal text included.
    if (value.negative && showsNonZero)
        out.prepend(u'-');
    return out;
}

bool startsWithAt(QStringView text, qsizetype pos, const QString &part)
{
    // An empty separator or point never counts as found, so parseMoney cannot stall on a match of
    // zero length.
    return !part.isEmpty() && text.mid(pos).startsWith(part);
}

} // namespace

NumberLocale NumberLocale::system()
{
    const QLocale locale;
    return {locale.decimalPoint(), locale.groupSeparator()};
}

NumberLocale numberLocale()
{
    return chosenLocale() ? *chosenLocale() : NumberLocale::system();
}

void setNumberLocale(const NumberLocale &locale)
{
    chosenLocale() = locale;
}

void resetNumberLocale()
{
    chosenLocale().reset();
}

QString formatNumber(const QString &pattern, double value)
{
    // NaN and the infinities have no digits for decimalOf, so they get fixed words.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return formatDecimal(pattern, decimalOf(value));
}

QString formatCurrency(const QString &pattern, Currency value)
{
    return formatDecimal(pattern, decimalOf(value));
}

bool parseMoney(const QString &text, Currency &value)
{
    return parseMoney(text, value, numberLocale());
}

bool parseMoney(const QString &text, Currency &value, const NumberLocale &locale)
{
    const QStringView s = QStringView(text).trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+')) {
        negative = s[pos] == u'-';
        ++pos;
    }
    // A separator that is a kind of space is typed as a plain one too.
    const bool spaceGroups = locale.thousandsSeparator.size() == 1 && locale.thousandsSeparator.at(0).isSpace();

    std::string integerDigits;
    int groupLength = -1; // digits since the last thousands separator; -1 before the first
    while (pos < s.size()) {
        const QChar c = s[pos];
        if (c >= u'0' && c <= u'9') {
            integerDigits += static_cast<char>(c.unicode());
            if (groupLength >= 0)
                ++groupLength;
            ++pos;
            continue;
        }
        const bool separator = startsWithAt(s, pos, locale.thousandsSeparator) || (spaceGroups && c == u' ');
        // A separator ends the integer part unless it follows a digit and, after an earlier
        // separator, exactly three digits.
        if (!separator || integerDigits.empty() || (groupLength >= 0 && groupLength != 3))
            break;
        groupLength = 0;
        pos += spaceGroups ? 1 : locale.thousandsSeparator.size();
    }
    // The last group also needs three digits: "12,34" and "1,234,56" are refused, while
    // "1,234,567" is read whole.
    if (groupLength >= 0 && groupLength != 3)
        return false;

    std::string fractionDigits;
    if (startsWithAt(s, pos, locale.decimalPoint)) {
        pos += locale.decimalPoint.size();
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9')
            fractionDigits += static_cast<char>(s[pos++].unicode());
    }
    // Leftover text or no digits at all (a lone sign or point) fails; "5." and ".5" are both read.
    if (pos != s.size() || (integerDigits.empty() && fractionDigits.empty()))
        return false;

    // 128 bits, so an amount just past the largest one is refused rather than wrapped.
    constexpr qint64 kMaxRaw = std::numeric_limits<qint64>::max();
    __int128 raw = 0;
    for (char d : integerDigits) {
        raw = raw * 10 + (d - '0');
        // Checked after each digit, so the value never grows past 64 bits before being scaled by
        // ten thousand inside 128 bits.
        if (raw > kMaxRaw)
            return false;
    }
    raw *= Currency::kScale;
    qint64 place = Currency::kScale;
    // The first four fraction digits go straight into ten-thousandths: "0.1234" adds 1000, 200, 30
    // and 4.
    for (std::size_t i = 0; i < fractionDigits.size() && i < 4; ++i) {
        place /= 10;
        raw += (fractionDigits[i] - '0') * place;
    }
    // Further digits round the fourth place half to even: 0.00005 stays 0, 0.00015 becomes 0.0002,
    // and 0.000051 becomes 0.0001.
    if (fractionDigits.size() > 4) {
        const char first = fractionDigits[4];
        const bool moreAfter = fractionDigits.find_first_not_of('0', 5) != std::string::npos;
        const bool half = first == '5' && !moreAfter;
        if (first > '5' || (first == '5' && moreAfter) || (half && (raw & 1) != 0))
            ++raw;
    }
    if (raw > kMaxRaw)
        return false;
    // value is written only here, so a failed parse leaves it as it was.
    value = Currency::fromRaw(static_cast<qint64>(negative ? -raw : raw));
    return true;
}
