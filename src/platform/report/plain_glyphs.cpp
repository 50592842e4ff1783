#include "platform/report/plain_glyphs.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <string_view>

namespace {

// The one line of `text` as the page painter lays a text out: left to right, never wrapped.
struct Line {
    qreal naturalWidth = 0;
    qreal advance = 0;
    qreal ascent = 0;
    qreal descent = 0;
    QList<QGlyphRun> runs;
};

Line layOutLine(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return {line.naturalTextWidth(), line.horizontalAdvance(), line.ascent(), line.descent(), line.glyphRuns()};
}

// Big-endian reads within an OpenType table; 0 past its end, which no offset of a sound table
// points to and which the walk below then takes for an empty list. A damaged table can make
// its lists overlap without end: the walk has a budget of steps, and a table it does not finish
// marks every glyph.
struct TableReader {
    const QByteArray &table;
    std::size_t &steps;
    static constexpr std::size_t kSteps = 1 << 22;
    bool spent() { return ++steps > kSteps; }
    // The count at `at` of a list of `size`-byte elements after it, no more than fit.
    quint32 count(qsizetype at, qsizetype size) const
    {
        const qsizetype fit = at >= 0 && at + 2 <= table.size() ? (table.size() - at - 2) / size : 0;
        return quint32(std::min<qsizetype>(u16(at), fit));
    }
    quint32 u16(qsizetype at) const
    {
        if (at < 0 || at + 2 > table.size())
            return 0;
        return quint32(quint8(table[at])) << 8 | quint8(table[at + 1]);
    }
    quint32 u32(qsizetype at) const { return u16(at) << 16 | u16(at + 2); }
};

// Hands `use` the glyphs of a coverage table in coverage order, until it returns false; no
// more than a font can have.
template <typename Use>
void forEachCovered(TableReader &read, qsizetype at, Use &&use)
{
    const quint32 format = read.u16(at);
    if (format == 1) {
        const quint32 count = read.count(at + 2, 2);
        for (quint32 i = 0; i < count; ++i) {
            if (read.spent() || !use(read.u16(at + 4 + 2 * qsizetype(i))))
                return;
        }
    } else if (format == 2) {
        const quint32 count = read.count(at + 2, 6);
        for (quint32 i = 0; i < count; ++i) {
            const qsizetype range = at + 4 + 6 * qsizetype(i);
            for (quint32 glyph = read.u16(range); glyph <= read.u16(range + 2); ++glyph) {
                if (read.spent() || !use(glyph))
                    return;
            }
        }
    }
}

} // namespace

std::vector<bool> glyphsShapedInContext(const QByteArray &gsub, const QByteArray &gpos)
{
    std::vector<bool> glyphs(0x10000, false);
    const auto mark = [&glyphs](quint32 glyph) {
        glyphs[glyph] = true;
        return true;
    };
    std::size_t steps = 0;
    for (const bool substitution : {true, false}) {
        TableReader read{substitution ? gsub : gpos, steps};
        if (read.table.isEmpty())
            continue;
        const qsizetype lookups = read.u16(8);
        const quint32 lookupCount = read.count(lookups, 2);
        for (quint32 l = 0; l < lookupCount; ++l) {
            const qsizetype lookup = lookups + read.u16(lookups + 2 + 2 * qsizetype(l));
            quint32 type = read.u16(lookup);
            const quint32 subtables = read.count(lookup + 4, 2);
            for (quint32 t = 0; t < subtables && !read.spent(); ++t) {
                qsizetype subtable = lookup + read.u16(lookup + 6 + 2 * qsizetype(t));
                quint32 subtableType = type;
                if ((substitution && type == 7) || (!substitution && type == 9)) {
                    subtableType = read.u16(subtable + 2);
                    subtable += read.u32(subtable + 4);
                }
                const quint32 format = read.u16(subtable);
                const bool context = substitution ? subtableType == 5 || subtableType == 6 || subtableType == 8
                                                  : subtableType == 7 || subtableType == 8;
                if (context && format == 3 && subtableType == (substitution ? 5u : 7u)) {
                    // Every input position has a coverage of its own.
                    const quint32 count = read.count(subtable + 2, 2);
                    for (quint32 i = 0; i < count; ++i)
                        forEachCovered(read, subtable + read.u16(subtable + 6 + 2 * qsizetype(i)), mark);
                } else if (context && format == 3) {
                    const qsizetype backtrack = read.u16(subtable + 2);
                    const qsizetype input = subtable + 4 + 2 * backtrack;
                    const quint32 count = read.count(input, 2);
                    for (quint32 i = 0; i < count; ++i)
                        forEachCovered(read, subtable + read.u16(input + 2 + 2 * qsizetype(i)), mark);
                } else if (context) {
                    // A rule starts at a glyph of this coverage, and may change any glyph of its
                    // input from there.
                    forEachCovered(read, subtable + read.u16(subtable + 2), mark);
                } else if (substitution && subtableType == 4 && format == 1) {
                    // Ligatures of two glyphs show in a pair; longer ones only in a longer text.
                    // The n-th set holds the ligatures of the n-th glyph covered.
                    const quint32 sets = read.count(subtable + 4, 2);
                    quint32 i = 0;
                    forEachCovered(read, subtable + read.u16(subtable + 2), [&](quint32 glyph) {
                        if (i >= sets)
                            return false;
                        const qsizetype set = subtable + read.u16(subtable + 6 + 2 * qsizetype(i++));
                        const quint32 ligatures = read.count(set, 2);
                        for (quint32 k = 0; k < ligatures && !read.spent(); ++k) {
                            if (read.u16(set + read.u16(set + 2 + 2 * qsizetype(k)) + 2) > 2) {
                                glyphs[glyph] = true;
                                break;
                            }
                        }
                        return true;
                    });
                }
            }
        }
    }
    if (steps > TableReader::kSteps)
        glyphs.assign(glyphs.size(), true);
    return glyphs;
}

