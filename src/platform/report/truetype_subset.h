// What a PDF needs of a TrueType font: its metrics, the characters its glyphs stand for, and
// a copy of it holding only the glyphs a document uses, glyph numbers kept.
#pragma once

#include <QByteArray>
#include <QRawFont>

#include <vector>

class TrueTypeFace
{
public:
    // False for a font without TrueType outlines (CFF) or with tables that do not add up.
    bool load(const QRawFont &font);

    int glyphCount() const { return m_glyphCount; }
    // The advance of each glyph in whole thousandths of the em, as a PDF's widths give it
    // (readers take them as whole numbers).
    int advance1000(quint32 glyph) const { return glyph < m_advances.size() ? m_advances[glyph] : 0; }
    // In thousandths of the em: xMin, yMin, xMax, yMax.
    const int *bbox() const { return m_bbox; }
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    double italicAngle() const { return m_italicAngle; }
    bool fixedPitch() const { return m_fixedPitch; }
    bool bold() const { return m_bold; }

    // The character each of `used` glyphs stands for by the font's character map, 0 for none.
    std::vector<char32_t> unicodes(const std::vector<bool> &used) const;
    // The font with the glyph outlines of `used` and of the glyphs they are built of; the
    // others are left empty. Empty when the font's tables do not add up.
    QByteArray subset(const std::vector<bool> &used) const;

private:
    QRawFont m_font;
    int m_glyphCount = 0;
    int m_unitsPerEm = 1000;
    bool m_longLoca = false;
    std::vector<int> m_advances;
    int m_bbox[4] = {0, 0, 0, 0};
    int m_ascent = 0;
    int m_descent = 0;
    double m_italicAngle = 0;
    bool m_fixedPitch = false;
    bool m_bold = false;
};
