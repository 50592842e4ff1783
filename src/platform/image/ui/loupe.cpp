/*
 * `TCoolCapture` takes a rectangle from a custom area, a widget or the desktop and stretches it by
 * a zoom in percent into `FBuffer`. It then saves that buffer to a file, puts it on the clipboard,
 * or draws it into a paint device. `TCoolLoupe` is a widget whose timer, while it is active, calls
 * `refresh`. That method pushes all the capture's settings anew, aims it at the area around the
 * cursor or a fixed point, and has it paint into `m_view` inside `innerRect`. `paintEvent` then
 * shows `m_view` with optional bevelled edges.
 */
#include "platform/image/ui/loupe.h"

#include "platform/image/picture.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>

#include <cmath>

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int roundEven(double value)
{
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: half to even
}

// ---------------------------------------------------------------------------------------------
// TCoolCapture

TCoolCapture::TCoolCapture(QObject *owner)
    : QObject(owner)
{
}

TCoolCapture::~TCoolCapture() = default;

QSize TCoolCapture::bufferSize(QSize source, unsigned zoom)
{
    // A 101 × 50 source at a zoom of 200 gives 202 × 100. At a zoom of 50 it gives 50 × 25,
    // because 50.5 rounds to 50.
    return QSize(roundEven(source.width() / 100.0 * zoom), roundEven(source.height() / 100.0 * zoom));
}

QRect TCoolCapture::sourceRect() const
{
    // A custom rectangle comes first, then the widget, then the desktop. A maximized top-level
    // window gives its geometry; any other widget gives its local rect. With no primary screen the
    // rectangle is empty and `Capture` fails.
    if (FCaptureSize == csCustom)
        return FCaptureRect;
    if (FWindowHandle) {
        if (FWindowHandle->isWindow() && FWindowHandle->isMaximized())
            return FWindowHandle->geometry();
        return FWindowHandle->rect();
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

namespace {

// Draws the part of `widget` that `source` (in its coordinates) covers into `target`, which
// stands for the whole of `source`.
void drawWidgetPart(QWidget *widget, const QRect &source, QImage &target)
{
    // Only the part inside the widget is grabbed; the rest of `target` keeps whatever it held.
    const QRect part = source.intersected(widget->rect());
    if (part.isEmpty())
        return;
    const QPixmap pixmap = widget->grab(part);
    QPainter painter(&target);
    // The grab is shifted by `source`'s corner, so it lands where it lies within `source`.
    painter.drawPixmap(QRect(part.topLeft() - source.topLeft(), part.size()), pixmap);
}

} // namespace

QImage TCoolCapture::grabSource(const QRect &source) const
{
    QImage image(source.size(), QImage::Format_RGB32);
    // Starts black, so areas no grab reaches stay black.
    image.fill(Qt::black);
    if (FWindowHandle) {
        drawWidgetPart(FWindowHandle, source, image);
        return image;
    }
    // The desktop: read from the screen where the platform lets us, else from our own window
    // under the rectangle.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QScreen *screen = QGuiApplication::screenAt(source.center())) {
            const QRect geometry = screen->geometry();
            // `grabWindow` takes coordinates relative to the screen, so the screen's origin is
            // subtracted.
            const QPixmap pixmap = screen->grabWindow(0, source.x() - geometry.x(), source.y() - geometry.y(),
                                                      source.width(), source.height());
            if (!pixmap.isNull()) {
                QPainter painter(&image);
                painter.drawPixmap(QRect(QPoint(0, 0), source.size()), pixmap);
                return image;
            }
        }
    }
    if (QWidget *top = QApplication::topLevelAt(source.center()))
        drawWidgetPart(top, source.translated(-top->mapToGlobal(QPoint(0, 0))), image);
    return image;
}

bool TCoolCapture::Capture()
{
    const QRect source = sourceRect();
    const QSize size = bufferSize(source.size(), FZoomRatio);
    if (source.isEmpty() || size.isEmpty()) {
        // The buffer is cleared so that no earlier capture is left in it.
        FBuffer = QImage();
        return false;
    }
    const QImage copied = grabSource(source);
    FBuffer = QImage(size, QImage::Format_RGB32);
    FBuffer.fill(Qt::black);
    {
        QPainter painter(&FBuffer);
        // `FCopyMode` decides how the grab combines with the black fill.
        painter.setCompositionMode(FCopyMode);
        painter.drawImage(FBuffer.rect(), copied); // stretched without smoothing, as a lens does
    }

    switch (FCaptureObject) {
    case coFile: {
        Picture picture;
        picture.image = FBuffer;
        QString error;
        // The error text is discarded; only the success of `savePicture` is returned.
        return savePicture(FFileName, picture, error);
    }
    case coClipboard:
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setImage(FBuffer);
        return true;
    case coDevice:
        // The device path needs both a target and a non-empty rectangle.
        if (!FDeviceContext || FDeviceRect.isEmpty())
            return false;
        {
            QPainter painter(FDeviceContext);
            // Source mode replaces the device's pixels, rather than blending with them.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setClipRect(FDeviceRect);
            // The buffer is drawn from its top-left and cut to the device rectangle's size.
            painter.drawImage(FDeviceRect.topLeft(), FBuffer,
                              QRect(QPoint(0, 0), FDeviceRect.size()).intersected(FBuffer.rect()));
        }
        return true;
    }
    // Reached only for a capture object that no case handles.
    return false;
}

