#include "foundation/currency.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Wide = __int128;

constexpr qint64 kMaxRaw = std::numeric_limits<qint64>::max();
constexpr qint64 kMinRaw = std::numeric_limits<qint64>::min();

// Amounts beyond the 64-bit range stick at its ends instead of wrapping into a wrong sign.
qint64 saturate(Wide value)
{
    if (value > kMaxRaw)
        return kMaxRaw;
    if (value < kMinRaw)
        return kMinRaw;
    return static_cast<qint64>(value);
}

Wide absWide(Wide v) { return v < 0 ? -v : v; }

// numerator/denominator to the nearest integer, a half to the even neighbour; 0 for a zero
// denominator so a bad divisor never takes the program down.
Wide divideHalfEven(Wide numerator, Wide denominator)
{
    if (denominator == 0)
        return 0;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator; // toward zero
    const Wide twiceRest = 2 * absWide(numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && (quotient & 1) != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

Wide powerOfTen(int exponent)
{
    Wide p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// The factor is taken at its shortest round-trip decimal, the number the user typed or saw
// (0.1 is one tenth, not its binary neighbour): an integer of at most 17 digits times a power
// of ten. The product with the amount is then exact in 128 bits and rounded once, half to even.
qint64 scaleHalfEven(qint64 raw, double factor)
{
    if (!std::isfinite(factor) || raw == 0 || factor == 0.0)
        return 0;

    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, factor, std::chars_format::scientific);
    if (result.ec != std::errc())
        return 0;

    // "-d.ddde+XX": collect the digits as one integer, then place the decimal point.
    Wide mantissa = 0;
    int fractionDigits = 0;
    bool negative = false;
    bool afterPoint = false;
    const char *p = text;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p == '-') {
            negative = true;
        } else if (*p == '.') {
            afterPoint = true;
        } else {
            mantissa = mantissa * 10 + (*p - '0');
            if (afterPoint)
                ++fractionDigits;
        }
    }
    int exponent = 0;
    if (p < result.ptr)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
    exponent -= fractionDigits;

    Wide product = static_cast<Wide>(raw) * (negative ? -mantissa : mantissa); // < 2^120
    if (exponent >= 0) {
        // Past 10^19, or with a product already beyond 64 bits, no amount fits: saturate
        // before the multiplication could overflow 128 bits.
        if (exponent > 19 || absWide(product) > kMaxRaw)
            return product < 0 ? kMinRaw : kMaxRaw;
        return saturate(product * powerOfTen(exponent));
    }
    // |product| < 10^36, so below 10^-38 the result is under a half.
    if (-exponent > 38)
        return 0;
    return saturate(divideHalfEven(product, powerOfTen(-exponent)));
}

} // namespace

qint64 divideRoundHalfEven(qint64 numerator, qint64 denominator)
{
    return saturate(divideHalfEven(numerator, denominator));
}

Currency Currency::fromDouble(double value)
{
    return {scaleHalfEven(kScale, value)};
}

Currency operator*(Currency a, qint64 factor)
{
    return {saturate(static_cast<Wide>(a.raw) * factor)};
}

Currency operator*(Currency a, Currency b)
{
    return {saturate(divideHalfEven(static_cast<Wide>(a.raw) * b.raw, Currency::kScale))};
}

Currency operator*(Currency a, double factor)
{
    return {scaleHalfEven(a.raw, factor)};
}

Currency operator/(Currency a, qint64 divisor)
{
    return {saturate(divideHalfEven(a.raw, divisor))};
}

Currency operator/(Currency a, Currency b)
{
    return {saturate(divideHalfEven(static_cast<Wide>(a.raw) * Currency::kScale, b.raw))};
}
