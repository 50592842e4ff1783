/*
 * Works out, as plain numbers, how a series' coin or bank note is drawn to scale over a picture of
 * reference coins or a reference bill, then paints that layout. sizeViewLayout turns the record's
 * shape code and measures into pixel corners, a rounded-rectangle corner size or a list of line
 * and curve segments. The segments come from polygonPoints or scallopPoints fed through
 * DrawSmoothOutline. drawSizeView then fills white, stretches the stack picture into its
 * rectangle, strokes the outline in red and, on request, lays the overlay on top with its pure red
 * made transparent.
 */
#include "output/size_view.h"

#include "foundation/number_format.h"
#include "collection/records.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The codes compared with the record's CoinShape.
enum Shape : quint8 { Round = 0, Square = 1, Rectangle = 2, Polygon = 3, Scallop = 4, PaperMoney = 5 };

constexpr QRgb kOutlineRed = 0xFFFF0000;
constexpr int kPenWidth = 3;

// A measure as stored (single precision), widened as it is, not as it was typed.
double measure(float value)
{
    // The float's binary value is kept, so 24.3f becomes 24.299999237…, and a later cut of a
    // product can land one pixel lower than the typed number would give.
    return double(value);
}

int cut(double value)
{
    // Truncates toward zero: 2.7 gives 2 and -2.7 gives -2, so negative offsets round toward the
    // centre.
    return int(std::trunc(value));
}

QString millimetres(float value)
{
    return formatNumber(QStringLiteral("0.0"), measure(value)) + QStringLiteral("mm");
}

QPoint roundedVector(double x, double y)
{
    // Each component is rounded on its own, halves to even.
    return QPoint(roundPixel(x), roundPixel(y));
}

} // namespace

SizeStack coinStack(int pickerIndex)
{
    switch (pickerIndex) {
    case 0: return {QStringLiteral("Australia.Stack"), QStringLiteral("Australia.mask"), 33.91};
    case 1: return {QStringLiteral("Euro.Stack"), QStringLiteral("Euro.mask"), 25.7};
    // Index 2 and every index outside 0 to 2 fall here.
    default: return {QStringLiteral("US.Stack"), QStringLiteral("US.mask"), 38.1};
    }
}

SizeStack billStack()
{
    // The bill's reference is its own length, and it has no overlay.
    return {QStringLiteral("Bill.Stack"), QString(), SizeView::BillLength};
}

bool viewSizeEnabled(const tnodeinfo &info)
{
    const bool needsSecond = info.CoinShape == Rectangle || info.CoinShape == PaperMoney;
    // Round with Measure1 0.5 is refused, Round with Measure2 0 is allowed, and Rectangle or
    // PaperMoney with Measure2 0 is refused.
    return info.Measure1 >= 1 && (info.Measure2 >= 1 || !needsSecond);
}

QString sizeLabel(const tnodeinfo &info)
{
    QString label = QStringLiteral(" Size: ") + millimetres(info.Measure1);
    // A square has only one measure, so that measure is shown for both sides.
    if (info.CoinShape == Square)
        label += QStringLiteral(" by ") + millimetres(info.Measure1);
    else if (info.CoinShape == Rectangle || info.CoinShape == PaperMoney)
        label += QStringLiteral(" by ") + millimetres(info.Measure2);
    return label;
}

int roundPixel(double value)
{
    // The default rounding mode takes halves to the even neighbour.
    return int(std::nearbyint(value));
}

QPoint RotatePoint(QPoint centre, double x, double y, double degrees)
{
    // Degrees to radians for the standard rotation; with y growing downward, positive degrees turn
    // clockwise on screen.
    const double a = degrees * std::numbers::pi / 180.0;
    return QPoint(centre.x() + cut(std::cos(a) * x - std::sin(a) * y),
                  centre.y() + cut(std::sin(a) * x + std::cos(a) * y));
}

QList<QPoint> polygonPoints(QPoint centre, int radius, int sides)
{
    QList<QPoint> points;
    if (sides < 2)
        return points;
    sides = std::min(sides, SizeView::PolygonSideLimit);
    const double step = 2 * std::numbers::pi / sides;
    for (int i = 0; i < sides; ++i) {
        // Starting at a quarter turn puts the first corner straight above the centre, and y is
        // subtracted because screen y grows downward. With 4 sides, radius 10 and centre (50,50),
        // the corners come out as (50,40), (40,50), (50,60), (60,50).
        const double a = std::numbers::pi / 2 + i * step;
        points << QPoint(centre.x() + roundPixel(std::cos(a) * radius), centre.y() - roundPixel(std::sin(a) * radius));
    }
    // The repeated first corner becomes a zero-length closing edge in DrawSmoothOutline. That
    // corner's curve then comes out as two halves, each shaped by one neighbouring edge.
    points << points.first();
    return points;
}

