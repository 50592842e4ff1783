// Amounts, dates, places and descriptions fill a long report, many texts once each, and laying
// every one out through QTextLayout costs a PDF more than writing it. Where a font shapes a
// text's characters beside each other as each alone, kerning aside, its glyphs are the
// characters' own side by side, each pair moved by its kerning, so they are placed from a table.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <unordered_set>
#include <vector>

// What an OpenType font may shape otherwise within a run of three glyphs or more than a pair
// shows: the glyphs its contextual and chained substitutions and placements may change, its
// random alternates and the first glyphs of its pairs that move their second (marked by glyph
// index), and the first two glyphs of its ligatures of three or more (as first << 16 |
// second). Only the lookups a Latin text goes through count, and only the rules
// whose every place may hold a glyph of `present` (by glyph index; any glyph when empty).
// `gsub` and `gpos` are the font's tables of those names.
struct ContextShaping {
    std::vector<bool> glyphs;
    std::unordered_set<quint32> pairs;
};
ContextShaping glyphsShapedInContext(const QByteArray &gsub, const QByteArray &gpos,
                                     const std::vector<bool> &present = {});

class PlainGlyphs
{
public:
    // Measures `font` as QTextLayout lays it out; each character and each pair of them is
    // tried as it first comes. A character missing from the font, or shaped otherwise beside
    // another, is left to QTextLayout, as is a pair whose glyphs change together.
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
    // Whether `text` can be placed from the table (the font is usable, the text is not empty,
    // ends in no space, and is made of Latin-1 characters placed plainly one after the
    // other), and the widths of its line then.
    bool measure(QStringView text, Widths &widths);
    // The glyphs of a text measure() took, on one line whose top is at 0 and left at `left`,
    // as QTextLine::glyphRuns() gives them.
    QGlyphRun run(QStringView text, qreal left) const;

private:
    static constexpr char16_t kFirst = 0x20;
    static constexpr char16_t kLast = 0xff;
    static constexpr std::size_t kSlots = kLast - kFirst + 1;
    static int slotOf(QChar c);

    enum class Known : quint8 { NotYet, Plain, Shaped };
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        qreal overhang = 0; // how far it reaches past its advance
        Known known = Known::NotYet;
    };
    bool plain(int slot);
    bool plain(int first, int second);

    QFont m_font;
    QRawFont m_raw;
    bool m_usable = false;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    qreal m_leading = 0;
    qreal m_baseline = 0;
    ContextShaping m_inContext;
    std::array<Glyph, kSlots> m_glyphs{};
    // Of two characters, by their slots: whether they are placed plainly together, and what
    // the second moves by (its kerning) when it follows the first.
    std::vector<Known> m_pairs;
    std::vector<qreal> m_kerning;
};
