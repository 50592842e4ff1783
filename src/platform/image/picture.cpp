/*
 * Reads and writes pictures as bytes or files, choosing a codec by format. decodePicture sends
 * bytes to the format's codec::read function and then converts the result with codec::normalized;
 * encodePicture sends a picture to a codec::write function and refuses PNG and unknown formats.
 * The load functions share readPictureFile, which caps the file size, reads the whole file and
 * decodes it, taking a reduced JPEG path when a view size is given. savePicture encodes first and
 * only then writes through QSaveFile.
 */
#include "platform/image/picture.h"

#include "platform/image/picture_codecs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

PictureFormat pictureFormatForPath(const QString &path)
{
    // Only the part after the last dot counts, without regard to case: "Scan.TIFF" gives Tiff and
    // "notes" gives Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"jpe")
        return PictureFormat::Jpeg;
    if (suffix == u"tif" || suffix == u"tiff")
        return PictureFormat::Tiff;
    if (suffix == u"png")
        return PictureFormat::Png;
    if (suffix == u"bmp" || suffix == u"dib")
        return PictureFormat::Bmp;
    if (suffix == u"pcx")
        return PictureFormat::Pcx;
    if (suffix == u"wmf")
        return PictureFormat::Wmf;
    if (suffix == u"emf")
        return PictureFormat::Emf;
    return PictureFormat::Unknown;
}

bool canWritePictureFormat(PictureFormat format)
{
    // Matches encodePicture, which has no writer for these two.
    return format != PictureFormat::Unknown && format != PictureFormat::Png;
}

bool pictureSizeAllowed(qint64 width, qint64 height)
{
    // Both sides and the area are capped: 30000 by 30000 passes the side test but fails the area
    // cap of 120 million.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && width * height <= kMaxPicturePixels;
}

bool decodePicture(const QByteArray &bytes, PictureFormat format, Picture &out, QString &error)
{
    // Decoded into a local, so `out` is left as it was on any failure.
    Picture read;
    bool ok = false;
    switch (format) {
    case PictureFormat::Jpeg: ok = codec::readJpeg(bytes, read, error); break;
    case PictureFormat::Tiff: ok = codec::readTiff(bytes, read, error); break;
    case PictureFormat::Png: ok = codec::readPng(bytes, read, error); break;
    case PictureFormat::Bmp: ok = codec::readBmp(bytes, read, error); break;
    case PictureFormat::Pcx: ok = codec::readPcx(bytes, read, error); break;
    case PictureFormat::Wmf: ok = codec::readWmf(bytes, read, error); break;
    case PictureFormat::Emf: ok = codec::readEmf(bytes, read, error); break;
    case PictureFormat::Unknown: error = QStringLiteral("The file type is not a picture type."); break;
    }
    if (!ok)
        return false;
    read.image = codec::normalized(read.image);
    // A null image here is reported as lack of memory.
    if (read.image.isNull()) {
        error = QStringLiteral("Not enough memory for the picture.");
        return false;
    }
    out = std::move(read);
    return true;
}

bool encodePicture(const Picture &picture, PictureFormat format, QByteArray &out, QString &error)
{
    // An empty picture fails before the format is looked at.
    if (picture.isEmpty()) {
        error = QStringLiteral("There is no picture to write.");
        return false;
    }
    switch (format) {
    case PictureFormat::Jpeg: return codec::writeJpeg(picture, out, error);
    case PictureFormat::Tiff: return codec::writeTiff(picture, out, error);
    case PictureFormat::Bmp: return codec::writeBmp(picture, out, error);
    case PictureFormat::Pcx: return codec::writePcx(picture, out, error);
    case PictureFormat::Wmf: return codec::writeWmf(picture, out, error);
    case PictureFormat::Emf: return codec::writeEmf(picture, out, error);
    case PictureFormat::Png:
    case PictureFormat::Unknown: break;
    }
    error = QStringLiteral("Pictures cannot be written in this file type.");
    return false;
}

namespace {

bool readPictureFile(const QString &path, PictureFormat format, QSize viewSize, Picture &out, QString &error)
{
    if (format == PictureFormat::Unknown) {
        error = QStringLiteral("%1 is not a picture type the program reads.").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 could not be opened: %2").arg(path, file.errorString());
        return false;
    }
    // The size is checked before anything is read.
    if (file.size() > kMaxPictureFileSize) {
        error = QStringLiteral("%1 is too large for a picture.").arg(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A short read counts as a failure.
    if (bytes.size() != file.size()) {
        error = QStringLiteral("%1 could not be read: %2").arg(path, file.errorString());
        return false;
    }
    QString reason;
    bool ok = false;
    // loadPicture and loadPictureAs pass an invalid QSize, so only loadPictureForView takes this
    // path, and only for JPEG.
    if (format == PictureFormat::Jpeg && viewSize.isValid() && !viewSize.isEmpty()) {
        Picture read;
        ok = codec::readJpegReduced(bytes, viewSize, read, reason);
        if (ok) {
            // The same conversion decodePicture applies, done here because this path does not go
            // through it.
            read.image = codec::normalized(read.image);
            ok = !read.image.isNull();
            if (ok)
                out = std::move(read);
            else
                reason = QStringLiteral("Not enough memory for the picture.");
        }
    } else {
        ok = decodePicture(bytes, format, out, reason);
    }
    if (!ok) {
        // Every failure is reported with the path in front of the codec's reason.
        error = QStringLiteral("%1 could not be read: %2").arg(path, reason);
        return false;
    }
    return true;
}

} // namespace

bool loadPicture(const QString &path, Picture &out, QString &error)
{
    return readPictureFile(path, pictureFormatForPath(path), QSize(), out, error);
}

bool loadPictureAs(const QString &path, PictureFormat format, Picture &out, QString &error)
{
    return readPictureFile(path, format, QSize(), out, error);
}

bool loadPictureForView(const QString &path, QSize viewSize, Picture &out, QString &error)
{
    return readPictureFile(path, pictureFormatForPath(path), viewSize, out, error);
}

bool savePicture(const QString &path, const Picture &picture, QString &error)
{
    QByteArray bytes;
    QString reason;
    // Encoding comes first, so an encoding failure touches no file.
    if (!encodePicture(picture, pictureFormatForPath(path), bytes, reason)) {
        error = QStringLiteral("%1 was not written: %2").arg(path, reason);
        return false;
    }
    QSaveFile file(path);
    // commit is reached only after a complete write; otherwise the QSaveFile is destroyed without
    // commit and its temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("%1 was not written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
