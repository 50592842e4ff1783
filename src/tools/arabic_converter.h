// The Arabic and Persian converter's logic: years between A.D. and the lunar Hijri (A.H.), solar
// Hijri (S.H.) and M.S. eras, the glyph of a digit in the Arab or the Persian script, and the
// dates grid's pictures of a year. No widgets.
#pragma once

#include <QList>
#include <QString>

enum class ArabEra { AH = 0, SH = 1, MS = 2 };
constexpr int kArabEraCount = 3;

// The era's abbreviation, as the era chooser and the dates grid write it.
const char *arabEraName(ArabEra era);

// Era year to A.D. and back; the lunar years convert by the ratio of the mean years, rounded to
// the nearest year, a half to the even one.
int ToWesternYear(ArabEra era, int year);
int FromWesternYear(ArabEra era, int western);
// Whether a number composed on the keypad is taken as a year of `era` rather than A.D.
bool countsAsEraYear(ArabEra era, int number);

// The image list's glyph for `digit`: the Persian script draws 4 and 6 with glyphs 10 and 11, the
// Arab script 5 with glyph 12; glyph 5 is the Persian five.
int arabicGlyphIndex(bool persian, int digit);

// A dates grid cell's picture: the number written right-aligned in four places, each digit's
// glyph at its place's x.
constexpr int kArabicCellWidth = 700;
constexpr int kArabicCellHeight = 170;
struct ArabicGlyphPlace {
    int glyph;
    int x;
    bool operator==(const ArabicGlyphPlace &) const = default;
};
QList<ArabicGlyphPlace> arabicCellGlyphs(int number, bool persian);

// The dates grid's columns: A.H., S.H., M.S. (pictures of the year in that era) and A.D. (text).
constexpr int kArabicDatesColumns = 4;
constexpr int kArabicWesternColumn = 3;
QString arabicDatesTitle(int column);
// The number a dates cell shows for the A.D. year `western`.
int arabicDatesYear(int column, int western);
