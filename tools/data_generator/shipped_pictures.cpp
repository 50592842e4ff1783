/*
 * Draws every picture the program folder ships with, using QPainter rather than copying files: the
 * sixteen-pixel country menu emblems, a world map, a table scene, and both faces of a sample coin
 * and a sample note. Emblems are looked up by name in one table of drawing functions. Each
 * function paints into a magenta 16 by 16 image whose flag area is the 16 by 11 rectangle kField.
 * The larger pictures share helpers for fonts, curved lettering, coin blanks, note frames and
 * rosettes, and the table scene draws the note front again, scaled down. Only countryGlyph,
 * countryGlyphNames and samplePictures are reachable from outside the anonymous namespace.
 */
#include "shipped_pictures.h"

#include "collection/sample_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <functional>
#include <map>

namespace {

// Every menu picture starts on this colour, so an emblem shows its ground only where no drawing
// covers it.
const QColor kMagenta(255, 0, 255); // the menus' transparent colour
constexpr int kGlyphSide = 16;

// ---------------------------------------------------------------------------------------------
// Menu pictures: small plain emblems in each country's colours, on a magenta ground.

QImage blankGlyph()
{
    // RGB32 carries no alpha, so see-through parts must be marked by the magenta ground instead of
    // by transparency.
    QImage image(kGlyphSide, kGlyphSide, QImage::Format_RGB32);
    image.fill(kMagenta);
    return image;
}

// The flag field: 16 by 11 pixels, centred vertically.
const QRect kField(0, 2, 16, 11);

// Splits kField into n bands with integer arithmetic, each band starting one pixel past the
// previous band's last pixel, so the bands tile with no gap or overlap. With three horizontal
// colours the 11 rows split as 2–4, 5–8 and 9–12, which gives 3, 4 and 4 rows. An empty list
// paints nothing.
void stripes(QPainter &p, const QList<QColor> &colours, Qt::Orientation direction)
{
    const int n = int(colours.size());
    for (int i = 0; i < n; ++i) {
        QRect band = kField;
        if (direction == Qt::Horizontal) {
            band.setTop(kField.top() + kField.height() * i / n);
            band.setBottom(kField.top() + kField.height() * (i + 1) / n - 1);
        } else {
            band.setLeft(kField.left() + kField.width() * i / n);
            band.setRight(kField.left() + kField.width() * (i + 1) / n - 1);
        }
        p.fillRect(band, colours[i]);
    }
}

void drawStarsAndStripes(QPainter &p)
{
    // One-pixel rows alternate down all 11 rows of the field, starting with red on the top row.
    for (int row = 0; row < kField.height(); ++row)
        p.fillRect(0, kField.top() + row, kGlyphSide, 1, row % 2 == 0 ? QColor(190, 20, 40) : Qt::white);
    // A 7 by 6 canton at the top left, then white dots on columns 1, 3 and 5 and on every other
    // row inside it: nine dots in a three by three grid.
    p.fillRect(0, kField.top(), 7, 6, QColor(30, 40, 110));
    p.setPen(Qt::white);
    for (int x = 1; x < 7; x += 2)
        for (int y = kField.top() + 1; y < kField.top() + 6; y += 2)
            p.drawPoint(x, y);
}

void drawNote(QPainter &p)
{
    // Uses its own band, 8 rows high from row 4, not kField. The outline rectangle is one pixel
    // smaller than the fill on each axis because a 1-pixel pen outline covers one pixel past the
    // given width and height, so both end on the same edge.
    p.fillRect(QRect(0, 4, 16, 8), QColor(120, 160, 110));
    p.setPen(QColor(40, 80, 40));
    p.drawRect(QRect(0, 4, 15, 7));
    p.drawEllipse(QRect(6, 5, 4, 5));
    p.fillRect(QRect(2, 6, 2, 3), QColor(40, 80, 40));
    p.fillRect(QRect(12, 6, 2, 3), QColor(40, 80, 40));
}

void drawMaple(QPainter &p)
{
    // Four equal vertical bands, with the outer two red, give red on columns 0–3 and 12–15 and
    // white across the middle eight columns, where the leaf goes.
    stripes(p, {QColor(210, 20, 30), Qt::white, Qt::white, QColor(210, 20, 30)}, Qt::Vertical);
    // A plain leaf: a diamond with a stem, not the emblem itself.
    QPolygon leaf({QPoint(8, 4), QPoint(11, 7), QPoint(8, 10), QPoint(5, 7)});
    // No pen, so the diamond is not stroked and stays exactly 3 pixels from (8, 7) each way; the 2
    // by 2 stem hangs below its lowest point.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 20, 30));
    p.drawPolygon(leaf);
    p.fillRect(QRect(7, 10, 2, 2), QColor(210, 20, 30));
}

void drawCrosses(QPainter &p)
{
    // The layers overwrite each other in order: blue ground, white diagonals 2 pixels wide, a wide
    // white upright cross, then a narrower red cross on top. Reordering them hides parts of the
    // design.
    p.fillRect(kField, QColor(20, 40, 110));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(kField.topLeft(), kField.bottomRight());
    p.drawLine(kField.bottomLeft(), kField.topRight());
    p.fillRect(QRect(6, kField.top(), 4, kField.height()), Qt::white);
    p.fillRect(QRect(0, kField.top() + 4, 16, 3), Qt::white);
    p.fillRect(QRect(7, kField.top(), 2, kField.height()), QColor(200, 20, 40));
    p.fillRect(QRect(0, kField.top() + 5, 16, 1), QColor(200, 20, 40));
}

void drawSouthernStars(QPainter &p)
{
    p.fillRect(kField, QColor(20, 40, 110));
    p.fillRect(QRect(0, kField.top(), 7, 5), QColor(20, 40, 110));
    // A small red cross in the upper-left 7 by 5 corner, then five white stars, each two pixels
    // side by side.
    p.setPen(QColor(200, 20, 40));
    p.drawLine(3, kField.top(), 3, kField.top() + 4);
    p.drawLine(0, kField.top() + 2, 6, kField.top() + 2);
    p.setPen(Qt::white);
    for (const QPoint &star : {QPoint(3, 10), QPoint(11, 4), QPoint(13, 7), QPoint(11, 11), QPoint(9, 8)}) {
        p.drawPoint(star);
        p.drawPoint(star + QPoint(1, 0));
    }
}

// A function-local static, built on the first call and shared afterwards. Its keys are the only
// names countryGlyph accepts, and because std::map keeps keys sorted, countryGlyphNames returns
// them in that order.
const std::map<QString, std::function<void(QPainter &)>> &glyphDrawings()
{
    static const std::map<QString, std::function<void(QPainter &)>> drawings = {
        {QStringLiteral("stars and stripes"), drawStarsAndStripes},
        {QStringLiteral("bank note"), drawNote},
        {QStringLiteral("maple"), drawMaple},
        {QStringLiteral("crosses"), drawCrosses},
        {QStringLiteral("black red gold"),
         [](QPainter &p) { stripes(p, {Qt::black, QColor(210, 0, 0), QColor(255, 204, 0)}, Qt::Horizontal); }},
        {QStringLiteral("blue white red"),
         [](QPainter &p) { stripes(p, {QColor(0, 40, 140), Qt::white, QColor(230, 30, 50)}, Qt::Vertical); }},
        {QStringLiteral("southern stars"), drawSouthernStars},
    };
    return drawings;
}

// ---------------------------------------------------------------------------------------------
// Shared drawing helpers.

QFont font(const QString &family, int pixelSize, bool bold = false)
{
    // Pixel size rather than point size, so lettering keeps the same size in image pixels whatever
    // the screen's resolution.
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Letters set along the top (or, with `below`, the bottom) of a circle round `centre`.
void arcText(QPainter &p, const QPointF &centre, double radius, const QString &text, bool below = false)
{
    // Measures the whole string to find the angle it spans, then places each letter separately,
    // rotated about the centre so it stands on the circle.
    const QFontMetricsF metrics(p.font());
    double total = 0;
    for (const QChar c : text)
        total += metrics.horizontalAdvance(c);
    // Arc length is radius times angle in radians. For example, 280 pixels of letters on radius
    // 140 span 2 radians, about 114.6 degrees.
    const double sweep = qRadiansToDegrees(total / radius);
    // The y axis points down, so −90 degrees is the top of the circle and 90 the bottom. Starting
    // half the sweep before either point centres the text on it. Below the circle the angle runs
    // backwards, so the letters still read left to right.
    double angle = below ? 90 + sweep / 2 : -90 - sweep / 2; // degrees, clockwise from the x axis
    for (const QChar c : text) {
        const double advance = qRadiansToDegrees(metrics.horizontalAdvance(c) / radius);
        const double middle = below ? angle - advance / 2 : angle + advance / 2;
        p.save();
        p.translate(centre);
        // Turning by the letter's angle plus or minus a quarter turn makes the local x axis
        // tangent to the circle. Letters then lean outward at the top and stay upright at the
        // bottom.
        p.rotate(middle + (below ? -90 : 90));
        // At the top the baseline lies on the circle and letters rise outward. At the bottom the
        // baseline moves out by three quarters of the ascent, so the upright letters also sit
        // mostly outside the circle.
        const double y = below ? radius + metrics.ascent() * 0.75 : -radius;
        // Shifting left by half the advance puts the letter's middle on its angle, which is the
        // angle middle was computed for.
        p.drawText(QPointF(-metrics.horizontalAdvance(c) / 2, y), QString(c));
        p.restore();
        angle += below ? -advance : advance;
    }
}

void centredText(QPainter &p, const QRectF &box, const QString &text)
{
    p.drawText(box, Qt::AlignCenter, text);
}

// A metal disc with its rim and a ring of beads, ready for the design in the middle.
void coinBlank(QPainter &p, const QRectF &area)
{
    // The gradient's centre is shifted up and left by 0.35 r and its radius is 1.6 r, so the light
    // falls from the top left and the lower right darkens. A rim ring at 0.93 r follows, then the
    // beads.
    const QPointF c = area.center();
    const double r = area.width() / 2;
    QRadialGradient metal(c - QPointF(r * 0.35, r * 0.35), r * 1.6);
    metal.setColorAt(0, QColor(246, 246, 240));
    metal.setColorAt(0.5, QColor(196, 198, 196));
    metal.setColorAt(1, QColor(120, 122, 124));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(105, 106, 110), r * 0.03));
    p.drawEllipse(c, r * 0.93, r * 0.93);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 152, 154));
    // 90 beads, 4 degrees apart, on a circle of 0.88 r. With the 180-pixel radius used here each
    // bead has a radius of about 2.2 pixels.
    for (int i = 0; i < 90; ++i) {
        const double a = 2 * M_PI * i / 90;
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * r * 0.88, r * 0.012, r * 0.012);
    }
}

