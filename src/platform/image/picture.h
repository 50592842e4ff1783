// The program's picture: a bitmap with its modified mark and resolutions, read and written in
// the formats a collector's files come in, picked by the file's extension.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

enum class PictureFormat { Unknown, Jpeg, Tiff, Png, Bmp, Pcx, Wmf, Emf };

// Nothing larger is ever allocated for a picture read from a file.
constexpr int kMaxPictureSide = 30000;
constexpr qint64 kMaxPicturePixels = 120LL * 1000 * 1000;
constexpr qint64 kMaxPictureFileSize = 512LL * 1024 * 1024;

struct Picture {
    QImage image;          // Format_RGB32, or Format_ARGB32 for a picture with transparency
    bool Modified = false; // changed since it was shown, loaded, saved or scanned
    int xDpi = 0;          // dots per inch; 0 when the file did not say
    int yDpi = 0;

    bool isEmpty() const { return image.isNull(); }
    void clear() { *this = Picture(); }
};

// By extension, without regard to case: .jpg/.jpeg, .tif/.tiff, .png, .bmp, .pcx, .wmf, .emf.
PictureFormat pictureFormatForPath(const QString &path);
// Whether the program writes this format (PNG is read only).
bool canWritePictureFormat(PictureFormat format);
// True when the dimensions may be allocated.
bool pictureSizeAllowed(qint64 width, qint64 height);

// Readers and writers of bytes; on failure `error` says why and `out` is untouched.
bool decodePicture(const QByteArray &bytes, PictureFormat format, Picture &out, QString &error);
bool encodePicture(const Picture &picture, PictureFormat format, QByteArray &out, QString &error);

// Files: the format comes from the extension. A save writes a temporary file beside the target
// and renames it over, so an old file of that name survives a failed write.
bool loadPicture(const QString &path, Picture &out, QString &error);
// A file whose extension says nothing of its format, read as `format`.
bool loadPictureAs(const QString &path, PictureFormat format, Picture &out, QString &error);
// For a view of `viewSize`: a JPEG much larger than the view is reduced while it is decoded
// (to no less than the view's size); other formats are read whole.
bool loadPictureForView(const QString &path, QSize viewSize, Picture &out, QString &error);
bool savePicture(const QString &path, const Picture &picture, QString &error);
