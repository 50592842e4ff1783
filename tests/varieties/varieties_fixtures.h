// Small JPEGs and varieties files for the varieties tests.
#pragma once

#include "collection/plain_stream.h"
#include "collection/varieties_file.h"
#include "platform/image/picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A real JPEG of one colour, `side` pixels square.
inline QByteArray makeJpeg(QRgb colour, int side = 16)
{
    Picture picture;
    picture.image = QImage(side, side, QImage::Format_RGB32);
    picture.image.fill(colour);
    QByteArray bytes;
    QString error;
    encodePicture(picture, PictureFormat::Jpeg, bytes, error);
    return bytes;
}

// A file as the program writes it: entries (id, caption, description, JPEG) in order.
struct FixtureEntry {
    qint32 id;
    QString caption;
    QString description;
    QByteArray jpeg;
};

inline QByteArray makeVarietiesFile(qint32 series, const QList<FixtureEntry> &entries)
{
    QByteArray out;
    TFileStreamEx stream(&out);
    stream.writeInteger(series);
    stream.writeInteger(qint32(entries.size()));
    for (const FixtureEntry &entry : entries) {
        stream.writeInteger(entry.id);
        stream.writeString(entry.caption);
        stream.writeString(entry.description);
        stream.writeInteger(qint32(entry.jpeg.size()));
        out.append(entry.jpeg);
    }
    return out;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "id caption/description" of each entry, joined by "|": what a reader of the file sees.
inline QString describeEntries(const QList<VarietyEntry> &entries)
{
    QStringList parts;
    for (const VarietyEntry &entry : entries)
        parts << QStringLiteral("%1 %2/%3").arg(entry.id).arg(entry.caption, entry.description);
    return parts.join(QLatin1Char('|'));
}
