#include "foundation/text_utils.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

bool isLowerAscii(QChar c)
{
    return c.unicode() >= u'a' && c.unicode() <= u'z';
}

// The text's first and one past its last character that is not a blank.
std::pair<qsizetype, qsizetype> unblankedRange(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return {first, last};
}

} // namespace

QString trimBlanks(const QString &text)
{
    const auto [first, last] = unblankedRange(text);
    return text.mid(first, last - first);
}

QString upperTrimmed(const QString &text)
{
    const auto [first, last] = unblankedRange(text);
    const bool lower = std::any_of(text.begin() + first, text.begin() + last, isLowerAscii);
    if (first == 0 && last == text.size() && !lower)
        return text; // shared: most stored texts are already in this form
    QString key = text.mid(first, last - first);
    if (lower) {
        for (QChar &c : key) {
            if (isLowerAscii(c))
                c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return key;
}

QString PluralSuffix(qint64 count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

int leadingInteger(const QString &text, int fallback)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'-' || text.at(pos) == u'+')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    const qint64 limit = negative ? -static_cast<qint64>(std::numeric_limits<int>::min())
                                  : std::numeric_limits<int>::max();
    qint64 magnitude = 0;
    const qsizetype firstDigit = pos;
    for (; pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9'; ++pos) {
        if (magnitude < limit)
            magnitude = std::min(limit, magnitude * 10 + (text.at(pos).unicode() - u'0'));
    }
    if (pos == firstDigit)
        return fallback;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

qint32 readLeadingNumber(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < size && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    int base = 10;
    if (pos < size && text[pos] == u'$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < size && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    const auto digitValue = [base](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (base == 16 && u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (base == 16 && u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    // Past 2^32 the magnitude stops growing: it is held at the 32-bit ends in any case, and
    // a line of a million digits costs no more than reading them.
    constexpr qint64 kCap = qint64(1) << 32;
    qint64 magnitude = 0;
    for (; pos < size; ++pos) {
        const int digit = digitValue(text[pos]);
        if (digit < 0)
            break;
        if (magnitude < kCap)
            magnitude = std::min(kCap, magnitude * base + digit);
    }
    const qint64 value = negative ? -magnitude : magnitude;
    return static_cast<qint32>(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                                   std::numeric_limits<qint32>::max()));
}
