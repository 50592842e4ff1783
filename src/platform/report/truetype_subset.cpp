/*
 * Reads the metrics of a TrueType font through QRawFont's table access and builds a smaller font
 * file from it. load caches advances, box and style, scaled to thousandths of the em; unicodes and
 * subset then read the remaining tables from the font that load kept. unicodes walks the character
 * map, and subset keeps the used glyphs and the components of composite ones, without their
 * instructions. Every table read goes through helpers that return 0 past the end, so a short or
 * malformed table gives zeros, not out-of-range reads. The subset keeps every glyph number and
 * writes unused glyphs as zero-length entries in a long-format loca.
 */
#include "platform/report/truetype_subset.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Offsets into the tables read here.
constexpr int kHeadUnitsPerEm = 18;
constexpr int kHeadBox = 36;
constexpr int kHeadMacStyle = 44;
constexpr int kHeadLocaFormat = 50;
constexpr int kHeadChecksumAdjustment = 8;
constexpr int kHeadSize = 54;
constexpr int kHheaAscender = 4;
constexpr int kHheaDescender = 6;
constexpr int kHheaMetricCount = 34;
constexpr int kHheaSize = 36;
constexpr int kMaxpGlyphCount = 4;
constexpr int kPostItalicAngle = 4;
constexpr int kPostFixedPitch = 12;

// Composite glyph component flags.
constexpr quint16 kArgsAreWords = 0x0001;
constexpr quint16 kHaveScale = 0x0008;
constexpr quint16 kMoreComponents = 0x0020;
constexpr quint16 kHaveXYScale = 0x0040;
constexpr quint16 kHaveTwoByTwo = 0x0080;
constexpr quint16 kHaveInstructions = 0x0100;

// Reads of big-endian values, 0 past the end: a short table reads as empty, never beyond.
quint16 u16(const QByteArray &data, qsizetype at)
{
    // The whole two bytes must lie inside the data, so a value cut off at the end reads as 0, not
    // as half a value.
    if (at < 0 || at + 2 > data.size())
        return 0;
    return quint16(quint8(data.at(at)) << 8 | quint8(data.at(at + 1)));
}

qint16 s16(const QByteArray &data, qsizetype at)
{
    return qint16(u16(data, at));
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size())
        return 0;
    // Checks all four bytes itself; otherwise a half-present value would come back with only its
    // high or low word.
    return quint32(u16(data, at)) << 16 | u16(data, at + 2);
}

void put16(QByteArray &data, qsizetype at, quint16 value)
{
    // No bounds check: callers write only inside head, which they checked to be at least
    // kHeadSize, or at an offset inside a glyph copy they have already measured.
    qToBigEndian(value, data.data() + at);
}

void append32(QByteArray &data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

void append16(QByteArray &data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

quint32 tableChecksum(const QByteArray &data, qsizetype from, qsizetype length)
{
    quint32 sum = 0;
    // Sums big-endian 32-bit words and pads a last partial word with zeros: for length 6, bytes 4
    // and 5 are followed by two zero bytes. The unsigned sum wraps modulo 2^32.
    for (qsizetype i = 0; i < length; i += 4) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b)
            word = (word << 8) | (i + b < length ? quint8(data[from + i + b]) : 0);
        sum += word;
    }
    return sum;
}

struct GlyphSpan {
    quint32 begin = 0;
    quint32 end = 0;
};

GlyphSpan glyphSpan(const QByteArray &loca, bool longLoca, quint32 glyph)
{
    // Glyph g runs from loca entry g to entry g+1, so equal entries mean an empty glyph. Long
    // entries are byte offsets, while short ones store the offset halved, hence 2u *.
    if (longLoca)
        return {u32(loca, 4 * qsizetype(glyph)), u32(loca, 4 * qsizetype(glyph) + 4)};
    return {2u * u16(loca, 2 * qsizetype(glyph)), 2u * u16(loca, 2 * qsizetype(glyph) + 2)};
}

