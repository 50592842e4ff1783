#include "platform/report/plain_glyphs.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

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

// The class a class definition table gives a glyph; 0 for a glyph it does not name.
quint32 classOf(TableReader &read, qsizetype at, quint32 glyph)
{
    const quint32 format = read.u16(at);
    if (format == 1) {
        const quint32 start = read.u16(at + 2);
        const quint32 count = read.count(at + 4, 2);
        return glyph >= start && glyph - start < count ? read.u16(at + 6 + 2 * qsizetype(glyph - start)) : 0;
    }
    if (format == 2) {
        const quint32 count = read.count(at + 2, 6);
        for (quint32 i = 0; i < count && !read.spent(); ++i) {
            const qsizetype range = at + 4 + 6 * qsizetype(i);
            if (glyph >= read.u16(range) && glyph <= read.u16(range + 2))
                return read.u16(range + 4);
        }
    }
    return 0;
}

// The lookups a text of Latin letters, digits and signs goes through: those of the features a
// shaper turns on by itself (and the required one) in every language of the Latin and the
// default scripts. Every lookup when the table names neither script.
std::vector<bool> lookupsApplied(TableReader &read)
{
    static constexpr std::array<char[5], 18> kOnByDefault = {"abvm", "blwm", "ccmp", "locl", "mark", "mkmk",
                                                             "rlig", "calt", "clig", "curs", "dist", "kern",
                                                             "liga", "rclt", "rvrn", "ltra", "ltrm", "rand"};
    const auto tagAt = [&read](qsizetype at) {
        const quint32 tag = read.u32(at);
        const char text[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
        return QByteArray(text, 4);
    };
    const qsizetype scripts = read.u16(4);
    const qsizetype features = read.u16(6);
    const quint32 featureCount = read.count(features, 6);
    const quint32 lookupCount = read.count(read.u16(8), 2);
    std::vector<bool> applied(lookupCount, false);
    bool named = false;
    const auto apply = [&](quint32 feature, bool required) {
        if (feature >= featureCount)
            return;
        const qsizetype record = features + 2 + 6 * qsizetype(feature);
        const QByteArray tag = tagAt(record);
        if (!required
            && std::none_of(kOnByDefault.begin(), kOnByDefault.end(), [&tag](const char *on) { return tag == on; }))
            return;
        const qsizetype table = features + read.u16(record + 4);
        const quint32 count = read.count(table + 2, 2);
        for (quint32 i = 0; i < count && !read.spent(); ++i) {
            const quint32 lookup = read.u16(table + 4 + 2 * qsizetype(i));
            if (lookup < applied.size())
                applied[lookup] = true;
        }
    };
    const auto applyLanguage = [&](qsizetype langSys) {
        apply(read.u16(langSys + 2), true);
        const quint32 count = read.count(langSys + 4, 2);
        for (quint32 i = 0; i < count; ++i)
            apply(read.u16(langSys + 6 + 2 * qsizetype(i)), false);
    };
    const quint32 scriptCount = read.count(scripts, 6);
    for (quint32 i = 0; i < scriptCount; ++i) {
        const qsizetype record = scripts + 2 + 6 * qsizetype(i);
        const QByteArray tag = tagAt(record);
        if (tag != "latn" && tag != "DFLT" && tag != "dflt")
            continue;
        named = true;
        const qsizetype script = scripts + read.u16(record + 4);
        if (const quint32 defaultLanguage = read.u16(script))
            applyLanguage(script + defaultLanguage);
        const quint32 languages = read.count(script + 2, 6);
        for (quint32 k = 0; k < languages; ++k)
            applyLanguage(script + read.u16(script + 4 + 6 * qsizetype(k) + 4));
    }
    if (!named)
        applied.assign(applied.size(), true);
    return applied;
}

} // namespace

