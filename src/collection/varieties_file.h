// A series' variety pictures: "Varieties/<series number>.QVV" in the program folder, in the
// plain stream. Each entry is an image id, a caption, a description and a whole JPEG file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

struct VarietyEntry {
    qint32 id = 0;
    QString caption;
    QString description; // lines broken by "\n"; the file has CR LF
    QByteArray jpeg;     // the JPEG file as stored, never decoded here
    QByteArray stored;   // the entry's bytes in the file, copied unchanged when it is kept
};

struct VarietiesRead {
    bool ok = false;
    QList<VarietyEntry> entries;
    QString error;          // what went wrong, in English
    qint64 errorOffset = -1; // byte offset of the value that failed
};

// Bytes after the last entry are ignored; a negative count reads as no entries.
VarietiesRead readVarieties(const QByteArray &bytes);

// The list's items as the rewrite sees them, in the list's order.
struct VarietyItem {
    QString caption;
    qint32 id = 0;
};

// The index of the last item with `id`, or -1.
int FindVarietyIndex(const QList<VarietyItem> &items, qint32 id);

// The picture of the chosen entry: its JPEG bytes as read or loaded, and their decoded picture
// (null when they did not decode). The bytes are what is written back.
struct VarietyJpeg {
    QByteArray bytes;
    QImage picture;
    void clear() { *this = VarietyJpeg(); }
};
qint64 JpegStreamSize(const VarietyJpeg &jpeg);

struct VarietiesRewrite {
    enum class Kind { Write, Delete, Failed } kind = Kind::Failed;
    QByteArray bytes; // Write: the new file
    QString error;    // Failed: why the old file stopped the write
};

// The new file from the old one (nullopt when there is none) and the list: old entries whose id
// is listed and is not `currentVariety` copied unchanged in their order, then the chosen entry
// with the caption of the last item of its id. An empty list deletes the file.
VarietiesRewrite rewriteVarieties(const std::optional<QByteArray> &old, qint32 seriesNumber,
                                  const QList<VarietyItem> &items, qint32 currentVariety,
                                  const QString &description, const QByteArray &jpeg);

// The series' file, found without regard to letter case; the name it would have when missing.
QString varietiesFileName(qint32 seriesNumber);
bool hasVarietiesFile(qint32 seriesNumber);

struct VarietiesLoad {
    bool ok = true;
    QList<VarietyEntry> entries; // empty for a missing file
    QString fileName;
    QString error; // with the file's name
};
VarietiesLoad loadVarietiesFile(qint32 seriesNumber);

struct VarietiesSave {
    bool ok = true;
    QString error; // with the file's name
};
// Writes the series' file through a save file (deleting it for an empty list); on failure the
// old file is as it was.
VarietiesSave saveVarietiesFile(qint32 seriesNumber, const QList<VarietyItem> &items, qint32 currentVariety,
                                const QString &description, const QByteArray &jpeg);