// Calls `found(code, glyph)` for every character the map gives a glyph, codes rising within
// each segment.
template<typename Found>
void forEachMapping(const QByteArray &cmap, Found found)
{
    // Takes the first qualifying subtable of format 12 and the first of format 4, and uses format
    // 12 when both exist.
    const int tables = u16(cmap, 2);
    qsizetype format4 = -1;
    qsizetype format12 = -1;
    for (int i = 0; i < tables; ++i) {
        const quint16 platform = u16(cmap, 4 + 8 * i);
        const quint16 encoding = u16(cmap, 6 + 8 * i);
        const qsizetype offset = u32(cmap, 8 + 8 * i);
        const quint16 format = u16(cmap, offset);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        if (format == 12 && format12 < 0)
            format12 = offset;
        else if (format == 4 && format4 < 0)
            format4 = offset;
    }
    if (format12 >= 0) {
        const quint32 groups = u32(cmap, format12 + 12);
        // Stops at the last group that lies wholly inside the table, whatever the group count
        // claims.
        for (quint32 g = 0; g < groups && format12 + 16 + 12 * qsizetype(g) + 12 <= cmap.size(); ++g) {
            const qsizetype at = format12 + 16 + 12 * qsizetype(g);
            const quint32 first = u32(cmap, at);
            // Glyph ids run on consecutively within a group: group 0x41–0x43 starting at glyph 36
            // maps 0x43 to glyph 38.
            const quint32 last = std::min<quint32>(u32(cmap, at + 4), 0x10FFFF);
            const quint32 glyph = u32(cmap, at + 8);
            for (quint32 c = first; c <= last && c >= first; ++c)
                found(char32_t(c), glyph + (c - first));
        }
        return;
    }
    if (format4 < 0)
        return;
    // The stored count is twice the number of segments.
    const int segments = u16(cmap, format4 + 6) / 2;
    const qsizetype ends = format4 + 14;
    // The +2 skips the padding word that follows the end codes.
    const qsizetype starts = ends + 2 * segments + 2;
    const qsizetype deltas = starts + 2 * segments;
    const qsizetype rangeOffsets = deltas + 2 * segments;
    for (int s = 0; s < segments; ++s) {
        const quint32 first = u16(cmap, starts + 2 * s);
        const quint32 last = u16(cmap, ends + 2 * s);
        const quint16 delta = u16(cmap, deltas + 2 * s);
        const quint16 rangeOffset = u16(cmap, rangeOffsets + 2 * s);
        // Code 0xFFFF is never reported; this also ends the loop in a segment closing at 0xFFFF,
        // where c <= last would otherwise stay true.
        for (quint32 c = first; c <= last && c != 0xFFFF; ++c) {
            quint32 glyph;
            if (rangeOffset == 0) {
                // Delta is added modulo 65536: code 0x41 with delta 0xFFE3 gives glyph 36.
                glyph = quint16(c + delta);
            } else {
                // The offset counts from this segment's own entry in the offset array, plus two
                // bytes for each code past the first.
                glyph = u16(cmap, rangeOffsets + 2 * s + rangeOffset + 2 * qsizetype(c - first));
                if (glyph != 0)
                    glyph = quint16(glyph + delta);
            }
            // Glyph 0 means the code has no glyph, so it is left out.
            if (glyph != 0)
                found(char32_t(c), glyph);
        }
    }
}

// Where the next component of a composite glyph starts, after the one at `at`: its flags
// and glyph id, its two offsets as bytes or words, and its scale if it has one.
qsizetype afterComponent(const QByteArray &glyph, qsizetype at)
{
    const quint16 flags = u16(glyph, at);
    // Four bytes of flags and glyph id, then two offsets of one byte each (2) or one word each
    // (4). The scale is one 2-byte value, two of them, or a 2×2 matrix (8).
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHaveScale)
        at += 2;
    else if (flags & kHaveXYScale)
        at += 4;
    else if (flags & kHaveTwoByTwo)
        at += 8;
    return at;
}

