// The thumbnails beside the coin grid: which file each side shows (the coin's own, or for the
// special US series a picture the program folder ships), the panel's layout, and a small cache
// that decodes each file once, at the size it is shown.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

struct tCoinInfo;

namespace SpecialSeries {
inline constexpr qint32 StateQuarters = 345;
inline constexpr qint32 PresidentialDollars = 356;
inline constexpr qint32 BeautifulQuarters = 375;
inline constexpr qint32 BeautifulFiveOunce = 377;
inline constexpr qint32 QuarterCovers = 379;
inline constexpr qint32 DollarCovers = 380;
} // namespace SpecialSeries

// The variety text as the shipped pictures are named: only blanks and the letters A to Z and
// a to z, the first "silver", then "clad", then "satin" (any case) taken out, trimmed.
QString VarietyImageStem(const QString &variety);

enum class CoinSide { Obverse, Reverse };

// The stored path ("~" for the program folder) of the picture shipped for a coin of `series`
// with `variety`, or empty when the series ships none for that side.
QString builtInThumbnail(qint32 series, const QString &variety, CoinSide side);

// Whether a series is one the program ships thumbnails for.
bool hasBuiltInThumbnails(qint32 series);

// The files the two thumbnails show: the coin's own when it exists, else the shipped one when
// it exists (never for a placeholder coin without year, mint or variety); empty for none.
struct ThumbnailChoice {
    QString obverse;
    QString reverse;
};
ThumbnailChoice chooseThumbnails(const tCoinInfo &coin, const std::function<bool(const QString &)> &exists);

// The panel: a toggle button of `buttonWidth` at the left; open, two squares of half the
// client height stacked beside it.
struct ThumbnailLayout {
    int clientWidth = 0;
    QRect obverse; // in the panel's client area; empty while closed
    QRect reverse;
    QString buttonText; // "<" closed, ">" open
};
ThumbnailLayout layoutThumbnails(bool open, int clientHeight, int buttonWidth);

// Decoded thumbnails by file: a file is decoded once, reduced at decoding when it is a JPEG
// much larger than the view, and kept while it is one of the last few shown.
class ThumbnailCache
{
public:
    // The picture of `path` for a view of `viewSize`; false (and an empty picture) when the
    // file cannot be read.
    bool picture(const QString &path, QSize viewSize, QImage &out);
    int decodeCount() const { return m_decodes; }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        QString path;
        QSize viewSize;
        QDateTime modified;
        qint64 bytes = 0;
        QImage image;
        bool ok = false;
    };
    QList<Entry> m_entries; // newest first
    int m_decodes = 0;
};
