// The magnifier: the capture's sizes and deliveries, and the loupe enlarging what lies under
// a point of its window, on its timer only while it is active.
#include "platform/image/picture.h"
#include "platform/image/ui/loupe.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every pixel its own colour, so a copy shows where it came from.
QRgb patternAt(int x, int y)
{
    // Red comes from x and green from y; 7 and 5 are odd, so x*7 and y*5 modulo 256 never repeat
    // for coordinates 0 to 255, and every pixel of the 200 by 200 pattern differs. For example,
    // (1, 0) gives red 7 and (37, 0) gives red 3.
    return qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256);
}

// A fixed 200 by 200 widget painting the pattern unscaled at its origin. A capture that reaches
// past 200 finds no pixels there, and the device test expects those to come out black.
class PatternWidget : public QWidget
{
public:
    explicit PatternWidget(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        m_pattern = QImage(200, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                m_pattern.setPixel(x, y, patternAt(x, y));
        setFixedSize(200, 200);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_pattern);
    }

private:
    QImage m_pattern;
};

// A window with the pattern at (0, 0) and a loupe beside it.
struct LoupeWindow {
    // The window is declared first so that it exists before the pattern and the loupe, which are
    // built in declaration order and take it as their parent.
    QWidget window;
    PatternWidget *pattern = new PatternWidget(&window);
    TCoolLoupe *loupe = new TCoolLoupe(&window);

