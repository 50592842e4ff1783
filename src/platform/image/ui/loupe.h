// The magnifier: TCoolCapture copies a rectangle of a window's contents, scaled, to a file, the
// clipboard or a paint device; TCoolLoupe shows the area round the mouse pointer enlarged,
// refreshed on a timer while it is active.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPaintDevice;

enum TCaptureObject { coFile, coClipboard, coDevice };
enum TCaptureSize { csDefault, csCustom };
enum TLoupeType { ltDynamic, ltStatic };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Rounds to the nearest whole number, a half going to the even neighbour.
int roundEven(double value);

class TCoolCapture : public QObject
{
    Q_OBJECT
public:
    explicit TCoolCapture(QObject *owner = nullptr);
    ~TCoolCapture() override;

    TCaptureObject CaptureObject() const { return FCaptureObject; }
    void setCaptureObject(TCaptureObject value) { FCaptureObject = value; }
    TCaptureSize CaptureSize() const { return FCaptureSize; }
    void setCaptureSize(TCaptureSize value) { FCaptureSize = value; }
    QPainter::CompositionMode CopyMode() const { return FCopyMode; }
    void setCopyMode(QPainter::CompositionMode value) { FCopyMode = value; }
    QString FileName() const { return FFileName; }
    void setFileName(const QString &value) { FFileName = value; }
    unsigned ZoomRatio() const { return FZoomRatio; }
    void setZoomRatio(unsigned value) { FZoomRatio = value == 0 ? 1 : value; }

    // In the source window's coordinates; with no window, in screen coordinates.
    QRect CaptureRect() const { return FCaptureRect; }
    void setCaptureRect(const QRect &value) { FCaptureRect = value; }
    QRect DeviceRect() const { return FDeviceRect; }
    void setDeviceRect(const QRect &value) { FDeviceRect = value; }
    QPaintDevice *DeviceContext() const { return FDeviceContext; }
    void setDeviceContext(QPaintDevice *value) { FDeviceContext = value; }
    const QImage &Buffer() const { return FBuffer; }
    // The window copied from; none means the desktop.
    QWidget *WindowHandle() const { return FWindowHandle; }
    void setWindowHandle(QWidget *value) { FWindowHandle = value; }

    // The rectangle that a capture copies: the window's own (taken as it lies on the screen
    // when the window is maximised) or CaptureRect.
    QRect sourceRect() const;
    // The scaled size of a source: round(w / 100 x zoom) by round(h / 100 x zoom).
    static QSize bufferSize(QSize source, unsigned zoom);

    // Copies the source into the buffer and delivers it. False when the buffer is empty or the
    // file could not be written.
    bool Capture();

private:
    QImage grabSource(const QRect &source) const;

    TCaptureObject FCaptureObject = coClipboard;
    TCaptureSize FCaptureSize = csDefault;
    QWidget *FWindowHandle = nullptr;
    QRect FCaptureRect;
    QRect FDeviceRect;
    QPaintDevice *FDeviceContext = nullptr;
    QImage FBuffer;
    QString FFileName;
    unsigned FZoomRatio = 100;
    QPainter::CompositionMode FCopyMode = QPainter::CompositionMode_Source;
};

class TCoolLoupe : public QWidget
{
    Q_OBJECT
public:
    explicit TCoolLoupe(QWidget *parent = nullptr);
    ~TCoolLoupe() override;

    bool Active() const { return FActive; }
    void setActive(bool value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void setBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void setBevelOuter(TBevelCut value);
    unsigned Interval() const { return FInterval; }
    void setInterval(unsigned value);
    TLoupeType LoupeType() const { return FLoupeType; }
    void setLoupeType(TLoupeType value) { FLoupeType = value; }
    QPoint LoupePosition() const { return FLoupePosition; }
    void setLoupePosition(QPoint value) { FLoupePosition = value; }
    unsigned ZoomRatio() const { return FZoomRatio; }
    void setZoomRatio(unsigned value) { FZoomRatio = value == 0 ? 1 : value; }
    QPainter::CompositionMode CopyMode() const { return FCopyMode; }
    void setCopyMode(QPainter::CompositionMode value) { FCopyMode = value; }

    // The window whose rendering the loupe enlarges; none means the loupe's own window.
    QWidget *SourceWindow() const { return m_source; }
    void setSourceWindow(QWidget *window) { m_source = window; }

    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void(QPoint)> OnTotalMouseMove; // the centre of the last refresh, on the screen

    const QTimer &timer() const { return FTimer; }
    // What the loupe shows inside its bevels.
    const QImage &view() const { return m_view; }
    // The rectangle the enlarged copy goes to: the client rectangle inset 2 pixels.
    QRect innerRect() const { return rect().adjusted(2, 2, -2, -2); }
    // The screen rectangle copied for a centre.
    QRect sourceRectAround(QPoint centre) const;

    // One refresh, as the timer runs it.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateTimer();

    bool FActive = false;
    TCoolCapture FCoolCapture;
    unsigned FInterval = 100;
    QTimer FTimer;
    unsigned FZoomRatio = 100;
    QPainter::CompositionMode FCopyMode = QPainter::CompositionMode_Source;
    TLoupeType FLoupeType = ltDynamic;
    QPoint FLoupePosition;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvNone;
    QWidget *m_source = nullptr;
    QImage m_view;
};
