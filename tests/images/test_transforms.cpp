// The picture effects on tiny pictures: exact results for the geometric ones and the colour
// maps, sensible ones for the kernels, and progress that ends at 100.
#include "platform/image/transforms.h"

#include <QtTest>

namespace {

// Three by two: a b c / d e f, each pixel its own colour.
QImage tiny()
{
    // Pixels are numbered 0 to 5 row by row, and red is 10 plus that number, so layout() can read
    // each pixel's number back from red alone.
    QImage image(3, 2, QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x, ++n)
            image.setPixel(x, y, qRgb(10 + n, 20 * n, 200 - n));
    return image;
}

// Must stay in step with the colour formula in tiny().
QRgb at(int n) { return qRgb(10 + n, 20 * n, 200 - n); }

// The picture as rows of pixel numbers (0 = a … 5 = f), to compare layouts readably.
QList<QList<int>> layout(const QImage &image)
{
    QList<QList<int>> rows;
    for (int y = 0; y < image.height(); ++y) {
        QList<int> row;
        for (int x = 0; x < image.width(); ++x)
            row << qRed(image.pixel(x, y)) - 10;
        rows << row;
    }
    return rows;
}

QImage flat(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

using Layout = QList<QList<int>>;

class TestTransforms : public QObject
{
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void colourMaps_data();
    void colourMaps();
    void kernels();
    void resizeWithInterpolation();
    void progressEndsAtHundred();
    void alphaIsKept();
};

void TestTransforms::geometry_data()
{
    QTest::addColumn<QImage>("result");
    QTest::addColumn<Layout>("expected");
    const QImage image = tiny();
    // Turning right puts the left column, read bottom up, into the first row: 3 then 0.
    QTest::newRow("rotate right") << transforms::rotate90(image) << Layout{{3, 0}, {4, 1}, {5, 2}};
    QTest::newRow("rotate left") << transforms::rotate270(image) << Layout{{2, 5}, {1, 4}, {0, 3}};
    QTest::newRow("flip horizontally") << transforms::flipHorizontal(image) << Layout{{2, 1, 0}, {5, 4, 3}};
    QTest::newRow("flip vertically") << transforms::flipVertical(image) << Layout{{3, 4, 5}, {0, 1, 2}};
    // crop takes left, right, top and bottom amounts: removing the left column and the bottom row
    // leaves b c.
    QTest::newRow("crop left and bottom") << transforms::crop(image, 1, 0, 0, 1) << Layout{{1, 2}};
    QTest::newRow("crop right and top") << transforms::crop(image, 0, 1, 1, 0) << Layout{{3, 4}};
    // Crops larger than the picture still leave one pixel, here the bottom-right f.
    QTest::newRow("crop beyond the picture keeps a pixel") << transforms::crop(image, 5, 5, 5, 5) << Layout{{5}};
    // Nearest-neighbour doubling turns every pixel into a 2 by 2 block; shrinking to one column
    // keeps the first column.
    QTest::newRow("resize double, nearest") << transforms::resize(image, 6, 4, false)
                                            << Layout{{0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 2}, {3, 3, 4, 4, 5, 5}, {3, 3, 4, 4, 5, 5}};
    QTest::newRow("resize to one column, nearest") << transforms::resize(image, 1, 2, false) << Layout{{0}, {3}};
}

void TestTransforms::geometry()
{
    QFETCH(QImage, result);
    QFETCH(Layout, expected);
    QCOMPARE(layout(result), expected);
    // The pixels moved whole: every one is one of the originals.
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            QCOMPARE(result.pixel(x, y), at(qRed(result.pixel(x, y)) - 10));
}

void TestTransforms::colourMaps_data()
{
    QTest::addColumn<QImage>("result");
    QTest::addColumn<QRgb>("expected");
    const QImage image = flat(2, 2, qRgb(100, 200, 250));
    QTest::newRow("negative") << transforms::negative(image) << qRgb(155, 55, 5);
    // Luma 0.299, 0.587, 0.114 of 100, 200, 250: 175.8.
    QTest::newRow("grey") << transforms::grey(image) << qRgb(176, 176, 176);
    // The results amount to adding or subtracting 8 per channel and clamping to 0 to 255: 250 + 8
    // becomes 255.
    QTest::newRow("brighten 3 percent") << transforms::brightness(image, 3) << qRgb(108, 208, 255);
    QTest::newRow("darken 3 percent") << transforms::brightness(image, -3) << qRgb(92, 192, 242);
    QTest::newRow("more contrast") << transforms::contrast(image, true) << qRgb(96, 211, 255);
    QTest::newRow("less contrast") << transforms::contrast(image, false) << qRgb(104, 191, 234);
    QTest::newRow("darkening black stays black") << transforms::brightness(flat(2, 2, qRgb(0, 0, 0)), -3)
                                                 << qRgb(0, 0, 0);
}

void TestTransforms::colourMaps()
{
    QFETCH(QImage, result);
    QFETCH(QRgb, expected);
    // Only two of the four pixels are checked; on a flat input the others are expected to match.
    QCOMPARE(result.pixel(0, 0), expected);
    QCOMPARE(result.pixel(1, 0), expected);
}

void TestTransforms::kernels()
{
    // Flat areas stay flat under sharpen and smooth, and go black under edges.
    const QImage plain = flat(5, 5, qRgb(90, 120, 30));
    QCOMPARE(transforms::sharpen(plain), plain);
    QCOMPARE(transforms::smooth(plain), plain);
    QCOMPARE(transforms::edges(plain), flat(5, 5, qRgb(0, 0, 0)));
    // One bright dot: smoothing spreads it, sharpening keeps it and darkens around it.
    QImage dot = flat(5, 5, qRgb(100, 100, 100));
    dot.setPixel(2, 2, qRgb(200, 200, 200));
    const QImage smoothed = transforms::smooth(dot);
    // The neighbour value 112 is (100 * 14 + 200 * 2) / 16 rounded down, matching weights of 4 at
    // the centre, 2 beside and 1 at the corners out of 16; a pixel two away keeps 100.
    QCOMPARE(qRed(smoothed.pixel(2, 2)), 125); // (100 * 12 + 200 * 4) / 16
    QCOMPARE(qRed(smoothed.pixel(1, 2)), 112);
    QCOMPARE(qRed(smoothed.pixel(0, 0)), 100);
    const QImage sharpened = transforms::sharpen(dot);
    // Sharpening pushes the dot to 255 and its direct neighbours to 0, but leaves the diagonal
    // neighbour at 100, so the diagonals of its kernel carry no weight.
    QCOMPARE(qRed(sharpened.pixel(2, 2)), 255);
    QCOMPARE(qRed(sharpened.pixel(1, 2)), 0);
    QCOMPARE(qRed(sharpened.pixel(1, 1)), 100);
    const QImage outlined = transforms::edges(dot);
    QCOMPARE(qRed(outlined.pixel(2, 2)), 255);
    QCOMPARE(qRed(outlined.pixel(0, 0)), 0);
}

void TestTransforms::resizeWithInterpolation()
{
    QImage ramp(2, 1, QImage::Format_RGB32);
    ramp.setPixel(0, 0, qRgb(0, 0, 0));
    ramp.setPixel(1, 0, qRgb(200, 200, 200));
    // The values fit sampling at pixel centres with the edges clamped: output pixel 1 maps to
    // source position 0.25, giving 50, and pixel 2 to 0.75, giving 150.
    const QImage wide = transforms::resize(ramp, 4, 1, true);
    QCOMPARE(wide.size(), QSize(4, 1));
    QCOMPARE(qRed(wide.pixel(0, 0)), 0);
    QCOMPARE(qRed(wide.pixel(1, 0)), 50);
    QCOMPARE(qRed(wide.pixel(2, 0)), 150);
    QCOMPARE(qRed(wide.pixel(3, 0)), 200);
    // Resizing to the same size must give back an identical image.
    const QImage same = transforms::resize(tiny(), 3, 2, true);
    QCOMPARE(same, tiny());
}

void TestTransforms::progressEndsAtHundred()
{
    QList<int> seen;
    const auto track = [&seen](int percent) { seen << percent; };
    // A 300-row sharpen must report progress more than once, never going backwards and ending at
    // 100; a crop reports only the final 100.
    transforms::sharpen(flat(40, 300, qRgb(1, 2, 3)), track);
    QVERIFY(seen.size() > 1);
    QCOMPARE(seen.last(), 100);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    seen.clear();
    transforms::crop(tiny(), 1, 0, 0, 0, track);
    QCOMPARE(seen, QList<int>{100});
}

void TestTransforms::alphaIsKept()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 77));
    // The negative keeps the alpha of 77 and the ARGB32 format, and turning keeps the format too.
    const QImage out = transforms::negative(image);
    QCOMPARE(out.format(), QImage::Format_ARGB32);
    QCOMPARE(qAlpha(out.pixel(0, 0)), 77);
    QCOMPARE(transforms::rotate90(image).format(), QImage::Format_ARGB32);
}

QTEST_GUILESS_MAIN(TestTransforms)
#include "test_transforms.moc"