int PlainGlyphs::slotOf(QChar c)
{
    return c.unicode() >= kFirst && c.unicode() <= kLast ? c.unicode() - kFirst : -1;
}

PlainGlyphs::PlainGlyphs(const QFont &font) : m_font(font), m_leading(QFontMetricsF(font).leading())
{
    // Letters and the rest stay with QTextLayout: their kerning and ligatures are the rule.
    static constexpr char16_t kCandidates[] = u"#$%()+,-./0123456789:";
    std::vector<bool> inContext;
    bool first = true;
    for (const char16_t c : std::u16string_view(kCandidates)) {
        const Line line = layOutLine(font, QString(QChar(c)));
        if (line.runs.size() != 1 || line.runs[0].glyphIndexes().size() != 1)
            continue;
        const QGlyphRun &run = line.runs[0];
        if (run.glyphIndexes()[0] == 0 || run.positions()[0].x() != 0 || line.naturalWidth < line.advance)
            continue;
        if (first) {
            m_raw = run.rawFont();
            inContext = glyphsShapedInContext(m_raw.fontTable("GSUB"), m_raw.fontTable("GPOS"));
            m_ascent = line.ascent;
            m_descent = line.descent;
            m_baseline = run.positions()[0].y();
            first = false;
        } else if (!(run.rawFont() == m_raw) || line.ascent != m_ascent || line.descent != m_descent
                   || run.positions()[0].y() != m_baseline) {
            // Drawn from another font than the rest: not one run with them.
            continue;
        }
        const int slot = slotOf(QChar(c));
        // A glyph that reaches past its advance (an italic's) widens a line it ends.
        m_glyphs[slot] = {run.glyphIndexes()[0], line.advance, line.naturalWidth - line.advance};
        m_plain[slot] = true;
    }
    // Two characters shaped together must come out as each alone, side by side, but for their
    // kerning: no ligature, no contextual form.
    for (const char16_t a : std::u16string_view(kCandidates)) {
        for (const char16_t b : std::u16string_view(kCandidates)) {
            const int slotA = slotOf(QChar(a));
            const int slotB = slotOf(QChar(b));
            if (!m_plain[slotA] || !m_plain[slotB])
                continue;
            const char16_t pair[] = {a, b};
            const Line line = layOutLine(font, QString(reinterpret_cast<const QChar *>(pair), 2));
            const Glyph &glyphA = m_glyphs[slotA];
            const Glyph &glyphB = m_glyphs[slotB];
            bool same = line.runs.size() == 1 && line.ascent == m_ascent && line.descent == m_descent;
            if (same) {
                // Kerning moves the second glyph and widens or narrows the line by as much.
                const QGlyphRun &run = line.runs[0];
                const QList<QPointF> positions = run.positions();
                same = run.rawFont() == m_raw && run.glyphIndexes() == QList<quint32>{glyphA.index, glyphB.index}
                    && positions.size() == 2 && positions[0] == QPointF(0, m_baseline) && positions[1].y() == m_baseline;
                if (same) {
                    const qreal kern = positions[1].x() - glyphA.advance;
                    const qreal advance = glyphA.advance + kern + glyphB.advance;
                    same = line.advance == advance && line.naturalWidth == advance + glyphB.overhang;
                    m_kerning[std::size_t(slotA)][std::size_t(slotB)] = kern;
                }
            }
            if (!same) {
                m_plain[slotA] = false;
                m_plain[slotB] = false;
            }
        }
    }
    m_usable = !first && std::find(m_plain.begin(), m_plain.end(), true) != m_plain.end();
}

bool PlainGlyphs::measure(QStringView text, Widths &widths) const
{
    if (!m_usable || text.isEmpty())
        return false;
    qreal x = 0;
    int previous = -1;
    for (const QChar c : text) {
        const int slot = slotOf(c);
        if (slot < 0 || !m_plain[slot])
            return false;
        if (previous >= 0)
            x += m_kerning[std::size_t(previous)][std::size_t(slot)];
        x += m_glyphs[slot].advance;
        previous = slot;
    }
    widths.advance = x;
    widths.natural = x + m_glyphs[std::size_t(previous)].overhang;
    return true;
}

QGlyphRun PlainGlyphs::run(QStringView text, qreal left) const
{
    QList<quint32> indexes(text.size());
    QList<QPointF> positions(text.size());
    qreal x = 0;
    int previous = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int slot = slotOf(text[i]);
        if (previous >= 0)
            x += m_kerning[std::size_t(previous)][std::size_t(slot)];
        indexes[i] = m_glyphs[slot].index;
        positions[i] = QPointF(x + left, m_baseline);
        x += m_glyphs[slot].advance;
        previous = slot;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}
