/*
 * Draws the pictures that the size view and the built-in coin thumbnails read from the program
 * folder. For each coin stack, sizeViewPictures pairs a white reference-coin picture with a red
 * overlay whose millimetre scale is sized from that coin's reference diameter, then adds one note
 * picture for the bill stack. File names and reference sizes come from coinStack and billStack.
 * builtInThumbnailNames works out from price entries which thumbnail files the special series
 * need, and builtInThumbnailPicture draws one from the design named in its file name.
 */
#include "size_pictures.h"

#include "collection/main_data.h"
#include "collection/records.h"
#include "output/coin_thumbnails.h"
#include "output/size_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr int kStackSide = 600;
constexpr QSize kBillSize(800, 340);
constexpr int kThumbnailSide = 160;

// smooth = false turns off antialiasing, so glyph edges keep only their ink colour and never blend
// with the ground.
QFont font(int pixels, bool bold = false, bool smooth = true)
{
    QFont made(QStringLiteral("Liberation Sans"));
    made.setPixelSize(pixels);
    made.setBold(bold);
    if (!smooth)
        made.setStyleStrategy(QFont::NoAntialias);
    return made;
}

// QString::number's default format keeps up to six significant digits, so 25 gives "25 mm" and
// 25.75 gives "25.75 mm".
QString millimetres(double value)
{
    return QString::number(value) + QStringLiteral(" mm");
}

// A coin's face filling `rim`: a metal gradient, a raised rim and a beaded border.
void drawCoinFace(QPainter &p, const QRectF &rim, const QColor &metal)
{
    // The gradient's centre is shifted a sixth up and left so the light comes from the top left.
    // Pen widths grow with the face but never drop below 1 pixel, and the inner ring sits 6
    // percent of the width inside the edge.
    QRadialGradient shine(rim.center() - QPointF(rim.width() / 6, rim.height() / 6), rim.width() * 0.7);
    shine.setColorAt(0, metal.lighter(150));
    shine.setColorAt(0.7, metal);
    shine.setColorAt(1, metal.darker(140));
    p.setPen(QPen(metal.darker(170), std::max(1.0, rim.width() / 150)));
    p.setBrush(shine);
    p.drawEllipse(rim);
    const double inset = rim.width() * 0.06;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(metal.darker(125), std::max(1.0, rim.width() / 120)));
    p.drawEllipse(rim.adjusted(inset, inset, -inset, -inset));
}

struct StackDrawing {
    const char *country;
    const char *stackFile;
    QColor metal;
};

