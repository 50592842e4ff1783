/*
 * A scroll area that paints a picture at a zoom in percent. The scroll bar values serve as the
 * picture's offsets. Changes to the picture, the zoom, the bars or the widget size call
 * `updateRanges` and, except for resizing and the bars, ask for a repaint. When the picture is
 * drawn smaller than its device pixels, a smoothly scaled copy is kept in `m_reduced`, keyed on
 * zoom and device pixel ratio. Otherwise only the visible part is drawn straight from the
 * original.
 */
#include "platform/image/ui/image_scroll_box.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <cmath>

namespace {
// Zoom limits used by both `setZoom` and `zoomToFullPage`.
constexpr double kMinZoom = 1.0;
constexpr double kMaxZoom = 1600.0;
}

TImageScrollBox::TImageScrollBox(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::StyledPanel);
    // The dark background fills the margins left when the picture is centred.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

QSize TImageScrollBox::sizeHint() const
{
    return QSize(200, 200);
}

void TImageScrollBox::setPicture(const QImage &image)
{
    m_image = image;
    // The cache is keyed only on zoom and ratio, so it must be dropped here. Otherwise a new
    // picture at the same zoom would show the old reduced copy.
    m_reduced = QImage();
    updateRanges();
    viewport()->update();
}

void TImageScrollBox::clear()
{
    setPicture(QImage());
}

void TImageScrollBox::setZoom(double percent)
{
    // The value is clamped before the equality test, so asking for 2000% while already at 1600%
    // does nothing.
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    updateRanges();
    viewport()->update();
}

void TImageScrollBox::zoomToFullPage()
{
    if (m_image.isNull())
        return;
    // The viewport's size without scroll bars, so the fitting zoom needs none. A 1600 × 900
    // picture in 800 × 600 gives min(0.5, 0.667), which is 50%.
    const QSize room = maximumViewportSize();
    const double zoom = std::min(double(room.width()) / m_image.width(), double(room.height()) / m_image.height());
    // `m_zoom` is set directly, so the ranges and the repaint are refreshed even when the zoom did
    // not change.
    m_zoom = std::clamp(zoom * 100.0, kMinZoom, kMaxZoom);
    updateRanges();
    viewport()->update();
}

int TImageScrollBox::horizontalPosition() const { return horizontalScrollBar()->value(); }
int TImageScrollBox::verticalPosition() const { return verticalScrollBar()->value(); }
void TImageScrollBox::setHorizontalPosition(int position) { horizontalScrollBar()->setValue(position); }
void TImageScrollBox::setVerticalPosition(int position) { verticalScrollBar()->setValue(position); }
int TImageScrollBox::horizontalRange() const { return horizontalScrollBar()->maximum(); }
int TImageScrollBox::verticalRange() const { return verticalScrollBar()->maximum(); }

void TImageScrollBox::setScrollBarsShown(bool shown)
{
    m_barsShown = shown;
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    updateRanges();
}

QSize TImageScrollBox::zoomedSize() const
{
    if (m_image.isNull())
        return QSize();
    // Rounded, with at least 1 pixel per side. A 3-pixel width at 10% gives 0.3, which becomes 1.
    return QSize(std::max(1, int(std::lround(m_image.width() * m_zoom / 100.0))),
                 std::max(1, int(std::lround(m_image.height() * m_zoom / 100.0))));
}

QRect TImageScrollBox::pictureRect() const
{
    const QSize size = zoomedSize();
    const QSize view = viewport()->size();
    // A 300-wide picture in a 500-wide view starts at 100. A wider picture starts at minus the
    // scroll position.
    const int left = size.width() < view.width() ? (view.width() - size.width()) / 2 : -horizontalPosition();
    const int top = size.height() < view.height() ? (view.height() - size.height()) / 2 : -verticalPosition();
    return QRect(QPoint(left, top), size);
}

void TImageScrollBox::updateRanges()
{
    const QSize size = zoomedSize();
    const QSize view = viewport()->size();
    // The range is how far the picture overhangs the view. It is 0 when the picture fits, so
    // as-needed bars stay hidden.
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - view.height()));
    // A page step is a whole view, and a single step is a twentieth of it.
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    horizontalScrollBar()->setSingleStep(std::max(1, view.width() / 20));
    verticalScrollBar()->setSingleStep(std::max(1, view.height() / 20));
}

void TImageScrollBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

void TImageScrollBox::scrollContentsBy(int, int)
{
    // There is no child content to move; the repaint reads the new positions through
    // `pictureRect`.
    viewport()->update();
}

const QImage &TImageScrollBox::reducedFor(qreal ratio)
{
    // The copy is rebuilt only when the zoom or the screen density has changed since it was made.
    if (m_reduced.isNull() || m_reducedZoom != m_zoom || m_reducedRatio != ratio) {
        // The target size is in device pixels. A zoom of 40% at ratio 2 scales the picture to 80%
        // of its pixels.
        const QSize device = (QSizeF(zoomedSize()) * ratio).toSize();
        m_reduced = m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The device pixel ratio makes `drawImage` lay out the copy at the logical `zoomedSize`.
        m_reduced.setDevicePixelRatio(ratio);
        m_reducedZoom = m_zoom;
        m_reducedRatio = ratio;
    }
    return m_reduced;
}

void TImageScrollBox::paintEvent(QPaintEvent *event)
{
    if (m_image.isNull())
        return;
    QPainter painter(viewport());
    const QRect target = pictureRect();
    const qreal ratio = viewport()->devicePixelRatioF();
    // Zoom times ratio below 100 means the picture shrinks on the device. A zoom of 75% at ratio 2
    // gives 150 and takes the enlarged path.
    if (m_zoom * ratio < 100.0) {
        // Reduced once, smoothly, at the screen's own density so it stays crisp.
        painter.drawImage(target.topLeft(), reducedFor(ratio));
        return;
    }
    // Enlarged: only the part in view is drawn, each picture pixel a sharp square.
    const QRectF shown = QRectF(event->rect()).intersected(target);
    if (shown.isEmpty())
        return;
    const double scale = m_zoom / 100.0;
    // View coordinates are mapped back to picture pixels by dividing by the scale. At 400%, a
    // point 40 pixels into the target falls on picture x 10.
    const QRectF source((shown.left() - target.left()) / scale, (shown.top() - target.top()) / scale,
                        shown.width() / scale, shown.height() / scale);
    painter.drawImage(shown, m_image, source);
}