ContextShaping glyphsShapedInContext(const QByteArray &gsub, const QByteArray &gpos, const std::vector<bool> &present)
{
    ContextShaping shaping;
    std::vector<bool> &glyphs = shaping.glyphs;
    glyphs.assign(0x10000, false);
    const auto mark = [&glyphs](quint32 glyph) {
        glyphs[glyph] = true;
        return true;
    };
    std::vector<quint32> presentList;
    for (quint32 glyph = 0; glyph < present.size(); ++glyph) {
        if (present[glyph])
            presentList.push_back(glyph);
    }
    // Whether a text may hold a glyph of the coverage at `at`.
    const auto mayHold = [&present](TableReader &read, qsizetype at) {
        if (present.empty())
            return true;
        bool found = false;
        forEachCovered(read, at, [&](quint32 glyph) {
            found = glyph < present.size() && present[glyph];
            return !found;
        });
        return found;
    };
    std::size_t steps = 0;
    for (const bool substitution : {true, false}) {
        TableReader read{substitution ? gsub : gpos, steps};
        if (read.table.isEmpty())
            continue;
        const qsizetype lookups = read.u16(8);
        const quint32 lookupCount = read.count(lookups, 2);
        const std::vector<bool> applied = lookupsApplied(read);
        for (quint32 l = 0; l < lookupCount; ++l) {
            if (!applied[l])
                continue;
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
                if (context && format == 3) {
                    // Every position has a coverage of its own: a rule with a position no text
                    // of ours can hold never applies.
                    const bool chained = subtableType == (substitution ? 6u : 8u);
                    // Chained: the backtrack, input and lookahead lists one after the other.
                    // Unchained: the input list, with the count of its lookups between.
                    std::vector<qsizetype> inputs;
                    bool applies = true;
                    qsizetype list = subtable + 2;
                    for (int part = 0; part < (chained ? 3 : 1); ++part) {
                        const quint32 count = read.count(list, 2);
                        const qsizetype first = list + (chained ? 2 : 4);
                        for (quint32 i = 0; i < count; ++i) {
                            const qsizetype coverage = subtable + read.u16(first + 2 * qsizetype(i));
                            applies = applies && mayHold(read, coverage);
                            if (!chained || part == 1)
                                inputs.push_back(coverage);
                        }
                        list = first + 2 * qsizetype(count);
                    }
                    for (const qsizetype coverage : inputs) {
                        if (applies)
                            forEachCovered(read, coverage, mark);
                    }
                } else if (context && substitution && subtableType == 8) {
                    // Reverse chaining: one glyph, between backtrack and lookahead coverages.
                    const qsizetype backtrack = subtable + 4;
                    const quint32 behind = read.count(backtrack, 2);
                    const qsizetype lookahead = backtrack + 2 + 2 * qsizetype(behind);
                    const quint32 ahead = read.count(lookahead, 2);
                    bool applies = true;
                    for (quint32 i = 0; i < behind; ++i)
                        applies = applies && mayHold(read, subtable + read.u16(backtrack + 2 + 2 * qsizetype(i)));
                    for (quint32 i = 0; i < ahead; ++i)
                        applies = applies && mayHold(read, subtable + read.u16(lookahead + 2 + 2 * qsizetype(i)));
                    if (applies)
                        forEachCovered(read, subtable + read.u16(subtable + 2), mark);
                } else if (context && (format == 1 || format == 2) && !presentList.empty()) {
                    // Rules by glyphs (1) or by classes (2), in sets by the first glyph's place in
                    // the coverage or by its class. A rule applies when every place of it may
                    // hold a glyph of ours; it may then change the glyphs of its input.
                    const bool chained = subtableType == (substitution ? 6u : 8u);
                    const bool byClass = format == 2;
                    const int defs = byClass ? (chained ? 3 : 1) : 0;
                    std::array<qsizetype, 3> classDefs{};
                    std::array<std::vector<bool>, 3> held; // classes our glyphs fall in
                    for (int d = 0; d < defs; ++d) {
                        classDefs[std::size_t(d)] = subtable + read.u16(subtable + 4 + 2 * d);
                        held[std::size_t(d)].assign(0x10000, false);
                        for (const quint32 glyph : presentList)
                            held[std::size_t(d)][classOf(read, classDefs[std::size_t(d)], glyph)] = true;
                    }
                    const qsizetype sets = subtable + 4 + 2 * defs;
                    const quint32 setCount = read.count(sets, 2);
                    // A place holds a glyph (1) or a class of the input, backtrack or lookahead.
                    const auto placeMayHold = [&](quint32 value, int part) -> bool {
                        if (!byClass)
                            return value < present.size() && present[value];
                        return held[std::size_t(chained ? (part == 1 ? 1 : part == 0 ? 0 : 2) : 0)][value];
                    };
                    const auto markInput = [&](quint32 value) {
                        if (!byClass) {
                            glyphs[value] = true;
                            return;
                        }
                        const std::size_t def = chained ? 1 : 0;
                        for (const quint32 glyph : presentList) {
                            if (classOf(read, classDefs[def], glyph) == value)
                                glyphs[glyph] = true;
                        }
                    };
                    quint32 index = 0;
                    forEachCovered(read, subtable + read.u16(subtable + 2), [&](quint32 first) {
                        const quint32 set = byClass ? classOf(read, classDefs[chained ? 1 : 0], first) : index++;
                        if (first >= present.size() || !present[first] || set >= setCount)
                            return true;
                        const quint32 setOffset = read.u16(sets + 2 + 2 * qsizetype(set));
                        if (setOffset == 0)
                            return true;
                        const qsizetype rules = subtable + setOffset;
                        const quint32 ruleCount = read.count(rules, 2);
                        for (quint32 r = 0; r < ruleCount && !read.spent(); ++r) {
                            const qsizetype rule = rules + read.u16(rules + 2 + 2 * qsizetype(r));
                            bool applies = true;
                            std::vector<quint32> input;
                            qsizetype at = rule;
                            for (int part = 0; part < (chained ? 3 : 1); ++part) {
                                const bool isInput = !chained || part == 1;
                                // An input list counts its first glyph, which the coverage gave;
                                // an unchained rule's count of lookups follows its input count.
                                quint32 count = read.count(at, 2);
                                qsizetype values = at + (chained ? 2 : 4);
                                if (isInput)
                                    count = count > 0 ? count - 1 : 0;
                                for (quint32 v = 0; v < count; ++v) {
                                    const quint32 value = read.u16(values + 2 * qsizetype(v));
                                    applies = applies && placeMayHold(value, chained ? part : 1);
                                    if (isInput)
                                        input.push_back(value);
                                }
                                at = values + 2 * qsizetype(count);
                            }
                            if (!applies)
                                continue;
                            glyphs[first] = true;
                            for (const quint32 value : input)
                                markInput(value);
                        }
                        return true;
                    });
                } else if (context) {
                    // A rule starts at a glyph of this coverage, and may change any glyph of its
                    // input from there.
                    forEachCovered(read, subtable + read.u16(subtable + 2), mark);
                } else if ((substitution && subtableType == 3)
                           || (!substitution && subtableType == 2 && read.u16(subtable + 6) != 0)) {
                    // Alternates chosen at random, and pairs that move their second glyph:
                    // that glyph then starts no pair of its own, so a third glyph is placed
                    // otherwise than its pair with the second shows.
                    forEachCovered(read, subtable + read.u16(subtable + 2), mark);
                } else if (substitution && subtableType == 4 && format == 1) {
                    // Ligatures of two glyphs show in a pair; a longer one only in a longer text,
                    // so its first two glyphs are not placed plainly together.
                    // The n-th set holds the ligatures of the n-th glyph covered.
                    const quint32 sets = read.count(subtable + 4, 2);
                    quint32 i = 0;
                    forEachCovered(read, subtable + read.u16(subtable + 2), [&](quint32 glyph) {
                        if (i >= sets)
                            return false;
                        const qsizetype set = subtable + read.u16(subtable + 6 + 2 * qsizetype(i++));
                        const quint32 ligatures = read.count(set, 2);
                        for (quint32 k = 0; k < ligatures && !read.spent(); ++k) {
                            const qsizetype ligature = set + read.u16(set + 2 + 2 * qsizetype(k));
                            if (read.u16(ligature + 2) > 2)
                                shaping.pairs.insert(glyph << 16 | read.u16(ligature + 4));
                        }
                        return true;
                    });
                }
            }
        }
    }
    if (steps > TableReader::kSteps)
        glyphs.assign(glyphs.size(), true);
    return shaping;
}

