// Enhanced and Windows meta files. We write the picture as one bitmap record, which other
// programs open; we read the bitmap records (what our writer puts there, and what programs
// write when they wrap a photograph). A metafile drawn with vector records is not read.
#include "platform/image/picture_codecs.h"

#include <QtEndian>

namespace codec {
namespace {

// Enhanced meta file records.
constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr quint32 kEmrBitBlt = 76;
constexpr quint32 kEmrStretchBlt = 77;
constexpr quint32 kEmrSetDiBitsToDevice = 80;
constexpr quint32 kEmrStretchDiBits = 81;
constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr int kEmfHeaderSize = 108;
constexpr int kStretchDiBitsSize = 80;
constexpr int kEofSize = 20;
constexpr quint32 kSourceCopy = 0x00CC0020;

// Windows meta file records; sizes count 16-bit words.
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr int kWmfHeaderSize = 18;
constexpr quint16 kMetaEof = 0x0000;
constexpr quint16 kMetaSetWindowOrg = 0x020B;
constexpr quint16 kMetaSetWindowExt = 0x020C;
constexpr quint16 kMetaStretchDib = 0x0F43;
constexpr quint16 kMetaDibStretchBlt = 0x0B41;
constexpr quint16 kMetaDibBitBlt = 0x0940;
constexpr quint16 kMetaSetDibToDev = 0x0D33;
constexpr int kWmfLargest = 32767; // coordinates are 16-bit

constexpr int kDefaultDpi = 96;
constexpr qint64 kMostBitmapRecords = 4096;

quint32 le32(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }

void put32(QByteArray &b, quint32 v)
{
    char raw[4];
    qToLittleEndian<quint32>(v, raw);
    b.append(raw, 4);
}
void put16(QByteArray &b, quint16 v)
{
    char raw[2];
    qToLittleEndian<quint16>(v, raw);
    b.append(raw, 2);
}

// A bitmap found in a record: its info part and its bits, as offsets into the file.
struct BitmapSlice {
    qint64 info = 0;
    qint64 infoSize = 0;
    qint64 bits = 0;
    qint64 bitsSize = 0;
    qint64 area = 0;
};

qint64 headerArea(const QByteArray &file, qint64 info, qint64 infoSize)
{
    if (infoSize < 12)
        return 0;
    if (le32(file, info) == 12)
        return qint64(qint16(le16(file, info + 4))) * qint16(le16(file, info + 6));
    if (infoSize < 16)
        return 0;
    return qAbs(qint64(qint32(le32(file, info + 4))) * qint64(qint32(le32(file, info + 8))));
}

bool readLargest(const QByteArray &file, const QList<BitmapSlice> &found, Picture &out, QString &error)
{
    if (found.isEmpty()) {
        error = QStringLiteral("The meta file holds no bitmap; drawings made of lines and shapes are not read.");
        return false;
    }
    const BitmapSlice *largest = &found.first();
    for (const BitmapSlice &slice : found) {
        if (slice.area > largest->area)
            largest = &slice;
    }
    return readDib(file.mid(largest->info, largest->infoSize), file.mid(largest->bits, largest->bitsSize), out,
                   error);
}

// An EMF bitmap record's four fields (offset and size of the info, offset and size of the bits).
bool emfBitmap(const QByteArray &file, qint64 record, qint64 size, qint64 fieldsAt, BitmapSlice &slice)
{
    if (fieldsAt + 16 > size)
        return false;
    const qint64 infoOffset = le32(file, record + fieldsAt);
    const qint64 infoSize = le32(file, record + fieldsAt + 4);
    const qint64 bitsOffset = le32(file, record + fieldsAt + 8);
    const qint64 bitsSize = le32(file, record + fieldsAt + 12);
    if (infoSize == 0 || infoOffset + infoSize > size || bitsOffset + bitsSize > size)
        return false;
    slice = {record + infoOffset, infoSize, record + bitsOffset, bitsSize, 0};
    slice.area = headerArea(file, slice.info, slice.infoSize);
    return true;
}

int dpiOrDefault(int dpi) { return dpi > 0 ? dpi : kDefaultDpi; }

} // namespace

bool readEmf(const QByteArray &file, Picture &out, QString &error)
{
    if (file.size() < 88 || le32(file, 0) != kEmrHeader || le32(file, 40) != kEmfSignature) {
        error = QStringLiteral("Not an enhanced meta file.");
        return false;
    }
    QList<BitmapSlice> found;
    qint64 at = 0;
    while (at + 8 <= file.size()) {
        const quint32 type = le32(file, at);
        const qint64 size = le32(file, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > file.size()) {
            error = QStringLiteral("Damaged record at byte %1.").arg(at);
            return false;
        }
        BitmapSlice slice;
        bool bitmap = false;
        if (type == kEmrStretchDiBits || type == kEmrSetDiBitsToDevice)
            bitmap = emfBitmap(file, at, size, 48, slice);
        else if (type == kEmrBitBlt || type == kEmrStretchBlt)
            bitmap = emfBitmap(file, at, size, 84, slice);
        if (bitmap && found.size() < kMostBitmapRecords)
            found << slice;
        at += size;
        if (type == kEmrEof)
            return readLargest(file, found, out, error);
    }
    error = QStringLiteral("The enhanced meta file is cut short.");
    return false;
}

bool writeEmf(const Picture &picture, QByteArray &out, QString &error)
{
    Q_UNUSED(error);
    const int width = picture.image.width();
    const int height = picture.image.height();
    const QByteArray dib = makeDib(picture.image, picture.xDpi, picture.yDpi);
    constexpr int kInfoSize = 40;
    const qint64 bitsSize = dib.size() - kInfoSize;
    const int xDpi = dpiOrDefault(picture.xDpi);
    const int yDpi = dpiOrDefault(picture.yDpi);
    const qint64 recordSize = kStretchDiBitsSize + dib.size();
    const qint64 total = kEmfHeaderSize + recordSize + kEofSize;
    if (total > 0x7FFFFFFF) {
        error = QStringLiteral("The picture is too large for a meta file.");
        return false;
    }
    QByteArray b;
    b.reserve(total);
    // Header: bounds in device pixels; frame in hundredths of a millimetre; a reference device
    // of the picture's own size and resolution.
    put32(b, kEmrHeader);
    put32(b, kEmfHeaderSize);
    for (int v : {0, 0, width - 1, height - 1})
        put32(b, quint32(v));
    for (qint64 v : {qint64(0), qint64(0), qint64(width) * 2540 / xDpi - 1, qint64(height) * 2540 / yDpi - 1})
        put32(b, quint32(v));
    put32(b, kEmfSignature);
    put32(b, 0x10000);
    put32(b, quint32(total));
    put32(b, 3); // records
    put16(b, 1); // handles: the file itself
    put16(b, 0);
    put32(b, 0); // no description
    put32(b, 0);
    put32(b, 0); // no palette
    put32(b, quint32(width));
    put32(b, quint32(height));
    put32(b, quint32(qMax<qint64>(1, qint64(width) * 254 / (xDpi * 10))));
    put32(b, quint32(qMax<qint64>(1, qint64(height) * 254 / (yDpi * 10))));
    put32(b, 0); // no pixel format
    put32(b, 0);
    put32(b, 0); // not OpenGL
    put32(b, quint32(qint64(width) * 25400 / xDpi));
    put32(b, quint32(qint64(height) * 25400 / yDpi));
    // The picture, source copied to the whole frame.
    put32(b, kEmrStretchDiBits);
    put32(b, quint32(recordSize));
    for (int v : {0, 0, width - 1, height - 1})
        put32(b, quint32(v));
    for (int v : {0, 0, 0, 0, width, height})
        put32(b, quint32(v));
    put32(b, kStretchDiBitsSize);
    put32(b, kInfoSize);
    put32(b, kStretchDiBitsSize + kInfoSize);
    put32(b, quint32(bitsSize));
    put32(b, 0); // colours are RGB values
    put32(b, kSourceCopy);
    put32(b, quint32(width));
    put32(b, quint32(height));
    b += dib;
    put32(b, kEmrEof);
    put32(b, kEofSize);
    put32(b, 0);
    put32(b, 16);
    put32(b, kEofSize);
    out = b;
    return true;
}

bool readWmf(const QByteArray &file, Picture &out, QString &error)
{
    qint64 at = 0;
    if (file.size() >= 4 && le32(file, 0) == kPlaceableKey)
        at = kPlaceableSize;
    if (file.size() < at + kWmfHeaderSize || le16(file, at + 2) != 9
        || (le16(file, at) != 1 && le16(file, at) != 2)) {
        error = QStringLiteral("Not a Windows meta file.");
        return false;
    }
    at += kWmfHeaderSize;
    QList<BitmapSlice> found;
    while (at + 6 <= file.size()) {
        const qint64 size = qint64(le32(file, at)) * 2;
        const quint16 function = le16(file, at + 4);
        if (size < 6 || at + size > file.size()) {
            error = QStringLiteral("Damaged record at byte %1.").arg(at);
            return false;
        }
        if (function == kMetaEof)
            return readLargest(file, found, out, error);
        // Where the packed bitmap starts in each record that carries one.
        qint64 dibAt = 0;
        if (function == kMetaStretchDib)
            dibAt = 28;
        else if (function == kMetaDibStretchBlt && size > 26 + 12)
            dibAt = 26;
        else if (function == kMetaDibBitBlt && size > 22 + 12)
            dibAt = 22;
        else if (function == kMetaSetDibToDev)
            dibAt = 24;
        if (dibAt > 0 && dibAt < size && found.size() < kMostBitmapRecords) {
            const QByteArray dib = file.mid(at + dibAt, size - dibAt);
            const qint64 infoSize = dibInfoSize(dib);
            if (infoSize > 0) {
                BitmapSlice slice{at + dibAt, infoSize, at + dibAt + infoSize, size - dibAt - infoSize, 0};
                slice.area = headerArea(file, slice.info, slice.infoSize);
                found << slice;
            }
        }
        at += size;
    }
    error = QStringLiteral("The Windows meta file is cut short.");
    return false;
}

bool writeWmf(const Picture &picture, QByteArray &out, QString &error)
{
    const int width = picture.image.width();
    const int height = picture.image.height();
    if (width > kWmfLargest || height > kWmfLargest) {
        error = QStringLiteral("The picture is too large for a Windows meta file.");
        return false;
    }
    const QByteArray dib = makeDib(picture.image, picture.xDpi, picture.yDpi);
    const qint64 stretchWords = (28 + dib.size()) / 2;
    const qint64 totalWords = kWmfHeaderSize / 2 + 5 + 5 + stretchWords + 3;
    if (totalWords > 0x7FFFFFFF) {
        error = QStringLiteral("The picture is too large for a meta file.");
        return false;
    }
    QByteArray b;
    b.reserve(kPlaceableSize + totalWords * 2);
    // The placeable header gives the size in units per inch, so programs show it at its size.
    put32(b, kPlaceableKey);
    for (int v : {0, 0, 0, width, height, qBound(1, dpiOrDefault(picture.xDpi), 32767)})
        put16(b, quint16(v));
    put32(b, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= le16(b, i * 2);
    put16(b, checksum);
    put16(b, 1); // in memory
    put16(b, 9);
    put16(b, 0x0300);
    put32(b, quint32(totalWords));
    put16(b, 0); // objects
    put32(b, quint32(stretchWords));
    put16(b, 0);
    put32(b, 5);
    put16(b, kMetaSetWindowOrg);
    put16(b, 0);
    put16(b, 0);
    put32(b, 5);
    put16(b, kMetaSetWindowExt);
    put16(b, quint16(height));
    put16(b, quint16(width));
    put32(b, quint32(stretchWords));
    put16(b, kMetaStretchDib);
    put32(b, kSourceCopy);
    put16(b, 0); // colours are RGB values
    for (int v : {height, width, 0, 0, height, width, 0, 0})
        put16(b, quint16(v));
    b += dib;
    put32(b, 3);
    put16(b, kMetaEof);
    out = b;
    return true;
}

} // namespace codec
