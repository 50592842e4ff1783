// The format readers and writers behind decodePicture and encodePicture; one per format.
#pragma once

#include "platform/image/picture.h"

namespace codec {

bool readJpeg(const QByteArray &bytes, Picture &out, QString &error);
bool writeJpeg(const Picture &picture, QByteArray &out, QString &error);
// Reduced by 1/2, 1/4 or 1/8 at decoding while it stays at least `atLeast` large.
bool readJpegReduced(const QByteArray &bytes, QSize atLeast, Picture &out, QString &error);
bool readTiff(const QByteArray &bytes, Picture &out, QString &error);
bool writeTiff(const Picture &picture, QByteArray &out, QString &error);
bool readPng(const QByteArray &bytes, Picture &out, QString &error);
bool readBmp(const QByteArray &bytes, Picture &out, QString &error);
bool writeBmp(const Picture &picture, QByteArray &out, QString &error);
bool readPcx(const QByteArray &bytes, Picture &out, QString &error);
bool writePcx(const Picture &picture, QByteArray &out, QString &error);
bool readEmf(const QByteArray &bytes, Picture &out, QString &error);
bool writeEmf(const Picture &picture, QByteArray &out, QString &error);
bool readWmf(const QByteArray &bytes, Picture &out, QString &error);
bool writeWmf(const Picture &picture, QByteArray &out, QString &error);

// Device-independent bitmaps as metafile records hold them: the info header with its colour
// table, and the bits. dibInfoSize gives the size of the first part of a packed bitmap (-1 when
// damaged); makeDib packs a picture as 24-bit rows.
qint64 dibInfoSize(const QByteArray &dib);
bool readDib(const QByteArray &info, const QByteArray &bits, Picture &out, QString &error);
QByteArray makeDib(const QImage &image, int xDpi, int yDpi);

// The picture's own image in the program's working formats.
QImage normalized(const QImage &image);

} // namespace codec
