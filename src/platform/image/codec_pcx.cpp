// PC Paintbrush files, our own codec: read 1-bit, 16-colour, 8-bit palette and 24-bit pictures;
// write 8-bit palette (grey pictures) and 24-bit, run-length encoded.
#include "platform/image/picture_codecs.h"

#include <QtEndian>

#include <vector>

namespace codec {
namespace {

// Every file starts with a header of this many bytes, and the run-length stream begins right after
// it.
constexpr int kHeaderSize = 128;
// readPcx rejects a file whose first byte differs; writePcx puts kVersion next to it, which
// readPcx never checks.
constexpr uchar kMaker = 0x0A;
constexpr uchar kVersion = 5;
constexpr uchar kRunLength = 1;
// A stream byte with both top bits set is a count held in its low six bits, and the next byte is
// repeated that many times: 0xC5 0x20 gives five bytes of 0x20.
constexpr uchar kRunMark = 0xC0;
// Both the mask that takes a count out of its byte and the longest run packLine writes.
constexpr int kLongestRun = 63;
constexpr uchar kPaletteMark = 0x0C;
// 256 colours of three bytes each, after the mark at the end of an 8-bit, one-plane file.
constexpr int kPaletteSize = 768;
// The 16-colour palette stored in the header from byte 16, three bytes per colour.
constexpr int kHeaderPalette = 16;

quint16 le16(const uchar *p) { return qFromLittleEndian<quint16>(p); }

// The run-length stream into `out`; false when the file ends first. `from` moves past the stream.
bool unpack(const uchar *&from, const uchar *end, std::vector<uchar> &out)
{
    size_t filled = 0;
    const size_t wanted = out.size();
    while (filled < wanted) {
        if (from >= end)
            return false;
        uchar value = *from++;
        size_t count = 1;
        // A count of zero (0xC0) still consumes its value byte but fills nothing.
        if ((value & kRunMark) == kRunMark) {
            count = value & kLongestRun;
            if (from >= end)
                return false;
            value = *from++;
        }
        // A run reaching past the buffer is cut at its end; runs may cross scan lines and planes
        // because the whole picture is one buffer.
        count = std::min(count, wanted - filled);
        std::fill_n(out.begin() + qsizetype(filled), count, value);
        filled += count;
    }
    return true;
}

// A lone byte with both top bits set is still written as a run of one, so it is not read back as a
// count: 7, 7, 7, 0xC8 becomes 0xC3 0x07 0xC1 0xC8.
void packLine(const uchar *line, int size, QByteArray &out)
{
    int x = 0;
    while (x < size) {
        const uchar value = line[x];
        int run = 1;
        // Runs stop at 63 bytes and at the end of the given line, so each plane line is packed on
        // its own.
        while (x + run < size && run < kLongestRun && line[x + run] == value)
            ++run;
        if (run > 1 || (value & kRunMark) == kRunMark)
            out += char(kRunMark | run);
        out += char(value);
        x += run;
    }
}

} // namespace

bool readPcx(const QByteArray &bytes, Picture &out, QString &error)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const auto *end = data + bytes.size();
    if (bytes.size() < kHeaderSize || data[0] != kMaker || data[2] != kRunLength) {
        error = QStringLiteral("Not a PC Paintbrush file.");
        return false;
    }
    // Bits per pixel in one plane, the plane count and the padded bytes per plane line; header
    // bytes 4 to 11 give the picture's corners.
    const int bits = data[3];
    const int planes = data[65];
    const int bytesPerLine = le16(data + 66);
    const int left = le16(data + 4);
    const int top = le16(data + 6);
    const int right = le16(data + 8);
    const int bottom = le16(data + 10);
    // Counted in 64 bits, so a right edge left of the left edge gives zero or less, which
    // pictureSizeAllowed rejects; left 0 and right 639 give 640.
    const qint64 width = qint64(right) - left + 1;
    const qint64 height = qint64(bottom) - top + 1;
    // One bit in one or four planes, four bits packed in one plane, eight bits with a palette, or
    // eight bits in three planes of red, green and blue.
    const bool supported = (bits == 1 && (planes == 1 || planes == 4)) || (bits == 4 && planes == 1)
        || (bits == 8 && (planes == 1 || planes == 3));
    if (!supported) {
        error = QStringLiteral("This kind of PC Paintbrush file is not read (%1 bits, %2 planes).").arg(bits).arg(planes);
        return false;
    }
    // Each plane line must hold the width's bits: 640 pixels of 1 bit need a bytesPerLine of at
    // least 80.
    if (!pictureSizeAllowed(width, height) || bytesPerLine * 8LL < width * bits) {
        error = QStringLiteral("The PC Paintbrush picture's size is damaged or too large.");
        return false;
    }
    const qint64 lineSize = qint64(bytesPerLine) * planes;
    const qint64 unpacked = lineSize * height;
    // No run is longer than 63 bytes, so a file this short cannot hold the picture.
    if (unpacked > qint64(bytes.size() - kHeaderSize) * kLongestRun) {
        error = QStringLiteral("The PC Paintbrush file is cut short.");
        return false;
    }
    std::vector<uchar> pixels(static_cast<size_t>(unpacked));
    const uchar *stream = data + kHeaderSize;
    if (!unpack(stream, end, pixels)) {
        error = QStringLiteral("The PC Paintbrush file is cut short.");
        return false;
    }
    QList<QRgb> palette;
    if (bits == 8 && planes == 1) {
        // The palette follows the pixels; a file cut inside it may still end in a 0x0C.
        if (end - stream < kPaletteSize + 1 || end[-kPaletteSize - 1] != kPaletteMark) {
            error = QStringLiteral("The PC Paintbrush file has no palette.");
            return false;
        }
        // The palette is taken from the file's last 768 bytes, wherever the pixel stream ended.
        const uchar *p = end - kPaletteSize;
        for (int i = 0; i < 256; ++i)
            palette << qRgb(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
    } else if (bits * planes <= 4) {
        if (bits * planes == 1) {
            palette << qRgb(0, 0, 0) << qRgb(255, 255, 255);
        } else {
            for (int i = 0; i < kHeaderPalette; ++i)
                palette << qRgb(data[16 + i * 3], data[17 + i * 3], data[18 + i * 3]);
        }
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) {
        error = QStringLiteral("Not enough memory for the picture.");
        return false;
    }
    for (int y = 0; y < int(height); ++y) {
        const uchar *line = pixels.data() + lineSize * y;
        auto *target = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < int(width); ++x) {
            if (bits == 8 && planes == 3) {
                target[x] = qRgb(line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]);
            } else if (bits == 8) {
                target[x] = palette[line[x]];
            } else if (bits == 4) {
                // The high nibble holds the even pixel: x = 5 reads the low nibble of byte 2.
                target[x] = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
            } else {
                int index = 0;
                for (int plane = 0; plane < planes; ++plane)
                    index |= ((line[plane * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << plane;
                target[x] = palette[index];
            }
        }
    }
    out.image = std::move(image);
    out.xDpi = le16(data + 12);
    out.yDpi = le16(data + 14);
    return true;
}

bool writePcx(const Picture &picture, QByteArray &out, QString &error)
{
    const QImage &image = picture.image;
    const int width = image.width();
    const int height = image.height();
    if (width > 65535 || height > 65535) {
        error = QStringLiteral("The picture is too large for a PC Paintbrush file.");
        return false;
    }
    // A grey picture becomes one 8-bit plane with a grey ramp palette; anything else becomes three
    // planes of red, green and blue.
    const bool grey = image.allGray();
    const int planes = grey ? 1 : 3;
    // Width 5 gives 6; the padding byte stays zero because only the first width bytes of `line`
    // are ever written.
    const int bytesPerLine = (width + 1) & ~1; // lines have an even length
    QByteArray header(kHeaderSize, 0);
    auto *h = reinterpret_cast<uchar *>(header.data());
    h[0] = kMaker;
    h[1] = kVersion;
    h[2] = kRunLength;
    h[3] = 8;
    qToLittleEndian<quint16>(quint16(width - 1), h + 8);
    qToLittleEndian<quint16>(quint16(height - 1), h + 10);
    qToLittleEndian<quint16>(quint16(qBound(0, picture.xDpi, 65535)), h + 12);
    qToLittleEndian<quint16>(quint16(qBound(0, picture.yDpi, 65535)), h + 14);
    h[65] = uchar(planes);
    qToLittleEndian<quint16>(quint16(bytesPerLine), h + 66);
    qToLittleEndian<quint16>(grey ? 2 : 1, h + 68);
    out = header;
    out.reserve(kHeaderSize + qsizetype(height) * bytesPerLine * planes / 2);
    std::vector<uchar> line(size_t(bytesPerLine), 0);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int plane = 0; plane < planes; ++plane) {
            for (int x = 0; x < width; ++x) {
                const QRgb c = row[x];
                line[size_t(x)] = uchar(grey || plane == 0 ? qRed(c) : plane == 1 ? qGreen(c) : qBlue(c));
            }
            packLine(line.data(), bytesPerLine, out);
        }
    }
    if (grey) {
        // The mark and the ramp i to (i, i, i) end the file, where readPcx looks for them.
        out += char(kPaletteMark);
        for (int i = 0; i < 256; ++i)
            out += QByteArray(3, char(i));
    }
    return true;
}

} // namespace codec