int PlainGlyphs::slotOf(QChar c)
{
    const char16_t u = c.unicode();
    // Controls and the soft hyphen, which a layout treats apart, are never placed plainly.
    if (u < kFirst || u > kLast || (u >= 0x7f && u <= 0x9f) || u == 0xad)
        return -1;
    return u - kFirst;
}

PlainGlyphs::PlainGlyphs(const QFont &font)
    : m_font(font), m_leading(QFontMetricsF(font).leading()), m_pairs(kSlots * kSlots, Known::NotYet),
      m_kerning(kSlots * kSlots, 0)
{
    // The font's line and glyphs as its zero shows them; a font without one is left alone.
    const Line line = layOutLine(font, QStringLiteral("0"));
    if (line.runs.size() != 1 || line.runs[0].glyphIndexes().size() != 1)
        return;
    m_raw = line.runs[0].rawFont();
    m_ascent = line.ascent;
    m_descent = line.descent;
    m_baseline = line.runs[0].positions()[0].y();
    // The glyphs of the characters a text placed from here may hold.
    std::vector<bool> present(0x10000, false);
    QString latin1;
    for (char16_t c = kFirst; c <= kLast; ++c)
        latin1 += QChar(c);
    for (const quint32 glyph : m_raw.glyphIndexesForString(latin1))
        present[glyph & 0xffff] = true;
    m_inContext = glyphsShapedInContext(m_raw.fontTable("GSUB"), m_raw.fontTable("GPOS"), present);
    m_usable = plain(slotOf(u'0'));
}