// A glyph without its hinting instructions. The fonts are embedded unhinted, as PDF viewers
// draw at any scale and Qt's own PDF did; their instructions would only refer to programs
// left out.
QByteArray withoutInstructions(const QByteArray &glyph)
{
    const int contours = s16(glyph, 0);
    if (contours >= 0) {
        // A simple glyph has a 10-byte header and one end-point word per contour; the instruction
        // length follows them.
        const qsizetype lengthAt = 10 + 2 * qsizetype(contours);
        const qsizetype length = u16(glyph, lengthAt);
        // An instruction length running past the glyph leaves the glyph unchanged.
        if (lengthAt + 2 + length > glyph.size())
            return glyph;
        QByteArray out = glyph.left(lengthAt + 2);
        // The length becomes 0 and the instruction bytes are cut out, so the flag and point data
        // follow at once.
        put16(out, lengthAt, 0);
        out += glyph.mid(lengthAt + 2 + length);
        return out;
    }
    // Walks the components to the last one; its flags lose kHaveInstructions, and everything after
    // it is dropped.
    qsizetype at = 10;
    for (;;) {
        const quint16 flags = u16(glyph, at);
        const qsizetype flagsAt = at;
        at = afterComponent(glyph, at);
        // Each step advances at least 6 bytes, so a malformed chain without a last component runs
        // past the end and returns the glyph unchanged.
        if (at > glyph.size())
            return glyph;
        if (!(flags & kMoreComponents)) {
            QByteArray out = glyph.left(at);
            put16(out, flagsAt, flags & ~kHaveInstructions);
            return out;
        }
    }
}

} // namespace

bool TrueTypeFace::load(const QRawFont &font)
{
    // The font is kept because unicodes and subset read their tables from it later.
    m_font = font;
    const QByteArray head = font.fontTable("head");
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray hmtx = font.fontTable("hmtx");
    const QByteArray loca = font.fontTable("loca");
    // A font without a loca table has no TrueType outlines.
    if (head.size() < kHeadSize || hhea.size() < kHheaSize || maxp.size() < 6 || loca.isEmpty())
        return false;
    m_unitsPerEm = u16(head, kHeadUnitsPerEm);
    m_glyphCount = u16(maxp, kMaxpGlyphCount);
    m_longLoca = s16(head, kHeadLocaFormat) == 1;
    // No more long metrics are used than hmtx actually holds.
    const int metrics = std::min<int>(u16(hhea, kHheaMetricCount), int(hmtx.size() / 4));
    if (m_unitsPerEm < 16 || m_glyphCount == 0 || metrics == 0
        || loca.size() < (m_glyphCount + 1) * (m_longLoca ? 4 : 2))
        return false;
    // At 2048 units per em, an advance of 1229 gives 600.098, rounded to 600.
    const auto to1000 = [this](int units) { return int(std::lround(units * 1000.0 / m_unitsPerEm)); };
    m_advances.resize(m_glyphCount);
    for (int g = 0; g < m_glyphCount; ++g)
        m_advances[g] = to1000(u16(hmtx, 4 * std::min(g, metrics - 1)));
    for (int i = 0; i < 4; ++i)
        m_bbox[i] = to1000(s16(head, kHeadBox + 2 * i));
    m_ascent = to1000(s16(hhea, kHheaAscender));
    m_descent = to1000(s16(hhea, kHheaDescender));
    // Bit 0 of macStyle marks bold.
    m_bold = u16(head, kHeadMacStyle) & 1;
    const QByteArray post = font.fontTable("post");
    // The angle is signed 16.16 fixed point: 0xFFF40000 gives −12.0. A font without a post table
    // reads 0.
    m_italicAngle = qint32(u32(post, kPostItalicAngle)) / 65536.0;
    m_fixedPitch = u32(post, kPostFixedPitch) != 0;
    return true;
}

std::vector<char32_t> TrueTypeFace::unicodes(const std::vector<bool> &used) const
{
    // Indexed by glyph. A code is kept only when it is non-zero, so 0 means no character.
    std::vector<char32_t> codes(used.size(), 0);
    forEachMapping(m_font.fontTable("cmap"), [&](char32_t code, quint32 glyph) {
        // The first code met for a glyph wins, in the order forEachMapping reports them.
        if (glyph < used.size() && used[glyph] && codes[glyph] == 0)
            codes[glyph] = code;
    });
    return codes;
}

