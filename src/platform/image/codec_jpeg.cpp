// JPEG through libjpeg. Its default error handler ends the process; ours jumps back so a
// damaged file is an error result.
#include "platform/image/picture_codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace codec {
namespace {

constexpr int kQuality = 90;
// A progressive file may ask for endless scans of nothing; real files use a few dozen.
constexpr int kMaxScans = 1000;

struct ErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void failJump(j_common_ptr info)
{
    auto *trap = reinterpret_cast<ErrorTrap *>(info->err);
    (*info->err->format_message)(info, trap->message);
    longjmp(trap->jump, 1);
}

// Warnings go on, but a file that ends early is an error rather than a grey-filled picture.
void stopAtEnd(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        auto *trap = reinterpret_cast<ErrorTrap *>(info->err);
        std::strcpy(trap->message, "The file ends early");
        longjmp(trap->jump, 1);
    }
}
void printNothing(j_common_ptr) {}

void countScans(j_common_ptr info)
{
    if (info->is_decompressor) {
        auto *decoder = reinterpret_cast<j_decompress_ptr>(info);
        if (decoder->input_scan_number > kMaxScans) {
            auto *trap = reinterpret_cast<ErrorTrap *>(info->err);
            std::strcpy(trap->message, "Too many scans");
            longjmp(trap->jump, 1);
        }
    }
}

void installTrap(ErrorTrap &trap)
{
    jpeg_std_error(&trap.manager);
    trap.manager.error_exit = failJump;
    trap.manager.emit_message = stopAtEnd;
    trap.manager.output_message = printNothing;
    trap.message[0] = 0;
}

int dpiOf(int density, int unit)
{
    if (density <= 0)
        return 0;
    if (unit == 1)
        return density;
    if (unit == 2)
        return int(density * 2.54 + 0.5);
    return 0;
}

// Everything the decoder works on lives here, so nothing the jump skips needs a destructor.
struct Decoding {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    jpeg_progress_mgr progress{};
    QImage image;
    std::vector<JSAMPLE> cmykRow;
    int xDpi = 0;
    int yDpi = 0;
};

// `atLeast`, when not empty, lets the decoder reduce the picture by 1/2, 1/4 or 1/8 as long as
// it stays at least that large in both directions.
bool decode(Decoding &d, const QByteArray &bytes, QString &error, QSize atLeast = QSize())
{
    d.info.err = &d.trap.manager;
    installTrap(d.trap);
    if (setjmp(d.trap.jump)) {
        jpeg_destroy_decompress(&d.info);
        error = QStringLiteral("Damaged JPEG file (%1).").arg(QString::fromLatin1(d.trap.message));
        return false;
    }
    jpeg_create_decompress(&d.info);
    d.progress.progress_monitor = countScans;
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = 1024L * 1024 * 1024;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    if (!pictureSizeAllowed(d.info.image_width, d.info.image_height)) {
        jpeg_destroy_decompress(&d.info);
        error = QStringLiteral("The picture is larger than the program can hold.");
        return false;
    }
    if (d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK)
        d.info.out_color_space = JCS_CMYK;
    else
        d.info.out_color_space = JCS_EXT_BGRX; // QImage's RGB32 byte order on little-endian
    if (atLeast.width() > 0 && atLeast.height() > 0) {
        unsigned denominator = 8;
        while (denominator > 1
               && (d.info.image_width / denominator < unsigned(atLeast.width())
                   || d.info.image_height / denominator < unsigned(atLeast.height())))
            denominator /= 2;
        d.info.scale_num = 1;
        d.info.scale_denom = denominator;
    }
    jpeg_start_decompress(&d.info);
    d.image = QImage(int(d.info.output_width), int(d.info.output_height), QImage::Format_RGB32);
    if (d.image.isNull()) {
        jpeg_destroy_decompress(&d.info);
        error = QStringLiteral("Not enough memory for the picture.");
        return false;
    }
    if (d.info.out_color_space == JCS_CMYK) {
        // Adobe writes CMYK inverted; so do nearly all others.
        std::vector<JSAMPLE> &row = d.cmykRow;
        row.resize(size_t(d.info.output_width) * 4);
        while (d.info.output_scanline < d.info.output_height) {
            const int y = int(d.info.output_scanline);
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&d.info, rows, 1);
            auto *line = reinterpret_cast<QRgb *>(d.image.scanLine(y));
            for (JDIMENSION x = 0; x < d.info.output_width; ++x) {
                const int k = row[x * 4 + 3];
                line[x] = qRgb(row[x * 4] * k / 255, row[x * 4 + 1] * k / 255, row[x * 4 + 2] * k / 255);
            }
        }
    } else {
        while (d.info.output_scanline < d.info.output_height) {
            JSAMPROW rows[1] = {d.image.scanLine(int(d.info.output_scanline))};
            jpeg_read_scanlines(&d.info, rows, 1);
        }
    }
    jpeg_finish_decompress(&d.info);
    d.xDpi = dpiOf(d.info.X_density, d.info.density_unit);
    d.yDpi = dpiOf(d.info.Y_density, d.info.density_unit);
    jpeg_destroy_decompress(&d.info);
    return true;
}

struct Encoding {
    jpeg_compress_struct info{};
    ErrorTrap trap{};
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

bool encode(Encoding &e, const QImage &image, int xDpi, int yDpi, QString &error)
{
    e.info.err = &e.trap.manager;
    installTrap(e.trap);
    if (setjmp(e.trap.jump)) {
        jpeg_destroy_compress(&e.info);
        error = QStringLiteral("The JPEG file could not be made (%1).").arg(QString::fromLatin1(e.trap.message));
        return false;
    }
    jpeg_create_compress(&e.info);
    jpeg_mem_dest(&e.info, &e.buffer, &e.size);
    e.info.image_width = JDIMENSION(image.width());
    e.info.image_height = JDIMENSION(image.height());
    e.info.input_components = 4;
    e.info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, kQuality, TRUE);
    if (xDpi > 0 && yDpi > 0 && xDpi <= 65535 && yDpi <= 65535) {
        e.info.density_unit = 1;
        e.info.X_density = UINT16(xDpi);
        e.info.Y_density = UINT16(yDpi);
    }
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < e.info.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPLE *>(image.constScanLine(int(e.info.next_scanline)))};
        jpeg_write_scanlines(&e.info, rows, 1);
    }
    jpeg_finish_compress(&e.info);
    jpeg_destroy_compress(&e.info);
    return true;
}

} // namespace

bool readJpeg(const QByteArray &bytes, Picture &out, QString &error)
{
    Decoding d;
    if (!decode(d, bytes, error))
        return false;
    out.xDpi = d.xDpi;
    out.yDpi = d.yDpi;
    out.image = std::move(d.image);
    return true;
}

bool readJpegReduced(const QByteArray &bytes, QSize atLeast, Picture &out, QString &error)
{
    Decoding d;
    if (!decode(d, bytes, error, atLeast))
        return false;
    out.xDpi = d.xDpi;
    out.yDpi = d.yDpi;
    out.image = std::move(d.image);
    return true;
}

bool writeJpeg(const Picture &picture, QByteArray &out, QString &error)
{
    const QImage image = picture.image.convertToFormat(QImage::Format_RGB32);
    Encoding e;
    const bool ok = encode(e, image, picture.xDpi, picture.yDpi, error);
    if (ok)
        out = QByteArray(reinterpret_cast<const char *>(e.buffer), qsizetype(e.size));
    std::free(e.buffer);
    return ok;
}

} // namespace codec
