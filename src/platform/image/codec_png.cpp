// PNG read through libpng. Errors jump back here instead of ending the process; the program
// writes no PNG.
#include "platform/image/picture_codecs.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace codec {
namespace {

// The bytes libpng reads, how far it has read, and the text of the error that stopped it, which
// decode puts in its message.
struct Source {
    const QByteArray *bytes = nullptr;
    qsizetype pos = 0;
    char message[256] = {};
};

// Asking for more than remains raises a libpng error, which ends in failJump.
void readBytes(png_structp png, png_bytep target, png_size_t length)
{
    auto *source = static_cast<Source *>(png_get_io_ptr(png));
    if (qsizetype(length) > source->bytes->size() - source->pos)
        png_error(png, "Unexpected end of file");
    std::memcpy(target, source->bytes->constData() + source->pos, length);
    source->pos += qsizetype(length);
}

void failJump(png_structp png, png_const_charp message)
{
    auto *source = static_cast<Source *>(png_get_error_ptr(png));
    // At most 255 characters are copied, so the zeroed last byte always ends the text.
    std::strncpy(source->message, message ? message : "", sizeof source->message - 1);
    // Jumps back to the setjmp in decode, skipping the rest of the libpng call that failed.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Everything the decoder touches lives here, so nothing the jump skips needs a destructor.
struct Decoding {
    Source source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    QImage image;
    std::vector<png_bytep> rows;
    int xDpi = 0;
    int yDpi = 0;
};

bool decode(Decoding &d, QString &error)
{
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.source, failJump, ignoreWarning);
    if (!d.png) {
        error = QStringLiteral("Not enough memory for the picture.");
        return false;
    }
    d.info = png_create_info_struct(d.png);
    // Every later libpng error returns here with a nonzero value; the structures are freed and the
    // stored message is reported.
    if (!d.info || setjmp(png_jmpbuf(d.png))) {
        png_destroy_read_struct(&d.png, &d.info, nullptr);
        error = QStringLiteral("Damaged PNG file (%1).").arg(QString::fromLatin1(d.source.message));
        return false;
    }
    png_set_read_fn(d.png, &d.source, readBytes);
    png_set_user_limits(d.png, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(d.png, 64 * 1024 * 1024);
    png_read_info(d.png, d.info);
    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    if (!pictureSizeAllowed(width, height)) {
        png_destroy_read_struct(&d.png, &d.info, nullptr);
        error = QStringLiteral("The picture is larger than the program can hold.");
        return false;
    }
    // Palette, low-bit grey and transparency become 8-bit RGB, 16-bit samples are cut to 8 and a
    // filler byte pads opaque pixels, so every row is four bytes per pixel like the QImage's.
    png_set_expand(d.png);
    png_set_strip_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png); // QImage's 32-bit byte order on little-endian
    // Read from the file's own colour type before the transforms take effect; a tRNS chunk becomes
    // an alpha channel through png_set_expand.
    const bool alpha = (png_get_color_type(d.png, d.info) & PNG_COLOR_MASK_ALPHA)
        || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image run the interlace passes itself.
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    d.image = QImage(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (d.image.isNull()) {
        png_destroy_read_struct(&d.png, &d.info, nullptr);
        error = QStringLiteral("Not enough memory for the picture.");
        return false;
    }
    d.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        d.rows[y] = d.image.scanLine(int(y));
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, nullptr); // a file cut before its end chunk is damaged
    png_uint_32 xPerMetre = 0;
    png_uint_32 yPerMetre = 0;
    int unit = 0;
    if (png_get_pHYs(d.png, d.info, &xPerMetre, &yPerMetre, &unit) && unit == PNG_RESOLUTION_METER) {
        // Pixels per metre to per inch: 2835 times 0.0254 is 72.0, giving 72.
        d.xDpi = int(xPerMetre * 0.0254 + 0.5);
        d.yDpi = int(yPerMetre * 0.0254 + 0.5);
    }
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    return true;
}

} // namespace

bool readPng(const QByteArray &bytes, Picture &out, QString &error)
{
    Decoding d;
    // decode keeps a pointer to `bytes`, which outlives it here.
    d.source.bytes = &bytes;
    if (!decode(d, error))
        return false;
    out.image = std::move(d.image);
    out.xDpi = d.xDpi;
    out.yDpi = d.yDpi;
    return true;
}

} // namespace codec
