// A 24-megapixel JPEG loaded and shown fitted in the view, each effect on a 12-megapixel
// picture, and zoom steps that draw from the picture in memory. Medians of several runs.
#include "platform/image/picture.h"
#include "platform/image/transforms.h"
#include "platform/image/ui/image_scroll_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each figure is the median of five runs, which is the third smallest time.
constexpr int kRuns = 5;

// A photograph-like picture: gradients and a pattern, so the JPEG has real work to do.
QImage synthetic(int width, int height)
{
    // Format_RGB32 stores one 32-bit QRgb per pixel, which is why each scan line can be treated as
    // a QRgb array.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Red grows with x and green with y, while blue is (x ^ y) & 0x3F times 3, between 0 and
        // 189; for example, x = 5 and y = 3 give 6, so blue is 18.
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / width, (y * 255) / height, ((x ^ y) & 0x3F) * 3);
    }
    return image;
}

double medianMs(const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With an odd count the middle index is exact: five times sorted give index 2.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.jpg"));
    Picture big;
    // 6000 × 4000 is 24 million pixels.
    big.image = synthetic(6000, 4000);
    QString error;
    if (!savePicture(path, big, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TImageScrollBox view;
    view.resize(700, 700);
    view.show();
    // Each run decodes the JPEG from disk again and forces a repaint, so decoding, fitting and
    // painting are all inside the timing.
    const double show = medianMs([&] {
        Picture loaded;
        loadPicture(path, loaded, error);
        view.setPicture(loaded.image);
        view.zoomToFullPage();
        view.viewport()->repaint();
    });
    std::printf("24-megapixel JPEG loaded and shown: %.1f ms\n", show);
    const double zoom = medianMs([&] {
        // The zoom steps reuse the picture left in the view by the last load.
        for (int percent : {10, 25, 50, 100, 200, 400}) {
            view.setZoom(percent);
            view.viewport()->repaint();
        }
    });
    std::printf("six zoom steps drawn (no decoding): %.1f ms\n", zoom);

    // 4240 × 2830 is about 12.0 million pixels.
    const QImage twelve = synthetic(4240, 2830);
    struct Row {
        const char *name;
        std::function<QImage()> run;
    };
    // Each effect captures twelve by reference, so every run starts from the same unchanged source
    // picture.
    const std::vector<Row> effects = {
        {"rotate left", [&] { return transforms::rotate270(twelve); }},
        {"rotate right", [&] { return transforms::rotate90(twelve); }},
        {"flip horizontally", [&] { return transforms::flipHorizontal(twelve); }},
        {"flip vertically", [&] { return transforms::flipVertical(twelve); }},
        {"brighten", [&] { return transforms::brightness(twelve, 3); }},
        {"more contrast", [&] { return transforms::contrast(twelve, true); }},
        {"sharpen", [&] { return transforms::sharpen(twelve); }},
        {"smooth", [&] { return transforms::smooth(twelve); }},
        {"crop", [&] { return transforms::crop(twelve, 100, 100, 100, 100); }},
        {"resize", [&] { return transforms::resize(twelve, 700, 467, false); }},
        {"find edges", [&] { return transforms::edges(twelve); }},
        {"negative", [&] { return transforms::negative(twelve); }},
        {"grey", [&] { return transforms::grey(twelve); }},
    };
    for (const Row &row : effects)
        std::printf("%-18s on 12 megapixels: %.1f ms\n", row.name, medianMs([&] { row.run(); }));
    return 0;
}
