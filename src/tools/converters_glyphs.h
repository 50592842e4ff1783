// Where the converters' glyph pictures come from: each image list is drawn at build time from a
// font, black on white, one cell per glyph side by side in a strip. The keypads' lists are runs of
// digits; the lettered scripts' lists are letters and marks on one baseline.
#pragma once

#include "tools/converters.h"

#include <array>
#include <span>

struct GlyphSource {
    const char *family;  // asked of fontconfig by name
    const char *package; // the Debian package that brings the family
    char32_t firstCodePoint;
    std::array<int, 3> digits; // for a short run: the digits drawn, in order; empty for 0 to 9
};

struct GlyphList {
    KeypadScript script;
    const char *resource; // the strip's name under :/converters/
    std::array<GlyphSource, 2> sources; // drawn one after the other; an empty family ends the list
};

inline constexpr GlyphList kGlyphLists[] = {
    {KeypadScript::Burmese, "burmese.png", {{{"Noto Sans Myanmar", "fonts-noto-core", 0x1040, {}}, {}}}},
    {KeypadScript::Thai, "thai.png", {{{"Noto Sans Thai", "fonts-noto-core", 0x0E50, {}}, {}}}},
    {KeypadScript::Bengali, "bengali.png", {{{"Noto Sans Bengali", "fonts-noto-core", 0x09E6, {}}, {}}}},
    // Glyphs 10 to 12: the Nepali forms of 1, 5 and 9, which this family draws for its digits.
    {KeypadScript::Nepali,
     "nepali.png",
     {{{"Noto Sans Devanagari", "fonts-noto-core", 0x0966, {}},
       {"Lohit Nepali", "fonts-lohit-deva-nepali", 0x0966, {1, 5, 9}}}}},
};

// The code points a glyph list draws, glyph by glyph.
inline std::array<char32_t, 13> glyphCodePoints(const GlyphList &list, int &count)
{
    std::array<char32_t, 13> points{};
    count = 0;
    for (const GlyphSource &source : list.sources) {
        if (!source.family)
            break;
        if (source.digits[0] == 0 && source.digits[1] == 0) {
            for (int digit = 0; digit < 10; ++digit)
                points[std::size_t(count++)] = source.firstCodePoint + char32_t(digit);
        } else {
            for (int digit : source.digits)
                points[std::size_t(count++)] = source.firstCodePoint + char32_t(digit);
        }
    }
    return points;
}

inline const GlyphList &glyphList(KeypadScript script)
{
    for (const GlyphList &list : kGlyphLists) {
        if (list.script == script)
            return list;
    }
    return kGlyphLists[0];
}

// A glyph of a lettered script: one or more code points drawn as one picture, fitted into the
// first `width` pixels of its cell (the whole cell when 0).
struct LetterGlyph {
    const char32_t *text;
    int width;
};

// Letters and marks of one font on a common baseline at one scale, so that a row of cells reads
// as the script is written; a glyph too wide for its part of the cell alone is drawn smaller.
struct LetterGlyphList {
    const char *resource; // the strip's name under :/converters/
    const char *family;
    const char *package;
    int glyphWidth;
    int glyphHeight;
    std::span<const LetterGlyph> glyphs;
};

// Hebrew: the 22 letters in the order of their values (no final forms: years use none), the
// gershayim shown in the 52-pixel gap before a year's last letter, and hay with geresh for the
// thousands, written before every year.
inline constexpr LetterGlyph kHebrewGlyphs[] = {
    {U"\u05D0", 0}, {U"\u05D1", 0}, {U"\u05D2", 0}, {U"\u05D3", 0}, {U"\u05D4", 0}, {U"\u05D5", 0},
    {U"\u05D6", 0}, {U"\u05D7", 0}, {U"\u05D8", 0}, {U"\u05D9", 0}, {U"\u05DB", 0}, {U"\u05DC", 0},
    {U"\u05DE", 0}, {U"\u05E0", 0}, {U"\u05E1", 0}, {U"\u05E2", 0}, {U"\u05E4", 0}, {U"\u05E6", 0},
    {U"\u05E7", 0}, {U"\u05E8", 0}, {U"\u05E9", 0}, {U"\u05EA", 0}, {U"\u05F4", 52}, {U"\u05D4\u05F3", 0},
};
inline constexpr LetterGlyphList kHebrewGlyphList{"hebrew.png", "Noto Serif Hebrew", "fonts-noto-core", 125, 170,
                                                  kHebrewGlyphs};