    LoupeWindow()
    {
        // 320 by 220 leaves room for the 200-wide pattern at the origin and the 100 by 100 loupe
        // at x 210.
        window.resize(320, 220);
        loupe->move(210, 10);
        window.show();
        // The tests read pixels from the shown widgets, so they wait until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

class TestLoupe : public QObject
{
    Q_OBJECT

private slots:
    void bufferSizes_data();
    void bufferSizes();
    void zeroZoomIsOne();
    void loupeSourceRect_data();
    void loupeSourceRect();
    void captureToDevice();
    void captureToFileAndClipboard();
    void captureWholeWindow();
    void timerRunsOnlyWhileActive_data();
    void timerRunsOnlyWhileActive();
    void refreshEnlargesUnderThePoint();
    void bevels();
};

void TestLoupe::bufferSizes_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<unsigned>("zoom");
    QTest::addColumn<QSize>("buffer");
    // The buffer is the source size times zoom over 100, rounded. 34 at 300 gives 102. 5 by 3 at
    // 50 gives 2.5 and 1.5, and both go to 2 because halves go to the even neighbour. 1 by 1 at 50
    // gives 0.5, which goes to 0. 250 by 150 at zoom 1 gives 2.5 and 1.5, again 2.
    QTest::newRow("loupe at 300") << QSize(34, 34) << 300u << QSize(102, 102);
    QTest::newRow("unscaled") << QSize(100, 60) << 100u << QSize(100, 60);
    QTest::newRow("halves go to even") << QSize(5, 3) << 50u << QSize(2, 2);
    QTest::newRow("reduced to nothing") << QSize(1, 1) << 50u << QSize(0, 0);
    QTest::newRow("zoom of one") << QSize(250, 150) << 1u << QSize(2, 2);
}

void TestLoupe::bufferSizes()
{
    QFETCH(QSize, source);
    QFETCH(unsigned, zoom);
    QFETCH(QSize, buffer);
    // bufferSize is called on the class, so no window or capture object is needed.
    QCOMPARE(TCoolCapture::bufferSize(source, zoom), buffer);
}

void TestLoupe::zeroZoomIsOne()
{
    TCoolCapture capture;
    QCOMPARE(capture.ZoomRatio(), 100u);
    // A ratio of 0 is read back as 1, the smallest zoom; the capture and the loupe both keep this
    // rule.
    capture.setZoomRatio(0);
    QCOMPARE(capture.ZoomRatio(), 1u);
    TCoolLoupe loupe;
    QCOMPARE(loupe.ZoomRatio(), 100u);
    loupe.setZoomRatio(0);
    QCOMPARE(loupe.ZoomRatio(), 1u);
    // The remaining lines check the defaults of a fresh loupe and capture: 100 by 100, inactive,
    // ticking every 100, dynamic, delivering to the clipboard at the default size with a plain
    // source copy.
    QCOMPARE(loupe.size(), QSize(100, 100));
    QVERIFY(!loupe.Active());
    QCOMPARE(loupe.Interval(), 100u);
    QCOMPARE(loupe.LoupeType(), ltDynamic);
    QCOMPARE(capture.CaptureObject(), coClipboard);
    QCOMPARE(capture.CaptureSize(), csDefault);
    QCOMPARE(capture.CopyMode(), QPainter::CompositionMode_Source);
}

void TestLoupe::loupeSourceRect_data()
{
    QTest::addColumn<unsigned>("zoom");
    QTest::addColumn<QRect>("source");
    // Half the side is the loupe width over twice the zoom factor, rounded: 100 / 6 is about 16.7
    // and gives 17, 100 / 4 gives 25, 100 / 2 gives 50. The rectangle starts at the point less
    // that half and is twice that half wide.
    QTest::newRow("300: z 6, half size 17") << 300u << QRect(50 - 17, 50 - 17, 34, 34);
    QTest::newRow("100: the loupe's own size") << 100u << QRect(0, 0, 100, 100);
    QTest::newRow("200: z 4, half size 25") << 200u << QRect(25, 25, 50, 50);
}

void TestLoupe::loupeSourceRect()
{
    QFETCH(unsigned, zoom);
    QFETCH(QRect, source);
    TCoolLoupe loupe;
    loupe.setZoomRatio(zoom);
    QCOMPARE(loupe.sourceRectAround(QPoint(50, 50)), source);
    // The inner rectangle is the loupe less a 2-pixel border on every side, whatever the zoom.
    QCOMPARE(loupe.innerRect(), QRect(2, 2, 96, 96));
}

void TestLoupe::captureToDevice()
{
    PatternWidget pattern;
    QImage device(120, 120, QImage::Format_RGB32);
    device.fill(Qt::white);
    TCoolCapture capture;
    capture.setWindowHandle(&pattern);
    // csCustom makes the capture rectangle count; left at its default, the whole window is the
    // source, as captureWholeWindow shows.
    capture.setCaptureSize(csCustom);
    capture.setCaptureRect(QRect(10, 20, 34, 34));
    capture.setZoomRatio(300);
    capture.setCaptureObject(coDevice);
    capture.setDeviceContext(&device);
    // The 96 by 96 device rectangle is smaller than the 102 by 102 buffer, so only the buffer's
    // top left reaches the device.
    capture.setDeviceRect(QRect(5, 5, 96, 96));
    QVERIFY(capture.Capture());

    QCOMPARE(capture.Buffer().size(), QSize(102, 102));
    // Each source pixel becomes a 3 by 3 block; the device gets the buffer's top left unscaled.
    for (int y = 0; y < 96; y += 7)
        for (int x = 0; x < 96; x += 5)
            QCOMPARE(QColor(device.pixel(5 + x, 5 + y)), QColor(patternAt(10 + x / 3, 20 + y / 3)));
    // One pixel outside the device rectangle at either corner stays white: nothing is drawn beyond
    // it.
    QCOMPARE(QColor(device.pixel(4, 4)), QColor(Qt::white));
    QCOMPARE(QColor(device.pixel(101, 101)), QColor(Qt::white));

    // What lies outside the source window is black.
    capture.setCaptureRect(QRect(190, 190, 20, 20));
    capture.setZoomRatio(100);
    QVERIFY(capture.Capture());
    // At zoom 100, buffer pixel (5, 5) is source (195, 195), inside the widget, while (15, 15) is
    // source (205, 205), past its 200-pixel edge.
    QCOMPARE(QColor(capture.Buffer().pixel(5, 5)), QColor(patternAt(195, 195)));
    QCOMPARE(QColor(capture.Buffer().pixel(15, 15)), QColor(Qt::black));

    // No device to deliver to.
    capture.setDeviceContext(nullptr);
    // Capture reports failure when it has no device context to deliver to.
    QVERIFY(!capture.Capture());
}

void TestLoupe::captureToFileAndClipboard()
{
    PatternWidget pattern;
    QTemporaryDir folder;
    TCoolCapture capture;
    capture.setWindowHandle(&pattern);
    capture.setCaptureSize(csCustom);
    capture.setCaptureRect(QRect(0, 0, 50, 40));
    capture.setZoomRatio(200);
    capture.setCaptureObject(coFile);
    capture.setFileName(folder.filePath(QStringLiteral("copy.bmp")));
    // 50 by 40 at zoom 200 is written as a 100 by 80 picture, which the next lines load back.
    QVERIFY(capture.Capture());
    Picture saved;
    QString error;
    QVERIFY2(loadPicture(capture.FileName(), saved, error), qPrintable(error));
    QCOMPARE(saved.image.size(), QSize(100, 80));
    // Pixel (21, 41) halves to source (10, 20), since each source pixel became a 2 by 2 block.
    QCOMPARE(QColor(saved.image.pixel(21, 41)), QColor(patternAt(10, 20)));

    capture.setFileName(folder.filePath(QStringLiteral("missing/copy.bmp")));
    // A file in a folder that does not exist cannot be written, so Capture returns false.
    QVERIFY(!capture.Capture());

    capture.setCaptureObject(coClipboard);
    // The same capture, now sent to the clipboard, is read back with the same size and colours.
    QVERIFY(capture.Capture());
    const QImage clipped = QGuiApplication::clipboard()->image();
    QCOMPARE(clipped.size(), QSize(100, 80));
    QCOMPARE(QColor(clipped.pixel(21, 41)), QColor(patternAt(10, 20)));
}

void TestLoupe::captureWholeWindow()
{
    PatternWidget pattern;
    TCoolCapture capture;
    capture.setWindowHandle(&pattern);
    capture.setCaptureObject(coDevice);
    QImage device(200, 200, QImage::Format_RGB32);
    capture.setDeviceContext(&device);
    capture.setDeviceRect(device.rect());
    // With the size left at csDefault, the source is the whole 200 by 200 window, and zoom 100
    // keeps the buffer the same size.
    QCOMPARE(capture.sourceRect(), QRect(0, 0, 200, 200));
    QVERIFY(capture.Capture());
    QCOMPARE(capture.Buffer().size(), QSize(200, 200));
    QCOMPARE(QColor(device.pixel(123, 45)), QColor(patternAt(123, 45)));
}

void TestLoupe::timerRunsOnlyWhileActive_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<unsigned>("interval");
    QTest::addColumn<bool>("running");
    // The timer runs only while the loupe is active with a non-zero interval, and it then takes
    // the set interval.
    QTest::newRow("inactive") << false << 100u << false;
    QTest::newRow("active") << true << 100u << true;
    QTest::newRow("active without interval") << true << 0u << false;
    QTest::newRow("active, other interval") << true << 40u << true;
}

