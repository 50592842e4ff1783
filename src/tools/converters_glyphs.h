// Where the keypad converters' glyph pictures come from: each image list is drawn at build time
// from a font's digits, black on white, one cell per glyph side by side in a strip.
#pragma once

#include "tools/converters.h"

#include <array>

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
