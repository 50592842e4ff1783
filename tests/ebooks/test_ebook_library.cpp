// The eBook library without widgets: index files read and written, the PDFs found, the book
// list of a series, the setup dialog's changes, the tree's marks and the search history.
#include "collection/ebook_library.h"
#include "index_records.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/ebooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QVERIFY and QCOMPARE return only from this helper, not from the calling test, so a failed write
// is logged as a failure but the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened yields an empty array, so a missing index compares equal to an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A library of books named "Book1" … with the given entries (series, page).
void makeLibrary(MainData &data, const QList<QList<QPair<qint32, qint32>>> &books)
{
    // Clearing first lets the same MainData be filled again; books are numbered from one, so entry
    // i becomes Book{i+1}, and each pair is split into SeriesNumbers and PageNumbers of equal
    // length.
    data.eLibrary.clear();
    for (int i = 0; i < books.size(); ++i) {
        auto book = std::make_unique<tEbook>();
        book->FileName = QStringLiteral("/catalogues/Book%1.eBook").arg(i + 1);
        book->PdfFileName = QStringLiteral("/catalogues/Book%1.pdf").arg(i + 1);
        for (const auto &[series, page] : books.at(i)) {
            book->SeriesNumbers.append(series);
            book->PageNumbers.append(page);
        }
        data.eLibrary.push_back(std::move(book));
    }
}

using Entries = QList<QPair<qint32, qint32>>;
using Library = QList<Entries>;

} // namespace

// Each slot is one test; a slot ending in _data fills the rows that QFETCH and QTEST read in the
// slot of the same name without that suffix.
class TestEbookLibrary : public QObject
{
    Q_OBJECT

private slots:
    // The expected status is 0 when the index was read, 1 when no index file exists, and 2 when
    // one exists but holds no whole record.
    void readsIndexFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<qint32>>("series");
        QTest::addColumn<QList<qint32>>("pages");

