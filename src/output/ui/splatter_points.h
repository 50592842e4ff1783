// The points of the splatter graph (a spot per year and grade, thousands of them), drawn by the
// chart panel itself: Qt Charts keeps an item per point and visits them all whenever the
// series is dressed or dropped, so such a graph took a quarter of a second to show. The spots
// are drawn in one pass, each as the chart's own circle marker of the series: its size, pen
// and brush, at the place the series' axes give it, clipped to the plot area.
#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPointF>

class QChart;
class QScatterSeries;

class SplatterPoints : public QGraphicsItem
{
public:
    explicit SplatterPoints(QChart *chart);

    // The spots, in the values of `series` (which holds none itself and gives the axes, the
    // marker and its colours).
    void setPoints(QScatterSeries *series, const QList<QPointF> &spots);
    void clear();
    // The plot area changed: the spots move with it.
    void setArea(const QRectF &area);

    const QList<QPointF> &spots() const { return m_spots; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QChart *m_chart;
    QScatterSeries *m_series = nullptr;
    QList<QPointF> m_spots;
    QRectF m_area;
};
