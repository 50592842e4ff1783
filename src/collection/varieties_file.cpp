/*
 * Reads, rewrites and saves a series' varieties file: a series number and an entry count, then for
 * each entry an id, a caption, a description, a JPEG length and the JPEG bytes. readVarieties
 * parses the bytes and keeps each entry's raw bytes. rewriteVarieties uses those raw bytes and the
 * list's items to build the new file. loadVarietiesFile and saveVarietiesFile add the file access,
 * under the name from varietiesFileName, and report failures as English text in their result
 * structs.
 */
#include "collection/varieties_file.h"

#include "collection/plain_stream.h"
#include "platform/file_io.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// With 100 bytes after the count, at most 6 entries fit (100 / 16), so a count of 7 is rejected.
constexpr qint64 kSmallestEntry = 4 * 4; // id, two string counts and the JPEG length
const char kFolder[] = "Varieties";

// Pairs and lone CRs first become LF, then every LF becomes CR LF: "a\rb\r\nc" goes to "a\nb\nc",
// then "a\r\nb\r\nc". Without the first steps a CR LF would become CR CR LF.
QString toFileText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Only CR LF pairs are turned back; a lone CR read from the file stays.
QString fromFileText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString describeReadError(const QString &reason, qint64 offset)
{
    return QStringLiteral("%1 at byte %2").arg(reason).arg(offset);
}

} // namespace

VarietiesRead readVarieties(const QByteArray &bytes)
{
    VarietiesRead result;
    TFileStreamEx in{QByteArrayView(bytes)};
    in.readInteger(); // the series number: the file's name says which series it is
    const qint64 countOffset = in.position();
    const qint32 count = in.readInteger();
    // Each entry takes at least kSmallestEntry bytes, so a damaged count fails before anything
    // is sized from it.
    if (in.ok() && count > 0 && qint64(count) > in.bytesLeft() / kSmallestEntry)
        in.fail(countOffset, QStringLiteral("Stream read error"));
    QList<VarietyEntry> entries;
    // A zero or negative count skips the reserve and the loop, giving an ok read with no entries.
    if (in.ok() && count > 0)
        entries.reserve(count);
    for (qint32 i = 0; in.ok() && i < count; ++i) {
        const qint64 start = in.position();
        VarietyEntry entry;
        entry.id = in.readInteger();
        entry.caption = in.readString();
        entry.description = fromFileText(in.readString());
        const qint32 length = in.readInteger();
        const QByteArrayView jpeg = in.readBytes(length);
        if (!in.ok())
            break;
        // The view points into `bytes`; toByteArray copies it so the entry keeps its own JPEG.
        entry.jpeg = jpeg.toByteArray();
        // The whole entry, from its id to the JPEG's last byte, so rewriteVarieties can copy a
        // kept entry without encoding it again.
        entry.stored = bytes.mid(start, in.position() - start);
        entries.append(std::move(entry));
    }
    if (!in.ok()) {
        result.errorOffset = in.errorOffset();
        result.error = describeReadError(in.errorString(), in.errorOffset());
        return result;
    }
    result.ok = true;
    result.entries = std::move(entries);
    return result;
}

int FindVarietyIndex(const QList<VarietyItem> &items, qint32 id)
{
    // Searching from the end makes the last item with the id win when the list holds it twice.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i].id == id)
            return int(i);
    }
    return -1;
}

qint64 JpegStreamSize(const VarietyJpeg &jpeg)
{
    return jpeg.bytes.size();
}

