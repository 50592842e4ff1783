/*
 * Builds the eBook library from the PDFs of a folder, reads and writes the index file beside each
 * PDF, and answers page lookups for the tree and the viewer. findEbookFiles fixes the book order,
 * loadEbook reads each index into the parallel SeriesNumbers and PageNumbers lists, and
 * LoadEbookLibrary replaces eLibrary with them. Edits go through setEbookPage, which sets
 * Modified; SaveBookLibrary writes only modified books. Books are numbered from 1 through ebookAt,
 * which EbookNodeIcon uses with IndicateEBook.
 */
#include "collection/ebook_library.h"

#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>

Q_LOGGING_CATEGORY(lcEbooks, "orrindel.collection.ebooks")

namespace {

const QLatin1String kIndexExtension(".eBook");
constexpr int kEbookNotIndexedPicture = 50;
constexpr int kEbookIndexedPicture = 51;

QString indexPathFor(const QString &pdfPath)
{
    const QFileInfo info(pdfPath);
    // completeBaseName drops only the last suffix: "/cat/World.2020.pdf" gives
    // "/cat/World.2020.eBook".
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + kIndexExtension;
}

} // namespace

bool readEbookIndex(const QByteArray &bytes, QList<qint32> &SeriesNumbers, QList<qint32> &PageNumbers)
{
    SeriesNumbers.clear();
    PageNumbers.clear();
    // Integer division drops trailing bytes: 20 bytes give 2 records, and the last 4 bytes are
    // ignored. Fewer than 8 bytes give 0 records, so the result is false with both lists empty.
    const qsizetype records = bytes.size() / kEbookRecordSize;
    if (records == 0)
        return false;
    SeriesNumbers.reserve(records);
    PageNumbers.reserve(records);
    const char *at = bytes.constData();
    for (qsizetype i = 0; i < records; ++i, at += kEbookRecordSize) {
        SeriesNumbers.append(qFromLittleEndian<qint32>(at));
        PageNumbers.append(qFromLittleEndian<qint32>(at + 4));
    }
    return true;
}

QByteArray writeEbookIndex(const tEbook &book)
{
    // Only pairs present in both lists are written. If the lists differ in length, the extra
    // entries of the longer one are lost on save.
    const qsizetype records = std::min(book.SeriesNumbers.size(), book.PageNumbers.size());
    QByteArray bytes(records * kEbookRecordSize, Qt::Uninitialized);
    char *at = bytes.data();
    for (qsizetype i = 0; i < records; ++i, at += kEbookRecordSize) {
        qToLittleEndian<qint32>(book.SeriesNumbers.at(i), at);
        qToLittleEndian<qint32>(book.PageNumbers.at(i), at + 4);
    }
    return bytes;
}

QStringList findEbookFiles(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.pdf")});
    dir.setFilter(QDir::Files | QDir::Readable);
    // The name filter of QDir is case-insensitive unless told otherwise.
    dir.setSorting(QDir::NoSort);
    QStringList names = dir.entryList();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // The case-insensitive order comes first, so "b.pdf" sorts before "C.pdf". "A.pdf" and
        // "a.pdf" fall back to the plain UTF-16 compare, which puts "A.pdf" first.
        return folded != 0 ? folded < 0 : a < b; // names differing in case only: a fixed order
    });
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : std::as_const(names))
        paths.append(dir.absoluteFilePath(name));
    return paths;
}

tEbook loadEbook(const QString &pdfPath)
{
    tEbook book;
    book.PdfFileName = pdfPath;
    book.FileName = indexPathFor(pdfPath);
    // Status moves forward step by step. It is Missing until the index file exists and Unreadable
    // until parsing succeeds, so each early return leaves the right status.
    book.Status = EbookIndexMissing;
    if (!QFileInfo::exists(book.FileName))
        return book;
    book.Status = EbookIndexUnreadable;
    QByteArray bytes;
    QString error;
    if (!readWholeFile(book.FileName, bytes, &error, kMaxEbookIndexSize)) {
        qCWarning(lcEbooks) << "index not read:" << book.FileName << error;
        return book;
    }
    if (readEbookIndex(bytes, book.SeriesNumbers, book.PageNumbers))
        book.Status = EbookIndexLoaded;
    return book;
}