// ---------------------------------------------------------------------------------------------
// TCoolLoupe

TCoolLoupe::TCoolLoupe(QWidget *parent)
    : QWidget(parent)
{
    resize(100, 100);
    FTimer.setInterval(static_cast<int>(FInterval));
    connect(&FTimer, &QTimer::timeout, this, &TCoolLoupe::refresh);
    // The loupe always captures a custom rectangle into a paint device, which `refresh` sets to
    // `m_view`.
    FCoolCapture.setCaptureObject(coDevice);
    FCoolCapture.setCaptureSize(csCustom);
}

TCoolLoupe::~TCoolLoupe() = default;

void TCoolLoupe::updateTimer()
{
    FTimer.setInterval(static_cast<int>(FInterval));
    // An interval of 0 stops the timer even while the loupe is active.
    if (FActive && FInterval > 0)
        FTimer.start();
    else
        FTimer.stop();
}

void TCoolLoupe::setActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    updateTimer();
    update();
}

void TCoolLoupe::setInterval(unsigned value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    updateTimer();
    update();
}

void TCoolLoupe::setBevelInner(TBevelCut value)
{
    if (value == FBevelInner)
        return;
    FBevelInner = value;
    update();
}

void TCoolLoupe::setBevelOuter(TBevelCut value)
{
    if (value == FBevelOuter)
        return;
    FBevelOuter = value;
    update();
}

QRect TCoolLoupe::sourceRectAround(QPoint centre) const
{
    // `z` is twice the zoom factor, so `hw` is half the source width. A 100-wide loupe at 200%
    // gives z = 4 and hw = 25, and that 50-pixel source fills the 100 pixels.
    const double z = FZoomRatio / 100.0 * 2;
    const int hw = roundEven(width() / z);
    const int hh = roundEven(height() / z);
    return QRect(QPoint(centre.x() - hw, centre.y() - hh), QSize(2 * hw, 2 * hh));
}

void TCoolLoupe::refresh()
{
    // `FLoupePosition` is used like the cursor position, as a global point, because it goes
    // through `mapFromGlobal`.
    const QPoint centre = FLoupeType == ltDynamic ? QCursor::pos() : FLoupePosition;
    QWidget *source = m_source ? m_source : window();
    // The image is recreated when the widget's size has changed, so the device rectangle fits it.
    if (m_view.size() != size()) {
        m_view = QImage(size(), QImage::Format_RGB32);
        m_view.fill(palette().color(QPalette::Window));
    }
    FCoolCapture.setWindowHandle(source);
    FCoolCapture.setCaptureRect(sourceRectAround(source->mapFromGlobal(centre)));
    FCoolCapture.setZoomRatio(FZoomRatio);
    FCoolCapture.setCopyMode(FCopyMode);
    FCoolCapture.setDeviceContext(&m_view);
    FCoolCapture.setDeviceRect(innerRect());
    // The result is ignored; on failure `m_view` keeps its previous contents.
    FCoolCapture.Capture();
    update();
    // The callback receives the global centre the capture was aimed at.
    if (OnTotalMouseMove)
        OnTotalMouseMove(centre);
}

void TCoolLoupe::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The old contents are kept at the top-left of the new size, and any new area is filled with
    // the window colour.
    QImage view(size(), QImage::Format_RGB32);
    view.fill(palette().color(QPalette::Window));
    if (!m_view.isNull()) {
        QPainter painter(&view);
        painter.drawImage(0, 0, m_view);
    }
    m_view = view;
}

namespace {

// One 1-pixel edge round `r`: lowered is dark above and left, light below and right.
void drawEdge(QPainter &painter, const QRect &r, TBevelCut cut, const QColor &dark, const QColor &light)
{
    // Any cut other than lowered or raised draws nothing.
    if (cut != bvLowered && cut != bvRaised)
        return;
    const QColor topLeft = cut == bvLowered ? dark : light;
    const QColor bottomRight = cut == bvLowered ? light : dark;
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

bool drawn(TBevelCut cut)
{
    return cut == bvLowered || cut == bvRaised;
}

} // namespace

void TCoolLoupe::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    if (!m_view.isNull())
        painter.drawImage(0, 0, m_view);
    // With neither edge drawn, only the captured image is shown.
    if (!drawn(FBevelInner) && !drawn(FBevelOuter))
        return;
    const QPalette &colours = palette();
    const QRect outer = rect();
    drawEdge(painter, outer, FBevelOuter, colours.color(QPalette::Dark), colours.color(QPalette::Light));
    // The inner edge sits one pixel inside the outer edge and uses the shadow and midlight
    // colours.
    drawEdge(painter, outer.adjusted(1, 1, -1, -1), FBevelInner, colours.color(QPalette::Shadow),
             colours.color(QPalette::Midlight));
}

void TCoolLoupe::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter();
}

void TCoolLoupe::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave();
}
