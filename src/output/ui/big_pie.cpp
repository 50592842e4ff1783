#include "output/ui/big_pie.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

// The share of the plot area's shorter side the pie's diameter takes, as in the chart's own pie.
constexpr qreal kPieSize = 0.7;
// The pie is drawn once into a picture this many times its size, which then follows the 3D view
// (turned, tilted, zoomed) without drawing every slice again.
constexpr qreal kCacheScale = 2;

QColor fromRgb(GraphRgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

BigPieItem::BigPieItem(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setFlag(ItemHasNoContents, false);
    setVisible(false);
}

void BigPieItem::setSlices(const std::vector<GraphItem> &items, const QPen &pen, const QBrush &labelBrush,
                           const QFont &labelFont)
{
    m_pen = pen;
    m_labelBrush = labelBrush;
    m_labelFont = labelFont;
    double total = 0;
    for (const GraphItem &item : items)
        total += item.count;
    m_slices.clear();
    m_slices.reserve(items.size());
    for (const GraphItem &item : items) {
        DrawnSlice slice;
        slice.label = item.label;
        slice.value = item.count;
        slice.color = fromRgb(item.color);
        slice.labelled = item.count >= total / 100;
        m_slices.push_back(std::move(slice));
    }
    placeSlices();
    setVisible(true);
}

void BigPieItem::forget()
{
    m_picture = QImage();
    update();
}

void BigPieItem::clear()
{
    m_slices.clear();
    m_slices.shrink_to_fit();
    setVisible(false);
    forget();
}

void BigPieItem::setStartAngle(qreal degrees)
{
    if (degrees == m_startAngle)
        return;
    m_startAngle = degrees;
    placeSlices();
}

void BigPieItem::placeSlices()
{
    double total = 0;
    for (const DrawnSlice &slice : m_slices)
        total += slice.value;
    // Each slice starts where the one before it ends, so the last one closes the circle.
    double done = 0;
    for (DrawnSlice &slice : m_slices) {
        const qreal start = total > 0 ? m_startAngle + 360.0 * done / total : m_startAngle;
        done += slice.value;
        const qreal end = total > 0 ? m_startAngle + 360.0 * done / total : m_startAngle;
        slice.startAngle = start;
        slice.span = end - start;
    }
    forget();
}

void BigPieItem::setArea(const QRectF &area)
{
    if (area == m_area)
        return;
    prepareGeometryChange();
    m_area = area;
    forget();
}

QRectF BigPieItem::pieRect() const
{
    const qreal side = std::min(m_area.width(), m_area.height()) * kPieSize;
    return QRectF(m_area.center().x() - side / 2, m_area.center().y() - side / 2, side, side);
}

QRectF BigPieItem::boundingRect() const
{
    return m_area;
}

void BigPieItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_slices.empty() || pieRect().isEmpty())
        return;
    if (m_picture.isNull()) {
        const QSize size = (m_area.size() * kCacheScale).toSize();
        m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::transparent);
        QPainter drawing(&m_picture);
        drawing.scale(kCacheScale, kCacheScale);
        drawing.translate(-m_area.topLeft());
        draw(&drawing);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(m_area, m_picture);
    painter->restore();
}