QImage canvas(int width, int height, const QColor &ground)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ground);
    return image;
}

// ---------------------------------------------------------------------------------------------
// The sample coin: a token of the program's own, with reeds of a fen on one side and a wreath on
// the other.

QImage coinObverse()
{
    // The 360-pixel coin sits 20 pixels in from each edge of the 400-pixel canvas, centred at
    // (200, 200). Lettering on radius 140 stays inside the beads at 0.88 × 180 ≈ 158.
    QImage image = canvas(400, 400, QColor(40, 42, 48));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(20, 20, 360, 360);
    const QPointF c = area.center();
    coinBlank(p, area);

    const QColor relief(95, 97, 100);
    p.setPen(relief);
    p.setFont(font(QStringLiteral("DejaVu Serif"), 30, true));
    arcText(p, c, 140, QStringLiteral("HOLLOWFEN"));
    p.setFont(font(QStringLiteral("DejaVu Serif"), 26, true));
    arcText(p, c, 140, QStringLiteral("2003"), true);

    // Reeds over water.
    p.setPen(QPen(relief, 5, Qt::SolidLine, Qt::RoundCap));
    // Each row holds an x offset from the centre, the tip's height and a lean. A stalk curves from
    // 55 below the centre, through a control point halfway along the lean at centre height, to its
    // tip; the first goes from (−45, 55) to (−53, −70). Its head is a 14 by 38 rounded rectangle
    // centred on the tip's x and starting 8 above it.
    const double stalks[][3] = {{-45, -70, -8}, {-10, -95, 4}, {25, -80, 12}, {55, -55, 18}};
    for (const auto &s : stalks) {
        QPainterPath stalk;
        stalk.moveTo(c + QPointF(s[0], 55));
        stalk.quadTo(c + QPointF(s[0] + s[2] / 2, 0), c + QPointF(s[0] + s[2], s[1]));
        p.drawPath(stalk);
        p.save();
        p.setBrush(relief);
        p.drawRoundedRect(QRectF(c + QPointF(s[0] + s[2] - 7, s[1] - 8), QSizeF(14, 38)), 7, 7);
        p.restore();
    }
    p.setPen(QPen(relief, 4, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 3; ++line) {
        QPainterPath wave;
        const double y = 62 + line * 16;
        const double half = 95 - line * 18;
        wave.moveTo(c + QPointF(-half, y));
        for (double x = -half; x < half; x += 30)
            wave.cubicTo(c + QPointF(x + 10, y - 6), c + QPointF(x + 20, y + 6), c + QPointF(x + 30, y));
        p.drawPath(wave);
    }
    return image;
}

QImage coinReverse()
{
    QImage image = canvas(400, 400, QColor(40, 42, 48));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(20, 20, 360, 360);
    const QPointF c = area.center();
    coinBlank(p, area);

    const QColor relief(95, 97, 100);
    p.setPen(relief);
    p.setFont(font(QStringLiteral("DejaVu Serif"), 24, true));
    arcText(p, c, 140, QStringLiteral("SAMPLE COIN"));

    // A wreath of leaves open at the top.
    p.setPen(Qt::NoPen);
    p.setBrush(relief);
    // side −1 and 1 mirror each other. Leaf i sits at 90 ± (12 + 13.5 i) degrees, where 90 is
    // straight down, so the 11 leaves on one side run from 102 to 237 degrees. That leaves a
    // 24-degree gap at the bottom and a 66-degree gap at the top.
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 11; ++i) {
            const double a = qDegreesToRadians(90.0 + side * (12 + i * 13.5));
            const QPointF at = c + QPointF(std::cos(a), std::sin(a)) * 108;
            p.save();
            p.translate(at);
            // A quarter turn lays the leaf's long axis along the circle, and 35 degrees, mirrored
            // per side, tilts it outward like a laurel leaf.
            p.rotate(qRadiansToDegrees(a) + 90 + side * 35);
            p.drawEllipse(QPointF(0, 0), 6, 15);
            p.restore();
        }
    }
    p.setPen(relief);
    p.setFont(font(QStringLiteral("DejaVu Serif"), 64, true));
    centredText(p, QRectF(c.x() - 100, c.y() - 70, 200, 80), QStringLiteral("ONE"));
    p.setFont(font(QStringLiteral("DejaVu Serif"), 30, true));
    centredText(p, QRectF(c.x() - 100, c.y() + 5, 200, 45), QStringLiteral("TOKEN"));
    return image;
}

