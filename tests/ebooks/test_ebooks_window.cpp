// The eBooks page in the main window: the library read at creation, the book list following
// the series, the setup dialog from the tree's menu with the tree's marks, the save commands
// and the close query.
#include "../series_tree/series_fixture.h"
#include "catalogue/ui/series_tree_model.h"
#include "collection/ebook_library.h"
#include "frame/epic_message_seam.h"
#include "index_records.h"
#include "output/ui/ebooks_page.h"
#include "output/ui/setup_ebook_form.h"
#include "pdf_fixture.h"
#include "platform/pdf/pdf_viewer.h"
#include "test_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

// True only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture is held in the action's "ImageIndex" dynamic property; an action without the
// property reads as 0.
int pictureOf(const QAction *action)
{
    return action->property("ImageIndex").toInt();
}

// Answers the next modal setup dialog with `act`.
void onSetupDialog(QObject *context, std::function<void(TSetupEbook_Form &)> act)
{
    // The zero-delay timer runs inside the modal dialog's event loop, so the active modal widget
    // is the dialog. A failed QVERIFY leaves only this lambda.
    QTimer::singleShot(0, context, [act] {
        auto *form = qobject_cast<TSetupEbook_Form *>(QApplication::activeModalWidget());
        QVERIFY(form);
        act(*form);
    });
}

} // namespace

class TestEbooksWindow : public WindowTest
{
    Q_OBJECT

    NamedTree m_tree;

