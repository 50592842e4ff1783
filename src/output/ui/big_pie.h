// A pie of many slices (a storage place each, thousands of them) and its legend, drawn by the
// chart panel itself: Qt Charts keeps an item and a legend entry per slice and rescans them all
// whenever one is sized, added or removed, so such a pie would take seconds to show and to go.
// The pie is drawn in one pass, slice by slice in the same order, colours and angles as the
// chart's own pie; the legend lists the slices that fit in it.
#pragma once

#include "output/graphs.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsItem>
#include <QImage>
#include <QPen>

#include <vector>

// One slice as drawn: angles in degrees, clockwise from twelve o'clock.
struct DrawnSlice {
    QString label;
    int value = 0;
    QColor color;
    qreal startAngle = 0;
    qreal span = 0;
    bool labelled = false; // named beside the pie (at least a hundredth of it)
};

class BigPieItem : public QGraphicsItem
{
public:
    explicit BigPieItem(QGraphicsItem *parent = nullptr);

    // The slices in order, dressed as the chart's own pie dresses its slices.
    void setSlices(const std::vector<GraphItem> &items, const QPen &pen, const QBrush &labelBrush,
                   const QFont &labelFont);
    void clear();
    void setStartAngle(qreal degrees);
    // The chart's plot area, in the chart's coordinates: the pie stands in its middle.
    void setArea(const QRectF &area);

    const std::vector<DrawnSlice> &slices() const { return m_slices; }
    // The square the pie fills.
    QRectF pieRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void placeSlices();
    // The picture is drawn again at the next paint.
    void forget();
    void draw(QPainter *painter) const;

    std::vector<DrawnSlice> m_slices;
    QPen m_pen;
    QBrush m_labelBrush;
    QFont m_labelFont;
    qreal m_startAngle = 0;
    QRectF m_area;
    QImage m_picture; // the pie drawn once, larger than shown, for the 3D view to turn
};

// The legend of a big pie: a coloured box and the name of each slice, one under the other, in
// type made small enough for all of them to fit when it can be, else the first ones that fit.
class BigPieLegend : public QGraphicsItem
{
public:
    explicit BigPieLegend(QGraphicsItem *parent = nullptr);

    void setSlices(const std::vector<DrawnSlice> &slices);
    void clear();
    // Lays the legend out inside the chart's rectangle, its top left corner at the given
    // percent of the chart's width and height, moved in as far as its size needs.
    void place(const QRectF &chart, int leftPercent, int topPercent, const QFont &font, qreal leastPoints,
               const QBrush &background, const QPen &border, const QColor &text);

    // The rows listed: the first slices, in order.
    qsizetype shownRows() const { return m_shown; }
    const QString &rowLabel(qsizetype row) const { return m_labels[std::size_t(row)]; }
    QColor rowColor(qsizetype row) const { return m_colors[std::size_t(row)]; }
    const QFont &font() const { return m_font; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    std::vector<QString> m_labels;
    std::vector<QColor> m_colors;
    qsizetype m_shown = 0;
    QFont m_font;
    QSizeF m_size;
    QBrush m_background;
    QPen m_border;
    QColor m_text;
};