QImage stackPicture(const StackDrawing &drawing, double reference)
{
    QImage image(kStackSide, kStackSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The coin fills the whole square. Text rows sit at a quarter height (42-pixel name), at five
    // twelfths (66-pixel reference size) and at seven twelfths (25-pixel caption).
    drawCoinFace(p, QRectF(0.5, 0.5, kStackSide - 1, kStackSide - 1), drawing.metal);
    p.setPen(drawing.metal.darker(220));
    p.setFont(font(kStackSide / 14, true));
    p.drawText(QRect(0, kStackSide / 4, kStackSide, kStackSide / 6), Qt::AlignCenter,
               QString::fromLatin1(drawing.country));
    p.setFont(font(kStackSide / 9, true));
    p.drawText(QRect(0, kStackSide * 5 / 12, kStackSide, kStackSide / 6), Qt::AlignCenter, millimetres(reference));
    p.setFont(font(kStackSide / 24));
    p.drawText(QRect(0, kStackSide * 7 / 12, kStackSide, kStackSide / 8), Qt::AlignCenter,
               QStringLiteral("reference coin, edge to edge"));
    return image;
}

// The overlay: a millimetre scale across the middle and a legend, on pure red (left out when
// drawn). No smoothing, so no edge blends into the red.
QImage maskPicture(double reference)
{
    QImage image(kStackSide, kStackSide, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    QPainter p(&image);
    // The whole 600-pixel width spans the reference diameter. For a 25 mm reference that is 24
    // pixels per millimetre, giving ticks for 0 to 24 mm, since 25 × 24 is not below 600.
    const double perMillimetre = kStackSide / reference;
    const int axis = kStackSide * 3 / 4;
    p.fillRect(QRect(0, axis - 2, kStackSide, 4), Qt::black);
    p.setFont(font(14, false, false));
    for (int mm = 0; mm * perMillimetre < kStackSide; ++mm) {
        const int x = int(mm * perMillimetre);
        // Ticks are 26 pixels tall every 10 mm, 18 every 5 mm and 10 otherwise, all rising from
        // the black axis at three quarters of the height.
        const int length = mm % 10 == 0 ? 26 : mm % 5 == 0 ? 18 : 10;
        p.fillRect(QRect(x, axis - length, 2, length), Qt::black);
        // Numbers label every tenth millimetre, except 0 at the left edge.
        if (mm % 10 == 0 && mm > 0)
            p.drawText(QRect(x - 20, axis - length - 20, 40, 18), Qt::AlignCenter, QString::number(mm));
    }
    // A white box, three quarters of the width, centred and 20 pixels below the axis, so the
    // legend's text is not drawn on the red.
    const QRect legend(kStackSide / 8, axis + 20, kStackSide * 3 / 4, 64);
    p.fillRect(legend, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(legend.adjusted(0, 0, -1, -1));
    p.drawText(legend.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Scale in millimetres. Reference coin %1 across;\nthe outline is your coin.")
                   .arg(millimetres(reference)));
    return image;
}

QImage billPicture()
{
    QImage image(kBillSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF note(0.5, 0.5, kBillSize.width() - 1, kBillSize.height() - 1);
    p.setPen(QPen(QColor(40, 70, 50), 2));
    p.setBrush(QColor(214, 226, 204));
    p.drawRect(note);
    p.setBrush(Qt::NoBrush);
    p.drawRect(note.adjusted(14, 14, -14, -14));
    p.setBrush(QColor(188, 204, 178));
    p.drawEllipse(QRectF(kBillSize.width() / 2 - 90, 60, 180, 220));
    p.setPen(QColor(30, 55, 40));
    p.setFont(font(30, true));
    p.drawText(QRect(30, 30, 240, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("REFERENCE"));
    p.setFont(font(22));
    p.drawText(QRect(kBillSize.width() - 300, kBillSize.height() - 90, 270, 60), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1 by %2")
                   .arg(millimetres(SizeView::BillLength), millimetres(SizeView::BillHeight)));
    p.setFont(font(60, true));
    for (const QPoint &corner : {QPoint(40, kBillSize.height() - 100), QPoint(kBillSize.width() - 110, 30)})
        p.drawText(QRect(corner, QSize(80, 70)), Qt::AlignCenter, QStringLiteral("1"));
    return image;
}

QString designOf(const QString &fileName)
{
    QString design = fileName;
    // For example "SQ~Obverse.jpg" becomes "Obverse". Any name is assumed to have a
    // three-character prefix and a four-character suffix.
    design.remove(0, 3); // "SQ~" or "PD~"
    design.chop(4);      // ".jpg"
    return design;
}

// Tries bold sizes from `largest` down to 8 and draws at the first size whose wrapped text fits
// inside `area`. At 8 pixels it draws anyway, even if the text spills out.
void drawCentredText(QPainter &p, const QRect &area, const QString &text, int largest)
{
    for (int size = largest; size >= 8; --size) {
        p.setFont(font(size, true));
        const QRect needed = QFontMetrics(p.font()).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (area.contains(needed) || size == 8) {
            p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
            return;
        }
    }
}

} // namespace

std::vector<ShippedPicture> sizeViewPictures()
{
    const StackDrawing stacks[] = {
        {"Australia", "Australia", QColor(214, 186, 120)},
        {"Euro", "Euro", QColor(196, 170, 96)},
        {"United States", "US", QColor(196, 198, 204)},
    };
    // stacks[i] must describe the same coin as coinStack(i). Each stack adds its picture and then
    // its mask, and the bill picture comes last.
    std::vector<ShippedPicture> pictures;
    for (int i = 0; i < SizeView::StackCount; ++i) {
        const SizeStack stack = coinStack(i);
        pictures.push_back({stack.stackFile, stackPicture(stacks[i], stack.reference)});
        pictures.push_back({stack.maskFile, maskPicture(stack.reference)});
    }
    pictures.push_back({billStack().stackFile, billPicture()});
    return pictures;
}

// Entries whose CoinType is not a key of `sharing` are skipped. Each other entry asks
// builtInThumbnail for both sides of every series sharing its designs, using the entry's unpacked
// variety. Non-empty names are kept without their first character, and the set drops names
// repeated across entries.
QSet<QString> builtInThumbnailNames(const std::vector<const tPriceInfo *> &entries)
{
    using namespace SpecialSeries;
    // Each priced series with the series that share its designs.
    const QHash<qint32, QList<qint32>> sharing{
        {StateQuarters, {StateQuarters, QuarterCovers}},
        {PresidentialDollars, {PresidentialDollars, DollarCovers}},
        {BeautifulQuarters, {BeautifulQuarters}},
    };
    QSet<QString> names;
    for (const tPriceInfo *entry : entries) {
        const auto series = sharing.constFind(entry->CoinType);
        if (series == sharing.constEnd())
            continue;
        const QString variety = UnpackVariety(entry->Variety);
        for (qint32 number : *series) {
            for (CoinSide side : {CoinSide::Obverse, CoinSide::Reverse}) {
                const QString stored = builtInThumbnail(number, variety, side);
                if (!stored.isEmpty())
                    names.insert(stored.mid(1));
            }
        }
    }
    return names;
}

QImage builtInThumbnailPicture(const QString &fileName)
{
    QImage image(kThumbnailSide, kThumbnailSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The "PD~" prefix picks a gold metal; every other prefix gets silver.
    const bool dollar = fileName.startsWith(QLatin1String("PD~"));
    const QColor metal = dollar ? QColor(214, 180, 92) : QColor(200, 202, 208);
    QString design = designOf(fileName);
    // A design starting with "FDC " gets the envelope layout, with those four characters removed
    // before the name is written.
    const bool cover = design.startsWith(QLatin1String("FDC "));
    if (cover) {
        // An envelope with its stamp, the coin mounted at the left, the design's name beside it.
        design.remove(0, 4);
        const QRectF envelope(4.5, 30.5, kThumbnailSide - 9, 100);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.setBrush(QColor(250, 248, 240));
        p.drawRect(envelope);
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(QRectF(envelope.right() - 26, envelope.top() + 6, 20, 24));
        drawCoinFace(p, QRectF(12, 58, 54, 54), metal);
        p.setPen(QColor(40, 40, 60));
        drawCentredText(p, QRect(70, 64, 82, 60), design, 14);
        p.setFont(font(9));
        p.drawText(QRect(10, 36, 110, 14), Qt::AlignLeft, QStringLiteral("First day of issue"));
        return image;
    }
    drawCoinFace(p, QRectF(2.5, 2.5, kThumbnailSide - 5, kThumbnailSide - 5), metal);
    p.setPen(metal.darker(230));
    // Three design names get fixed lettering. Any other design name is written into the face's
    // middle at the largest size that fits.
    if (design == QLatin1String("Obverse") || design == QLatin1String("ATB Obverse")) {
        p.setFont(font(20, true));
        p.drawText(QRect(0, 40, kThumbnailSide, 30), Qt::AlignCenter, QStringLiteral("LIBERTY"));
        p.setFont(font(13));
        p.drawText(QRect(0, 80, kThumbnailSide, 24), Qt::AlignCenter, QStringLiteral("QUARTER DOLLAR"));
    } else if (design == QLatin1String("Reverse")) {
        p.setFont(font(13, true));
        p.drawText(QRect(0, 50, kThumbnailSide, 60), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("UNITED STATES\nOF AMERICA\n$1"));
    } else {
        drawCentredText(p, QRect(24, 36, kThumbnailSide - 48, kThumbnailSide - 72), design, 22);
    }
    return image;
}
