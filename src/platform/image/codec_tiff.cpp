// TIFF through libtiff, read and written in memory. Its messages go to our handlers, so a
// damaged file prints nothing and becomes an error result.
#include "platform/image/picture_codecs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

namespace codec {
namespace {

// A growable, seekable block of memory that libtiff reads and writes through.
struct MemoryStream {
    // The file being read or written; a write past the end grows it.
    QByteArray bytes;
    // Where the next read or write starts; after a seek it may lie past the end.
    qint64 pos = 0;
    QString message; // the first error libtiff reported
};

// Copies what remains, up to `size`; a read at or past the end, or a negative size, returns 0.
tmsize_t streamRead(thandle_t handle, void *buffer, tmsize_t size)
{
    auto *s = static_cast<MemoryStream *>(handle);
    if (size < 0 || s->pos >= s->bytes.size())
        return 0;
    const qint64 n = qMin<qint64>(size, s->bytes.size() - s->pos);
    std::memcpy(buffer, s->bytes.constData() + s->pos, size_t(n));
    s->pos += n;
    return tmsize_t(n);
}

// Grows the array when the written range ends past it; a write after a seek back overwrites in
// place.
tmsize_t streamWrite(thandle_t handle, void *buffer, tmsize_t size)
{
    auto *s = static_cast<MemoryStream *>(handle);
    if (size < 0)
        return 0;
    const qint64 end = s->pos + size;
    if (end > s->bytes.size())
        s->bytes.resize(end);
    std::memcpy(s->bytes.data() + s->pos, buffer, size_t(size));
    s->pos = end;
    return size;
}

toff_t streamSeek(thandle_t handle, toff_t offset, int whence)
{
    auto *s = static_cast<MemoryStream *>(handle);
    // Any whence other than SEEK_CUR and SEEK_END counts from 0.
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = s->pos;
    else if (whence == SEEK_END)
        base = s->bytes.size();
    const qint64 target = base + qint64(offset);
    // Offsets from a damaged file can point anywhere; reads past the end just find nothing.
    if (target < 0 || target > kMaxPictureFileSize * 4)
        return toff_t(-1);
    s->pos = target;
    return toff_t(target);
}

int streamClose(thandle_t) { return 0; }
toff_t streamSize(thandle_t handle) { return toff_t(static_cast<MemoryStream *>(handle)->bytes.size()); }
// Mapping always fails, so nothing is mapped.
int mapNothing(thandle_t, void **, toff_t *) { return 0; }
void unmapNothing(thandle_t, void *, toff_t) {}

// Only the first message is kept, prefixed with its module as in "module: text" and cut to 511
// characters; returning 1 keeps libtiff from passing it on to its global handlers.
int keepError(TIFF *, void *user, const char *module, const char *format, va_list args)
{
    auto *s = static_cast<MemoryStream *>(user);
    if (s->message.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        s->message = QString::fromLocal8Bit(text);
        if (module && *module)
            s->message = QString::fromLocal8Bit(module) + QStringLiteral(": ") + s->message;
    }
    return 1;
}

int ignoreWarning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

// The handlers are set in the options before opening, so errors met while reading the header are
// captured too; one allocation may not exceed four bytes per allowed pixel plus 1024.
TIFF *openStream(MemoryStream &stream, const char *mode)
{
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &stream);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, &stream);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxPicturePixels) * 4 + 1024);
    TIFF *tiff = TIFFClientOpenExt("picture", mode, &stream, streamRead, streamWrite, streamSeek, streamClose,
                                   streamSize, mapNothing, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

int dpiOf(float resolution, uint16_t unit)
{
    if (!(resolution > 0 && resolution < 1e6f))
        return 0;
    if (unit == RESUNIT_CENTIMETER)
        return int(resolution * 2.54f + 0.5f);
    if (unit == RESUNIT_INCH)
        return int(resolution + 0.5f);
    return 0;
}

} // namespace

bool readTiff(const QByteArray &bytes, Picture &out, QString &error)
{
    MemoryStream stream;
    stream.bytes = bytes;
    // The "m" asks libtiff not to map the file.
    TIFF *tiff = openStream(stream, "rm");
    if (!tiff) {
        error = QStringLiteral("Damaged TIFF file (%1).").arg(stream.message);
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    // A missing tag leaves 0, which pictureSizeAllowed rejects.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (!pictureSizeAllowed(width, height)) {
        TIFFClose(tiff);
        error = QStringLiteral("The TIFF picture's size is missing or too large.");
        return false;
    }
    uint16_t extraCount = 0;
    uint16_t *extraKinds = nullptr;
    // Any extra sample counts as alpha, whatever its kind.
    const bool alpha = TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) && extraCount > 0;
    // libtiff's RGBA rows are R, G, B, A bytes: Qt's RGBA8888.
    QImage image(int(width), int(height), QImage::Format_RGBA8888);
    if (image.isNull()) {
        TIFFClose(tiff);
        error = QStringLiteral("Not enough memory for the picture.");
        return false;
    }
    char why[1024] = {};
    // TIFFRGBAImageOK fills `why` when the layout cannot be converted; the read turns any layout
    // it accepts into RGBA rows with the first row at the top.
    if (!TIFFRGBAImageOK(tiff, why)
        || !TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t *>(image.bits()),
                                      ORIENTATION_TOPLEFT, 0)) {
        TIFFClose(tiff);
        // The handler's first error is preferred over `why`.
        const QString reason = stream.message.isEmpty() ? QString::fromLocal8Bit(why) : stream.message;
        error = QStringLiteral("Damaged TIFF file (%1).").arg(reason);
        return false;
    }
    float xResolution = 0;
    float yResolution = 0;
    // TIFFGetFieldDefaulted supplies the default unit when the tag is absent.
    uint16_t unit = RESUNIT_INCH;
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yResolution);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFClose(tiff);
    out.image = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.xDpi = dpiOf(xResolution, unit);
    out.yDpi = dpiOf(yResolution, unit);
    return true;
}

bool writeTiff(const Picture &picture, QByteArray &out, QString &error)
{
    const bool alpha = picture.image.hasAlphaChannel();
    // RGB888 rows are three bytes per pixel and RGBA8888 four, matching the samples and contiguous
    // layout declared below.
    const QImage image = picture.image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    MemoryStream stream;
    TIFF *tiff = openStream(stream, "w");
    if (!tiff) {
        error = QStringLiteral("The TIFF file could not be made (%1).").arg(stream.message);
        return false;
    }
    const uint16_t samples = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE));
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (alpha) {
        const uint16_t kinds[1] = {EXTRASAMPLE_UNASSALPHA};
        // Unassociated alpha: colours are not premultiplied, as in RGBA8888.
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), kinds);
    }
    // Resolution is written only when both values are known, in inches.
    if (picture.xDpi > 0 && picture.yDpi > 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(picture.xDpi));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(picture.yDpi));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    }
    bool ok = true;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = TIFFWriteScanline(tiff, const_cast<uchar *>(image.constScanLine(y)), uint32_t(y), 0) == 1;
    // Flushed before closing so a failure to write pending data is seen.
    ok = ok && TIFFFlush(tiff) == 1;
    TIFFClose(tiff);
    if (!ok) {
        error = QStringLiteral("The TIFF file could not be made (%1).").arg(stream.message);
        return false;
    }
    // Taken after TIFFClose, when libtiff no longer writes to the stream.
    out = stream.bytes;
    return true;
}

} // namespace codec