// Japanese: the numeral ten, one to nine, the year sign, the first-year sign, then the two
// characters of each era's name, newest era first.
inline constexpr LetterGlyph kJapaneseGlyphs[] = {
    {U"十", 0}, {U"一", 0}, {U"二", 0}, {U"三", 0}, {U"四", 0}, {U"五", 0}, {U"六", 0},
    {U"七", 0}, {U"八", 0}, {U"九", 0}, {U"年", 0}, {U"元", 0}, {U"令", 0}, {U"和", 0},
    {U"平", 0}, {U"成", 0}, {U"昭", 0}, {U"和", 0}, {U"大", 0}, {U"正", 0}, {U"明", 0},
    {U"治", 0}, {U"孝", 0}, {U"明", 0}, {U"仁", 0}, {U"孝", 0}, {U"光", 0}, {U"格", 0},
};
inline constexpr LetterGlyphList kJapaneseGlyphList{"japanese.png", "Noto Serif CJK JP", "fonts-noto-cjk", 200, 200,
                                                    kJapaneseGlyphs};

// The Japanese converter's era pictures, one per era side by side in a strip: the era's two
// name characters (from kJapaneseGlyphs) large, one above the other.
inline constexpr const char *kEraPicturesResource = "japanese_periods.png";
inline constexpr int kEraPictureWidth = 191;
inline constexpr int kEraPictureHeight = 284;


// Arabic and Persian: the Arabic-Indic digits, but glyph 5 the Persian five; then the Persian
// four and six (10, 11) and the Arabic five (12), so that each script shows its own 4, 5 and 6.
// The Naskh family draws the Persian six (and seven and nine) unlike the Arabic and Persian
// digits' shared shapes elsewhere; this family draws only 4, 5 and 6 apart.
inline constexpr LetterGlyph kArabicGlyphs[] = {
    {U"\u0660", 0}, {U"\u0661", 0}, {U"\u0662", 0}, {U"\u0663", 0}, {U"\u0664", 0}, {U"\u06F5", 0}, {U"\u0666", 0},
    {U"\u0667", 0}, {U"\u0668", 0}, {U"\u0669", 0}, {U"\u06F4", 0}, {U"\u06F6", 0}, {U"\u0665", 0},
};
inline constexpr LetterGlyphList kArabicGlyphList{"arabic.png", "Noto Sans Arabic", "fonts-noto-core", 125, 170,
                                                  kArabicGlyphs};

// Minguo: 0 ten, 1 to 9 one to nine, 10 the year sign, 11 to 14 the state's name 國民華中 from
// the left, so that the row reads 中華民國 ... 年 from the right as on the coins.
inline constexpr LetterGlyph kMinguoGlyphs[] = {
    {U"\u5341", 0}, {U"\u4E00", 0}, {U"\u4E8C", 0}, {U"\u4E09", 0}, {U"\u56DB", 0},
    {U"\u4E94", 0}, {U"\u516D", 0}, {U"\u4E03", 0}, {U"\u516B", 0}, {U"\u4E5D", 0},
    {U"\u5E74", 0}, {U"\u570B", 0}, {U"\u6C11", 0}, {U"\u83EF", 0}, {U"\u4E2D", 0},
};
inline constexpr LetterGlyphList kMinguoGlyphList{"minguo.png", "Noto Serif CJK TC", "fonts-noto-cjk", 160, 200,
                                                  kMinguoGlyphs};

inline constexpr const LetterGlyphList *kLetterGlyphLists[] = {
    &kHebrewGlyphList,
    &kJapaneseGlyphList,
    &kArabicGlyphList,
    &kMinguoGlyphList,
};