// ---------------------------------------------------------------------------------------------
// The sample note: a green specimen of the program's own design, in the proportions of a
// 156 by 66.3 mm note.

constexpr int kNoteWidth = 624;
// Four pixels per millimetre: 156 mm gives 624 and 66.3 mm gives 265.2, truncated to 265.
constexpr int kNoteHeight = 265;

void noteFrame(QPainter &p, const QColor &ink)
{
    // A 3-pixel rule 10 pixels in, then a 1-pixel rule 18 pixels in.
    p.setPen(QPen(ink, 3));
    p.drawRect(QRectF(10, 10, kNoteWidth - 20, kNoteHeight - 20));
    p.setPen(QPen(ink, 1));
    p.drawRect(QRectF(18, 18, kNoteWidth - 36, kNoteHeight - 36));
    // Interlaced waves along the border, the engraver's way of making copies hard.
    for (int strand = 0; strand < 4; ++strand) {
        QPainterPath top;
        QPainterPath bottom;
        top.moveTo(20, 24);
        bottom.moveTo(20, kNoteHeight - 24);
        for (int x = 20; x <= kNoteWidth - 20; x += 2) {
            const double y = 4 * std::sin(x / 9.0 + strand * M_PI / 2);
            top.lineTo(x, 24 + y);
            bottom.lineTo(x, kNoteHeight - 24 + y);
        }
        p.drawPath(top);
        p.drawPath(bottom);
    }
}

