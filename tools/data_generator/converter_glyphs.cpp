#include "converter_glyphs.h"

#include "tools/converters_glyphs.h"
#include "tools/japanese_eras.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// Glyphs are drawn large and scaled down, so the cells get smooth edges at any size.
constexpr int kDrawingPixels = 400;
// Room left around the largest glyph of a list, in per cent of the cell.
constexpr double kMargin = 0.08;

bool sourceFont(const char *familyName, const char *package, QFont &font, QString *error)
{
    const QString family = QString::fromLatin1(familyName);
    font = QFont(family);
    font.setPixelSize(kDrawingPixels);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QString found = QFontInfo(font).family();
    if (found.compare(family, Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("the font \"%1\" is not installed (fontconfig offers \"%2\"): install the package %3")
                     .arg(family, found, QString::fromLatin1(package));
        return false;
    }
    return true;
}

QString missingGlyph(const char *family, char32_t point, const char *package)
{
    return QStringLiteral("the font \"%1\" has no glyph for U+%2: install the package %3")
        .arg(QString::fromLatin1(family))
        .arg(uint(point), 4, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(package));
}

// The outline of `text` as laid out in its own writing direction (a letter followed by a mark of a
// right-to-left script has the mark at its left), the baseline at y = 0.
QPainterPath textPath(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QPainterPath path;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            path.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i] - QPointF(0, line.ascent())));
    }
    return path;
}

bool saveStrip(const QImage &strip, const QString &folder, const char *resource, QString *error)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(resource));
    if (!strip.save(path, "PNG")) {
        *error = QStringLiteral("cannot write %1").arg(path);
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
        if (!sourceFont(source.family, source.package, font, error))
            return false;
        const QRawFont raw = QRawFont::fromFont(font);
        GlyphList single{list.script, list.resource, {source, GlyphSource{}}};
        int count = 0;
        const auto points = glyphCodePoints(single, count);
        for (int i = 0; i < count; ++i) {
            if (!raw.supportsCharacter(points[std::size_t(i)])) {
                *error = missingGlyph(source.family, points[std::size_t(i)], source.package);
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

bool drawLetterStrip(const LetterGlyphList &list, QImage &strip, QString *error)
{
    QFont font;
    if (!sourceFont(list.family, list.package, font, error))
        return false;
    const QRawFont raw = QRawFont::fromFont(font);
    std::vector<QPainterPath> glyphs;
    double top = 0;
    double bottom = 0;
    for (const LetterGlyph &glyph : list.glyphs) {
        const QString text = QString::fromUcs4(glyph.text);
        for (char32_t point : text.toUcs4()) {
            if (!raw.supportsCharacter(point)) {
                *error = missingGlyph(list.family, point, list.package);
                return false;
            }
        }
        const QPainterPath path = textPath(text, font);
        top = std::min(top, path.boundingRect().top());
        bottom = std::max(bottom, path.boundingRect().bottom());
        glyphs.push_back(path);
    }

    // The tallest ascender to the deepest descender of the list fills the cell's height, less the
    // margins; that sets the one scale and the common baseline.
    const double scale = list.glyphHeight * (1 - 2 * kMargin) / (bottom - top);
    const double baseline = list.glyphHeight * kMargin - top * scale;
    strip = QImage(list.glyphWidth * int(glyphs.size()), list.glyphHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const int areaWidth = list.glyphs[i].width > 0 ? list.glyphs[i].width : list.glyphWidth;
        const QRectF bounds = glyphs[i].boundingRect();
        const double own = std::min(scale, areaWidth * (1 - 2 * kMargin) / bounds.width());
        QTransform place;
        place.translate(double(i) * list.glyphWidth + areaWidth / 2.0, baseline);
        place.scale(own, own);
        place.translate(-bounds.center().x(), 0);
        painter.fillPath(place.map(glyphs[i]), Qt::black);
    }
    return true;
}

bool drawEraPictures(QImage &strip, QString *error)
{
    const LetterGlyphList &list = kJapaneseGlyphList;
    QFont font;
    if (!sourceFont(list.family, list.package, font, error))
        return false;
    const QRawFont raw = QRawFont::fromFont(font);
    strip = QImage(kEraPictureWidth * kEraCount, kEraPictureHeight, QImage::Format_RGB32);
    strip.fill(QColor(247, 242, 230));
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each character in a square, the two squares centred one above the other within the frame.
    const double side = std::min(double(kEraPictureWidth), kEraPictureHeight / 2.0) * (1 - kMargin);
    const double top = (kEraPictureHeight - 2 * side) / 2;
    for (int p = 0; p < kEraCount; ++p) {
        painter.setPen(QPen(QColor(120, 100, 80), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(p * kEraPictureWidth + 4, 4, kEraPictureWidth - 8, kEraPictureHeight - 8));
        for (int half = 0; half < 2; ++half) {
            const QString text = QString::fromUcs4(list.glyphs[std::size_t(12 + 2 * p + half)].text);
            for (char32_t point : text.toUcs4()) {
                if (!raw.supportsCharacter(point)) {
                    *error = missingGlyph(list.family, point, list.package);
                    return false;
                }
            }
            const QPainterPath path = textPath(text, font);
            const QRectF bounds = path.boundingRect();
            const double scale = side * (1 - 2 * kMargin) / std::max(bounds.width(), bounds.height());
            QTransform place;
            place.translate(p * kEraPictureWidth + kEraPictureWidth / 2.0, top + side * (half + 0.5));
            place.scale(scale, scale);
            place.translate(-bounds.center().x(), -bounds.center().y());
            painter.fillPath(place.map(path), QColor(20, 20, 20));
        }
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
        if (!drawGlyphStrip(list, strip, error) || !saveStrip(strip, folder, list.resource, error))
            return false;
    }
    for (const LetterGlyphList *list : kLetterGlyphLists) {
        QImage strip;
        if (!drawLetterStrip(*list, strip, error) || !saveStrip(strip, folder, list->resource, error))
            return false;
    }
    QImage eraPictures;
    if (!drawEraPictures(eraPictures, error) || !saveStrip(eraPictures, folder, kEraPicturesResource, error))
        return false;
    return true;
}
