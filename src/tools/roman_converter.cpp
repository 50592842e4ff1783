#include "tools/roman_converter.h"

#include "tools/converters.h"

#include <array>
#include <vector>

namespace {

// The edit holds at most 15 letters; the reader works over as many positions.
constexpr std::size_t kReaderPositions = 15;
constexpr int kLargestRoman = 3999;

struct RomanLetter {
    char letter;
    int value;
    int rank;
};

constexpr RomanLetter kLetters[] = {{'I', 1, 1},   {'V', 5, 2},   {'X', 10, 3},  {'L', 50, 4},
                                    {'C', 100, 5}, {'D', 500, 6}, {'M', 1000, 7}};

const RomanLetter *romanLetter(QChar c)
{
    for (const RomanLetter &letter : kLetters) {
        if (c == QLatin1Char(letter.letter))
            return &letter;
    }
    return nullptr;
}

bool repeatable(QChar c)
{
    return c == QLatin1Char('C') || c == QLatin1Char('I') || c == QLatin1Char('M') || c == QLatin1Char('X');
}

} // namespace

QString ToRoman(int n)
{
    if (n < 1 || n > kLargestRoman)
        return {};
    static const char *const thousands[] = {"", "M", "MM", "MMM"};
    static const char *const hundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
    static const char *const tens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char *const units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    return QString::fromLatin1(thousands[n / 1000]) + QString::fromLatin1(hundreds[n / 100 % 10])
           + QString::fromLatin1(tens[n / 10 % 10]) + QString::fromLatin1(units[n % 10]);
}

RomanReading readRoman(const QString &numeral)
{
    RomanReading reading;
    const qsizetype length = numeral.size();
    if (length == 0) {
        reading.error = RomanError::Empty;
        return reading;
    }
    // A later finding replaces an earlier one.
    int run = 1;
    for (qsizetype i = 1; i < length; ++i) {
        if (numeral.at(i) != numeral.at(i - 1)) {
            run = 1;
            continue;
        }
        ++run;
        if (run > 3)
            reading.error = RomanError::MoreThanThree;
        if (!repeatable(numeral.at(i)))
            reading.error = RomanError::NotRepeatable;
    }
    if (reading.error != RomanError::None)
        return reading;

    // Pasted or written text may be longer than the edit holds: the positions grow with it.
    const std::size_t positions = std::max(kReaderPositions, std::size_t(length));
    std::vector<int> values(positions, 0);
    std::vector<int> ranks(positions, 0);
    for (qsizetype i = 0; i < length; ++i) {
        if (const RomanLetter *letter = romanLetter(numeral.at(i))) {
            values[std::size_t(i)] = letter->value;
            ranks[std::size_t(i)] = letter->rank;
        }
    }
    // Each run of one letter becomes its first position.
    for (qsizetype first = 0; first < length;) {
        qsizetype next = first + 1;
        while (next < length && numeral.at(next) == numeral.at(first)) {
            values[std::size_t(first)] += values[std::size_t(next)];
            values[std::size_t(next)] = 0;
            ranks[std::size_t(next)] = 0;
            ++next;
        }
        first = next;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < positions; ++i) {
        if (ranks[i] == 0)
            continue;
        values[kept] = values[i];
        ranks[kept] = ranks[i];
        ++kept;
    }
    std::fill(values.begin() + std::ptrdiff_t(kept), values.end(), 0);
    std::fill(ranks.begin() + std::ptrdiff_t(kept), ranks.end(), 0);
    // A smaller letter before a larger one is taken off it; the ranks stay, so IXC is 100 - 9.
    for (std::size_t k = 0; k + 1 < std::size_t(length); ++k) {
        if (ranks[k] < ranks[k + 1]) {
            values[k + 1] -= values[k];
            values[k] = 0;
        }
    }
    for (int value : values)
        reading.total += value;
    if (reading.total > kLargestRoman)
        reading.error = RomanError::TooLarge;
    return reading;
}

RomanEditChange romanNumeralChanged(const QString &numeral, const Translator &translate)
{
    const RomanReading reading = readRoman(numeral);
    RomanEditChange change;
    switch (reading.error) {
    case RomanError::None:
        change.otherEdit = QString::number(reading.total);
        if (numeral != ToRoman(reading.total)) {
            change.message = translate(QStringLiteral("Roman"), QStringLiteral("Proper form"),
                                QStringLiteral("The roman numeral you've entered would properly be written as"))
                             + QChar(13) + ToRoman(reading.total);
        }
        break;
    case RomanError::MoreThanThree:
        change.message = translate(QStringLiteral("Roman"), QStringLiteral("3X max"),
                            QStringLiteral("In a Roman numeral a digit cannot be repeated more than three times in a row."));
        break;
    case RomanError::NotRepeatable:
        change.message = translate(QStringLiteral("Roman"), QStringLiteral("MCXI dupe"),
                            QStringLiteral("In a Roman numeral only the digits M,C,X and I can be repeated."));
        break;
    case RomanError::TooLarge:
        change.message = translate(QStringLiteral("Roman"), QStringLiteral("Bad format"),
                            QStringLiteral("The roman number you've entered is improperly formated to represent the number"))
                         + QLatin1Char(' ') + QString::number(reading.total);
        break;
    case RomanError::Empty:
        break;
    }
    return change;
}

RomanEditChange romanNumberChanged(const QString &number, const Translator &translate)
{
    const int n = readYearText(number);
    RomanEditChange change;
    if (n == 0 && !number.isEmpty()) {
        change.message = translate(QStringLiteral("Roman"), QStringLiteral("No Zero"),
                            QStringLiteral("The Roman number system does not recognize a value of zero."));
    } else if (n > kLargestRoman) {
        change.message = translate(QStringLiteral("Roman"), QStringLiteral("4K max"),
                            QStringLiteral("Numbers above 3999 are not accepted. For 4000 or more, a bar above a "
                                           "digit indicates that it should be multiplied by 1000."));
    }
    change.otherEdit = ToRoman(n);
    return change;
}

bool filterRomanNumeral(QString &text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
        if (!romanLetter(c))
            return false;
    }
    return true;
}

bool filterRomanNumber(const QString &text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
