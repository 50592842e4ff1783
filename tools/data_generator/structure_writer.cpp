/*
 * Builds a country structure file in memory. The glyph is first encoded as a BMP into its own
 * array. The country header fields then go through the stream, followed by the raw bitmap bytes,
 * each record, and the end marker. The order of writes here and in writeRecord is the file layout,
 * so moving or adding a field shifts everything the reader finds after it.
 */
#include "structure_writer.h"

#include "collection/plain_stream.h"

#include <QBuffer>

namespace {

// Written after the last record, so a reader can tell where the record list ends.
const QString kEndMarker = QStringLiteral("QV:EOF");

// Strings, integers and singles alternate in a fixed order, and each record takes the same
// sequence.
void writeRecord(TFileStreamEx &out, const tloadinfo &record)
{
    out.writeString(record.text);
    out.writeInteger(record.CoinType);
    out.writeInteger(record.ParentFolder);
    out.writeInteger(record.FaceValue);
    out.writeString(record.Obverse);
    out.writeString(record.Reverse);
    out.writeString(record.Bio);
    out.writeInteger(record.CoinShape);
    out.writeInteger(record.CoinSubShape);
    out.writeSingle(record.Measure1);
    out.writeSingle(record.Measure2);
    // Two values the reader skips; older files kept a colour and a size here.
    out.writeInteger(0);
    out.writeSingle(0.0f);
    out.writeInteger(record.Themes);
}

} // namespace

QByteArray structureFileBytes(const tCountryInfo &country, const QImage &glyph,
                              const std::vector<tloadinfo> &records)
{
    QByteArray bitmap;
    // Encoding comes before any header is written, so a failed save returns an empty array rather
    // than a partial file.
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    // Without alpha, so the bitmap is a plain 24-bit one that every reader takes.
    if (glyph.isNull() || !glyph.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
        return {};

    QByteArray bytes;
    TFileStreamEx out(&bytes);
    out.writeString(country.Name);
    out.writeString(country.Description);
    out.writeInteger(country.CountryID);
    out.writeInteger(country.Continent);
    out.writeBoolean(country.IsPaper);
    // The bitmap goes in raw after the header, with no length written before it.
    bytes.append(bitmap);
    for (const tloadinfo &record : records)
        writeRecord(out, record);
    out.writeString(kEndMarker);
    return bytes;
}
