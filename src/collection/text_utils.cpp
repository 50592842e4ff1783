/*
 * Builds the plural "s" for messages and reads a signed whole number from the start of a text,
 * clamped to the int range.
 */
#include "collection/text_utils.h"

#include <limits>

QString PluralSuffix(qint64 count)
{
    // Zero and negative counts also get "s".
    return count == 1 ? QString() : QStringLiteral("s");
}

int leadingInteger(const QString &text, int fallback)
{
    qsizetype pos = 0;
    bool negative = false;
    // No leading spaces are skipped: " 5" gives the fallback.
    if (pos < text.size() && (text.at(pos) == u'-' || text.at(pos) == u'+')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    // The negative limit is one larger, so "-2147483648" reaches INT_MIN, while "-99999999999"
    // clamps to it and "99999999999" to INT_MAX.
    const qint64 limit = negative ? -static_cast<qint64>(std::numeric_limits<int>::min())
                                  : std::numeric_limits<int>::max();
    qint64 magnitude = 0;
    const qsizetype firstDigit = pos;
    for (; pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9'; ++pos) {
        if (magnitude < limit)
            magnitude = std::min(limit, magnitude * 10 + (text.at(pos).unicode() - u'0'));
    }
    // "+" or "abc" alone has no digits and gives the fallback; "12abc" gives 12.
    if (pos == firstDigit)
        return fallback;
    return static_cast<int>(negative ? -magnitude : magnitude);
}