VarietiesRewrite rewriteVarieties(const std::optional<QByteArray> &old, qint32 seriesNumber,
                                  const QList<VarietyItem> &items, qint32 currentVariety,
                                  const QString &description, const QByteArray &jpeg)
{
    VarietiesRewrite result;
    // An empty list asks for a delete even when there is no old file; saveVarietiesFile then
    // removes only an existing one.
    if (items.isEmpty()) {
        result.kind = VarietiesRewrite::Kind::Delete;
        return result;
    }
    QSet<qint32> listed;
    for (const VarietyItem &item : items)
        listed.insert(item.id);

    QList<const VarietyEntry *> kept;
    // Declared outside the if because `kept` points into read.entries, which must live until the
    // entries are appended.
    VarietiesRead read;
    if (old) {
        read = readVarieties(*old);
        if (!read.ok) {
            result.error = read.error;
            return result;
        }
        for (const VarietyEntry &entry : read.entries) {
            // The current variety's old entry is dropped because it is written anew at the end;
            // unlisted ids are dropped, and repeated listed ids are all kept.
            if (entry.id != currentVariety && listed.contains(entry.id))
                kept.append(&entry);
        }
    }
    // -1 when no item has currentVariety: its old entry then vanishes and no new one is written.
    const int chosen = FindVarietyIndex(items, currentVariety);

    QByteArray out;
    TFileStreamEx stream(&out);
    stream.writeInteger(seriesNumber);
    // The entries written, not the list's items: an item neither in the old file nor chosen
    // has no entry, and a count that says otherwise would make the file unreadable.
    stream.writeInteger(qint32(kept.size() + (chosen >= 0 ? 1 : 0)));
    // Example: old ids 1, 2, 3, items with ids 1 and 3, current 3: kept is [1], and the count
    // written is 2.
    for (const VarietyEntry *entry : kept)
        out.append(entry->stored);
    if (chosen >= 0) {
        stream.writeInteger(currentVariety);
        stream.writeString(items[chosen].caption);
        stream.writeString(toFileText(description));
        stream.writeInteger(qint32(jpeg.size()));
        out.append(jpeg);
    }
    result.kind = VarietiesRewrite::Kind::Write;
    result.bytes = std::move(out);
    return result;
}

QString varietiesFileName(qint32 seriesNumber)
{
    return Folders::programFile(QStringLiteral("%1/%2.QVV").arg(QLatin1String(kFolder)).arg(seriesNumber));
}

bool hasVarietiesFile(qint32 seriesNumber)
{
    return QFileInfo(varietiesFileName(seriesNumber)).isFile();
}

VarietiesLoad loadVarietiesFile(qint32 seriesNumber)
{
    VarietiesLoad result;
    result.fileName = varietiesFileName(seriesNumber);
    // A missing file is no error: ok stays true with no entries.
    if (!QFileInfo(result.fileName).isFile())
        return result;
    QByteArray bytes;
    QString error;
    if (!readWholeFile(result.fileName, bytes, &error)) {
        result.ok = false;
        result.error = QStringLiteral("The varieties file %1 could not be read: %2.").arg(result.fileName, error);
        return result;
    }
    VarietiesRead read = readVarieties(bytes);
    if (!read.ok) {
        result.ok = false;
        result.error = QStringLiteral("The varieties file %1 could not be read: %2.").arg(result.fileName, read.error);
        return result;
    }
    result.entries = std::move(read.entries);
    return result;
}

VarietiesSave saveVarietiesFile(qint32 seriesNumber, const QList<VarietyItem> &items, qint32 currentVariety,
                                const QString &description, const QByteArray &jpeg)
{
    VarietiesSave result;
    const QString fileName = varietiesFileName(seriesNumber);
    const auto fail = [&](const QString &reason) {
        result.ok = false;
        result.error = QStringLiteral("The varieties file %1 was not written: %2. The change is kept.").arg(fileName, reason);
        return result;
    };
    const QString folder = QFileInfo(fileName).absolutePath();
    // The folder is made first, even when the list is empty and the file would be deleted.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("the folder %1 could not be made").arg(folder));

    std::optional<QByteArray> old;
    if (QFileInfo(fileName).isFile()) {
        QByteArray bytes;
        QString error;
        if (!readWholeFile(fileName, bytes, &error))
            return fail(QStringLiteral("the old file could not be read (%1)").arg(error));
        old = std::move(bytes);
    }
    const VarietiesRewrite rewrite = rewriteVarieties(old, seriesNumber, items, currentVariety, description, jpeg);
    switch (rewrite.kind) {
    case VarietiesRewrite::Kind::Failed:
        return fail(QStringLiteral("the old file could not be read (%1)").arg(rewrite.error));
    case VarietiesRewrite::Kind::Delete:
        // Without an old file there is nothing to remove, and the delete counts as success.
        if (old && !QFile::remove(fileName))
            return fail(QStringLiteral("the old file could not be deleted"));
        return result;
    case VarietiesRewrite::Kind::Write:
        break;
    }
    QString error;
    // Here the error text comes from writeFileSafely with a note appended, not in the fail()
    // wording.
    if (!writeFileSafely(fileName, rewrite.bytes, &error)) {
        result.ok = false;
        result.error = error + QStringLiteral(" The varieties change is kept.");
    }
    return result;
}
