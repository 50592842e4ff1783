// BMP files and the device-independent bitmaps inside metafiles, through QImage's BMP reader.
#include "platform/image/picture_codecs.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

namespace codec {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
constexpr int kInfoHeaderSize = 40;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;
constexpr double kInchesPerMetre = 39.3700787;

quint32 le32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

int dpiFromMetres(int perMetre)
{
    return perMetre > 0 ? int(perMetre / kInchesPerMetre + 0.5) : 0;
}

} // namespace

QImage normalized(const QImage &image)
{
    if (image.isNull())
        return image;
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return image.format() == wanted ? image : image.convertToFormat(wanted);
}

bool readBmp(const QByteArray &bytes, Picture &out, QString &error)
{
    if (bytes.size() < kFileHeaderSize + 16 || !bytes.startsWith("BM")) {
        error = QStringLiteral("Not a bitmap file.");
        return false;
    }
    // Qt's reader fills missing rows of plain bitmaps; a cut file is an error here.
    const quint32 compression = bytes.size() >= 34 && le32(bytes, 14) >= kInfoHeaderSize ? le32(bytes, 30) : 0;
    if (bytes.size() >= 30 && le32(bytes, 14) >= kInfoHeaderSize && (compression == 0 || compression == kBitFields)) {
        const qint64 width = qint32(le32(bytes, 18));
        const qint64 height = qAbs(qint64(qint32(le32(bytes, 22))));
        const qint64 bits = le16(bytes, 28);
        const qint64 stride = ((qAbs(width) * bits + 31) / 32) * 4;
        // Compared by division: a damaged header's stride times height overflows 64 bits.
        const qint64 room = bytes.size() - qint64(le32(bytes, 10));
        if (room < 0 || (height > 0 && stride > room / height)) {
            error = QStringLiteral("The bitmap file is cut short.");
            return false;
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    const QSize size = reader.size();
    if (!pictureSizeAllowed(size.width(), size.height())) {
        error = QStringLiteral("The bitmap's size is damaged or too large.");
        return false;
    }
    QImage image;
    if (!reader.read(&image)) {
        error = QStringLiteral("Damaged bitmap file (%1).").arg(reader.errorString());
        return false;
    }
    out.xDpi = dpiFromMetres(image.dotsPerMeterX());
    out.yDpi = dpiFromMetres(image.dotsPerMeterY());
    out.image = std::move(image);
    return true;
}

bool writeBmp(const Picture &picture, QByteArray &out, QString &error)
{
    QImage image = picture.image.convertToFormat(QImage::Format_RGB888);
    if (picture.xDpi > 0 && picture.yDpi > 0) {
        image.setDotsPerMeterX(int(picture.xDpi * kInchesPerMetre + 0.5));
        image.setDotsPerMeterY(int(picture.yDpi * kInchesPerMetre + 0.5));
    }
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image)) {
        error = QStringLiteral("The bitmap could not be made (%1).").arg(writer.errorString());
        return false;
    }
    return true;
}

qint64 dibInfoSize(const QByteArray &dib)
{
    if (dib.size() < kCoreHeaderSize)
        return -1;
    const quint32 headerSize = le32(dib, 0);
    qint64 tableSize = 0;
    if (headerSize == kCoreHeaderSize) {
        const quint16 bits = le16(dib, 10);
        tableSize = bits <= 8 ? 3LL << bits : 0;
    } else if (headerSize >= kInfoHeaderSize && headerSize <= quint32(dib.size())) {
        const quint16 bits = le16(dib, 14);
        const quint32 compression = le32(dib, 16);
        const quint32 used = le32(dib, 32);
        const qint64 entries = used ? qint64(used) : (bits <= 8 ? 1LL << bits : 0);
        tableSize = entries * 4;
        if (headerSize == kInfoHeaderSize && compression == kBitFields)
            tableSize += 12;
        else if (headerSize == kInfoHeaderSize && compression == kAlphaBitFields)
            tableSize += 16;
    } else {
        return -1;
    }
    const qint64 size = qint64(headerSize) + tableSize;
    return size <= dib.size() ? size : -1;
}

bool readDib(const QByteArray &info, const QByteArray &bits, Picture &out, QString &error)
{
    if (info.size() < kCoreHeaderSize) {
        error = QStringLiteral("The bitmap record's header is damaged.");
        return false;
    }
    QByteArray file(kFileHeaderSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(kFileHeaderSize + info.size() + bits.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(kFileHeaderSize + info.size()), file.data() + 10);
    file += info;
    file += bits;
    return readBmp(file, out, error);
}

QByteArray makeDib(const QImage &source, int xDpi, int yDpi)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const int stride = (width * 3 + 3) & ~3;
    QByteArray dib(kInfoHeaderSize + qsizetype(stride) * height, 0);
    char *h = dib.data();
    qToLittleEndian<quint32>(kInfoHeaderSize, h);
    qToLittleEndian<qint32>(width, h + 4);
    qToLittleEndian<qint32>(height, h + 8); // bottom-up rows
    qToLittleEndian<quint16>(1, h + 12);
    qToLittleEndian<quint16>(24, h + 14);
    qToLittleEndian<quint32>(quint32(qsizetype(stride) * height), h + 20);
    qToLittleEndian<qint32>(xDpi > 0 ? int(xDpi * kInchesPerMetre + 0.5) : 0, h + 24);
    qToLittleEndian<qint32>(yDpi > 0 ? int(yDpi * kInchesPerMetre + 0.5) : 0, h + 28);
    for (int y = 0; y < height; ++y) {
        const uchar *from = image.constScanLine(y);
        auto *to = reinterpret_cast<uchar *>(h + kInfoHeaderSize + qsizetype(stride) * (height - 1 - y));
        for (int x = 0; x < width; ++x) { // DIB rows are blue, green, red
            to[x * 3] = from[x * 3 + 2];
            to[x * 3 + 1] = from[x * 3 + 1];
            to[x * 3 + 2] = from[x * 3];
        }
    }
    return dib;
}

} // namespace codec
