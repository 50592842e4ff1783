#include "tools/ui/converter_glyph_pictures.h"

#include "tools/converters_glyphs.h"
#include "tools/japanese_eras.h"

#include <QHash>
#include <QPainter>

namespace {

const QImage &glyphStrip(KeypadScript script)
{
    static QImage strips[4];
    QImage &strip = strips[int(script)];
    if (strip.isNull())
        strip = QImage(QStringLiteral(":/converters/") + QString::fromLatin1(glyphList(script).resource));
    return strip;
}

const QImage &letterStrip(const LetterGlyphList &list)
{
    static QHash<const LetterGlyphList *, QImage> strips;
    QImage &strip = strips[&list];
    if (strip.isNull())
        strip = QImage(QStringLiteral(":/converters/") + QString::fromLatin1(list.resource));
    return strip;
}

} // namespace

QImage letterGlyph(const LetterGlyphList &list, int index)
{
    if (index < 0 || std::size_t(index) >= list.glyphs.size())
        return {};
    return letterStrip(list).copy(index * list.glyphWidth, 0, list.glyphWidth, list.glyphHeight);
}

QImage converterGlyph(KeypadScript script, int index)
{
    if (script == KeypadScript::Arabic) // its digits stand on a baseline, as the lettered scripts'
        return letterGlyph(kArabicGlyphList, index);
    const KeypadConverter &converter = keypadConverter(script);
    if (index < 0 || index >= converter.glyphCount)
        return {};
    return glyphStrip(script).copy(index * converter.glyphWidth, 0, converter.glyphWidth, converter.glyphHeight);
}

QImage composedDigitsPicture(const KeypadConverter &converter, const tCharnums &keys, bool alternateStyles)
{
    QImage picture(converter.glyphWidth * int(keys.size()), converter.glyphHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] < 0)
            continue;
        painter.drawImage(converter.glyphWidth * int(k), 0,
                          converterGlyph(converter.script, glyphIndex(converter, keys[k], alternateStyles)));
    }
    return picture;
}

void blendGlyph(QImage &picture, QPoint at, const QImage &glyph, GlyphBlend blend)
{
    if (glyph.isNull())
        return;
    QPainter painter(&picture);
    painter.setCompositionMode(blend == GlyphBlend::And ? QPainter::RasterOp_SourceAndDestination
                                                        : QPainter::RasterOp_NotSourceOrDestination);
    painter.drawImage(at, glyph.convertToFormat(QImage::Format_RGB32));
}

QImage eraPicture(int p)
{
    if (p < 0 || p >= kEraCount)
        return {};
    static const QImage strip(QStringLiteral(":/converters/") + QString::fromLatin1(kEraPicturesResource));
    return strip.copy(p * kEraPictureWidth, 0, kEraPictureWidth, kEraPictureHeight);
}
