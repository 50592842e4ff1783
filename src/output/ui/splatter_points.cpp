/*
 * Draws many scatter spots as a single graphics item over a chart, instead of one item per point.
 * setPoints takes the series that supplies the axes and marker style, together with the spots in
 * that series' values; setArea follows the plot area, and clear hides the item. paint maps every
 * spot to a chart position and draws it with the series' own pen and brush, clipped to the area.
 */
#include "output/ui/splatter_points.h"

#include <QChart>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>

SplatterPoints::SplatterPoints(QChart *chart)
    : QGraphicsItem(chart)
    , m_chart(chart)
{
    setVisible(false);
}

void SplatterPoints::setPoints(QScatterSeries *series, const QList<QPointF> &spots)
{
    // boundingRect returns m_area, so the scene must be told before the area can change.
    prepareGeometryChange();
    m_series = series;
    m_spots = spots;
    // The area is taken from the chart once here; later changes arrive through setArea.
    m_area = m_chart->plotArea();
    setVisible(true);
    update();
}

void SplatterPoints::clear()
{
    prepareGeometryChange();
    m_series = nullptr;
    m_spots.clear();
    setVisible(false);
}

void SplatterPoints::setArea(const QRectF &area)
{
    prepareGeometryChange();
    m_area = area;
    update();
}

QRectF SplatterPoints::boundingRect() const
{
    return m_area;
}

void SplatterPoints::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Without a series there are no axes to map through, so nothing is drawn.
    if (!m_series || m_spots.isEmpty())
        return;
    painter->save();
    painter->setClipRect(m_area);
    const QPen pen = m_series->pen();
    painter->setPen(pen);
    painter->setBrush(m_series->brush());
    const qreal radius = m_series->markerSize() / 2;
    // The chart centres a marker's outline, pen included, on its point: the circle itself
    // stands half a pen's width up and to the left of it.
    const qreal halfPen = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    // With a pen 2 wide the shift is (-1, -1); with no pen there is no shift.
    const QPointF shift(-halfPen, -halfPen);
    for (const QPointF &spot : m_spots)
        painter->drawEllipse(m_chart->mapToPosition(spot, m_series) + shift, radius, radius);
    painter->restore();
}
