// Reads the members of a zip file (an .XLSX workbook) and the cells of its first sheet, so a
// test can check a spreadsheet export the way a spreadsheet program reads it. Link with zlib.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstring>

// The members by name; empty when the file is no zip this reader understands.
inline QHash<QString, QByteArray> readZipMembers(const QString &fileName)
{
    QHash<QString, QByteArray> members;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return members;
    const QByteArray zip = file.readAll();
    const auto u16 = [&zip](qsizetype at) {
        return at + 2 <= zip.size() ? quint16(quint8(zip[at]) | quint8(zip[at + 1]) << 8) : quint16(0);
    };
    const auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // The end of the central directory, then each entry it lists.
    qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return members;
    const int count = u16(end + 10);
    qsizetype entry = u32(end + 16);
    for (int i = 0; i < count && entry + 46 <= zip.size(); ++i) {
        const int method = u16(entry + 10);
        const quint32 packed = u32(entry + 20);
        const quint32 size = u32(entry + 24);
        const int nameLength = u16(entry + 28);
        const int extraLength = u16(entry + 30);
        const int commentLength = u16(entry + 32);
        const qsizetype local = u32(entry + 42);
        const QString name = QString::fromUtf8(zip.mid(entry + 46, nameLength));
        entry += 46 + nameLength + extraLength + commentLength;
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        const QByteArray raw = zip.mid(data, packed);
        if (method == 0) {
            members.insert(name, raw);
            continue;
        }
        QByteArray out(qsizetype(size), '\0');
        z_stream stream;
        std::memset(&stream, 0, sizeof stream);
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return {};
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
        stream.avail_in = uInt(raw.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        const int result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        if (result != Z_STREAM_END)
            return {};
        members.insert(name, out);
    }
    return members;
}

// A spreadsheet text as a spreadsheet program reads it: "_x000D_" and the like stand for the
// character of that code.
inline QString sheetString(const QString &stored)
{
    QString out;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        bool ok = false;
        const ushort code = stored.mid(i + 2, 4).toUShort(&ok, 16);
        if (stored.at(i) == u'_' && stored.mid(i + 1, 1) == QLatin1String("x") && ok && stored.mid(i + 6, 1) == QLatin1String("_")) {
            out += QChar(code);
            i += 6;
        } else {
            out += stored.at(i);
        }
    }
    return out;
}

// One cell of the first sheet: its text (a number as written), and its number format when it
// has one.
struct ReadCell {
    QString value;
    QString numberFormat;
    bool number = false;
};

// The cells of the first sheet by their reference ("A1", "C12").
inline QMap<QString, ReadCell> readSheetCells(const QString &fileName)
{
    QMap<QString, ReadCell> cells;
    const QHash<QString, QByteArray> members = readZipMembers(fileName);
    QStringList strings;
    QXmlStreamReader shared(members.value(QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd()) {
        if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == QLatin1String("si"))
            strings.append(sheetString(shared.readElementText(QXmlStreamReader::IncludeChildElements)));
    }
    // Number formats by id, then the format of each cell style.
    QHash<int, QString> formats{{0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}};
    QList<int> styleFormats;
    QXmlStreamReader styles(members.value(QStringLiteral("xl/styles.xml")));
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        const auto token = styles.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (styles.name() == QLatin1String("numFmt"))
                formats.insert(styles.attributes().value(QLatin1String("numFmtId")).toInt(),
                               styles.attributes().value(QLatin1String("formatCode")).toString());
            else if (styles.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && styles.name() == QLatin1String("xf"))
                styleFormats.append(styles.attributes().value(QLatin1String("numFmtId")).toInt());
        } else if (token == QXmlStreamReader::EndElement && styles.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    QXmlStreamReader sheet(members.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement || sheet.name() != QLatin1String("c"))
            continue;
        const QString reference = sheet.attributes().value(QLatin1String("r")).toString();
        const QString type = sheet.attributes().value(QLatin1String("t")).toString();
        const int style = sheet.attributes().value(QLatin1String("s")).toInt();
        ReadCell cell;
        QString value;
        while (!(sheet.readNext() == QXmlStreamReader::EndElement && sheet.name() == QLatin1String("c")) && !sheet.atEnd()) {
            if (sheet.isStartElement() && (sheet.name() == QLatin1String("v") || sheet.name() == QLatin1String("t")))
                value = sheet.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        if (type == QLatin1String("s")) {
            cell.value = strings.value(value.toInt());
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
            cell.value = sheetString(value);
        } else {
            cell.value = value;
            cell.number = true;
            cell.numberFormat = formats.value(styleFormats.value(style, 0));
        }
        cells.insert(reference, cell);
    }
    return cells;
}
