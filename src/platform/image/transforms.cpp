/*
 * Implements the picture effects declared in the header. Each effect first brings its input to a
 * 32-bit working format with `working`, so every pixel can be read as one QRgb, then fills a new
 * picture of the same format. `forRows` drives the work: it cuts the rows into at most 20 progress
 * steps, splits each step over up to 16 threads, and calls the progress callback once per step.
 * Per-pixel effects go through `mapPixels`, and per-channel ones build a 256-entry table for
 * `mapChannels`. Sharpen, smooth and edges go through the 3 by 3 `convolve`, the rotations through
 * the tiled `remap`, and crop and resize do their own work.
 */
#include "platform/image/transforms.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

namespace transforms {
namespace {

// The most progress reports an effect makes. Each step joins its threads before reporting, so a
// reported percent means those rows are finished.
constexpr int kProgressSteps = 20;
// Side in pixels of the square tiles `remap` walks; there `forRows` counts rows of tiles rather
// than pixel rows.
constexpr int kTile = 64;
// Factor for one contrast step up; a step down uses its reciprocal, about 0.87.
constexpr double kContrastStep = 1.15;
constexpr int kMiddleGrey = 128;

using LookUp = std::array<uchar, 256>;

// Convolution sums and brightness shifts can fall below 0 or above 255, so results pass through
// here before being stored as a channel.
uchar clamp255(int v) { return uchar(std::clamp(v, 0, 255)); }

// Converts to RGB32, or to ARGB32 when there is alpha, so every routine can treat a scan line as
// an array of QRgb. When the format already matches, the input is returned as it is, with no
// conversion.
QImage working(const QImage &image)
{
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return image.format() == wanted ? image : image.convertToFormat(wanted);
}

// The progress callback defaults to an empty std::function, and calling that would throw, so it is
// checked first.
void report(const TransformProgress &progress, int percent)
{
    if (progress)
        progress(percent);
}

// Runs `rows(first, end)` over all rows: the rows come in steps for the progress, and each step
// is shared among the processor's cores.
template <typename RowRange>
void forRows(int height, const TransformProgress &progress, RowRange rows)
{
    // hardware_concurrency may return 0, so at least one thread is used, and never more than 16.
    const int threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    // Never more steps than rows, so each step holds at least one row. For example, 50 rows give
    // 20 steps and 5 rows give 5.
    const int steps = std::min(kProgressSteps, std::max(1, height));
    for (int step = 0; step < steps; ++step) {
        // Computed in 64 bits so height times step cannot overflow. With 50 rows and 20 steps,
        // step 0 covers rows 0 to 2 and step 1 covers rows 2 to 5, because 2.5 is truncated.
        const int first = int(qint64(height) * step / steps);
        const int end = int(qint64(height) * (step + 1) / steps);
        // Threads are capped at the step's row count, so every part gets at least one row.
        const int parts = std::min(threads, end - first);
        if (parts <= 1) {
            rows(first, end);
        } else {
            std::vector<std::thread> workers;
            workers.reserve(size_t(parts - 1));
            for (int part = 1; part < parts; ++part) {
                // Boundaries of part `part`. For rows 0 to 10 in 4 parts they fall at 0, 2, 5, 7
                // and 10. Parts 1 to 3 go to new threads, and part 0 stays on the calling thread.
                const int a = first + (end - first) * part / parts;
                const int b = first + (end - first) * (part + 1) / parts;
                // Captures `rows` by reference. It stays valid because every worker is joined
                // before the step ends.
                workers.emplace_back([&rows, a, b] { rows(a, b); });
            }
            // The calling thread does part 0 instead of idling while it waits for the joins.
            rows(first, first + (end - first) / parts);
            for (std::thread &worker : workers)
                worker.join();
        }
        // The last step reports exactly 100. The others report the truncated share, so 20 steps
        // give 5, 10 and so on, and 3 steps give 33 and 66.
        report(progress, step + 1 == steps ? 100 : (step + 1) * 100 / steps);
    }
    if (steps == 0)
        report(progress, 100);
}

// Each pixel of the picture through `pixel`, rows spread over the threads.
template <typename Pixel>
QImage mapPixels(const QImage &source, const TransformProgress &progress, Pixel &&pixel)
{
    // Threads only read `image` and each writes its own rows of `out`, so no locking is needed.
    // Every pixel of `out` is written, so it needs no fill.
    const QImage image = working(source);
    QImage out(image.size(), image.format());
    const int width = image.width();
    forRows(image.height(), progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < width; ++x)
                to[x] = pixel(from[x]);
        }
    });
    return out;
}