void BigPieItem::draw(QPainter *painter) const
{
    const QRectF pie = pieRect();
    const qreal radius = pie.width() / 2;
    // A slice narrower at the rim than its own border would show only the border: such slices
    // are filled edge to edge without it, and without smoothing, so that neighbours meet
    // without a seam; the rim is then drawn once, smoothed.
    const qreal leastBordered = std::max<qreal>(3, m_pen.widthF() * 4);
    painter->save();
    for (const DrawnSlice &slice : m_slices) {
        if (slice.span <= 0)
            continue;
        const bool bordered = qDegreesToRadians(slice.span) * radius >= leastBordered;
        painter->setRenderHint(QPainter::Antialiasing, bordered);
        painter->setPen(bordered ? m_pen : QPen(Qt::NoPen));
        painter->setBrush(slice.color);
        // The painter counts from three o'clock, anticlockwise, in sixteenths of a degree.
        painter->drawPie(pie, qRound((90 - slice.startAngle) * 16), -qRound(slice.span * 16));
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(pie);

    // Names beside the slices wide enough for one, on a short arm from the rim.
    painter->setFont(m_labelFont);
    const QFontMetricsF metrics(m_labelFont);
    const QPointF centre = pie.center();
    for (const DrawnSlice &slice : m_slices) {
        if (!slice.labelled || slice.span <= 0)
            continue;
        const qreal middle = qDegreesToRadians(slice.startAngle + slice.span / 2);
        const QPointF direction(std::sin(middle), -std::cos(middle));
        const QPointF rim = centre + direction * radius;
        const QPointF elbow = centre + direction * (radius + metrics.height() * 0.6);
        const bool right = direction.x() >= 0;
        const QPointF end = elbow + QPointF(right ? metrics.height() * 0.6 : -metrics.height() * 0.6, 0);
        painter->setPen(QPen(m_labelBrush.color(), 1));
        painter->drawLine(rim, elbow);
        painter->drawLine(elbow, end);
        // Shortened to the room left in the plot area, as the chart's own pie does.
        const qreal room = right ? m_area.right() - end.x() - 2 : end.x() - 2 - m_area.left();
        const QString text = metrics.elidedText(slice.label, Qt::ElideRight, std::max<qreal>(0, room));
        const qreal width = metrics.horizontalAdvance(text);
        const QPointF baseline(right ? end.x() + 2 : end.x() - 2 - width,
                               end.y() + (metrics.ascent() - metrics.descent()) / 2);
        painter->drawText(baseline, text);
    }
    painter->restore();
}

BigPieLegend::BigPieLegend(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setVisible(false);
}

void BigPieLegend::setSlices(const std::vector<DrawnSlice> &slices)
{
    m_labels.clear();
    m_colors.clear();
    m_labels.reserve(slices.size());
    m_colors.reserve(slices.size());
    for (const DrawnSlice &slice : slices) {
        m_labels.push_back(slice.label);
        m_colors.push_back(slice.color);
    }
    m_shown = 0;
    update();
}

void BigPieLegend::clear()
{
    m_labels.clear();
    m_labels.shrink_to_fit();
    m_colors.clear();
    m_colors.shrink_to_fit();
    m_shown = 0;
    setVisible(false);
    update();
}

void BigPieLegend::place(const QRectF &chart, int leftPercent, int topPercent, const QFont &font, qreal leastPoints,
                         const QBrush &background, const QPen &border, const QColor &text)
{
    m_background = background;
    m_border = border;
    m_text = text;
    // Smaller type until every row fits in the chart's height, or the smallest type: then as
    // many rows as fit. Only the rows shown are measured for the width.
    const auto rows = qsizetype(m_labels.size());
    m_font = font;
    qsizetype fitting = 0;
    for (;;) {
        const QFontMetricsF metrics(m_font);
        fitting = std::max<qsizetype>(0, qsizetype((chart.height() - metrics.height()) / (metrics.height() * 1.6)));
        if (fitting >= rows || m_font.pointSizeF() <= leastPoints)
            break;
        m_font.setPointSizeF(std::max(leastPoints, m_font.pointSizeF() - 1));
    }
    m_shown = std::min(rows, fitting);
    const QFontMetricsF metrics(m_font);
    qreal widest = 0;
    for (qsizetype i = 0; i < m_shown; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_labels[std::size_t(i)]));
    prepareGeometryChange();
    m_size = QSizeF(widest + metrics.height() * 3, m_shown * metrics.height() * 1.6 + metrics.height())
                 .boundedTo(chart.size());
    QPointF corner(chart.left() + chart.width() * leftPercent / 100.0, chart.top() + chart.height() * topPercent / 100.0);
    corner.setX(std::max(chart.left(), std::min(corner.x(), chart.right() - m_size.width())));
    corner.setY(std::max(chart.top(), std::min(corner.y(), chart.bottom() - m_size.height())));
    setPos(corner);
    update();
}

QRectF BigPieLegend::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void BigPieLegend::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(m_border);
    painter->setBrush(m_background);
    painter->drawRect(boundingRect());
    painter->setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const qreal row = metrics.height() * 1.6;
    const qreal box = metrics.height() * 0.7;
    const qreal textLeft = metrics.height() * 2;
    const qreal textWidth = std::max<qreal>(0, m_size.width() - textLeft - metrics.height() / 2);
    for (qsizetype i = 0; i < m_shown; ++i) {
        const qreal top = metrics.height() / 2 + i * row;
        const qreal middle = top + row / 2;
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_colors[std::size_t(i)]);
        painter->drawRect(QRectF(metrics.height() * 0.8, middle - box / 2, box, box));
        painter->setPen(m_text);
        painter->drawText(QPointF(textLeft, middle + (metrics.ascent() - metrics.descent()) / 2),
                          metrics.elidedText(m_labels[std::size_t(i)], Qt::ElideRight, textWidth));
    }
    painter->restore();
}
