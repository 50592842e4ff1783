#include "tools/minguo_converter.h"

QList<int> minguoNumeralGlyphs(int m)
{
    QList<int> glyphs;
    if (m < kMinguoFirstYear || m > kMinguoLastYear)
        return glyphs;
    if (m % 10 != 0)
        glyphs.append(m % 10);
    if (m >= 10)
        glyphs.append(0);
    if (m / 10 >= 2)
        glyphs.append(m / 10);
    return glyphs;
}

int minguoWesternYear(int m)
{
    return m + 1911;
}

const char *minguoStateKey(int m)
{
    return minguoWesternYear(m) < 1949 ? "China" : "Taiwan";
}

QString minguoItemText(int m)
{
    return QStringLiteral("%1 (%2)").arg(m).arg(minguoWesternYear(m));
}

int minguoSlotWidth(int imageHeight)
{
    return imageHeight * 4 / 5;
}

MinguoPanels minguoPanelGeometry(int m, int imageHeight, int yearPanelLeft)
{
    const int used = int(minguoNumeralGlyphs(m).size()) * minguoSlotWidth(imageHeight);
    const int width = used + 4;
    return {width, yearPanelLeft + width + 6};
}
