#include "tools/japanese_eras.h"

#include <algorithm>

const std::array<int, kEraCount> EraFirstYears{2019, 1989, 1926, 1912, 1868, 1846, 1817, 1780};
const std::array<int, kEraCount> EraLengths{0, 31, 64, 15, 45, 22, 30, 38};
const std::array<const char *, kEraCount> EraNames{"Reiwa", "Heisei", "Showa",  "Taisho",
                                                   "Meiji", "Komei",  "Ninko", "Kokaku"};
// The three reigns before Meiji are written with an en dash.
const std::array<const char *, kEraCount> EraRanges{"2019-",     "1989-2019", "1926-1989",          "1912-1926",
                                                    "1867-1912", "1846\u20131867", "1817\u20131846", "1780\u20131817"};
const std::array<const char *, kEraCount> EmperorNames{"Naruhito",  "Akihito", "Hirohito", "Yoshihito",
                                                       "Mutsuhito", "Osahito", "Ayahito",  "Tomohito"};

namespace {

bool validPeriod(int p)
{
    return p >= 0 && p < kEraCount;
}

} // namespace

int eraLength(int p, int currentYear)
{
    if (!validPeriod(p))
        return 0;
    if (EraLengths[std::size_t(p)] > 0)
        return EraLengths[std::size_t(p)];
    return std::max(1, currentYear - EraFirstYears[std::size_t(p)] + 1);
}

int westernYear(int p, int k)
{
    return EraFirstYears[std::size_t(p)] + k - 1;
}

bool readsRightToLeft(int western)
{
    return western < kFirstLeftToRightYear;
}

EraNumerals EraNumeralGlyphs(int k)
{
    if (k == 1)
        return {kFirstYearGlyph, kNoGlyph, kNoGlyph};
    if (k < 1 || k > 99)
        return {kNoGlyph, kNoGlyph, kNoGlyph};
    if (k < 10)
        return {k, kNoGlyph, kNoGlyph};
    if (k == 10)
        return {kTenGlyph, kNoGlyph, kNoGlyph};
    if (k < 20)
        return {kTenGlyph, k - 10, kNoGlyph};
    if (k % 10 == 0)
        return {k / 10, kTenGlyph, kNoGlyph};
    return {k / 10, kTenGlyph, k % 10};
}

EraSequence EraYearGlyphs(int p, int k)
{
    EraSequence sequence;
    sequence.fill(kNoGlyph);
    const EraNumerals numerals = EraNumeralGlyphs(k);
    if (!validPeriod(p) || numerals[0] == kNoGlyph)
        return sequence;
    std::size_t next = 0;
    sequence[next++] = 12 + 2 * p;
    sequence[next++] = 13 + 2 * p;
    for (int numeral : numerals) {
        if (numeral != kNoGlyph)
            sequence[next++] = numeral;
    }
    sequence[next] = kYearSignGlyph;
    if (readsRightToLeft(westernYear(p, k)))
        std::reverse(sequence.begin(), sequence.end());
    return sequence;
}

QList<int> listItemGlyphs(int p, int k)
{
    EraNumerals numerals = EraNumeralGlyphs(k);
    if (readsRightToLeft(westernYear(p, k)))
        std::swap(numerals[0], numerals[2]);
    QList<int> glyphs;
    for (int numeral : numerals) {
        if (numeral != kNoGlyph)
            glyphs.append(numeral);
    }
    return glyphs;
}

QString listItemText(int p, int k)
{
    return QStringLiteral("%1 (%2)").arg(k).arg(westernYear(p, k));
}

std::array<int, 6> packedSlots(const EraSequence &sequence)
{
    std::array<int, 6> positions;
    int next = 0;
    for (std::size_t i = 0; i < sequence.size(); ++i)
        positions[i] = sequence[i] == kNoGlyph ? -1 : next++;
    return positions;
}

int movedPeriod(int p, PeriodMove move)
{
    switch (move) {
    case PeriodMove::Back:
        return (p + 1) % kEraCount;
    case PeriodMove::Next:
        return (p + kEraCount - 1) % kEraCount;
    case PeriodMove::Stay:
        break;
    }
    return p;
}

int keptPosition(int position, int newLength)
{
    return position >= 0 && position < newLength ? position : 0;
}

EraYear eraOfYear(int western)
{
    for (int p = 0; p < kEraCount; ++p) {
        if (western >= EraFirstYears[std::size_t(p)])
            return {p, western - EraFirstYears[std::size_t(p)] + 1};
    }
    return {};
}

QString eraCaption(int p)
{
    if (!validPeriod(p))
        return {};
    return QString::fromLatin1(EraNames[std::size_t(p)]) + QStringLiteral(": ")
           + QString::fromUtf8(EraRanges[std::size_t(p)]);
}