// Red, green and blue go through the same table, and alpha passes through unchanged.
QImage mapChannels(const QImage &source, const LookUp &table, const TransformProgress &progress)
{
    return mapPixels(source, progress, [&table](QRgb c) {
        return qRgba(table[qRed(c)], table[qGreen(c)], table[qBlue(c)], qAlpha(c));
    });
}

// A 3 by 3 kernel with weights summing to `divisor` (edges clamped to the picture).
QImage convolve(const QImage &source, const std::array<int, 9> &kernel, int divisor, const TransformProgress &progress)
{
    // Neighbours outside the picture are replaced by the nearest edge pixel. Sums use int and are
    // divided with truncation toward zero, then clamped, so negative results from sharpen or edges
    // become 0. Alpha comes from the centre pixel.
    const QImage image = working(source);
    QImage out(image.size(), image.format());
    const int width = image.width();
    const int height = image.height();
    forRows(height, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // Rows above, at and below `y`. At the top and bottom the missing row repeats row 0 or
            // the last row.
            const QRgb *rows[3] = {
                reinterpret_cast<const QRgb *>(image.constScanLine(std::max(0, y - 1))),
                reinterpret_cast<const QRgb *>(image.constScanLine(y)),
                reinterpret_cast<const QRgb *>(image.constScanLine(std::min(height - 1, y + 1))),
            };
            auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const int xs[3] = {std::max(0, x - 1), x, std::min(width - 1, x + 1)};
                int r = 0, g = 0, b = 0;
                for (int ky = 0; ky < 3; ++ky) {
                    for (int kx = 0; kx < 3; ++kx) {
                        const int w = kernel[size_t(ky * 3 + kx)];
                        // Zero weights are skipped; sharpen has four of them and the corner reads
                        // are saved.
                        if (w == 0)
                            continue;
                        const QRgb c = rows[ky][xs[kx]];
                        r += w * int(qRed(c));
                        g += w * int(qGreen(c));
                        b += w * int(qBlue(c));
                    }
                }
                // On a flat area of value 100, smooth gives 16 × 100 / 16 = 100 and edges gives 8
                // × 100 − 8 × 100 = 0.
                to[x] = qRgba(clamp255(r / divisor), clamp255(g / divisor), clamp255(b / divisor), qAlpha(rows[1][x]));
            }
        }
    });
    return out;
}

// out(x, y) = in(pick(x, y)) for a rotation, walked in tiles so both sides stay in the cache.
template <typename Pick>
QImage remap(const QImage &source, int width, int height, const TransformProgress &progress, Pick pick)
{
    // `width` and `height` are the output's size and may be swapped against the source. `pick`
    // maps each output pixel to the source pixel it copies.
    const QImage image = working(source);
    QImage out(width, height, image.format());
    // A height of 130 gives 3 tile rows, so progress advances by whole bands of 64 pixel rows.
    forRows((height + kTile - 1) / kTile, progress, [&](int firstTile, int endTile) {
        for (int ty = firstTile * kTile; ty < std::min(height, endTile * kTile); ty += kTile) {
            for (int tx = 0; tx < width; tx += kTile) {
                for (int y = ty; y < std::min(height, ty + kTile); ++y) {
                    auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
                    for (int x = tx; x < std::min(width, tx + kTile); ++x) {
                        const QPoint p = pick(x, y);
                        to[x] = reinterpret_cast<const QRgb *>(image.constScanLine(p.y()))[p.x()];
                    }
                }
            }
        }
    });
    return out;
}

} // namespace

