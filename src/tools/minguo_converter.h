// The Minguo converter's logic: how a Minguo year (the Republic of China's year count) is written
// with the numeral glyphs, its western year and issuing state, and where the window's year
// panels stand. No widgets.
#pragma once

#include <QList>
#include <QString>

constexpr int kMinguoFirstYear = 1;
constexpr int kMinguoLastYear = 99;

// Glyphs of the Minguo image list besides the numerals (0 ten, 1 to 9 one to nine).
constexpr int kMinguoYearSign = 10;   // drawn left of the year
constexpr int kMinguoFirstHeading = 11; // 11 to 14, the state's name, right of the year
constexpr int kMinguoHeadingCount = 4;

// The numeral glyphs of Minguo year m (1 to 99) in drawing order from the left; read from the
// right they give the numeral: 23 is 3, ten, 2; 15 is 5, ten; 10 is ten alone; 20 is ten, 2.
QList<int> minguoNumeralGlyphs(int m);

int minguoWesternYear(int m);
// Key (section "Dates") and English name of the state that issued coins in year m: "China"
// before 1949, "Taiwan" from then on.
const char *minguoStateKey(int m);
// A list item's text: "m (western year)".
QString minguoItemText(int m);

// A glyph slot's width in a picture of height `imageHeight`.
int minguoSlotWidth(int imageHeight);

// Where the year's panel and the heading panel to its right stand once year m is drawn into a
// picture of height `imageHeight`: the year's panel is as wide as the glyphs used plus its
// border, the heading panel 6 pixels right of it.
struct MinguoPanels {
    int yearPanelWidth;
    int headingPanelLeft;
};
MinguoPanels minguoPanelGeometry(int m, int imageHeight, int yearPanelLeft);
