/*
 * Builds the eBooks page's list of books for a series and carries the setup dialog's page edits
 * back into the library. Books are numbered from 1 by their position in data.eLibrary, and
 * SetUpBookList uses each book's Tag as scratch between its two passes.
 */
#include "output/ebooks.h"

#include "collection/ebook_library.h"
#include "collection/main_data.h"

BookListContents SetUpBookList(MainData &data, qint32 seriesNumber)
{
    BookListContents list;
    const qint32 count = qint32(data.eLibrary.size());
    list.items.reserve(count);
    for (qint32 number = 1; number <= count; ++number) {
        tEbook &book = *data.eLibrary[number - 1];
        // Every Tag is reset here, so a book still at 0 after this loop has no page and is added
        // by the second pass.
        book.Tag = 0;
        const qint32 page = ebookPage(book, seriesNumber);
        if (page <= 0)
            continue;
        list.items.append({ebookName(book) + QStringLiteral(" (Page ") + QString::number(page) + QLatin1Char(')'),
                           number, page});
        book.Tag = 1;
        if (number == data.CurrentlyActiveBook)
            list.selected = int(list.items.size()) - 1;
    }
    // When the viewer's book has no page for the series, the first paged book is chosen; with no
    // paged book nothing is.
    if (!list.items.isEmpty() && list.selected < 0)
        list.selected = 0;
    for (qint32 number = 1; number <= count; ++number) {
        const tEbook &book = *data.eLibrary[number - 1];
        if (book.Tag == 0)
            list.items.append({ebookName(book), number, 0});
    }
    return list;
}

QList<qint32> ebookPagesOfSeries(const MainData &data, qint32 seriesNumber)
{
    QList<qint32> pages;
    pages.reserve(qsizetype(data.eLibrary.size()));
    for (const std::unique_ptr<tEbook> &book : data.eLibrary)
        pages.append(ebookPage(*book, seriesNumber));
    return pages;
}

QList<qint32> applyEbookPages(MainData &data, qint32 seriesNumber, const QList<qint32> &shownPages,
                              const QList<qint32> &newPages)
{
    QList<qint32> changed;
    // Only positions present in the library and in both lists are compared; extra entries in
    // either list are ignored.
    const qsizetype count = std::min({qsizetype(data.eLibrary.size()), shownPages.size(), newPages.size()});
    for (qsizetype i = 0; i < count; ++i) {
        if (newPages.at(i) == shownPages.at(i))
            continue;
        setEbookPage(*data.eLibrary[i], seriesNumber, newPages.at(i));
        changed.append(qint32(i + 1));
    }
    return changed;
}
