// The picture effects: each takes a picture in the program's working format (RGB32 or ARGB32),
// gives a new one in the same format, and reports its progress in percent, ending at 100.
#pragma once

#include <QImage>

#include <functional>

using TransformProgress = std::function<void(int percent)>;

namespace transforms {

QImage rotate90(const QImage &image, const TransformProgress &progress = {});  // clockwise
QImage rotate270(const QImage &image, const TransformProgress &progress = {}); // anticlockwise
QImage flipHorizontal(const QImage &image, const TransformProgress &progress = {});
QImage flipVertical(const QImage &image, const TransformProgress &progress = {});
// Adds `percent` of the full scale to every channel (negative darkens).
QImage brightness(const QImage &image, int percent, const TransformProgress &progress = {});
// One step of contrast about the middle grey; a step down undoes a step up, but for rounding.
QImage contrast(const QImage &image, bool increase, const TransformProgress &progress = {});
QImage sharpen(const QImage &image, const TransformProgress &progress = {});
QImage smooth(const QImage &image, const TransformProgress &progress = {});
QImage edges(const QImage &image, const TransformProgress &progress = {});
QImage negative(const QImage &image, const TransformProgress &progress = {});
QImage grey(const QImage &image, const TransformProgress &progress = {});
// Removes the amounts from each side; at least one pixel of each dimension stays.
QImage crop(const QImage &image, int left, int top, int right, int bottom, const TransformProgress &progress = {});
// Without interpolation each target pixel takes the nearest source pixel.
QImage resize(const QImage &image, int width, int height, bool interpolate, const TransformProgress &progress = {});

} // namespace transforms