// Draws a closed curve whose radius swings between 0.75 r and r with `loops` lobes, then draws it
// six times, each copy turned 60/loops degrees further. Six such turns add up to 360/loops,
// exactly one lobe. With 7 loops the copies step about 8.6 degrees and spread evenly across the
// lobe.
void rosette(QPainter &p, const QPointF &c, double r, const QColor &ink, int loops)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // 721 points: the last, at i = 720, lands back on the first and closes the curve.
    for (int i = 0; i <= 720; ++i) {
        const double a = 2 * M_PI * i / 720;
        const double rr = r * (0.75 + 0.25 * std::cos(loops * a));
        const QPointF at = c + QPointF(std::cos(a), std::sin(a)) * rr;
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    for (int turn = 0; turn < 6; ++turn) {
        p.save();
        p.translate(c);
        p.rotate(turn * 180.0 / loops / 3);
        p.translate(-c);
        p.drawPath(path);
        p.restore();
    }
}

QImage noteFront()
{
    QImage image = canvas(kNoteWidth, kNoteHeight, QColor(228, 232, 214));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 70, 50);
    noteFrame(p, ink);

    // The vignette: hills and a rising sun in an oval, where a portrait usually sits.
    const QRectF oval(kNoteWidth / 2 - 65, 66, 130, 150);
    p.save();
    QPainterPath clip;
    clip.addEllipse(oval);
    // The clip keeps the hatching, sun and hills inside the oval. It is restored before the
    // 3-pixel border is stroked, so the clip does not cut the border's outer half.
    p.setClipPath(clip);
    p.fillRect(oval, QColor(210, 218, 196));
    p.setPen(QPen(ink, 1));
    // Horizontal hatching every 4 pixels over the oval's full height.
    for (int y = int(oval.top()); y < oval.bottom(); y += 4)
        p.drawLine(QPointF(oval.left(), y), QPointF(oval.right(), y));
    p.setBrush(ink);
    // Sun of radius 28 at y 150. The hills are filled afterwards and cover its lower part, so it
    // appears to rise.
    p.drawEllipse(QPointF(oval.center().x(), 150), 28, 28);
    QPainterPath hills;
    hills.moveTo(oval.left(), 170);
    hills.cubicTo(oval.left() + 40, 140, oval.center().x(), 190, oval.right(), 160);
    hills.lineTo(oval.right(), oval.bottom());
    hills.lineTo(oval.left(), oval.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(60, 95, 70));
    p.drawPath(hills);
    p.restore();
    p.setPen(QPen(ink, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(oval);

    p.setPen(ink);
    p.setFont(font(QStringLiteral("DejaVu Serif"), 26, true));
    centredText(p, QRectF(0, 28, kNoteWidth, 34), QStringLiteral("SAMPLE NOTE"));
    p.setFont(font(QStringLiteral("DejaVu Serif"), 22, true));
    centredText(p, QRectF(0, kNoteHeight - 62, kNoteWidth, 30), QStringLiteral("ONE UNIT"));
    p.setFont(font(QStringLiteral("DejaVu Sans"), 14));
    centredText(p, QRectF(40, 95, 180, 24), QStringLiteral("SERIES 2003"));
    centredText(p, QRectF(kNoteWidth - 220, 95, 180, 24), QStringLiteral("A 00000000 A"));
    p.setFont(font(QStringLiteral("DejaVu Serif"), 44, true));
    // Numerals in 60-pixel squares centred 55 pixels in from each corner.
    for (const QPointF &corner : {QPointF(55, 65), QPointF(kNoteWidth - 55, 65), QPointF(55, kNoteHeight - 55),
                                  QPointF(kNoteWidth - 55, kNoteHeight - 55)})
        centredText(p, QRectF(corner - QPointF(30, 30), QSizeF(60, 60)), QStringLiteral("1"));
    rosette(p, QPointF(130, 170), 34, ink, 7);
    rosette(p, QPointF(kNoteWidth - 130, 170), 34, ink, 7);

    // Overprint that marks every copy as a specimen.
    p.save();
    // The box is centred on the origin, so after the move and the 14-degree turn the word is
    // centred on the note. Alpha 150 lets the design show through.
    p.translate(kNoteWidth / 2, kNoteHeight / 2);
    p.rotate(-14);
    p.setPen(QColor(190, 40, 40, 150));
    p.setFont(font(QStringLiteral("DejaVu Sans"), 40, true));
    centredText(p, QRectF(-260, -30, 520, 60), QStringLiteral("SPECIMEN"));
    p.restore();
    return image;
}

QImage noteBack()
{
    QImage image = canvas(kNoteWidth, kNoteHeight, QColor(214, 228, 210));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 100, 60);
    noteFrame(p, ink);
    // Two concentric rosettes, 9 and 12 lobes, centred 8 pixels below the note's middle.
    rosette(p, QPointF(kNoteWidth / 2, kNoteHeight / 2 + 8), 78, ink, 9);
    rosette(p, QPointF(kNoteWidth / 2, kNoteHeight / 2 + 8), 52, ink, 12);
    p.setPen(ink);
    p.setFont(font(QStringLiteral("DejaVu Serif"), 60, true));
    centredText(p, QRectF(kNoteWidth / 2 - 120, kNoteHeight / 2 - 32, 240, 80), QStringLiteral("ONE"));
    p.setFont(font(QStringLiteral("DejaVu Serif"), 22, true));
    centredText(p, QRectF(0, 24, kNoteWidth, 30), QStringLiteral("SAMPLE NOTE"));
    p.setFont(font(QStringLiteral("DejaVu Serif"), 44, true));
    centredText(p, QRectF(40, kNoteHeight / 2 - 30, 80, 60), QStringLiteral("1"));
    centredText(p, QRectF(kNoteWidth - 120, kNoteHeight / 2 - 30, 80, 60), QStringLiteral("1"));
    return image;
}

