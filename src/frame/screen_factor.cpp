#include "frame/screen_factor.h"

#include <QtGlobal>

#include <algorithm>

namespace {
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;
constexpr int kPriceColumnDesignWidth = 100;
} // namespace

ScreenFactor screenFactor(int width, int height, bool noResize)
{
    if (noResize || width <= 0 || height <= 0)
        return {};
    // width / 800 >= height / 600, compared without rounding
    if (qint64(width) * kDesignHeight >= qint64(height) * kDesignWidth)
        return {height, kDesignHeight};
    return {width, kDesignWidth};
}

int scaledBy(int designed, int Scale1, int Scale2)
{
    if (Scale2 <= 0)
        return designed;
    return int(qint64(designed) * Scale1 / Scale2);
}

int priceColumnWidth(int clientWidth, int Scale1, int Scale2)
{
    const int columnWidth = std::max(1, scaledBy(kPriceColumnDesignWidth, Scale1, Scale2));
    const int width = std::max(1, clientWidth);
    const int columns = std::max(1, width / columnWidth);
    return std::max(1, width / columns - 1);
}
