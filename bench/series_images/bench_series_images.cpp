// Stepping through coins whose pictures are 12-megapixel JPEGs: each thumbnail load (decoded
// reduced, shown fitted), and the same file shown again; the size view drawn on a 1,000-pixel
// stack for each outline. Medians of several runs.
#include "collection/records.h"
#include "output/coin_thumbnails.h"
#include "output/size_view.h"
#include "platform/image/picture.h"
#include "platform/image/ui/mouse_image.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Measures, under an offscreen Qt application, how long a thumbnail cache takes to fill a
// 150-pixel picture view from large JPEGs, and how long the size view takes to draw four coin
// outlines. kCoins synthetic 4000 by 3000 images are saved into a temporary folder and each is
// loaded once through the cache. The first file is then asked for kRuns more times, and the
// cache's decode counter shows whether it was decoded again. Each outline is laid out and drawn
// kRuns times over a synthetic 1,000-pixel stack, and each timing prints as a median.
constexpr int kCoins = 6;
constexpr int kRuns = 9;

// Red and green rise across and down the image; blue comes from x, y and the seed XORed, kept to
// 0..63 and tripled to at most 189, so each seed gives a different file.
QImage synthetic(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / width, (y * 255) / height, ((x ^ y ^ seed) & 0x3F) * 3);
    }
    return image;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes the upper middle after sorting: for nine runs the fifth smallest, for six loads index
    // 3, the fourth smallest.
    return values[values.size() / 2];
}

double ms(const QElapsedTimer &timer)
{
    // Nanoseconds divided by a million keep the fraction of a millisecond.
    return timer.nsecsElapsed() / 1e6;
}

tnodeinfo shape(quint8 code, float first, float second, quint8 sides)
{
    tnodeinfo info;
    info.CoinShape = code;
    info.Measure1 = first;
    info.Measure2 = second;
    info.CoinSubShape = sides;
    return info;
}

} // namespace

int main(int argc, char **argv)
{
    // A platform the caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder and its JPEGs are removed when it goes out of scope at exit.
    QTemporaryDir folder;
    QStringList files;
    for (int i = 0; i < kCoins; ++i) {
        Picture picture;
        picture.image = synthetic(4000, 3000, i * 7);
        const QString path = folder.filePath(QStringLiteral("coin%1.jpg").arg(i));
        QString error;
        if (!savePicture(path, picture, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        files << path;
    }

    TMouseImage view;
    view.resize(150, 150);
    ThumbnailCache cache;
    std::vector<double> loads;
    double slowest = 0;
    for (const QString &file : files) {
        QElapsedTimer timer;
        timer.start();
        QImage shown;
        // The clock covers both the cache lookup and handing the image to the view.
        cache.picture(file, view.size(), shown);
        view.setPicture(shown);
        loads.push_back(ms(timer));
        slowest = std::max(slowest, loads.back());
    }
    // Taken after the first pass, so the later difference counts only decodes made by the repeated
    // requests.
    const int decodes = cache.decodeCount();
    std::vector<double> again;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        QImage shown;
        cache.picture(files.first(), view.size(), shown);
        view.setPicture(shown);
        again.push_back(ms(timer));
    }
    std::printf("thumbnail of a 12-megapixel JPEG: median %.1f ms, slowest %.1f ms (limit 40)\n", median(loads),
                slowest);
    std::printf("the same file again: median %.2f ms, decoded again %d times\n", median(again),
                cache.decodeCount() - decodes);

    QImage stack = synthetic(1000, 1000, 3);
    // A red overlay with a black band in rows 700..759 and columns 100..899.
    QImage overlay(1000, 1000, QImage::Format_RGB32);
    overlay.fill(qRgb(255, 0, 0));
    for (int y = 700; y < 760; ++y)
        for (int x = 100; x < 900; ++x)
            overlay.setPixel(x, y, qRgb(0, 0, 0));
    const struct {
        const char *name;
        tnodeinfo info;
    } shapes[] = {{"round", shape(0, 24.3f, 0, 0)},
                  {"polygon of 7", shape(3, 28.5f, 0, 7)},
                  {"12 scallops", shape(4, 30, 0, 12)},
                  {"rectangle", shape(2, 30, 20, 0)}};
    for (const auto &drawn : shapes) {
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            // Layout is inside the timed span, so each median covers laying out and drawing.
            const SizeViewLayout layout = sizeViewLayout(drawn.info, coinStack(2), stack.size());
            const QImage picture = drawSizeView(layout, stack, overlay, true);
            times.push_back(ms(timer));
            if (picture.isNull())
                return 1;
        }
        std::printf("size view, 1000 px, %s with legend: median %.1f ms (limit 20)\n", drawn.name, median(times));
    }
    return 0;
}
