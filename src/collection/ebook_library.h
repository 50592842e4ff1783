// The eBook library: the PDF catalogues of the program folder, each with an index file beside
// it (".eBook") that names the page on which a series is described.
#pragma once

#include "collection/file_notice.h"
#include "collection/records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class MainData;
class SeriesNode;

// Index file: 8-byte records (series number, page number; 32-bit signed little-endian), no
// header; trailing bytes are ignored.
constexpr int kEbookRecordSize = 8;
// No real index comes near this (two million entries); a larger file is not read.
constexpr qint64 kMaxEbookIndexSize = qint64(16) << 20;

enum EbookStatus : quint8 {
    EbookIndexLoaded = 0,
    EbookIndexMissing = 1,
    EbookIndexUnreadable = 2, // shorter than one record, unreadable or too large
};

// The records of an index file in file order; false (lists empty) when it holds no record.
bool readEbookIndex(const QByteArray &bytes, QList<qint32> &SeriesNumbers, QList<qint32> &PageNumbers);
QByteArray writeEbookIndex(const tEbook &book);

// The PDF files of a folder, found by their extension in any letter case, in file-name order
// without regard to case, so book numbers never depend on the file system.
QStringList findEbookFiles(const QString &folder);
// The book of one PDF with its index read (Status 0, 1 or 2).
tEbook loadEbook(const QString &pdfPath);
// Builds eLibrary from the PDFs of `folder`; the indexes of before are dropped.
void LoadEbookLibrary(MainData &data, const QString &folder);
// Writes the index of every modified book through a temporary file; a book written clears
// its Modified, one that could not be written keeps it and is reported.
FileNotices SaveBookLibrary(MainData &data);
bool ebookLibraryModified(const MainData &data);

// The book's name as listed: its index file's name without the final ".eBook".
QString ebookName(const tEbook &book);
// The page of the series' first entry in the book, or 0 when the book does not index it.
qint32 ebookPage(const tEbook &book, qint32 seriesNumber);
// The book numbered `number` (from 1), or nullptr.
tEbook *ebookAt(MainData &data, qint32 number);
const tEbook *ebookAt(const MainData &data, qint32 number);

// Replaces the series' entries of the book by one for `page` (none when page <= 0), and marks
// the book modified.
void setEbookPage(tEbook &book, qint32 seriesNumber, qint32 page);

// The tree picture of a series: its own while no book is indicated, otherwise the eBook
// marks (indexed when the indicated book has a page above 0 for the series).
int EbookNodeIcon(const MainData &data, const SeriesNode &node);

// A search text goes to the front of the history; an entry equal without regard to case
// goes.
void rememberEbookSearch(QStringList &history, const QString &text);
