#include "tools/arabic_converter.h"

#include <cmath>

namespace {

// Mean solar year over mean lunar year, and back.
constexpr double kLunarToSolar = 0.97028169689660606975;
constexpr double kSolarToLunar = 1.0306285310734463277;
constexpr int kHijraYear = 621;   // A.D. year before 1 A.H. and 1 S.H.
constexpr int kMsOffset = 559;    // M.S. = A.D. + 559

constexpr int kPlaceX[4] = {100, 225, 350, 475};

// Rounds to the nearest integer, a half to the even one (the default rounding mode).
int roundEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

const char *arabEraName(ArabEra era)
{
    switch (era) {
    case ArabEra::AH:
        return "A.H.";
    case ArabEra::SH:
        return "S.H.";
    case ArabEra::MS:
        return "M.S.";
    }
    return "";
}

int ToWesternYear(ArabEra era, int year)
{
    switch (era) {
    case ArabEra::AH:
        return roundEven(year * kLunarToSolar) + kHijraYear;
    case ArabEra::SH:
        return year + kHijraYear;
    case ArabEra::MS:
        return year - kMsOffset;
    }
    return year;
}

int FromWesternYear(ArabEra era, int western)
{
    switch (era) {
    case ArabEra::AH:
        return roundEven((western - kHijraYear) * kSolarToLunar);
    case ArabEra::SH:
        return western - kHijraYear;
    case ArabEra::MS:
        return western + kMsOffset;
    }
    return western;
}

bool countsAsEraYear(ArabEra era, int number)
{
    return era == ArabEra::MS ? number >= 2100 : number < 1500;
}

int arabicGlyphIndex(bool persian, int digit)
{
    if (persian) {
        if (digit == 4)
            return 10;
        if (digit == 6)
            return 11;
    } else if (digit == 5) {
        return 12;
    }
    return digit;
}

QList<ArabicGlyphPlace> arabicCellGlyphs(int number, bool persian)
{
    QList<ArabicGlyphPlace> places;
    const QString text = QString::number(number).rightJustified(4, QLatin1Char(' '));
    if (text.size() > 4)
        return places; // more than four places: not a year of these eras
    for (int place = 0; place < 4; ++place) {
        const QChar c = text.at(place);
        if (c.isDigit())
            places.append({arabicGlyphIndex(persian, c.digitValue()), kPlaceX[place]});
    }
    return places;
}

QString arabicDatesTitle(int column)
{
    if (column == kArabicWesternColumn)
        return QStringLiteral("A.D.");
    if (column >= 0 && column < kArabEraCount)
        return QString::fromLatin1(arabEraName(ArabEra(column)));
    return {};
}

int arabicDatesYear(int column, int western)
{
    // Each era column converts the year by its own era's rule, as the converter page does.
    if (column >= 0 && column < kArabEraCount)
        return FromWesternYear(ArabEra(column), western);
    return western;
}
