// Money: a signed 64-bit count of ten-thousandths. Arithmetic rounds to the nearest
// ten-thousandth, a half going to the even neighbour.
#pragma once

#include <QString>
#include <QtGlobal>

struct Currency {
    qint64 raw = 0; // ten-thousandths

    static constexpr qint64 kScale = 10000;

    static constexpr Currency fromRaw(qint64 tenThousandths) { return Currency{tenThousandths}; }
    static constexpr Currency fromUnits(qint64 units) { return Currency{units * kScale}; }
    // Nearest ten-thousandth, half to even.
    static Currency fromDouble(double value);

    double toDouble() const { return static_cast<double>(raw) / kScale; }

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    friend constexpr Currency operator+(Currency a, Currency b) { return {a.raw + b.raw}; }
    friend constexpr Currency operator-(Currency a, Currency b) { return {a.raw - b.raw}; }
    friend constexpr Currency operator-(Currency a) { return {-a.raw}; }
    Currency &operator+=(Currency b) { raw += b.raw; return *this; }
    Currency &operator-=(Currency b) { raw -= b.raw; return *this; }

    // Products and quotients, rounded half to even to the ten-thousandth.
    friend Currency operator*(Currency a, qint64 factor);
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, double factor);
    friend Currency operator/(Currency a, qint64 divisor);
    friend Currency operator/(Currency a, Currency b);
};

// Rounds numerator/denominator to the nearest integer, a half going to the even neighbour.
qint64 divideRoundHalfEven(qint64 numerator, qint64 denominator);
