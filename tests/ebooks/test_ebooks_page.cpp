// The PDF viewer on small PDFs written by the test, the eBooks page's handlers, and the search
// and setup dialogs.
#include "collection/ebook_library.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/ui/ebooks_page.h"
#include "output/ui/search_ebook_form.h"
#include "output/ui/setup_ebook_form.h"
#include "pdf_fixture.h"
#include "platform/pdf/pdf_viewer.h"
#include "platform/widgets/printer_seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Five one-line pages; the viewer numbers them from 1, so "Hollowfen crown 1901" is page 2,
// "Riverland penny" page 3, "hollowfen shilling" page 4 and "Index of the series" page 5.
const QStringList kPages{
    QStringLiteral("Title page of the catalogue"), QStringLiteral("Hollowfen crown 1901"),
    QStringLiteral("Riverland penny"),             QStringLiteral("hollowfen shilling"),
    QStringLiteral("Index of the series"),
};

// Collects every status and notice text the page reports, in order. The callbacks capture this, so
// a PageHost must outlive any EbooksPage built from its host().
struct PageHost {
    QStringList statuses;
    QStringList notices;
    EbooksPageHost host()
    {
        EbooksPageHost h;
        h.showStatus = [this](const QString &text) { statuses.append(text); };
        h.showNotice = [this](const QString &text) { notices.append(text); };
        return h;
    }
};

// The series and page lists of the book are filled in step, so entry i of SeriesNumbers goes with
// entry i of PageNumbers; an empty entries list leaves the book indexing no series.
void addBook(MainData &data, const QString &pdf, const QList<QPair<qint32, qint32>> &entries)
{
    auto book = std::make_unique<tEbook>(loadEbook(pdf));
    for (const auto &[series, page] : entries) {
        book->SeriesNumbers.append(series);
        book->PageNumbers.append(page);
    }
    data.eLibrary.push_back(std::move(book));
}

} // namespace

class TestEbooksPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_pdf;
    QString m_otherPdf;

