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

} // namespace

int PlainGlyphs::slotOf(QChar c)
{
    return c.unicode() >= kFirst && c.unicode() <= kLast ? c.unicode() - kFirst : -1;
}

PlainGlyphs::PlainGlyphs(const QFont &font) : m_font(font), m_leading(QFontMetricsF(font).leading())
{
    // Letters and the rest stay with QTextLayout: their kerning and ligatures are the rule.
    static constexpr char16_t kCandidates[] = u"#$%()+,-./0123456789:";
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