void TestLoupe::timerRunsOnlyWhileActive()
{
    QFETCH(bool, active);
    QFETCH(unsigned, interval);
    QFETCH(bool, running);
    TCoolLoupe loupe;
    loupe.setInterval(interval);
    loupe.setActive(active);
    QCOMPARE(loupe.timer().isActive(), running);
    if (running)
        QCOMPARE(loupe.timer().interval(), static_cast<int>(interval));
    // Turning the loupe off stops the timer in every row.
    loupe.setActive(false);
    QVERIFY(!loupe.timer().isActive());
}

void TestLoupe::refreshEnlargesUnderThePoint()
{
    LoupeWindow w;
    TCoolLoupe &loupe = *w.loupe;
    loupe.setZoomRatio(300);
    // ltStatic makes the loupe look at the set position rather than at the pointer.
    loupe.setLoupeType(ltStatic);
    const QPoint centre = w.pattern->mapToGlobal(QPoint(100, 80));
    loupe.setLoupePosition(centre);
    QList<QPoint> told;
    // Each tick reports the point looked at through OnTotalMouseMove, so the list counts ticks.
    loupe.OnTotalMouseMove = [&told](QPoint point) { told << point; };

    // One tick of the running timer.
    loupe.setActive(true);
    // This waits for the event loop to deliver one tick; the loupe is then turned off so that no
    // later tick runs before the grab.
    QTRY_COMPARE(told.size(), 1);
    loupe.setActive(false);
    QCOMPARE(told.first(), centre);

    // The 34 by 34 square round the point, three times enlarged, from the inner rectangle's corner.
    const QImage shown = loupe.grab().toImage();
    for (int y = 0; y < 96; y += 5)
        for (int x = 0; x < 96; x += 3)
            QCOMPARE(QColor(shown.pixel(2 + x, 2 + y)), QColor(patternAt(100 - 17 + x / 3, 80 - 17 + y / 3)));
}

void TestLoupe::bevels()
{
    LoupeWindow w;
    TCoolLoupe &loupe = *w.loupe;
    loupe.setZoomRatio(100);
    loupe.setLoupeType(ltStatic);
    // At zoom 100 the source is the 100 by 100 square around (60, 60), so its corner (10, 10)
    // lands on the inner rectangle's corner (2, 2).
    loupe.setLoupePosition(w.pattern->mapToGlobal(QPoint(60, 60)));
    // The loupe is refreshed by hand, since it is never made active here.
    loupe.refresh();
    const QPalette &colours = loupe.palette();

    QImage shown = loupe.grab().toImage();
    QCOMPARE(QColor(shown.pixel(2, 2)), QColor(patternAt(10, 10))); // no bevels: the view itself
    // With no bevels, the border shows the palette's Window colour.
    QCOMPARE(shown.pixel(0, 0), colours.color(QPalette::Window).rgb());

    loupe.setBevelOuter(bvRaised);
    loupe.setBevelInner(bvLowered);
    shown = loupe.grab().toImage();
    // Raised outer and lowered inner: the outer ring is Light on the left and Dark on the right,
    // the inner ring Shadow on the left and Midlight on the right, one pixel each.
    QCOMPARE(shown.pixel(0, 50), colours.color(QPalette::Light).rgb());
    QCOMPARE(shown.pixel(99, 50), colours.color(QPalette::Dark).rgb());
    QCOMPARE(shown.pixel(1, 50), colours.color(QPalette::Shadow).rgb());
    QCOMPARE(shown.pixel(98, 50), colours.color(QPalette::Midlight).rgb());
    QCOMPARE(QColor(shown.pixel(2, 2)), QColor(patternAt(10, 10)));

    loupe.setBevelOuter(bvSpace);
    loupe.setBevelInner(bvNone);
    shown = loupe.grab().toImage();
    // A spaced outer bevel with no inner bevel draws its ring in the Window colour.
    QCOMPARE(shown.pixel(0, 50), colours.color(QPalette::Window).rgb());
}

QTEST_MAIN(TestLoupe)
#include "test_loupe.moc"
