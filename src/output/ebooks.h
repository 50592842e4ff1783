// The eBooks page's logic: which books are listed for a series and with which page, and the
// setup dialog's changes to the books' indexes.
#pragma once

#include <QList>
#include <QString>

class MainData;

struct BookListItem {
    QString text;
    qint32 book = 0; // number in eLibrary, from 1
    qint32 page = 0; // 0 for a book without a page for the series
    bool hasPage() const { return page > 0; }
};

struct BookListContents {
    QList<BookListItem> items;
    int selected = -1; // the item chosen, -1 for none
};

// The books with a page for the series first (each with its page), then the others. Among the
// first, the book in the viewer is chosen, else the first. Each book's Tag marks whether it is
// listed with a page.
BookListContents SetUpBookList(MainData &data, qint32 seriesNumber);

// The series' page in every book, 0 where a book has none: what the setup dialog shows.
QList<qint32> ebookPagesOfSeries(const MainData &data, qint32 seriesNumber);

// The setup dialog's OK: every book whose page differs from the one shown at opening gets the
// new page (none for 0) and is marked modified. Returns the numbers of the changed books.
QList<qint32> applyEbookPages(MainData &data, qint32 seriesNumber, const QList<qint32> &shownPages,
                              const QList<qint32> &newPages);