// ---------------------------------------------------------------------------------------------
// The map: the continents in outline on a plain latitude-longitude grid, a dot on each country
// that ships with a structure.

const QList<QList<QPointF>> &continentOutlines()
{
    // Longitude, latitude; coarse on purpose, the map is a small background picture.
    static const QList<QList<QPointF>> outlines = {
        {{-168, 66}, {-162, 70}, {-140, 70}, {-120, 72}, {-95, 72}, {-80, 68}, {-62, 60}, {-55, 50}, {-66, 44},
         {-76, 35}, {-81, 25}, {-90, 30}, {-97, 26}, {-97, 20}, {-88, 15}, {-80, 8}, {-86, 12}, {-105, 20},
         {-112, 30}, {-118, 34}, {-124, 40}, {-124, 48}, {-135, 58}, {-150, 60}, {-165, 60}},
        {{-55, 60}, {-42, 60}, {-20, 70}, {-20, 80}, {-60, 82}, {-70, 77}, {-55, 68}},
        {{-80, 8}, {-75, 11}, {-62, 10}, {-50, 0}, {-35, -5}, {-38, -15}, {-48, -25}, {-58, -35}, {-65, -42},
         {-68, -55}, {-74, -50}, {-72, -30}, {-70, -18}, {-76, -12}, {-81, -5}, {-78, 2}},
        {{-10, 36}, {-9, 43}, {-2, 44}, {-5, 48}, {2, 51}, {8, 54}, {10, 58}, {5, 62}, {15, 69}, {28, 71}, {40, 67},
         {60, 70}, {80, 73}, {105, 78}, {140, 72}, {180, 68}, {180, 65}, {160, 60}, {140, 55}, {130, 42}, {122, 40},
         {122, 30}, {110, 20}, {105, 10}, {100, 14}, {98, 8}, {92, 22}, {80, 15}, {77, 8}, {72, 20}, {66, 25},
         {57, 25}, {50, 30}, {48, 29}, {56, 25}, {59, 22}, {52, 16}, {43, 12}, {35, 28}, {34, 31}, {27, 37},
         {22, 36}, {18, 40}, {12, 44}, {15, 40}, {10, 44}, {3, 43}, {-5, 36}},
        {{-17, 21}, {-10, 30}, {-5, 36}, {10, 37}, {20, 32}, {32, 31}, {35, 28}, {43, 12}, {51, 12}, {40, -5},
         {40, -15}, {35, -25}, {20, -35}, {17, -30}, {12, -15}, {13, -5}, {9, 4}, {-8, 5}, {-15, 10}},
        {{44, -25}, {48, -14}, {50, -16}, {47, -25}},
        {{114, -22}, {122, -18}, {130, -12}, {137, -12}, {142, -11}, {146, -19}, {153, -26}, {150, -37}, {140, -38},
         {135, -35}, {115, -34}},
        {{167, -46}, {172, -41}, {175, -37}, {178, -38}, {174, -42}, {169, -47}},
        {{-5, 50}, {1, 51}, {2, 53}, {-3, 56}, {-2, 58}, {-6, 58}, {-5, 55}, {-3, 54}},
        {{130, 31}, {135, 34}, {140, 36}, {142, 40}, {141, 45}, {139, 42}, {136, 36}, {131, 34}},
        {{95, 5}, {105, -6}, {115, -8}, {120, -9}, {110, -7}, {104, -3}},
        {{-180, -72}, {-120, -74}, {-60, -64}, {0, -70}, {60, -67}, {120, -66}, {180, -70}, {180, -90}, {-180, -90}},
    };
    // The same static list is returned on every call. Each inner list is one outline in longitude,
    // latitude order, closed back to its first point when drawn as a polygon.
    return outlines;
}

