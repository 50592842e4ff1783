/*
 * Keeps the whole picture in view by zooming to the full page after each new picture and each
 * resize. Presses, entries and leavings are emitted as signals before the base class handles them.
 * The base class paints only while the picture is reduced on the device; otherwise it is drawn
 * here, smoothed.
 */
#include "platform/image/ui/mouse_image.h"

#include <QMouseEvent>
#include <QPainter>

TMouseImage::TMouseImage(QWidget *parent)
    : TImageScrollBox(parent)
{
    setFrameShape(QFrame::NoFrame);
    setScrollBarsShown(false);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setMouseTracking(true);
}

void TMouseImage::setPicture(const QImage &image)
{
    TImageScrollBox::setPicture(image);
    zoomToFullPage();
}

void TMouseImage::clear()
{
    TImageScrollBox::clear();
}

void TMouseImage::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event);
    TImageScrollBox::mousePressEvent(event);
}

void TMouseImage::enterEvent(QEnterEvent *event)
{
    emit mouseEntered();
    TImageScrollBox::enterEvent(event);
}

void TMouseImage::leaveEvent(QEvent *event)
{
    emit mouseLeft();
    TImageScrollBox::leaveEvent(event);
}

void TMouseImage::resizeEvent(QResizeEvent *event)
{
    TImageScrollBox::resizeEvent(event);
    zoomToFullPage();
}

void TMouseImage::paintEvent(QPaintEvent *event)
{
    if (picture().isNull())
        return;
    // Multiplying by the device pixel ratio compares device pixels: a zoom of 60 on a screen of
    // ratio 2 gives 120, so that picture counts as enlarged and is drawn below.
    if (zoom() * viewport()->devicePixelRatioF() < 100.0) {
        TImageScrollBox::paintEvent(event); // reduced once, smoothly
        return;
    }
    // Enlarged smoothly too: a small picture opened large should not show its pixels.
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(pictureRect()), picture());
}