QList<QPoint> scallopPoints(QPoint centre, int radius, int scallops)
{
    QList<QPoint> points;
    if (scallops < 2) // one scallop has no rim to draw, none would divide by zero
        return points;
    // q is a quarter of one scallop's angle: 8 scallops give 45 degrees each and q = 11.25.
    const double q = 360.0 / scallops / 4;
    const int shoulder = cut(0.98 * radius);
    const int dip = cut(0.88 * radius);
    for (int k = 0; k < scallops; ++k) {
        const double start = 4 * q * k;
        // Each scallop runs tip at full radius, shoulder at 98%, dip at 88%, then shoulder again,
        // starting straight up and turning clockwise. The next scallop's tip closes the rim, so no
        // point is repeated.
        points << RotatePoint(centre, 0, -radius, start) << RotatePoint(centre, 0, -shoulder, start + q)
               << RotatePoint(centre, 0, -dip, start + 2 * q) << RotatePoint(centre, 0, -shoulder, start + 3 * q);
    }
    return points;
}

std::vector<OutlineSegment> DrawSmoothOutline(const QList<QPoint> &points, double factor, double limit)
{
    std::vector<OutlineSegment> segments;
    const int count = int(points.size());
    if (count == 0)
        return segments;
    struct Edge {
        double ux = 0, uy = 0, reach = 0;
    };
    const auto edge = [&](const QPoint &from, const QPoint &to) {
        Edge result;
        const double dx = to.x() - from.x();
        const double dy = to.y() - from.y();
        const double length = std::hypot(dx, dy);
        // With no length, the direction stays (0,0) and reach becomes 0, so the edge adds nothing
        // to either corner.
        if (length > 0) { // a repeated point has no direction
            result.ux = dx / length;
            result.uy = dy / length;
        }
        // A third of the edge, capped: a 90-pixel edge with limit 20 gets a reach of 20, and a
        // 30-pixel edge gets 10.
        result.reach = std::min(length / 3, limit);
        return result;
    };
    // Exactly one line and one curve per point, wrapping modulo count so the outline closes on
    // itself.
    segments.reserve(size_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        const QPoint &pi = points[i];
        const QPoint &pj = points[(i + 1) % count];
        const QPoint &pk = points[(i + 2) % count];
        const Edge first = edge(pi, pj);
        const Edge second = edge(pj, pk);
        const double v = first.reach;
        const double w = second.reach;
        const QPoint along = roundedVector(v * first.ux, v * first.uy);
        // The line starts where the previous corner's curve ended, because both use this edge's
        // direction and reach rounded the same way.
        segments.push_back({OutlineSegment::Line, pi + along, {}, {}, pj - along});
        // The curve runs from the reach point before the corner to the reach point after it. Its
        // controls sit at `factor` of each reach from the corner: 0.5 puts them halfway in.
        segments.push_back({OutlineSegment::Bezier, pj - along,
                            pj - roundedVector(factor * v * first.ux, factor * v * first.uy),
                            pj + roundedVector(factor * w * second.ux, factor * w * second.uy),
                            pj + roundedVector(w * second.ux, w * second.uy)});
    }
    return segments;
}

