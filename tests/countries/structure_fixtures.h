// Country structure files built in code: a header with a small menu picture, then records.
#pragma once

#include "collection/plain_stream.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QtEndian>

struct StructureRecord {
    QString name{};
    qint32 number = 0;
    qint32 parent = 0;
    QString obverse{};
    QString reverse{};
    QString bio{};
    int shape = 0;
    int sides = 0;
    float measure1 = 0;
    float measure2 = 0;
    qint32 themes = 0;
};

// A 16 x 16 menu picture as the image library writes it.
inline QByteArray glyphBitmap(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(16, 16, format);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
        image.fill(1);
    } else {
        image.fill(Qt::darkGreen);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// An 8 x 2 two-colour picture with the short header of the oldest bitmaps.
inline QByteArray coreHeaderBitmap()
{
    QByteArray b;
    auto le16 = [&b](quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    auto le32 = [&b](quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
    b.append("BM");
    le32(40);
    le32(0);
    le32(32);
    le32(12);
    le16(8);
    le16(2);
    le16(1);
    le16(1);
    b.append("\x00\x00\x00\xff\xff\xff", 6);
    b.append("\xf0\x00\x00\x00\x0f\x00\x00\x00", 8);
    return b;
}

inline void writeRecord(TFileStreamEx &out, const StructureRecord &r)
{
    out.writeString(r.name);
    out.writeInteger(r.number);
    out.writeInteger(r.parent);
    out.writeInteger(3); // face value
    out.writeString(r.obverse);
    out.writeString(r.reverse);
    out.writeString(r.bio);
    out.writeInteger(r.shape | 0x100); // only the low byte counts
    out.writeInteger(r.sides);
    out.writeSingle(r.measure1);
    out.writeSingle(r.measure2);
    out.writeInteger(77); // two values no longer used
    out.writeSingle(2.5f);
    out.writeInteger(r.themes);
}

inline QByteArray structureBytes(const QString &country, qint32 id, bool paper, const QList<StructureRecord> &records,
                                 const QByteArray &bitmap = glyphBitmap(), bool endMarker = true)
{
    QByteArray bytes;
    TFileStreamEx out(&bytes);
    out.writeString(country);
    out.writeString(QStringLiteral("Coins of ") + country);
    out.writeInteger(id);
    out.writeInteger(4);
    out.writeBoolean(paper);
    bytes.append(bitmap);
    for (const StructureRecord &r : records)
        writeRecord(out, r);
    if (endMarker)
        out.writeString(QStringLiteral("QV:EOF"));
    return bytes;
}