// The output is as wide as the source is tall, and out(x, y) takes in(y, h−1−x). With h = 3,
// out(0, 0) takes in(0, 2), so the bottom-left pixel goes to the top-left, which turns the picture
// clockwise.
QImage rotate90(const QImage &image, const TransformProgress &progress)
{
    const int h = image.height();
    return remap(image, h, image.width(), progress, [h](int x, int y) { return QPoint(y, h - 1 - x); });
}

// out(x, y) takes in(w−1−y, x), so out(0, 0) takes the top-right pixel in(w−1, 0), which turns the
// picture anticlockwise.
QImage rotate270(const QImage &image, const TransformProgress &progress)
{
    const int w = image.width();
    return remap(image, image.height(), w, progress, [w](int x, int y) { return QPoint(w - 1 - y, x); });
}

QImage flipHorizontal(const QImage &source, const TransformProgress &progress)
{
    const QImage image = working(source);
    QImage out(image.size(), image.format());
    const int width = image.width();
    forRows(image.height(), progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // Each row is written in reverse order straight into the output row.
            std::reverse_copy(from, from + width, reinterpret_cast<QRgb *>(out.scanLine(y)));
        }
    });
    return out;
}

QImage flipVertical(const QImage &source, const TransformProgress &progress)
{
    const QImage image = working(source);
    QImage out(image.size(), image.format());
    const int height = image.height();
    // The working format has 4 bytes per pixel, so a whole row is copied as raw bytes from the
    // mirrored row height−1−y.
    const qsizetype bytes = qsizetype(image.width()) * 4;
    forRows(height, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            std::copy_n(image.constScanLine(height - 1 - y), bytes, out.scanLine(y));
    });
    return out;
}

QImage brightness(const QImage &image, int percent, const TransformProgress &progress)
{
    // Percent of 255, rounded half away from zero. 10 gives (2550 + 50) / 100 = 26, and −10 gives
    // −26.
    const int shift = (255 * percent + (percent >= 0 ? 50 : -50)) / 100;
    LookUp table;
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = clamp255(v + shift);
    return mapChannels(image, table, progress);
}

QImage contrast(const QImage &image, bool increase, const TransformProgress &progress)
{
    const double factor = increase ? kContrastStep : 1.0 / kContrastStep;
    LookUp table;
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = clamp255(int(std::lround((v - kMiddleGrey) * factor)) + kMiddleGrey);
    return mapChannels(image, table, progress);
}

QImage sharpen(const QImage &image, const TransformProgress &progress)
{
    // The weights sum to 1, so flat areas come out unchanged and only differences from the four
    // neighbours are strengthened.
    return convolve(image, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1, progress);
}

QImage smooth(const QImage &image, const TransformProgress &progress)
{
    // The weights sum to 16, which is also the divisor, so this is a weighted average that favours
    // the centre.
    return convolve(image, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, progress);
}

QImage edges(const QImage &image, const TransformProgress &progress)
{
    // Eight neighbours against the centre: flat areas go black, outlines light up.
    return convolve(image, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, progress);
}

QImage negative(const QImage &image, const TransformProgress &progress)
{
    // Each channel value v becomes 255 − v, and alpha is kept.
    LookUp table;
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uchar(255 - v);
    return mapChannels(image, table, progress);
}

QImage grey(const QImage &source, const TransformProgress &progress)
{
    return mapPixels(source, progress, [](QRgb c) {
        // Luma weights 0.299, 0.587 and 0.114 in 256ths.
        const int l = (77 * qRed(c) + 150 * qGreen(c) + 29 * qBlue(c) + 128) >> 8;
        return qRgba(l, l, l, qAlpha(c));
    });
}