QImage worldMap()
{
    constexpr int width = 640;
    constexpr int height = 320;
    QImage image = canvas(width, height, QColor(170, 200, 225));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A plain equirectangular projection: longitude −180..180 maps to x 0..640 and latitude
    // 90..−90 maps to y 0..320. For example (0, 0) lands at (320, 160), and (−98, 39) at about
    // (145.8, 90.7).
    const auto at = [](double lon, double lat) { return QPointF((lon + 180) / 360 * width, (90 - lat) / 180 * height); };

    p.setPen(QPen(QColor(145, 178, 208), 1));
    // Meridians every 30 degrees from −150 to 150 and parallels from −60 to 60, which leaves out
    // the lines on the image's edges.
    for (int lon = -150; lon < 180; lon += 30)
        p.drawLine(at(lon, 90), at(lon, -90));
    for (int lat = -60; lat <= 60; lat += 30)
        p.drawLine(at(-180, lat), at(180, lat));

    p.setPen(QPen(QColor(120, 110, 80), 1.5));
    p.setBrush(QColor(226, 214, 170));
    for (const QList<QPointF> &outline : continentOutlines()) {
        QPolygonF shape;
        for (const QPointF &point : outline)
            shape << at(point.x(), point.y());
        p.drawPolygon(shape);
    }

    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(190, 40, 40));
    // Six dots, each 4.5 pixels in radius with a white ring, drawn last so they sit above the
    // outlines.
    for (const QPointF &place : {QPointF(-98, 39), QPointF(-106, 57), QPointF(-2, 53), QPointF(10, 51),
                                 QPointF(2, 46.5), QPointF(134, -25)})
        p.drawEllipse(at(place.x(), place.y()), 4.5, 4.5);
    return image;
}