    // Maps a series named in the fixture to its row in the window's tree model and reads the
    // picture that row shows.
    int treePicture(const char *series)
    {
        const QModelIndex index = form().seriesTreeModel()->indexOf(m_tree[QString::fromLatin1(series)]);
        return index.data(SeriesTreeModel::PictureRole).toInt();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each test gets a fresh program folder with two books. Alpha's index file holds two
    // series/page records, at pages 2 and 3. beta has no index file, so it starts indexing
    // nothing.
    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        const QDir folder(m_program->path());
        QVERIFY(writeTextPdf(folder.filePath(QStringLiteral("Alpha.pdf")),
                             {QStringLiteral("Alpha"), QStringLiteral("A1 here"), QStringLiteral("B1 here")}));
        QVERIFY(writeTextPdf(folder.filePath(QStringLiteral("beta.PDF")), {QStringLiteral("Beta"), QStringLiteral("A2")}));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("Alpha.eBook")), records({{11, 2}, {21, 3}})));
        m_form = openTestWindow(*m_program, [this](MainData &data) { m_tree = buildNamedTree(data.Tree); });
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    // The window is destroyed before its folder, so it never outlives the files it opened.
    void cleanup()
    {
        m_form.reset();
        m_program.reset();
    }

    void libraryIsReadAtCreation()
    {
        QCOMPARE(int(form().data().eLibrary.size()), 2);
        // Both books in the folder are read when the window is created, and the eBooks page is
        // visible.
        QVERIFY(form().isPageVisible(form().TabSheet13));
        QCOMPARE(QFileInfo(form().data().eLibrary[1]->PdfFileName).fileName(), QStringLiteral("beta.PDF"));
    }

    void bookListFollowsTheSeriesAndThePageOpensIt()
    {
        form().selectTreeNode(m_tree["B1"]);
        EbooksPage *page = form().ebooksPage();
        QCOMPARE(page->BookList->itemText(0), QStringLiteral("Alpha (Page 3)"));
        QCOMPARE(page->BookList->itemText(1), QStringLiteral("beta"));
        // Switching to the tab is what opens the chosen book: Alpha, the first book, on B1's page
        // 3.
        form().PageControl1->setCurrentWidget(form().TabSheet13); // the user's switch
        QCOMPARE(form().data().CurrentlyActiveBook, 1);
        QCOMPARE(page->VSPDFViewer1->CurrentPage(), 3);
        QCOMPARE(page->eBookPageEdit->text(), QStringLiteral("3"));

        // Another series: the list follows, the viewer waits until the page is shown again.
        form().PageControl1->setCurrentWidget(form().TabSheet1);
        form().selectTreeNode(m_tree["A1"]);
        QCOMPARE(page->BookList->currentText(), QStringLiteral("Alpha (Page 2)"));
        QCOMPARE(page->VSPDFViewer1->CurrentPage(), 3);
        form().PageControl1->setCurrentWidget(form().TabSheet13);
        QCOMPARE(page->VSPDFViewer1->CurrentPage(), 2);
    }

    void setupDialogMarksTheTreeAndTheSaveMenu()
    {
        form().selectTreeNode(m_tree["A2"]);
        // A1's picture is recorded before any book is marked, so the end of the test can check it
        // is restored.
        const int ownPicture = treePicture("A1");
        onSetupDialog(this, [](TSetupEbook_Form &dialog) {
            QCOMPARE(dialog.blocks().size(), 2);
            dialog.blocks().at(0).indicate->click();       // mark Alpha's series in the tree
            dialog.blocks().at(1).page->setText(QStringLiteral("2")); // A2 in beta on page 2
            dialog.OKButtonClick();
        });
        form().MA_SetupEbook->trigger();

        QCOMPARE(form().data().IndicateEBook, 1);
        // A1 and B1, the two series Alpha indexes, take one picture; A2, indexed only by beta,
        // takes another.
        QCOMPARE(treePicture("A1"), 51);
        QCOMPARE(treePicture("B1"), 51);
        QCOMPARE(treePicture("A2"), 50);
        // Only beta's index changed, so only beta is modified. Its entry now leads A2's book list
        // with page 2.
        QVERIFY(form().data().eLibrary[1]->Modified);
        QVERIFY(!form().data().eLibrary[0]->Modified);
        QCOMPARE(form().ebooksPage()->BookList->itemText(0), QStringLiteral("beta (Page 2)"));
        // The unsaved mark stays through the next caption, though neither coins nor prices changed.
        form().SetMainCaption();
        QCOMPARE(pictureOf(form().Save1->menuAction()), 22);
        QCOMPARE(pictureOf(form().MA_SaveEbooks), 22);

        // Unchecking the book, then Cancel: every series has its own picture again.
        onSetupDialog(this, [](TSetupEbook_Form &dialog) {
            dialog.blocks().at(0).indicate->click();
            dialog.reject();
        });
        // IndicateEBook was written when the box was clicked, so the 0 survives Cancel and the
        // tree goes back to each series' own pictures.
        form().MA_SetupEbook->trigger();
        QCOMPARE(form().data().IndicateEBook, 0);
        QCOMPARE(treePicture("A1"), ownPicture);

        form().MA_SaveEbooks->trigger();
        QVERIFY(!ebookLibraryModified(form().data()));
        // Saving writes beta's new index file with A2's record at page 2 and leaves Alpha's file
        // unchanged. The save menu and command then drop the unsaved picture.
        QCOMPARE(readFile(m_program->filePath(QStringLiteral("beta.eBook"))), records({{13, 2}}));
        QCOMPARE(readFile(m_program->filePath(QStringLiteral("Alpha.eBook"))), records({{11, 2}, {21, 3}}));
        QCOMPARE(pictureOf(form().Save1->menuAction()), 12);
        QCOMPARE(pictureOf(form().MA_SaveEbooks), 12);
    }

    void unwritableIndexIsReportedAndTheCloseQueryAsksAgain()
    {
        // Pointing the index file into a folder that does not exist makes the save fail; the new
        // page for series 13 gives the book unsaved changes.
        tEbook &book = *form().data().eLibrary[0];
        book.FileName = m_program->filePath(QStringLiteral("missing/Alpha.eBook"));
        setEbookPage(book, 13, 9);

        EpicMessageScript messages;
        messages.answer(EpicButton1); // the close query: Save
        messages.answer(EpicButton1); // OK to the failure
        // Saving from the close query fails, so the window stays open and the book stays modified;
        // the script answers both messages in the order they are asked.
        QVERIFY(!form().close());
        QCOMPARE(messages.asked().size(), 2);
        QVERIFY(messages.asked().at(0).Messagetext.startsWith(QStringLiteral("Your eBook changes have not been saved.")));
        QVERIFY(messages.asked().at(1).Messagetext.contains(QStringLiteral("Alpha.eBook")));
        QVERIFY(book.Modified);

        // The close query is asked again, because the changes are still unsaved; Discard lets the
        // window close.
        messages.answer(EpicButton2); // Discard
        QVERIFY(form().close());
        QCOMPARE(messages.faults(), 0);
    }
};

QTEST_MAIN(TestEbooksWindow)
#include "test_ebooks_window.moc"
