// The Japanese era converter's logic: the periods (newest first), the year written in Japanese
// numerals with the era name and the year sign, the reading direction of an inscription, and
// which period and era year a western year falls in. No widgets.
//
// Glyph indexes are those of the converter's image list: 0 the numeral ten, 1 to 9 the numerals
// one to nine, 10 the year sign, 11 the sign of an era's first year, 12 + 2p and 13 + 2p the two
// characters of period p's name.
#pragma once

#include <QList>
#include <QString>

#include <array>

constexpr int kEraCount = 8;
constexpr int kNoGlyph = 255;
constexpr int kEraGlyphCount = 12 + 2 * kEraCount;

constexpr int kTenGlyph = 0;
constexpr int kYearSignGlyph = 10;
constexpr int kFirstYearGlyph = 11;

// Inscriptions of years before this one read from right to left.
constexpr int kFirstLeftToRightYear = 1948;

// The period tables, indexed by EmperorIndex, 0 the newest period (Reiwa).
extern const std::array<int, kEraCount> EraFirstYears;
// Years in a period's list; 0 for the newest, whose list runs to the current year (eraLength).
extern const std::array<int, kEraCount> EraLengths;
extern const std::array<const char *, kEraCount> EraNames;
extern const std::array<const char *, kEraCount> EraRanges; // UTF-8
extern const std::array<const char *, kEraCount> EmperorNames;

// The number of years period p's list holds; the newest period's runs to `currentYear`.
int eraLength(int p, int currentYear);

// The western year of era year k of period p.
int westernYear(int p, int k);
// Whether an inscription of that year reads from right to left.
bool readsRightToLeft(int western);

// Up to three numeral glyphs of era year k in reading order, kNoGlyph for none: the first year
// is the first-year sign; years up to 99 by ten and the units (21 is two, ten, one). Other years
// have no numerals.
using EraNumerals = std::array<int, 3>;
EraNumerals EraNumeralGlyphs(int k);

// The six glyphs an inscription of era year k of period p shows: the era name, the numerals
// and the year sign, reversed for years read from right to left; kNoGlyph fills the rest. All
// kNoGlyph for p < 0 and for a year without numerals.
using EraSequence = std::array<int, 6>;
EraSequence EraYearGlyphs(int p, int k);

// A list item's numeral glyphs in drawing order, packed from the left: the first and third
// exchanged for years read from right to left, the empty ones left out.
QList<int> listItemGlyphs(int p, int k);
// A list item's text: "k (western year)".
QString listItemText(int p, int k);

// Where the glyphs of a sequence go in a picture of six slots: the slot of each entry, packed
// from the left in sequence order, -1 for an empty entry.
std::array<int, 6> packedSlots(const EraSequence &sequence);

// The period changes of the Back and Next buttons: Back to the older period, Next to the newer,
// both wrapping round.
enum class PeriodMove { Stay, Back, Next };
int movedPeriod(int p, PeriodMove move);
// The list position after a period change: kept when the new list is long enough, else the
// first year.
int keptPosition(int position, int newLength);

// The period and era year a western year falls in: the newest period whose first year is not
// after it. Period -1 before the oldest period.
struct EraYear {
    int period = -1;
    int year = 0;
};
EraYear eraOfYear(int western);

// Period p's caption: "name: range".
QString eraCaption(int p);