void LoadEbookLibrary(MainData &data, const QString &folder)
{
    std::vector<std::unique_ptr<tEbook>> library;
    for (const QString &pdf : findEbookFiles(folder))
        library.push_back(std::make_unique<tEbook>(loadEbook(pdf)));
    data.eLibrary = std::move(library);
    // Book numbers point into the old eLibrary, so both selections go back to 0 (none).
    data.CurrentlyActiveBook = 0;
    data.IndicateEBook = 0;
}

FileNotices SaveBookLibrary(MainData &data)
{
    FileNotices notices;
    for (const std::unique_ptr<tEbook> &book : data.eLibrary) {
        if (!book->Modified)
            continue;
        QString error;
        // Modified is cleared only after a successful write. A failed book stays modified, so
        // ebookLibraryModified keeps reporting it and a later save retries it.
        if (writeFileSafely(book->FileName, writeEbookIndex(*book), &error)) {
            book->Modified = false;
            continue;
        }
        FileNotice notice;
        notice.kind = FileNotice::Kind::NotWritten;
        notice.fileName = book->FileName;
        notice.subject = QFileInfo(book->PdfFileName).fileName();
        notice.reason = error + QStringLiteral(" The changes of this eBook's index are still unsaved.");
        notices.append(notice);
    }
    return notices;
}

bool ebookLibraryModified(const MainData &data)
{
    return std::any_of(data.eLibrary.begin(), data.eLibrary.end(),
                       [](const std::unique_ptr<tEbook> &book) { return book->Modified; });
}

QString ebookName(const tEbook &book)
{
    QString name = QFileInfo(book.FileName).fileName();
    if (name.endsWith(kIndexExtension, Qt::CaseInsensitive))
        name.chop(kIndexExtension.size());
    return name;
}

qint32 ebookPage(const tEbook &book, qint32 seriesNumber)
{
    const qsizetype at = book.SeriesNumbers.indexOf(seriesNumber);
    // The bound check covers lists of unequal length. A negative stored page is clamped to 0, so
    // it counts as not indexed.
    if (at < 0 || at >= book.PageNumbers.size())
        return 0;
    return std::max<qint32>(book.PageNumbers.at(at), 0);
}

tEbook *ebookAt(MainData &data, qint32 number)
{
    // The widening cast keeps the comparison with the library's size_t size from mixing
    // signedness. Book 1 is eLibrary[0].
    if (number < 1 || number > qint64(data.eLibrary.size()))
        return nullptr;
    return data.eLibrary[number - 1].get();
}

const tEbook *ebookAt(const MainData &data, qint32 number)
{
    // The const overload reuses the non-const lookup. The non-const result converts to const on
    // return.
    return ebookAt(const_cast<MainData &>(data), number);
}

void setEbookPage(tEbook &book, qint32 seriesNumber, qint32 page)
{
    // Walking backwards keeps removeAt from shifting entries not yet visited. With SeriesNumbers
    // [7, 9, 7], index 2 and then index 0 are removed, leaving [9].
    for (qsizetype i = book.SeriesNumbers.size() - 1; i >= 0; --i) {
        if (book.SeriesNumbers.at(i) == seriesNumber) {
            book.SeriesNumbers.removeAt(i);
            if (i < book.PageNumbers.size())
                book.PageNumbers.removeAt(i);
        }
    }
    if (page > 0) {
        book.SeriesNumbers.append(seriesNumber);
        book.PageNumbers.append(page);
    }
    book.Modified = true;
}

int EbookNodeIcon(const MainData &data, const SeriesNode &node)
{
    if (data.IndicateEBook <= 0)
        return node.imageIndex;
    const tEbook *book = ebookAt(data, data.IndicateEBook);
    // With a book indicated, a node shows picture 51 when that book has a page above 0 for its
    // series and picture 50 otherwise. A number that names no book also gives 50.
    return book && ebookPage(*book, node.info.CoinType) > 0 ? kEbookIndexedPicture : kEbookNotIndexedPicture;
}

void rememberEbookSearch(QStringList &history, const QString &text)
{
    // Removing any case-insensitive duplicate first keeps the history free of repeats. For
    // example, ["Euro", "Gold"] with "gold" becomes ["gold", "Euro"].
    history.removeIf([&text](const QString &entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
    history.prepend(text);
}
