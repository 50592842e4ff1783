// Amounts, counts and dates ("$1,234.56", "12/31/1999") fill a long report, nearly each text
// once, and laying every one out through QTextLayout costs a PDF more than writing it. In a
// font where none of their characters is shaped otherwise beside another than alone, kerning
// aside, such a text's glyphs are the characters' own glyphs side by side, moved by the kerning
// of each pair, so they are placed from a table.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <vector>

// The glyphs an OpenType font may shape otherwise within a run of three or more: those its
// contextual and chained substitutions and placements may change, and the first glyphs of its
// ligatures of three or more, marked by glyph index. `gsub` and `gpos` are the font's tables of
// those names.
std::vector<bool> glyphsShapedInContext(const QByteArray &gsub, const QByteArray &gpos);

class PlainGlyphs
{
public:
    // Measures the characters in `font` as QTextLayout lays them out and tries every pair of
    // them with their kerning; a character missing from the font, or shaped otherwise beside
    // another, is left to QTextLayout.
    explicit PlainGlyphs(const QFont &font);

    const QFont &font() const { return m_font; }
    bool usable() const { return m_usable; }
    // The line QTextLayout makes of such a text, in this font, left to right: its ascent and
    // descent.
    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }
    // The font's leading, as QFontMetricsF gives it.
    qreal leading() const { return m_leading; }

    // A line's widths as QTextLine gives them: naturalTextWidth() and horizontalAdvance().
    struct Widths {
        qreal natural = 0;
        qreal advance = 0;
    };
    // Whether `text` is made of such characters only (and the font is usable), and the widths
    // of its line then.
    bool measure(QStringView text, Widths &widths) const;
    // The glyphs of a text measure() took, on one line whose top is at 0 and left at `left`,
    // as QTextLine::glyphRuns() gives them.
    QGlyphRun run(QStringView text, qreal left) const;

private:
    static constexpr char16_t kFirst = u'#';
    static constexpr char16_t kLast = u':';
    static int slotOf(QChar c);

    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        qreal overhang = 0; // how far it reaches past its advance

    };
    QFont m_font;
    QRawFont m_raw;
    bool m_usable = false;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    qreal m_leading = 0;
    qreal m_baseline = 0;
    std::array<Glyph, kLast - kFirst + 1> m_glyphs{};
    std::array<bool, kLast - kFirst + 1> m_plain{};
    // What the second of two characters moves by when it follows the first.
    std::array<std::array<qreal, kLast - kFirst + 1>, kLast - kFirst + 1> m_kerning{};
};