bool PlainGlyphs::plain(int slot)
{
    Glyph &glyph = m_glyphs[std::size_t(slot)];
    if (glyph.known != Known::NotYet)
        return glyph.known == Known::Plain;
    glyph.known = Known::Shaped;
    const Line line = layOutLine(m_font, QString(QChar(char16_t(kFirst + slot))));
    if (line.runs.size() != 1 || line.runs[0].glyphIndexes().size() != 1)
        return false;
    // Drawn from this font, on the font's line, from where it stands.
    const QGlyphRun &run = line.runs[0];
    const quint32 index = run.glyphIndexes()[0];
    if (index == 0 || index >= m_inContext.glyphs.size() || m_inContext.glyphs[index] || !(run.rawFont() == m_raw)
        || run.positions()[0] != QPointF(0, m_baseline) || line.ascent != m_ascent || line.descent != m_descent
        || line.naturalWidth < line.advance)
        return false;
    // A glyph that reaches past its advance (an italic's) widens a line it ends.
    glyph = {index, line.advance, line.naturalWidth - line.advance, Known::Plain};
    return true;
}

bool PlainGlyphs::plain(int first, int second)
{
    const std::size_t at = std::size_t(first) * kSlots + std::size_t(second);
    if (m_pairs[at] != Known::NotYet)
        return m_pairs[at] == Known::Plain;
    // Two characters shaped together must come out as each alone, side by side, but for their
    // kerning: no ligature, no contextual form.
    m_pairs[at] = Known::Shaped;
    const char16_t pair[] = {char16_t(kFirst + first), char16_t(kFirst + second)};
    const Line line = layOutLine(m_font, QString(reinterpret_cast<const QChar *>(pair), 2));
    if (line.runs.size() != 1 || line.ascent != m_ascent || line.descent != m_descent)
        return false;
    const Glyph &a = m_glyphs[std::size_t(first)];
    const Glyph &b = m_glyphs[std::size_t(second)];
    const QGlyphRun &run = line.runs[0];
    const QList<QPointF> positions = run.positions();
    if (!(run.rawFont() == m_raw) || run.glyphIndexes() != QList<quint32>{a.index, b.index} || positions.size() != 2
        || m_inContext.pairs.count(a.index << 16 | b.index)
        || positions[0] != QPointF(0, m_baseline) || positions[1].y() != m_baseline)
        return false;
    // Kerning moves the second glyph and widens or narrows the line by as much.
    const qreal kern = positions[1].x() - a.advance;
    const qreal advance = a.advance + kern + b.advance;
    if (line.advance != advance || line.naturalWidth != advance + b.overhang)
        return false;
    m_kerning[at] = kern;
    m_pairs[at] = Known::Plain;
    return true;
}

bool PlainGlyphs::measure(QStringView text, Widths &widths)
{
    // A line's trailing spaces count apart from its text.
    if (!m_usable || text.isEmpty() || text.back().isSpace())
        return false;
    qreal x = 0;
    int previous = -1;
    for (const QChar c : text) {
        const int slot = slotOf(c);
        if (slot < 0 || !plain(slot))
            return false;
        if (previous >= 0) {
            if (!plain(previous, slot))
                return false;
            x += m_kerning[std::size_t(previous) * kSlots + std::size_t(slot)];
        }
        x += m_glyphs[std::size_t(slot)].advance;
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
            x += m_kerning[std::size_t(previous) * kSlots + std::size_t(slot)];
        indexes[i] = m_glyphs[std::size_t(slot)].index;
        positions[i] = QPointF(x + left, m_baseline);
        x += m_glyphs[std::size_t(slot)].advance;
        previous = slot;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}