// ---------------------------------------------------------------------------------------------
// The photo: a few coins and a note on a collector's table, drawn, not photographed.

QImage collectorsTable()
{
    QImage image = canvas(480, 360, QColor(120, 80, 50));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally from the top-left corner to the bottom-right and covers the
    // canvas fill entirely.
    QLinearGradient wood(0, 0, 480, 360);
    wood.setColorAt(0, QColor(140, 95, 60));
    wood.setColorAt(1, QColor(95, 60, 38));
    p.fillRect(image.rect(), wood);
    p.setPen(QPen(QColor(85, 55, 35, 120), 2));
    // Grain lines every 22 pixels, each sloping 12 pixels down across the width.
    for (int y = 10; y < 360; y += 22)
        p.drawLine(0, y, 480, y + 12);

    p.save();
    // The note is 624 × 0.45 ≈ 281 by 265 × 0.45 ≈ 119 pixels, placed at (150, 120) and turned 8
    // degrees anticlockwise. It is drawn before the coins, so any coin that overlaps it lies on
    // top.
    p.translate(150, 120);
    p.rotate(-8);
    p.scale(0.45, 0.45);
    p.drawImage(QPointF(0, 0), noteFront());
    p.restore();

    const struct {
        double x, y, r;
        QColor light, dark;
    } coins[] = {
        {110, 250, 62, QColor(250, 230, 170), QColor(170, 130, 60)},
        {250, 270, 48, QColor(245, 245, 240), QColor(130, 132, 135)},
        {360, 250, 56, QColor(235, 180, 140), QColor(140, 80, 50)},
        {200, 80, 40, QColor(245, 245, 240), QColor(130, 132, 135)},
        {400, 90, 44, QColor(250, 230, 170), QColor(170, 130, 60)},
    };
    // Each coin gets a translucent shadow offset by (5, 6) first, then its metal gradient lit from
    // the top left, then an inner ring at 86 percent of its radius.
    for (const auto &coin : coins) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 25, 15, 110));
        p.drawEllipse(QPointF(coin.x + 5, coin.y + 6), coin.r, coin.r);
        QRadialGradient metal(QPointF(coin.x - coin.r * 0.35, coin.y - coin.r * 0.35), coin.r * 1.6);
        metal.setColorAt(0, coin.light);
        metal.setColorAt(1, coin.dark);
        p.setBrush(metal);
        p.drawEllipse(QPointF(coin.x, coin.y), coin.r, coin.r);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(coin.dark, coin.r * 0.06));
        p.drawEllipse(QPointF(coin.x, coin.y), coin.r * 0.86, coin.r * 0.86);
    }
    return image;
}

} // namespace

// Returns a null image for a name not in glyphDrawings; otherwise runs that name's drawing on a
// fresh magenta ground.
QImage countryGlyph(const QString &name)
{
    const auto &drawings = glyphDrawings();
    const auto found = drawings.find(name);
    if (found == drawings.end())
        return {};
    QImage image = blankGlyph();
    QPainter p(&image);
    found->second(p);
    return image;
}

QStringList countryGlyphNames()
{
    QStringList names;
    for (const auto &drawing : glyphDrawings())
        names << drawing.first;
    return names;
}

// Each call draws all six pictures again. File names come from SamplePictures, and the order is
// map, photo, coin faces, note faces.
std::vector<ShippedPicture> samplePictures()
{
    return {
        {SamplePictures::map(), worldMap()},
        {SamplePictures::photo(), collectorsTable()},
        {SamplePictures::coinFront(), coinObverse()},
        {SamplePictures::coinBack(), coinReverse()},
        {SamplePictures::noteFront(), noteFront()},
        {SamplePictures::noteBack(), noteBack()},
    };
}