        // The negative series and the page above 16 bits show that all 32 signed bits are read;
        // with the 4 extra bytes the file is 20 bytes, and 20 / 8 gives 2 records with the rest
        // ignored.
        const QByteArray two = records({{1001, 12}, {-7, 70000}});
        QTest::newRow("20 bytes: two records, the last 4 bytes ignored")
            << two + QByteArray("\x01\x02\x03\x04", 4) << true << 0 << QList<qint32>{1001, -7}
            << QList<qint32>{12, 70000};
        // Five bytes give 5 / 8 = 0 whole records, so this reads like the empty file, with status
        // 2.
        QTest::newRow("shorter than a record") << QByteArray("\x01\x02\x03\x04\x05", 5) << true << 2
                                               << QList<qint32>{} << QList<qint32>{};
        QTest::newRow("empty file") << QByteArray() << true << 2 << QList<qint32>{} << QList<qint32>{};
        // A missing index gives 1, not the 2 of an index without records.
        QTest::newRow("no index file") << QByteArray() << false << 1 << QList<qint32>{} << QList<qint32>{};
        QTest::newRow("a series twice: both kept in file order")
            << records({{5, 3}, {5, 9}}) << true << 0 << QList<qint32>{5, 5} << QList<qint32>{3, 9};
    }
    void readsIndexFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QTemporaryDir folder;
        // The PDF only has to exist; the index is expected beside it under the same base name with
        // the .eBook suffix.
        writeFile(folder.filePath(QStringLiteral("Coins.pdf")), "%PDF");
        if (exists)
            writeFile(folder.filePath(QStringLiteral("Coins.eBook")), bytes);
        const tEbook book = loadEbook(folder.filePath(QStringLiteral("Coins.pdf")));
        QTEST(int(book.Status), "status");
        QTEST(book.SeriesNumbers, "series");
        QTEST(book.PageNumbers, "pages");
        // SaveBookLibrary writes only modified books, so a freshly read book must not count as
        // changed.
        QCOMPARE(book.Modified, false);
        // FileName is set even when no index exists, which gives a later save a file to create.
        QCOMPARE(book.FileName, folder.filePath(QStringLiteral("Coins.eBook")));
    }

    void refusesAnIndexOverTheCap()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath(QStringLiteral("Big.pdf")), "%PDF");
        QFile index(folder.filePath(QStringLiteral("Big.eBook")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        // Resizing gives a file one record longer than kMaxEbookIndexSize, so the status of 2 and
        // the empty list come from its size, not from its contents.
        QVERIFY(index.resize(kMaxEbookIndexSize + kEbookRecordSize));
        index.close();
        const tEbook book = loadEbook(folder.filePath(QStringLiteral("Big.pdf")));
        QCOMPARE(int(book.Status), 2);
        QVERIFY(book.SeriesNumbers.isEmpty());
    }

    void unreadableIndexGivesStatus2()
    {
        // The superuser can open a file with no permission bits, so the skip applies when /root is
        // writable and is also the home folder.
        if (QFileInfo(QStringLiteral("/root")).isWritable() && QDir::home().path() == QLatin1String("/root"))
            QSKIP("file rights do not bind the superuser");
        QTemporaryDir folder;
        writeFile(folder.filePath(QStringLiteral("Locked.pdf")), "%PDF");
        const QString index = folder.filePath(QStringLiteral("Locked.eBook"));
        writeFile(index, records({{1, 2}}));
        // With every permission bit cleared the index exists but cannot be opened, which must give
        // 2, not the 1 of a missing file.
        QVERIFY(QFile::setPermissions(index, QFileDevice::Permissions()));
        const tEbook book = loadEbook(folder.filePath(QStringLiteral("Locked.pdf")));
        QCOMPARE(int(book.Status), 2);
    }

    // Book numbers must not depend on the file system's listing or on letter case.
    void findsPdfsInAnyCaseInNameOrder()
    {
        QTemporaryDir folder;
        // Only names ending in .pdf in any letter case count; notes.txt and gamma.pdf.bak are left
        // out, so four books are expected.
        for (const char *name : {"zeta.pdf", "Alpha.PDF", "beta.Pdf", "notes.txt", "gamma.pdf.bak", "Delta.pdf"})
            writeFile(folder.filePath(QString::fromLatin1(name)), "%PDF");
        // Only Alpha has an index, so the first book reads with status 0 and the others, zeta
        // last, with 1.
        writeFile(folder.filePath(QStringLiteral("Alpha.eBook")), records({{1, 4}}));

        MainData data;
        LoadEbookLibrary(data, folder.path());
        QStringList pdfs, indexes;
        for (const auto &book : data.eLibrary) {
            pdfs.append(QFileInfo(book->PdfFileName).fileName());
            indexes.append(QFileInfo(book->FileName).fileName());
            QCOMPARE(QFileInfo(book->FileName).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        }
        // The order ignores case: Alpha, beta, Delta, zeta, where a case-sensitive sort would put
        // Delta before beta.
        QCOMPARE(pdfs, (QStringList{"Alpha.PDF", "beta.Pdf", "Delta.pdf", "zeta.pdf"}));
        // The index takes the PDF's base name with a .eBook suffix, whatever the case of the PDF's
        // suffix.
        QCOMPARE(indexes, (QStringList{"Alpha.eBook", "beta.eBook", "Delta.eBook", "zeta.eBook"}));
        QVERIFY(QFileInfo::exists(data.eLibrary.front()->PdfFileName)); // the real file, upper case kept
        QCOMPARE(int(data.eLibrary.front()->Status), 0);
        QCOMPARE(int(data.eLibrary.back()->Status), 1);
        QCOMPARE(ebookName(*data.eLibrary.front()), QStringLiteral("Alpha"));
    }

    void emptyFolderGivesAnEmptyLibrary()
    {
        QTemporaryDir folder;
        MainData data;
        // A stale book placed beforehand must be gone, so loading replaces the library instead of
        // adding to it.
        data.eLibrary.push_back(std::make_unique<tEbook>());
        LoadEbookLibrary(data, folder.path());
        QVERIFY(data.eLibrary.empty());
    }

    void savesModifiedBooksOnly()
    {
        QTemporaryDir folder;
        for (const char *name : {"A.pdf", "B.pdf", "C.pdf"})
            writeFile(folder.filePath(QString::fromLatin1(name)), "%PDF");
        // B is never modified, so its three bytes past the last record must stay, which shows the
        // file is not rewritten as whole records.
        const QByteArray untouched = records({{9, 9}}) + "xyz"; // its odd tail must survive
        writeFile(folder.filePath(QStringLiteral("B.eBook")), untouched);
        writeFile(folder.filePath(QStringLiteral("C.eBook")), records({{3, 30}}));

        MainData data;
        LoadEbookLibrary(data, folder.path());
        // A had no index; its two entries are expected in the order they were set, 200 before 100.
        setEbookPage(*data.eLibrary[0], 200, 7);
        setEbookPage(*data.eLibrary[0], 100, 5);
        // Page 0 removes C's only entry, leaving a modified book with no entries, which is saved
        // as an empty file.
        setEbookPage(*data.eLibrary[2], 3, 0); // every entry removed
        QVERIFY(ebookLibraryModified(data));

        const FileNotices notices = SaveBookLibrary(data);
        QVERIFY(notices.isEmpty());
        // A save without notices clears every Modified flag.
        QVERIFY(!ebookLibraryModified(data));
        QCOMPARE(readFile(folder.filePath(QStringLiteral("A.eBook"))), records({{200, 7}, {100, 5}}));
        QCOMPARE(readFile(folder.filePath(QStringLiteral("B.eBook"))), untouched);
        // readFile also returns an empty array for a missing file, so this checks only that no
        // bytes remain.
        QCOMPARE(readFile(folder.filePath(QStringLiteral("C.eBook"))), QByteArray());

        // At the next start: the written entries, and the emptied book as unreadable.
        LoadEbookLibrary(data, folder.path());
        QCOMPARE(data.eLibrary[0]->SeriesNumbers, (QList<qint32>{200, 100}));
        QCOMPARE(data.eLibrary[0]->PageNumbers, (QList<qint32>{7, 5}));
        // The emptied index is present but holds no record, so it reads with status 2.
        QCOMPARE(int(data.eLibrary[2]->Status), 2);
    }

    void unwritableIndexKeepsItsChanges()
    {
        QTemporaryDir folder;
        MainData data;
        auto book = std::make_unique<tEbook>();
        book->PdfFileName = folder.filePath(QStringLiteral("Gone/Lost.pdf"));
        book->FileName = folder.filePath(QStringLiteral("Gone/Lost.eBook")); // its folder does not exist
        // setEbookPage marks the book modified, so SaveBookLibrary tries to write it into a folder
        // that does not exist.
        setEbookPage(*book, 1, 2);
        data.eLibrary.push_back(std::move(book));

        const FileNotices notices = SaveBookLibrary(data);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().kind, FileNotice::Kind::NotWritten);
        // A notice names the PDF, not the index file, and its reason carries the error text of the
        // failed create.
        QCOMPARE(notices.first().subject, QStringLiteral("Lost.pdf"));
        QVERIFY(notices.first().reason.contains(QStringLiteral("Cannot create file")));
        // After a failed write Modified stays set, so the change is still pending for a later
        // save.
        QVERIFY(data.eLibrary.front()->Modified);
    }

    // Any bytes are an index: every truncation and seeded mutation of the sample reads to whole
    // records only, in order, without touching the tail.
    void robustAgainstTruncationAndMutation()
    {
        // The sample holds the records 1001/12 and 1002/70000 followed by a four-byte tail.
        const QByteArray sample = readFile(QFINDTESTDATA("data/Sample.eBook"));
        QCOMPARE(sample.size(), 20);
        for (qsizetype length = 0; length <= sample.size(); ++length) {
            QList<qint32> series, pages;
            const bool read = readEbookIndex(sample.left(length), series, pages);
            // Reading succeeds only once a whole record fits: lengths 0 to 7 give false, 8 and
            // above give true.
            QCOMPARE(read, length >= 8);
            // length / 8 whole records are expected, so 15 bytes give one and 20 bytes give two.
            QCOMPARE(series, (QList<qint32>{1001, 1002}).first(length / 8));
            QCOMPARE(pages, (QList<qint32>{12, 70000}).first(length / 8));
        }
        // A fixed seed makes every run go through the same 3000 rounds, so a failure can be
        // repeated.
        QRandomGenerator random(23);
        for (int round = 0; round < 3000; ++round) {
            // Each round keeps a prefix of 0 to 20 bytes, sets up to three of its bytes to random
            // values, and in about a quarter of rounds doubles it to as many as 40 bytes.
            QByteArray bytes = sample.left(random.bounded(sample.size() + 1));
            for (int flips = random.bounded(4); flips > 0 && !bytes.isEmpty(); --flips)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            if (random.bounded(4) == 0)
                bytes += bytes; // longer than the sample
            QList<qint32> series, pages;
            readEbookIndex(bytes, series, pages);
            // The count depends only on the size, so no value inside a record can end the reading
            // early or skip a record.
            QCOMPARE(series.size(), bytes.size() / 8);
            tEbook book;
            book.SeriesNumbers = series;
            book.PageNumbers = pages;
            // Writing the entries back must give the input up to its last whole record; 13 bytes,
            // for example, give back their first 8.
            QCOMPARE(writeEbookIndex(book), bytes.left(bytes.size() / 8 * 8));
        }
    }

    void writeThenReadGivesTheSameEntries()
    {
        tEbook book;
        book.SeriesNumbers = {1, 2000000, -5, 1};
        book.PageNumbers = {65536, 1, 0, 4};
        const QByteArray bytes = writeEbookIndex(book);
        // Four entries of 8 bytes each make 32; the repeated series 1 and the pages 0 and 65536
        // must come back unchanged.
        QCOMPARE(bytes.size(), 32);
        QList<qint32> series, pages;
        QVERIFY(readEbookIndex(bytes, series, pages));
        QCOMPARE(series, book.SeriesNumbers);
        QCOMPARE(pages, book.PageNumbers);
    }

    // Every row lists series 7, books are numbered from one, a page of 0 means the book has no
    // page for the series, and selected is the chosen row, or -1 for none.
    void bookList_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<qint32>("activeBook");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<qint32>>("books");
        QTest::addColumn<QList<qint32>>("pages");
        QTest::addColumn<int>("selected");

        // Books with a page come first and the others follow in library order; with active book 0,
        // the first book with a page is chosen.
        QTest::newRow("only the second book indexes the series")
            << Library{{{1, 4}}, {{7, 12}}, {}} << 0
            << QStringList{"Book2 (Page 12)", "Book1", "Book3"} << QList<qint32>{2, 1, 3} << QList<qint32>{12, 0, 0}
            << 0;
        // Active book 1 has no page for the series, and no other book has one either, so nothing
        // is chosen.
        QTest::newRow("no book indexes the series: none chosen")
            << Library{{{1, 4}}, {}} << 1 << QStringList{"Book1", "Book2"} << QList<qint32>{1, 2}
            << QList<qint32>{0, 0} << -1;
        // Book3 is active and has a page, so its row, 1, is chosen, even though Book1 comes before
        // it.
        QTest::newRow("the book in the viewer is chosen among those with a page")
            << Library{{{7, 3}}, {}, {{7, 5}}} << 3 << QStringList{"Book1 (Page 3)", "Book3 (Page 5)", "Book2"}
            << QList<qint32>{1, 3, 2} << QList<qint32>{3, 5, 0} << 1;
        // When one book holds series 7 twice, only the first entry's page, 8, is shown.
        QTest::newRow("the first entry of a series counts")
            << Library{{{7, 8}, {7, 2}}} << 0 << QStringList{"Book1 (Page 8)"} << QList<qint32>{1}
            << QList<qint32>{8} << 0;
        QTest::newRow("a page above 65535 stays with its book")
            << Library{{}, {{7, 70000}}} << 0 << QStringList{"Book2 (Page 70000)", "Book1"}
            << QList<qint32>{2, 1} << QList<qint32>{70000, 0} << 0;
        // Pages of -3 and 0 both count as no page, so both books are listed without one and
        // nothing is chosen.
        QTest::newRow("a page of 0 or below is no page")
            << Library{{{7, -3}}, {{7, 0}}} << 0 << QStringList{"Book1", "Book2"} << QList<qint32>{1, 2}
            << QList<qint32>{0, 0} << -1;
        QTest::newRow("empty library") << Library{} << 0 << QStringList{} << QList<qint32>{} << QList<qint32>{}
                                       << -1;
    }
    void bookList()
    {
        QFETCH(Library, library);
        QFETCH(QList<qint32>, pages);
        MainData data;
        makeLibrary(data, library);
        QFETCH(qint32, activeBook);
        data.CurrentlyActiveBook = activeBook;
        // SetUpBookList also sets each book's Tag, which the loop below checks.
        const BookListContents list = SetUpBookList(data, 7);
        QStringList texts;
        QList<qint32> books, shownPages;
        for (const BookListItem &item : list.items) {
            texts.append(item.text);
            books.append(item.book);
            shownPages.append(item.page);
        }
        QTEST(texts, "texts");
        QTEST(books, "books");
        QCOMPARE(shownPages, pages);
        QTEST(list.selected, "selected");
        // Tag is checked against ebookPage, so both must agree on what counts as a page: -3 and 0
        // give Tag 0.
        for (int i = 0; i < int(data.eLibrary.size()); ++i) // Tag: listed with a page
            QCOMPARE(data.eLibrary[i]->Tag, ebookPage(*data.eLibrary[i], 7) > 0 ? 1 : 0);
    }

    // newPages holds one value per book in library order, and changed holds the numbers, counted
    // from one, of the books whose entries must differ afterwards.
    void setupOkStep_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<QList<qint32>>("newPages");
        QTest::addColumn<QList<qint32>>("changed");
        QTest::addColumn<Library>("after");

        QTest::newRow("a page changed, the others untouched")
            << Library{{{1, 1}, {7, 3}}, {{7, 9}}} << QList<qint32>{4, 9} << QList<qint32>{1}
            << Library{{{1, 1}, {7, 4}}, {{7, 9}}};
        // Setting 0 drops both {7,3} and {7,5} from the book and keeps {2,2}.
        QTest::newRow("0 removes the series, duplicates too")
            << Library{{{7, 3}, {2, 2}, {7, 5}}} << QList<qint32>{0} << QList<qint32>{1} << Library{{{2, 2}}};
        // A book without series 7 that is given a page gets the new entry after its existing ones.
        QTest::newRow("a new page is appended")
            << Library{{{1, 1}}} << QList<qint32>{12} << QList<qint32>{1} << Library{{{1, 1}, {7, 12}}};
        // Values equal to the shown ones change nothing: 3 stays 3, and 0 for a book without the
        // series adds no entry.
        QTest::newRow("nothing changed") << Library{{{7, 3}}, {}} << QList<qint32>{3, 0} << QList<qint32>{}
                                         << Library{{{7, 3}}, {}};
    }
    void setupOkStep()
    {
        QFETCH(Library, library);
        QFETCH(QList<qint32>, changed);
        QFETCH(Library, after);
        MainData data;
        makeLibrary(data, library);
        // The pages shown before editing are passed back with the new ones, and a book whose two
        // values match must stay unchanged.
        const QList<qint32> shown = ebookPagesOfSeries(data, 7);
        QFETCH(QList<qint32>, newPages);
        QCOMPARE(applyEbookPages(data, 7, shown, newPages), changed);
        MainData expected;
        makeLibrary(expected, after);
        for (int i = 0; i < int(data.eLibrary.size()); ++i) {
            QCOMPARE(data.eLibrary[i]->SeriesNumbers, expected.eLibrary[i]->SeriesNumbers);
            QCOMPARE(data.eLibrary[i]->PageNumbers, expected.eLibrary[i]->PageNumbers);
            // Modified must be set on exactly the books returned as changed.
            QCOMPARE(data.eLibrary[i]->Modified, changed.contains(i + 1));
        }
    }

    // The library holds series 8 in Book1 and, in Book2, series 7 at page 12 and series 9 at page
    // 0; 51 is expected only for a page above 0 in the indicated book, and 50 for any other
    // indicated case.
    void treeMarks_data()
    {
        QTest::addColumn<qint32>("indicate");
        QTest::addColumn<qint32>("series");
        QTest::addColumn<int>("picture");

        QTest::newRow("no book indicated: the series' own picture") << 0 << 7 << 31;
        QTest::newRow("indexed in the indicated book") << 2 << 7 << 51;
        QTest::newRow("not in the indicated book") << 2 << 8 << 50;
        QTest::newRow("indexed elsewhere only") << 1 << 7 << 50;
        QTest::newRow("indexed with page 0") << 2 << 9 << 50;
        // Book 5 of a two-book library gives 50 and does not fail.
        QTest::newRow("indicated book beyond the library") << 5 << 7 << 50;
    }
    void treeMarks()
    {
        MainData data;
        makeLibrary(data, Library{{{8, 1}}, {{7, 12}, {9, 0}}});
        QFETCH(qint32, indicate);
        QFETCH(qint32, series);
        data.IndicateEBook = indicate;
        SeriesNode node;
        node.info.CoinType = series;
        // The node's own picture, 31, is expected back only when no book is indicated.
        node.imageIndex = 31;
        QTEST(EbookNodeIcon(data, node), "picture");
    }

    // Each search goes to the front, and an older entry equal to it ignoring case is removed, so
    // the latest spelling is the one kept.
    void searchHistory_data()
    {
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("most recent first") << QStringList{"crown", "shilling"} << QStringList{"shilling", "crown"};
        QTest::newRow("the same text twice: one entry, at the front")
            << QStringList{"crown", "penny", "crown"} << QStringList{"crown", "penny"};
        QTest::newRow("without regard to case, the latest spelling kept")
            << QStringList{"Crown", "penny", "CROWN"} << QStringList{"CROWN", "penny"};
    }
    void searchHistory()
    {
        QFETCH(QStringList, searches);
        QStringList history;
        // History starts empty and takes the searches oldest first.
        for (const QString &text : searches)
            rememberEbookSearch(history, text);
        QTEST(history, "history");
    }
};

// No test here creates a widget, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestEbookLibrary)
#include "test_ebook_library.moc"