SizeViewLayout sizeViewLayout(const tnodeinfo &info, const SizeStack &stack, QSize bitmap)
{
    SizeViewLayout layout;
    const double first = measure(info.Measure1);
    const double second = measure(info.Measure2);
    if (info.CoinShape == PaperMoney) {
        layout.note = true;
        // The scale is the larger overshoot of the note over the bill, never below 1. A note of
        // 180 by 60 gives k ≈ 1.154, so the bill picture shrinks to about 87% of the bitmap.
        double k = std::max(first / SizeView::BillLength, second / SizeView::BillHeight);
        if (k < 1)
            k = 1;
        layout.k = k;
        layout.stackRect = QRect(0, 0, cut(bitmap.width() / k), cut(bitmap.height() / k));
        layout.shape = SizeViewLayout::Frame;
        layout.topLeft = QPoint(1, 1);
        // The note's corner uses the same shrunk scale. At exactly bill size with k = 1 it reaches
        // the bitmap's full width and height.
        layout.bottomRight = QPoint(cut(bitmap.width() / k * first / SizeView::BillLength),
                                    cut(bitmap.height() / k * second / SizeView::BillHeight));
        return layout;
    }

    const int width = bitmap.width();
    double size = first;
    if (info.CoinShape == Rectangle && second > first)
        size = second;
    // A coin larger than the stack's reference shrinks the stack instead of overflowing it. With
    // width 400, the Euro stack (25.7) and a 30 mm coin, base is 30, t = cut(342.67) = 342 and l =
    // 29.
    const double base = std::max(size, stack.reference);
    // The stack rectangle is a square of side t, centred using the width for both axes.
    const int t = cut(width * stack.reference / base);
    const int l = (width - t) / 2;
    layout.size = size;
    layout.base = base;
    layout.stackRect = QRect(l, l, t, t);
    const int c = width / 2;
    // The first measure in pixels less 2. With width 400, the US stack (38.1) and 24.3 mm, this is
    // cut(255.12) - 2 = 253.
    const int e = cut(width * first / base) - 2;
    // Only a rectangle uses its second measure; a square and every other shape use e for both
    // sides.
    const int f = info.CoinShape == Rectangle ? cut(width * second / base) - 2 : e;
    layout.centre = c;
    layout.e = e;
    layout.f = f;
    switch (info.CoinShape) {
    case Round:
        layout.shape = SizeViewLayout::Ellipse;
        // The ellipse's top-left sits one pixel further up and left than the rounded rectangle's.
        layout.topLeft = QPoint(c - e / 2 - 1, c - f / 2 - 1);
        layout.bottomRight = QPoint(c + e / 2, c + f / 2);
        break;
    case Scallop:
        // CoinSubShape gives the number of scallops here and the number of sides for a polygon;
        // below 2 the segment list is empty.
        layout.segments = DrawSmoothOutline(scallopPoints(QPoint(c, c), e / 2, info.CoinSubShape),
                                            SizeView::SmoothFactor, SizeView::ScallopLimit);
        layout.shape = layout.segments.empty() ? SizeViewLayout::NoOutline : SizeViewLayout::Smooth;
        break;
    case Polygon:
        layout.segments = DrawSmoothOutline(polygonPoints(QPoint(c, c), e / 2, info.CoinSubShape),
                                            SizeView::SmoothFactor, SizeView::PolygonCornerLimit);
        layout.shape = layout.segments.empty() ? SizeViewLayout::NoOutline : SizeViewLayout::Smooth;
        break;
    // Square, Rectangle and any unknown shape code are drawn as a rounded rectangle.
    default:
        layout.shape = SizeViewLayout::RoundRect;
        layout.topLeft = QPoint(c - e / 2, c - f / 2);
        layout.bottomRight = QPoint(c + e / 2, c + f / 2);
        layout.corner = std::min(e, f) / 2;
        break;
    }
    return layout;
}

QImage drawSizeView(const SizeViewLayout &layout, const QImage &stack, const QImage &overlay, bool legend)
{
    QImage picture(stack.size(), QImage::Format_RGB32);
    // A null stack picture gives a null picture back, with nothing drawn.
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(layout.stackRect, stack);

    QPen pen{QColor::fromRgb(kOutlineRed)};
    pen.setWidth(kPenWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The corners name the first pixel and the one past the last, as the outline is laid out.
    const QRectF box(QPointF(layout.topLeft), QPointF(layout.bottomRight - QPoint(1, 1)));
    switch (layout.shape) {
    case SizeViewLayout::Ellipse: painter.drawEllipse(box); break;
    case SizeViewLayout::RoundRect:
        // drawRoundedRect takes radii, so the corner ellipse's size is halved: e = f = 100 gives
        // corner 50 and radii 25.
        painter.drawRoundedRect(box, layout.corner / 2.0, layout.corner / 2.0);
        break;
    case SizeViewLayout::Frame: painter.drawRect(box); break;
    case SizeViewLayout::Smooth:
        for (const OutlineSegment &segment : layout.segments) {
            // Each segment is stroked separately, lines as lines and curves as a one-curve path.
            if (segment.kind == OutlineSegment::Line) {
                painter.drawLine(segment.from, segment.to);
            } else {
                QPainterPath curve(segment.from);
                curve.cubicTo(segment.control1, segment.control2, segment.to);
                painter.drawPath(curve);
            }
        }
        break;
    case SizeViewLayout::NoOutline: break;
    }

    // Notes never get the overlay, and neither does a coin whose overlay failed to load.
    if (legend && !layout.note && !overlay.isNull()) {
        // The ARGB32 copy can carry alpha. Writing through scanLine detaches it, so the caller's
        // overlay stays as it was.
        QImage clear = overlay.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < clear.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(clear.scanLine(y));
            for (int x = 0; x < clear.width(); ++x) {
                // Alpha is ignored in the test: any pixel whose colour is exactly pure red becomes
                // fully transparent.
                if ((line[x] & 0x00FFFFFF) == 0x00FF0000)
                    line[x] = 0;
            }
        }
        // The overlay is stretched into the same rectangle as the stack, so the two line up.
        painter.drawImage(layout.stackRect, clear);
    }
    return picture;
}
