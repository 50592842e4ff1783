// The objects of a PDF file, each written as soon as it is whole: the pages as they end, a
// picture when first drawn, the fonts (the glyphs used, embedded) and the document's tables
// at the end. Holds what the pages share, so that each is written once.
#pragma once

#include "platform/report/truetype_subset.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class QImage;
class QIODevice;
class QRawFont;
class QRect;

namespace Pdf {

// A number as the PDF writes it: fixed point, no trailing zeros. Written for every glyph
// position, so by integer arithmetic rather than a general conversion.
template<typename Bytes>
inline void appendNumber(Bytes &out, double value, int decimals)
{
    static constexpr qint64 kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    decimals = std::clamp(decimals, 0, 6);
    const double scaled = std::round(std::clamp(std::isfinite(value) ? value : 0.0, -1e9, 1e9) * kScales[decimals]);
    qint64 units = qint64(scaled);
    char text[32];
    char *end = text + sizeof text;
    char *at = end;
    const bool negative = units < 0;
    if (negative)
        units = -units;
    qint64 whole = units / kScales[decimals];
    qint64 fraction = units % kScales[decimals];
    int digits = decimals;
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0) {
        for (int i = 0; i < digits; ++i) {
            *--at = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--at = '.';
    }
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative && units != 0)
        *--at = '-';
    out.append(at, end - at);
}

template<typename Bytes>
inline void appendInt(Bytes &out, qint64 value)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr - text);
}

template<typename Bytes>
inline void appendHex4(Bytes &out, quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    const char text[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                          digits[value & 15]};
    out.append(text, 4);
}

} // namespace Pdf

class PdfDocument
{
public:
    struct Font {
        TrueTypeFace face;
        bool outlines = false; // no TrueType outlines: its glyphs are drawn as shapes
        QByteArray name;
        std::vector<bool> used; // by glyph
        int object = 0;
    };

    // Pages of `pagePoints` (whole points).
    PdfDocument(QIODevice &out, const QSizeF &pagePoints, const QString &title, const QString &creator);
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    bool begin();
    // Writes a page with its content stream, deflated.
    void addPage(const std::string &content);
    // Writes the fonts and the tables that make the pages a document.
    void finish();
    // True once a write failed; what was written since is not a PDF.
    bool failed() const { return m_failed; }

    // The resource number of the font of `raw`'s face, one for all its sizes.
    int font(const QRawFont &raw);
    Font &fontAt(int index) { return *m_fonts[index]; }
    // The resource number of `part` of a picture, written when first asked for; `key` tells
    // pictures apart (QImage::cacheKey).
    int image(const QImage &image, const QRect &part, qint64 key, bool smooth);
    // The resource number of a transparency state: fill alpha << 8 | stroke alpha.
    int alpha(int alphas);

private:
    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    int newObject();
    void startObject(int object);
    void writeStream(int object, const QByteArray &dictionary, const QByteArray &data);
    void writeFont(Font &font, int index);
    int imageObject(const QImage &image, bool smooth);

    QIODevice &m_out;
    qint64 m_written = 0;
    bool m_failed = false;
    QSizeF m_pagePoints;
    QString m_title;
    QString m_creator;
    std::vector<qint64> m_offsets{-1}; // by object number
    std::vector<int> m_pages;
    QByteArray m_deflated;
    z_stream m_zlib{};
    bool m_zlibReady = false;

    std::vector<std::unique_ptr<Font>> m_fonts;
    std::map<QByteArray, int> m_fontByFace;
    std::map<std::tuple<qint64, int, int, int, int>, int> m_imageByKey; // by key and part
    std::vector<int> m_images; // objects, by resource number
    std::vector<int> m_alphas; // by resource number
};
