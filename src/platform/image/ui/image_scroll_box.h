// The scrolling picture view: a zoom in percent, zoom to the full page, scroll positions and
// ranges, scroll bars shown or hidden, the picture centred when it is smaller than the view.
// Zooming and scrolling work on the picture in memory; the file is never read again.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>

class TImageScrollBox : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TImageScrollBox(QWidget *parent = nullptr);

    void setPicture(const QImage &image);
    const QImage &picture() const { return m_image; }
    bool isEmpty() const { return m_image.isNull(); }
    void clear();

    double zoom() const { return m_zoom; } // percent
    void setZoom(double percent);
    // The largest zoom at which the whole picture fits the view without scroll bars.
    void zoomToFullPage();

    int horizontalPosition() const;
    int verticalPosition() const;
    void setHorizontalPosition(int position);
    void setVerticalPosition(int position);
    int horizontalRange() const;
    int verticalRange() const;
    // Hidden bars stay hidden whatever the picture's size; shown bars appear when needed.
    void setScrollBarsShown(bool shown);
    bool scrollBarsShown() const { return m_barsShown; }

    // The picture's size at the current zoom, in the view's pixels.
    QSize zoomedSize() const;
    // Where the picture is drawn in the view (centred when smaller than the view).
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize sizeHint() const override;

private:
    void updateRanges();
    const QImage &reducedFor(qreal devicePixelRatio);

    QImage m_image;
    double m_zoom = 100.0;
    bool m_barsShown = true;
    // The picture smoothly reduced to the zoom, made once per zoom and screen density.
    QImage m_reduced;
    double m_reducedZoom = 0;
    qreal m_reducedRatio = 0;
};