QImage crop(const QImage &source, int left, int top, int right, int bottom, const TransformProgress &progress)
{
    const QImage image = working(source);
    // Left and top are forced inside the picture. Negative right or bottom amounts count as 0.
    left = std::clamp(left, 0, image.width() - 1);
    top = std::clamp(top, 0, image.height() - 1);
    // With a width of 100, left 30 and right 90, the sum gives −20, which is raised to 1, so one
    // column survives.
    const int width = std::max(1, image.width() - left - std::max(0, right));
    const int height = std::max(1, image.height() - top - std::max(0, bottom));
    QImage out = image.copy(left, top, width, height);
    // The copy is not split into rows, so progress jumps straight to 100.
    report(progress, 100);
    return out;
}

QImage resize(const QImage &source, int width, int height, bool interpolate, const TransformProgress &progress)
{
    const QImage image = working(source);
    // Sizes below 1 are raised to 1, so the per-axis tables are never empty.
    width = std::max(1, width);
    height = std::max(1, height);
    QImage out(width, height, image.format());
    const int sw = image.width();
    const int sh = image.height();
    if (!interpolate) {
        // Source columns are computed once and shared by every row. Scaling 100 to 40 maps x = 1
        // to column 2, because 2.5 is truncated.
        std::vector<int> columns(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x)
            columns[size_t(x)] = int(qint64(x) * sw / width);
        forRows(height, progress, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(int(qint64(y) * sh / height)));
                auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
                for (int x = 0; x < width; ++x)
                    to[x] = from[columns[size_t(x)]];
            }
        });
        return out;
    }
    // Bilinear, sampling at pixel centres; fixed point in 256ths.
    struct Sample {
        int a, b, weight;
    };
    const auto samples = [](int target, int sourceSize) {
        std::vector<Sample> out(static_cast<size_t>(target));
        for (int i = 0; i < target; ++i) {
            // Maps the target pixel's centre back to source space. Shrinking… enlarging 2 to 4: i
            // = 0 gives −0.25, raised to 0 with weight 0, and i = 1 gives 0.25, so a = 0, b = 1
            // and the weight is 64.
            const double at = std::max(0.0, (i + 0.5) * sourceSize / target - 0.5);
            const int a = std::min(sourceSize - 1, int(at));
            // At the last source index `b` is clamped to `a`, so edge pixels blend only with
            // themselves.
            out[size_t(i)] = {a, std::min(sourceSize - 1, a + 1), int((at - a) * 256)};
        }
        return out;
    };
    const std::vector<Sample> xs = samples(width, sw);
    const std::vector<Sample> ys = samples(height, sh);
    forRows(height, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const Sample sy = ys[size_t(y)];
            const auto *r0 = reinterpret_cast<const QRgb *>(image.constScanLine(sy.a));
            const auto *r1 = reinterpret_cast<const QRgb *>(image.constScanLine(sy.b));
            auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const Sample sx = xs[size_t(x)];
                const auto mix = [&](int shift) {
                    // `shift` picks the channel inside the QRgb. Each horizontal blend is scaled
                    // by 256, and the vertical blend scales that by 256 again. The 32768 rounds
                    // the result before the shift by 16. The largest sum is 255 × 65536, which
                    // fits an int.
                    const int top = int((r0[sx.a] >> shift) & 0xff) * (256 - sx.weight) + int((r0[sx.b] >> shift) & 0xff) * sx.weight;
                    const int bottom = int((r1[sx.a] >> shift) & 0xff) * (256 - sx.weight) + int((r1[sx.b] >> shift) & 0xff) * sx.weight;
                    return (top * (256 - sy.weight) + bottom * sy.weight + 32768) >> 16;
                };
                // Shifts 16, 8, 0 and 24 pick red, green, blue and alpha, matching qRgba's
                // argument order.
                to[x] = qRgba(mix(16), mix(8), mix(0), mix(24));
            }
        }
    });
    return out;
}

} // namespace transforms
