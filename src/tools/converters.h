// The date and numeral converters' shared logic: the years of the selected series for the dates
// page, and the keypad converters (Burmese, Thai, Bengali, Nepali, Arabic and Persian): their
// eras, the four digit slots of the keypad and the sizes of their glyph pictures. No widgets.
#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <array>

struct tPriceInfo;

// Years a dates page can show; others are not dates of these calendars' coins.
constexpr int kFirstSeriesYear = 1401;
constexpr int kLastSeriesYear = 2499;

// The years of CurrPriceList's entries within kFirstSeriesYear to kLastSeriesYear, each once,
// in the order of their first entry.
QList<int> CollectSeriesYears(const QList<tPriceInfo *> &CurrPriceList);

// Width of a dates grid column of `percent` of the grid's client width.
int datesColumnWidth(int clientWidth, int percent);

// A number read from a year edit: 0 when empty or not a number.
int readYearText(const QString &text);

// Arabic has three eras (arabic_converter.h); its row here holds the window's frame, its glyphs
// and its grid, and converts by the era the window starts with, A.H.
enum class KeypadScript { Burmese, Thai, Bengali, Nepali, Arabic };

struct KeypadConverter {
    KeypadScript script;
    const char *className;     // the window's class, also its object name
    const char *captionKey;    // section "Dates"
    const char *designCaption; // the caption's default
    bool hasEra;               // Bengali converts nothing: one edit of western years
    int eraOffset;             // native = A.D. + eraOffset
    int glyphCount;            // glyphs in the window's image list
    int glyphWidth;
    int glyphHeight;
    const char *eraLabel;      // the native edit's label
    const char *legend;        // Label4
    bool collectOnActivate;    // the dates page follows the series selected meanwhile
    int columnCount;
    std::array<const char *, 4> columnTitles;
    std::array<int, 4> columnPercents;
};

const KeypadConverter &keypadConverter(KeypadScript script);

int ToWesternYear(const KeypadConverter &converter, int native);
int FromWesternYear(const KeypadConverter &converter, int western);
// Whether a number composed on the keypad is taken as an era year rather than A.D.
bool countsAsNative(const KeypadConverter &converter, int number);

// The image list's glyph for `digit`; the Nepali alternate styles draw 1, 5 and 9 with glyphs
// 10 to 12; for Arabic the alternate styles are the Persian script.
int glyphIndex(const KeypadConverter &converter, int digit, bool alternateStyles);

// A keypad glyph's size on a button of client width `buttonClientWidth`.
QSize keypadGlyphSize(const KeypadConverter &converter, int buttonClientWidth);
// Width of a four-digit picture drawn into a dates grid cell of height `cellHeight`.
int datesPictureWidth(const KeypadConverter &converter, int cellHeight);

// The keypad's four digit slots in reading order; -1 is an empty slot.
using tCharnums = std::array<int, 4>;
constexpr tCharnums kEmptyKeys{-1, -1, -1, -1};

// The digits of n (1 to 9999) from the first slot, most significant first; otherwise empty.
tCharnums SplitDigits(int n);
// A key press: filled slots squeezed to the front, the first dropped when all four are full,
// `digit` put into the first empty slot.
void pressKey(tCharnums &KeyList, int digit);
// The number the filled slots spell.
int composedNumber(const tCharnums &KeyList);

// The dates grid's texts: the title row (row 0) and the western-digit columns 1 and 2 of the
// year `year`; column 0 is a picture and has no text.
QString datesTitle(const KeypadConverter &converter, int column);
QString datesCellText(const KeypadConverter &converter, int column, int year);
// The year whose digits a dates row shows in the script.
int datesScriptYear(const KeypadConverter &converter, int year);
