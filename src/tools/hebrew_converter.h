// The Hebrew converter's logic: Jewish years of the sixth millennium written in letters, their
// names, the picture's layout, the letter keyboard's button groups and the two year edits.
// No widgets.
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <bitset>

constexpr int kHebrewLetterCount = 22;
// Jewish year = Gregorian year + this.
constexpr int kHebrewYearOffset = 3760;
constexpr int kFirstHebrewYear = 5000;
constexpr int kLastHebrewYear = 5999;

// The value of each letter button, by its Tag (also its glyph).
extern const std::array<int, kHebrewLetterCount> HebrewLetterValues;
// The names of the unit letters 1 to 9.
extern const std::array<const char *, 9> HebrewUnitNames;

// The glyphs besides the letters: the mark before a year's last letter (or after a single
// letter) and the thousands written before every year.
constexpr int kHebrewMarkGlyph = 22;
constexpr int kHebrewThousandsGlyph = 23;
constexpr int kHebrewGlyphWidth = 125;
constexpr int kHebrewGlyphHeight = 170;
// What shows of the mark: the next letter is drawn over the rest of its cell.
constexpr int kHebrewMarkGap = 52;

// The letters (Tags) of Jewish year `year`, largest first; none outside 5000 to 5999 and for the
// millennium's first year. 15 and 16 are tet-vav and tet-zayin.
QList<int> hebrewYearLetters(int year);
// The letters' names joined by "-"; 15 and 16 are one name each.
QString hebrewYearNames(int year);

struct HebrewGlyphPlace {
    int glyph;
    int x;
    bool operator==(const HebrewGlyphPlace &) const = default;
};

// The picture of a year's letters, 170 pixels high: the last letter at the left, the mark after
// it, the other letters to its right and the thousands at the right-hand end, so that it reads
// from right to left as written. Places are in drawing order; a later glyph covers an earlier
// one's cell where they overlap. Width 0 when there are no letters.
struct HebrewPictureLayout {
    int width = 0;
    QList<HebrewGlyphPlace> glyphs;
};
HebrewPictureLayout hebrewPictureLayout(const QList<int> &letters);

// The letter keyboard: which buttons are down, by Tag.
using HebrewButtons = std::bitset<kHebrewLetterCount>;

// The buttons down after a click on button `tag`: the grouped toggles (at most one down per
// group, a click on a down button releases it), then the units' rule (1, 2, 3, 4, 7 and 8 release
// 5, 6 and 9, and the other way round) and the hundreds' rule (a fourth hundred releases the
// other three).
HebrewButtons clickHebrewButton(HebrewButtons down, int tag);
// The buttons that show a year's letters.
HebrewButtons hebrewButtonsOf(const QList<int> &letters);
// 5000 plus the values of the buttons down.
int hebrewButtonsYear(HebrewButtons down);

// Letters joined in a way the keyboard allows but that is not how years are written: 5 or 6 with
// 10, or with 9 and one of 20 to 80.
bool hebrewWrongSyntax(HebrewButtons down);

// The year edits: what the Jewish edit shows for a Gregorian year (nothing outside 0 to 999) and
// what the Gregorian edit shows for a Jewish year without its thousands.
QString jewishEditText(int gregorian);
QString gregorianEditText(int jewish);