QByteArray TrueTypeFace::subset(const std::vector<bool> &usedGlyphs) const
{
    const QByteArray glyf = m_font.fontTable("glyf");
    const QByteArray loca = m_font.fontTable("loca");
    QByteArray head = m_font.fontTable("head");
    if (head.size() < kHeadSize)
        return {};

    // The glyphs used and, recursively, the components of the composite ones among them.
    std::vector<bool> keep(m_glyphCount, false);
    std::vector<quint32> pending;
    const auto want = [&](quint32 glyph) {
        // Each glyph is queued once, so shared or circular component references still end the
        // walk.
        if (glyph < quint32(m_glyphCount) && !keep[glyph]) {
            keep[glyph] = true;
            pending.push_back(glyph);
        }
    };
    // Glyph 0 is always kept.
    want(0); // the glyph shown for a missing one
    for (quint32 g = 0; g < usedGlyphs.size(); ++g) {
        if (usedGlyphs[g])
            want(g);
    }
    while (!pending.empty()) {
        const quint32 glyph = pending.back();
        pending.pop_back();
        const GlyphSpan span = glyphSpan(loca, m_longLoca, glyph);
        // Empty, out-of-range and simple glyphs (non-negative contour count) have no components to
        // follow.
        if (span.end <= span.begin || span.end > quint32(glyf.size()) || s16(glyf, span.begin) >= 0)
            continue;
        qsizetype at = span.begin + 10;
        for (;;) {
            const quint16 flags = u16(glyf, at);
            want(u16(glyf, at + 2));
            at = afterComponent(glyf, at);
            // Stops at the last component or at the end of the glyph's span, whichever comes
            // first.
            if (!(flags & kMoreComponents) || at >= span.end)
                break;
        }
    }

    QByteArray newGlyf;
    QByteArray newLoca;
    // Written in long format with one entry per original glyph plus one, so dropped glyphs become
    // zero-length and glyph numbers stay valid.
    newLoca.reserve(4 * (m_glyphCount + 1));
    for (quint32 g = 0; g < quint32(m_glyphCount); ++g) {
        append32(newLoca, quint32(newGlyf.size()));
        if (!keep[g])
            continue;
        const GlyphSpan span = glyphSpan(loca, m_longLoca, g);
        if (span.end > span.begin && span.end <= quint32(glyf.size())) {
            newGlyf += withoutInstructions(glyf.mid(span.begin, span.end - span.begin));
            // Each glyph starts on a 4-byte boundary.
            while (newGlyf.size() % 4)
                newGlyf.append('\0');
        }
    }
    append32(newLoca, quint32(newGlyf.size()));
    // head must describe the new long loca. Its checksum adjustment is zeroed here because the
    // final file sum is taken with it at 0.
    put16(head, kHeadLocaFormat, 1);
    put16(head, kHeadChecksumAdjustment, 0);
    put16(head, kHeadChecksumAdjustment + 2, 0);

    // Tags in rising order, as readers search the directory.
    struct Table {
        const char *tag;
        QByteArray data;
    };
    std::vector<Table> tables;
    // Only these tables are copied, and any that are empty are skipped. The list is already in
    // rising tag order.
    for (const char *tag : {"glyf", "head", "hhea", "hmtx", "loca", "maxp"}) {
        QByteArray data;
        if (qstrcmp(tag, "glyf") == 0)
            data = newGlyf;
        else if (qstrcmp(tag, "loca") == 0)
            data = newLoca;
        else if (qstrcmp(tag, "head") == 0)
            data = head;
        else
            data = m_font.fontTable(tag);
        if (!data.isEmpty())
            tables.push_back({tag, std::move(data)});
    }
    const int count = int(tables.size());
    int power = 1;
    int log2 = 0;
    // Finds the largest power of two not above the count: 6 tables give power 4 and log2 2, so
    // search range 64 and range shift 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, 0x00010000);
    append16(out, quint16(count));
    append16(out, quint16(power * 16));
    append16(out, quint16(log2));
    append16(out, quint16(count * 16 - power * 16));
    // Table data starts after the 12-byte header and the 16-byte directory record of each table.
    qsizetype offset = 12 + 16 * count;
    qsizetype headOffset = 0;
    for (const Table &table : tables) {
        out.append(table.tag, 4);
        append32(out, tableChecksum(table.data, 0, table.data.size()));
        append32(out, quint32(offset));
        append32(out, quint32(table.data.size()));
        if (qstrcmp(table.tag, "head") == 0)
            headOffset = offset;
        // Offsets advance by the padded size, matching the zero padding added in the next loop.
        offset += (table.data.size() + 3) & ~qsizetype(3);
    }
    for (const Table &table : tables) {
        out += table.data;
        while (out.size() % 4)
            out.append('\0');
    }
    // Written into head, this makes the whole file's checksum come to the constant the format
    // requires.
    const quint32 adjustment = 0xB1B0AFBAu - tableChecksum(out, 0, out.size());
    qToBigEndian(adjustment, out.data() + headOffset + kHeadChecksumAdjustment);
    return out;
}