private slots:
    // Test mode keeps QStandardPaths away from the user's own folders. The second book is given an
    // upper-case extension.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_pdf = m_folder.filePath(QStringLiteral("Catalogue.pdf"));
        m_otherPdf = m_folder.filePath(QStringLiteral("Second.PDF"));
        QVERIFY(writeTextPdf(m_pdf, kPages));
        QVERIFY(writeTextPdf(m_otherPdf, {QStringLiteral("Second book"), QStringLiteral("page two")}));
    }

    // Pages count from 1, and 0 means no document. A turn is refused rather than clamped: each
    // out-of-range number, both below 1 and above 5, leaves page 4 shown.
    void viewerTurnsPagesAndRefusesOthers()
    {
        PdfViewer viewer;
        QCOMPARE(viewer.CurrentPage(), 0);
        QVERIFY(!viewer.setCurrentPage(1)); // nothing loaded
        QVERIFY(viewer.Load(m_pdf));
        QCOMPARE(viewer.pageCount(), 5);
        QCOMPARE(viewer.CurrentPage(), 1);
        // Exactly one pageChange signal is expected for the single accepted turn; refused turns
        // must not emit.
        QSignalSpy turned(&viewer, &PdfViewer::pageChange);
        QVERIFY(viewer.setCurrentPage(4));
        QCOMPARE(viewer.CurrentPage(), 4);
        QCOMPARE(turned.size(), 1);
        for (int refused : {0, -1, 6, 70000}) {
            QVERIFY(!viewer.setCurrentPage(refused));
            QCOMPARE(viewer.CurrentPage(), 4);
        }
    }

    // Both rows are written to the same path, which WriteOnly truncates, so each row sees only its
    // own bytes.
    void viewerStaysEmptyForABadFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a PDF") << QByteArray("just some text");
        QTest::newRow("cut short") << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog");
    }
    void viewerStaysEmptyForABadFile()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_folder.filePath(QStringLiteral("Damaged.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        PdfViewer viewer;
        // A good book is loaded first so the failed load that follows must also drop the document
        // already shown, not merely fail to replace it.
        QVERIFY(viewer.Load(m_pdf));
        QVERIFY(!viewer.Load(path));
        QCOMPARE(viewer.pageCount(), 0);
        QCOMPARE(viewer.CurrentPage(), 0);
        QVERIFY(!viewer.findText(QStringLiteral("crown"), false, false));
    }

    // The fit modes derive the zoom from the view's size, so the viewer is shown and exposed
    // before any zoom is asked for.
    void viewerZooms()
    {
        PdfViewer viewer;
        viewer.resize(600, 500);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.Load(m_pdf));
        QVERIFY(viewer.setCurrentPage(4));
        viewer.setZoom(150);
        QCOMPARE(viewer.Zoom(), 150);
        viewer.setZoomMode(PdfViewer::FitWidth);
        const int wide = viewer.Zoom();
        viewer.setZoomMode(PdfViewer::WholePage);
        const int whole = viewer.Zoom();
        QCOMPARE(viewer.CurrentPage(), 4); // a new zoom keeps the page shown
        // A5 is taller than wide: the whole page in a nearly square view is smaller than its width.
        QVERIFY2(whole < wide, qPrintable(QStringLiteral("%1 / %2").arg(whole).arg(wide)));
        viewer.resize(1200, 500);
        // QTRY is needed because the zoom is only recomputed once the resize has been delivered.
        QTRY_VERIFY(viewer.Zoom() == whole); // the height still limits the whole page
        viewer.setZoomMode(PdfViewer::FitWidth);
        QVERIFY(viewer.Zoom() > wide); // a wider view, a larger page width
    }

    void viewerFinds_data()
    {
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QList<int>>("pagesFound"); // one search after another; 0 not found

        // From page 1 the case-blind search hits page 2, then page 4, then wraps past page 5 back
        // to page 2.
        QTest::newRow("forward, either case, round the end")
            << 1 << "hollowfen" << false << false << QList<int>{2, 4, 2};
        // With case on, only page 4 spells "hollowfen" in lower case, so a repeat finds page 4
        // again.
        QTest::newRow("forward with case") << 1 << "hollowfen" << true << false << QList<int>{4, 4};
        // Backwards from page 3: page 2, then a wrap below page 1 to page 4, then page 2.
        QTest::newRow("backwards from page 3") << 3 << "HOLLOWFEN" << false << true << QList<int>{2, 4, 2};
        QTest::newRow("backwards with case") << 5 << "Hollowfen" << true << true << QList<int>{2, 2};
        // Page 1 holds several "e"s, so four searches in a row step through matches on it without
        // leaving it.
        QTest::newRow("several matches on one page") << 1 << "e" << false << false << QList<int>{1, 1, 1, 1};
        QTest::newRow("not found") << 2 << "sovereign" << false << false << QList<int>{0};
        QTest::newRow("case decides") << 2 << "riverland" << true << false << QList<int>{0};
    }
    // A row expecting 0 must be a single search, because the check then wants the starting page
    // still shown.
    void viewerFinds()
    {
        QFETCH(int, fromPage);
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, backwards);
        QFETCH(QList<int>, pagesFound);
        PdfViewer viewer;
        QVERIFY(viewer.Load(m_pdf));
        QVERIFY(viewer.setCurrentPage(fromPage));
        for (int expected : pagesFound) {
            const bool found = viewer.findText(text, caseSensitive, backwards);
            QCOMPARE(found, expected > 0);
            QCOMPARE(viewer.CurrentPage(), expected > 0 ? expected : fromPage);
        }
    }

    // The printer script stands in for the print dialog: it accepts, records what was asked, and
    // sends the output to a PDF file the test can read back.
    void printsTheCurrentPage()
    {
        PdfViewer viewer;
        QVERIFY(viewer.Load(m_pdf));
        viewer.setCurrentPage(3);
        PrinterScript script;
        script.accept();
        const QString printed = m_folder.filePath(QStringLiteral("printed.pdf"));
        script.printToPdf(printed);
        QString error;
        // A null parent is passed; the result is true only when the dialog was accepted and
        // printing went through.
        QVERIFY(viewer.print(nullptr, &error));
        QCOMPARE(script.asked().size(), 1);
        // The request must offer "current page" and report the book's five pages; the output then
        // holds only the single page shown, page 3.
        QVERIFY(script.asked().first().offerCurrentPage);
        QCOMPARE(script.asked().first().pageCount, 5);
        QPdfDocument output;
        QCOMPARE(output.load(printed), QPdfDocument::Error::None);
        QCOMPARE(output.pageCount(), 1);
        // Drawn, not blank: the rendered page has dark pixels.
        const QImage page = output.render(0, QSize(300, 420));
        // Counting pixels darker than mid-grey in a 300x420 rendering tells a drawn page from a
        // blank one. More than 20 is required.
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        QVERIFY(dark > 20);

        // With the dialog cancelled, print returns false.
        script.cancel();
        QVERIFY(!viewer.print(nullptr, &error));
    }

    // Three books: the second indexes series 7 at page 4, the others index nothing. The indexing
    // book is listed first with its page, and it is chosen.
    void bookListOpensTheChosenBook()
    {
        MainData data;
        addBook(data, m_otherPdf, {});
        addBook(data, m_pdf, {{7, 4}});
        addBook(data, m_pdf, {});
        PageHost host;
        EbooksPage page(data, host.host());
        SeriesNode node;
        node.info.CoinType = 7;
        page.SetUpBookList(&node);
        QCOMPARE(page.BookList->count(), 3);
        QCOMPARE(page.BookList->currentIndex(), 0);
        QCOMPARE(page.BookList->itemText(0), QStringLiteral("Catalogue (Page 4)"));
        QCOMPARE(data.CurrentlyActiveBook, 0); // the viewer waits for the page to be shown

        page.pageShown();
        // CurrentlyActiveBook counts books from 1 in library order, so 2 is the second book added;
        // 0 means none.
        QCOMPARE(data.CurrentlyActiveBook, 2);
        QCOMPARE(page.VSPDFViewer1->CurrentPage(), 4);
        QCOMPARE(page.eBookPageEdit->text(), QStringLiteral("4"));

        // A series no book indexes: nothing chosen; showing the page takes the first book.
        node.info.CoinType = 8;
        // For series 8 no item is chosen and the active book stays at 2 until the page is shown.
        // Showing it then picks item 0, here the first book in the library.
        page.SetUpBookList(&node);
        QCOMPARE(page.BookList->currentIndex(), -1);
        QCOMPARE(data.CurrentlyActiveBook, 2);
        page.pageShown();
        QCOMPARE(page.BookList->currentIndex(), 0);
        QCOMPARE(data.CurrentlyActiveBook, 1);
        QCOMPARE(page.VSPDFViewer1->fileName(), m_otherPdf);
        QCOMPARE(page.VSPDFViewer1->CurrentPage(), 1);
        // Opening good books reports no status.
        QVERIFY(host.statuses.isEmpty());
    }

    // With no series and no books, refreshing the list and changing its choice must leave the list
    // empty and no book active.
    void emptyBookListDoesNothing()
    {
        MainData data;
        PageHost host;
        EbooksPage page(data, host.host());
        page.SetUpBookList(nullptr);
        page.BookListChange();
        QCOMPARE(page.BookList->count(), 0);
        QCOMPARE(data.CurrentlyActiveBook, 0);
    }

    // A book whose file is not a PDF stays inactive, and the status bar names it by file name
    // only, without the folder.
    void unopenableBookIsNamedInTheStatusBar()
    {
        const QString broken = m_folder.filePath(QStringLiteral("Broken.pdf"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a pdf");
        file.close();
        MainData data;
        addBook(data, broken, {{7, 2}});
        PageHost host;
        EbooksPage page(data, host.host());
        SeriesNode node;
        node.info.CoinType = 7;
        page.SetUpBookList(&node);
        page.pageShown();
        QCOMPARE(data.CurrentlyActiveBook, 0);
        QCOMPARE(page.VSPDFViewer1->pageCount(), 0);
        QCOMPARE(host.statuses, QStringList{QStringLiteral("The eBook \"Broken.pdf\" could not be opened.")});
    }

    // The book shows page 2 for series 7. A page inside the book's five pages is taken. Anything
    // else, whether too high, 0 or empty, is refused on Return, and the box goes back to the page
    // still shown.
    void pageBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("page");
        QTest::newRow("a page of the book") << "5" << "5" << 5;
        QTest::newRow("beyond the book: corrected") << "99" << "2" << 2;
        QTest::newRow("0: corrected") << "0" << "2" << 2;
        QTest::newRow("empty: corrected") << "" << "2" << 2;
    }
    void pageBox()
    {
        QFETCH(QString, typed);
        MainData data;
        addBook(data, m_pdf, {{7, 2}});
        PageHost host;
        EbooksPage page(data, host.host());
        SeriesNode node;
        node.info.CoinType = 7;
        page.SetUpBookList(&node);
        page.pageShown();
        page.eBookPageEdit->setText(typed);
        QTest::keyClick(page.eBookPageEdit, Qt::Key_Return);
        QTEST(page.eBookPageEdit->text(), "shown");
        QTEST(page.VSPDFViewer1->CurrentPage(), "page");
    }

    // Keys are typed one at a time: the letter and the minus are dropped, and digits after the
    // fourth are ignored.
    void pageBoxTakesDigitsOnly()
    {
        MainData data;
        PageHost host;
        EbooksPage page(data, host.host());
        page.eBookPageEdit->clear();
        QTest::keyClicks(page.eBookPageEdit, QStringLiteral("1a2-34567"));
        QCOMPARE(page.eBookPageEdit->text(), QStringLiteral("1234"));
    }

    // The book indexes series 7 at page 1, so each search starts from page 1.
    void searchKeepsHistoryAndReportsNothingFound()
    {
        MainData data;
        addBook(data, m_pdf, {{7, 1}});
        PageHost host;
        EbooksPage page(data, host.host());
        SeriesNode node;
        node.info.CoinType = 7;
        page.SetUpBookList(&node);
        page.pageShown();

        page.runSearch(QStringLiteral("penny"), false, false);
        QCOMPARE(page.VSPDFViewer1->CurrentPage(), 3);
        QVERIFY(host.notices.isEmpty());
        // A search sets a status text and clears it with an empty one afterwards, found or not.
        QCOMPARE(host.statuses, (QStringList{QStringLiteral("Searching eBook for text..."), QString()}));

        // A failed search reports through a notice, leaves the page where it was, and still stores
        // the text and both options in the data.
        page.runSearch(QStringLiteral("sovereign"), true, true);
        QCOMPARE(host.notices, QStringList{QStringLiteral("The text you specified was not found.")});
        QCOMPARE(page.VSPDFViewer1->CurrentPage(), 3);
        QCOMPARE(data.SearchEbooktext, QStringLiteral("sovereign"));
        QVERIFY(data.SearchEbookBackwards);
        QVERIFY(data.SearchEbookCase);

        page.runSearch(QStringLiteral("PENNY"), false, false);
        // The history puts the newest text first. "PENNY" replaces the earlier "penny", so
        // duplicates are matched without regard to case; the history was penny, then sovereign and
        // penny, then PENNY and sovereign.
        QCOMPARE(data.SearchEbookHistory, (QStringList{QStringLiteral("PENNY"), QStringLiteral("sovereign")}));
    }

    void searchDialogThroughTheButton()
    {
        MainData data;
        data.SearchEbookHistory = {QStringLiteral("crown"), QStringLiteral("penny")};
        addBook(data, m_pdf, {{7, 1}});
        PageHost host;
        EbooksPage page(data, host.host());
        SeriesNode node;
        node.info.CoinType = 7;
        page.SetUpBookList(&node);
        page.pageShown();

        bool seen = false;
        // The zero-delay timer fires inside the modal dialog's own event loop, so
        // activeModalWidget is the dialog. A failing QVERIFY here returns only from the lambda,
        // and the seen flag catches a dialog that never appeared.
        QTimer::singleShot(0, this, [&] {
            auto *form = qobject_cast<TSearchEbookForm *>(QApplication::activeModalWidget());
            QVERIFY(form);
            seen = true;
            QCOMPARE(form->ComboBox1->count(), 2);
            QCOMPARE(form->ComboBox1->currentText(), QString()); // the text starts empty
            QVERIFY(form->ForwardButton->isChecked());
            form->ComboBox1->setEditText(QStringLiteral("Index"));
            form->CaseCheck->setChecked(true);
            form->accept();
        });
        // The case-sensitive search for "Index" from page 1 finds page 5, and the accepted text
        // goes to the front of the history, which grows to three.
        page.SearchButtonClick();
        QVERIFY(seen);
        QCOMPARE(page.VSPDFViewer1->CurrentPage(), 5);
        QCOMPARE(data.SearchEbookHistory.first(), QStringLiteral("Index"));

        // This answer uses a plain check rather than QVERIFY. The text typed before Cancel must
        // reach neither the search nor the history.
        QTimer::singleShot(0, this, [] {
            if (auto *form = qobject_cast<TSearchEbookForm *>(QApplication::activeModalWidget())) {
                form->ComboBox1->setEditText(QStringLiteral("Riverland"));
                form->reject();
            }
        });
        page.SearchButtonClick();
        QCOMPARE(page.VSPDFViewer1->CurrentPage(), 5); // Cancel searches nothing
        QCOMPARE(data.SearchEbookHistory.size(), 3);
    }

    void bookListItemsAreDrawn_data()
    {
        QTest::addColumn<bool>("hasPage");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<bool>("rightAligned");
        QTest::newRow("with a page") << true << false << QColor(Qt::white) << QColor(Qt::black) << false;
        QTest::newRow("without a page: grey, on the right")
            << false << false << QColor(Qt::white) << QColor(128, 128, 128) << true;
        QTest::newRow("selected") << true << true << QColor(Qt::blue) << QColor(Qt::white) << false;
    }
    void bookListItemsAreDrawn()
    {
        QFETCH(bool, hasPage);
        QFETCH(bool, selected);
        QFETCH(QColor, background);
        QFETCH(QColor, ink);
        // The image is first filled red, a colour none of the rows expect, so any pixel the item
        // drawing leaves untouched fails the background check.
        QImage image(300, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        EbooksPage::BookListDrawItem(painter, image.rect(), QStringLiteral("Book"), hasPage, selected);
        painter.end();
        QCOMPARE(image.pixelColor(150, 1), background);
        int left = image.width(), right = -1;
        bool inkSeen = false;
        // Every pixel not of the background counts as drawn, and the leftmost and rightmost ones
        // give the extent of the text. Antialiased edges take in-between colours, so only one
        // pixel needs to equal the ink colour exactly.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel == background)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                inkSeen = inkSeen || pixel == ink;
            }
        }
        QVERIFY(inkSeen);
        QFETCH(bool, rightAligned);
        // A right-aligned item must end within 6 pixels of the right edge and begin past the
        // middle; others must begin within 6 pixels of the left edge and end before the middle.
        if (rightAligned)
            QVERIFY(right >= image.width() - 6 && left > image.width() / 2);
        else
            QVERIFY(left <= 6 && right < image.width() / 2);
    }

    void bookListTypeFits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("points");
        QTest::newRow("short: 12 points") << "Book" << 300 << 12;
        QTest::newRow("too long even at 8 points: 8") << QString(60, QLatin1Char('W')) << 100 << 8;
    }
    // The size chosen runs from 12 points down to 8: a short text gets 12, and a text too wide
    // even at 8 still gets 8.
    void bookListTypeFits()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QTEST(EbooksPage::bookListPoints(QFont(), text, width), "points");
        // In between: the largest size at which the text fits the width less 4 pixels.
        QFont font;
        font.setPointSize(10);
        // The width is the text's own advance at 10 points plus the 4 pixels held back, so 10
        // points must fit. Any size from 10 up to, but not including, 12 is accepted, since
        // advances do not grow strictly with point size.
        const int tenPointWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("Catalogue (Page 12)"));
        const int points = EbooksPage::bookListPoints(QFont(), QStringLiteral("Catalogue (Page 12)"), tenPointWidth + 4);
        QVERIFY(points >= 10 && points < 12);
        BookListDelegate delegate;
        // The item delegate's size hint is expected to be 20 pixels high for any item.
        QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()).height(), 20);
    }

    void setupDialogOkRewritesChangedBooks()
    {
        MainData data;
        // The first book indexes series 7 at page 3 and series 1 at page 1; the second indexes
        // series 7 at page 2. The dialog shows one block per book in the library.
        addBook(data, m_pdf, {{7, 3}, {1, 1}});
        addBook(data, m_otherPdf, {{7, 2}});
        SeriesNode series;
        series.text = QStringLiteral("Crowns");
        series.info.CoinType = 7;
        TSetupEbook_Form form(data, series, 1, 1);
        QCOMPARE(form.blocks().size(), 2);
        QCOMPARE(form.SeriesLabel->text(), QStringLiteral("Crowns"));
        // The block names the book with an upper-cased extension, though the file on disk ends in
        // ".pdf". "2 pages indexed" counts the series this book indexes.
        QCOMPARE(form.blocks().at(0).name->text(), QStringLiteral("Catalogue.PDF"));
        QCOMPARE(form.blocks().at(0).status->text(), QStringLiteral("Matching eBook file NOT found"));
        QCOMPARE(form.blocks().at(0).indicate->text(), QStringLiteral("2 pages indexed"));
        QCOMPARE(form.blocks().at(0).page->text(), QStringLiteral("3"));
        QCOMPARE(form.blocks().at(1).page->text(), QStringLiteral("2"));

        form.blocks().at(0).page->setText(QStringLiteral("12"));
        form.blocks().at(1).page->clear(); // empty reads 0: the series leaves the book
        // Pressing OK writes back each changed block. changedBooks lists books counting from 1.
        // The rewritten entry for series 7 in the first book ends up after series 1, with page 12;
        // the cleared box removes the second book's only entry.
        form.OKButtonClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.changedBooks(), (QList<qint32>{1, 2}));
        QCOMPARE(data.eLibrary[0]->SeriesNumbers, (QList<qint32>{1, 7}));
        QCOMPARE(data.eLibrary[0]->PageNumbers, (QList<qint32>{1, 12}));
        QVERIFY(data.eLibrary[1]->SeriesNumbers.isEmpty());
        QVERIFY(data.eLibrary[0]->Modified && data.eLibrary[1]->Modified);
    }

    // The second book indexes nothing, and typing 0 for it means the same. With nothing changed,
    // no book is listed or marked modified.
    void setupDialogUnchangedBooksStayUnmodified()
    {
        MainData data;
        addBook(data, m_pdf, {{7, 3}});
        addBook(data, m_otherPdf, {});
        SeriesNode series;
        series.info.CoinType = 7;
        TSetupEbook_Form form(data, series, 1, 1);
        form.blocks().at(1).page->setText(QStringLiteral("0")); // 0 is no page, as before
        form.OKButtonClick();
        QVERIFY(form.changedBooks().isEmpty());
        QVERIFY(!ebookLibraryModified(data));
    }

    void setupDialogPageBoxes()
    {
        MainData data;
        addBook(data, m_pdf, {});
        SeriesNode series;
        TSetupEbook_Form form(data, series, 1, 1);
        QLineEdit *box = form.blocks().at(0).page;
        box->insert(QStringLiteral("12ab345")); // as pasted: refused whole
        QCOMPARE(box->text(), QString());
        // Typed keys go through one at a time, so the first four digits are kept and the fifth is
        // dropped.
        QTest::keyClicks(box, QStringLiteral("12345"));
        QCOMPARE(box->text(), QStringLiteral("1234"));
        // The form is shown and the box focused so the focus-out handler runs on a live widget.
        // The focus-out event is then sent to the box directly.
        box->setText(QStringLiteral("00"));
        form.show();
        box->setFocus();
        QApplication::processEvents();
        form.setFocus();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QCOMPARE(box->text(), QString()); // leaving a box of 0 empties it
    }

    // IndicateEBook is a book position from 1, and 0 means none; at most one book's box is checked
    // at a time.
    void setupDialogIndicateRule()
    {
        MainData data;
        addBook(data, m_pdf, {});
        addBook(data, m_otherPdf, {});
        data.IndicateEBook = 1;
        SeriesNode series;
        {
            TSetupEbook_Form form(data, series, 1, 1);
            QCOMPARE(form.HoldIndicateEBook, 1);
            QVERIFY(form.blocks().at(0).indicate->isChecked());
            // Checking the second book unchecks the first and writes 2 to the data at once, not on
            // OK, which is why Cancel does not undo it.
            form.blocks().at(1).indicate->click();
            QVERIFY(!form.blocks().at(0).indicate->isChecked());
            QCOMPARE(data.IndicateEBook, 2); // at once
            form.reject();
        }
        QCOMPARE(data.IndicateEBook, 2); // kept after Cancel
        // A new dialog starts with the second book checked; clicking it again unchecks it and sets
        // IndicateEBook back to 0.
        TSetupEbook_Form form(data, series, 1, 1);
        form.blocks().at(1).indicate->click();
        QCOMPARE(data.IndicateEBook, 0);
    }
};

// QTEST_MAIN builds the QApplication that the widgets and dialogs need.
QTEST_MAIN(TestEbooksPage)
#include "test_ebooks_page.moc"
