#include "converter_glyphs.h"

#include "tools/converters_glyphs.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <vector>

namespace {

// Glyphs are drawn large and scaled down, so the cells get smooth edges at any size.
constexpr int kDrawingPixels = 400;
// Room left around the largest glyph of a list, in per cent of the cell.
constexpr double kMargin = 0.08;

bool sourceFont(const GlyphSource &source, QFont &font, QString *error)
{
    const QString family = QString::fromLatin1(source.family);
    font = QFont(family);
    font.setPixelSize(kDrawingPixels);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QString found = QFontInfo(font).family();
    if (found.compare(family, Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("the font \"%1\" is not installed (fontconfig offers \"%2\"): install the package %3")
                     .arg(family, found, QString::fromLatin1(source.package));
        return false;
    }
    return true;
}

} // namespace

bool drawGlyphStrip(const GlyphList &list, QImage &strip, QString *error)
{
    const KeypadConverter &converter = keypadConverter(list.script);
    std::vector<QPainterPath> glyphs;
    QRectF largest;
    for (const GlyphSource &source : list.sources) {
        if (!source.family)
            break;
        QFont font;
        if (!sourceFont(source, font, error))
            return false;
        const QRawFont raw = QRawFont::fromFont(font);
        GlyphList single{list.script, list.resource, {source, GlyphSource{}}};
        int count = 0;
        const auto points = glyphCodePoints(single, count);
        for (int i = 0; i < count; ++i) {
            if (!raw.supportsCharacter(points[std::size_t(i)])) {
                *error = QStringLiteral("the font \"%1\" has no glyph for U+%2: install the package %3")
                             .arg(QString::fromLatin1(source.family))
                             .arg(uint(points[std::size_t(i)]), 4, 16, QLatin1Char('0'))
                             .arg(QString::fromLatin1(source.package));
                return false;
            }
            QPainterPath path;
            const char32_t point = points[std::size_t(i)];
            path.addText(0, 0, font, QString::fromUcs4(&point, 1));
            largest = largest.united(QRectF(QPointF(0, 0), path.boundingRect().size()));
            glyphs.push_back(path);
        }
    }
    if (int(glyphs.size()) != converter.glyphCount) {
        *error = QStringLiteral("%1: %2 glyphs drawn, %3 expected")
                     .arg(QString::fromLatin1(list.resource))
                     .arg(glyphs.size())
                     .arg(converter.glyphCount);
        return false;
    }

    // One scale for the whole list keeps the digits' sizes to each other, as the font has them.
    const double width = converter.glyphWidth * (1 - 2 * kMargin);
    const double height = converter.glyphHeight * (1 - 2 * kMargin);
    const double scale = std::min(width / largest.width(), height / largest.height());
    strip = QImage(converter.glyphWidth * converter.glyphCount, converter.glyphHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const QRectF bounds = glyphs[i].boundingRect();
        const QPointF cellCentre((double(i) + 0.5) * converter.glyphWidth, converter.glyphHeight / 2.0);
        QTransform place;
        place.translate(cellCentre.x(), cellCentre.y());
        place.scale(scale, scale);
        place.translate(-bounds.center().x(), -bounds.center().y());
        painter.fillPath(place.map(glyphs[i]), Qt::black);
    }
    return true;
}

bool writeConverterGlyphs(const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make the folder %1").arg(folder);
        return false;
    }
    for (const GlyphList &list : kGlyphLists) {
        QImage strip;
        if (!drawGlyphStrip(list, strip, error))
            return false;
        const QString path = QDir(folder).filePath(QString::fromLatin1(list.resource));
        if (!strip.save(path, "PNG")) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}
