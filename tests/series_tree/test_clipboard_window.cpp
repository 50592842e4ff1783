// Series copied from the tree's menu in one collection and pasted into another opened in turn,
// offscreen; and the coin grid's copy menu.
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/clipboard_transfer.h"
#include "collection/collection_file.h"
#include "collection/series_pictures.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "platform/widgets/work_in_turns.h"
#include "test_collection.h"
#include "test_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Turns the Latin-1 name into a QString and passes it with the series number to addSeries,
// returning the new node so the callers below can hang sub-series and coins on it.
SeriesNode *add(MainData &data, SeriesNode *parent, const char *name, qint32 number)
{
    return addSeries(data, parent, QString::fromLatin1(name), number);
}

// Adds one held coin with the given year and inventory number, then raises MaxInventory if this
// number is higher, so MaxInventory tracks the highest number added; the Escape test compares it
// before and after a stopped paste.
void coin(MainData &data, SeriesNode *series, qint32 year, qint32 inventory)
{
    addHeldCoin(data, series, year, QString(), inventory);
    data.MaxInventory = std::max(data.MaxInventory, inventory);
}

// Entire Collection (1) > Quarters (1100) > Washington (1101, two coins), State quarters (1102,
// one coin); Lincoln cents (1001, one coin).
void fillFirst(MainData &data)
{
    // Children are added in order, so the tests reach Quarters as child(0) and Lincoln cents as
    // child(1) of the top node, and Washington as child(0) of Quarters.
    SeriesNode *root = add(data, nullptr, "Entire Collection", 1);
    SeriesNode *quarters = add(data, root, "Quarters", 1100);
    SeriesNode *washington = add(data, quarters, "Washington", 1101);
    SeriesNode *state = add(data, quarters, "State quarters", 1102);
    SeriesNode *lincoln = add(data, root, "Lincoln cents", 1001);
    coin(data, washington, 1932, 1);
    // Washington's second coin holds 2, the same number the Dimes coin of the second collection
    // holds.
    coin(data, washington, 1964, 2);
    coin(data, state, 1999, 3);
    coin(data, lincoln, 1909, 4);
    // Pictures are set only once the whole tree exists, since whether a node gets a folder or a
    // series picture depends on whether it has sub-series.
    setAllSeriesPictures(data.Tree, data.Alternate);
}

// Entire Collection (1) > Dimes (1200, one coin holding item number 2).
QByteArray secondCollection()
{
    // Built in a local MainData and handed back as file bytes, so the test can load it into the
    // open window with readCollection as if a second file were opened.
    MainData data;
    SeriesNode *root = add(data, nullptr, "Entire Collection", 1);
    coin(data, add(data, root, "Dimes", 1200), 1946, 2);
    return collectionBytes(data);
}

} // namespace

class TestClipboardWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt's test mode points the standard locations at test folders, so anything the window writes
    // there stays out of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void copyThenPasteIntoAnotherCollection()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        auto form = openTestWindow(program, fillFirst);
        MainData &data = form->data();
        SeriesNode *quarters = data.Tree.firstNode()->child(0);

        // The script answers the next message box with the first button and records each one
        // asked, so asked().size() counts the boxes shown so far.
        EpicMessageScript script;
        script.answer(EpicButton1);
        form->selectTreeNode(quarters);
        form->DragNode = quarters;
        QVERIFY(form->CopyNode->isEnabled());
        form->CopyNode->trigger();
        // Quarters with Washington and State quarters make the 3 folders; Washington's two coins
        // and the state quarter make the 3 coins.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().front().Messagetext,
                 QStringLiteral("3 folders and 3 coins were copied to the clipboard."));
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasFormat(QString::fromLatin1(QVClipBoardFormat)));

        // The second collection opened in the same window.
        QVERIFY(readCollection(data, secondCollection()).ok);
        // The root is taken only after readCollection has replaced the data and the window's tree
        // has been reset, so it belongs to the tree the paste goes into.
        form->resetSeriesTree();
        SeriesNode *root = data.Tree.firstNode();
        form->selectTreeNode(root->child(0));
        // A collection just read is unmodified, so the DataModified check at the end shows that
        // the paste itself marked the change.
        QVERIFY(!data.DataModified);

        script.answer(EpicButton1);
        form->PasteNode->trigger();
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().back().Messagetext,
                 QStringLiteral("3 folders pasted from clipboard.\r3 coins pasted from clipboard."));
        // Dimes was selected, yet the block lands as the root's second child, after Dimes rather
        // than under it.
        QCOMPARE(root->childCount(), 2);
        SeriesNode *pasted = root->child(1);
        QCOMPARE(pasted->text, QStringLiteral("Quarters"));
        QCOMPARE(pasted->childCount(), 2);
        QCOMPARE(pasted->child(0)->text, QStringLiteral("Washington"));
        // The counts add up: Washington 2, Quarters 2 + 1 = 3, and the root 1 from Dimes + 3 = 4,
        // matching the four coins in CoinList.
        QCOMPARE(pasted->child(0)->info.EntryCount, 2);
        QCOMPARE(pasted->info.EntryCount, 3);
        QCOMPARE(root->info.EntryCount, 4);
        QCOMPARE(data.CoinList.size(), std::size_t(4));
        // The coin holding 2, a number the collection holds, took 3; so the one holding 3 took 4.
        QList<qint32> numbers;
        for (const auto &held : data.CoinList)
            numbers.append(held->Inventory);
        // CoinList keeps the Dimes coin first, then the pasted coins in block order: Washington's
        // 1 unchanged, its 2 moved to 3, and the state quarter's 3 moved on to 4.
        QCOMPARE(numbers, (QList<qint32>{2, 1, 3, 4}));
        // The model shows the new rows with their counts.
        SeriesTreeModel *model = form->seriesTreeModel();
        QCOMPARE(model->rowCount(model->indexOf(root)), 2);
        QCOMPARE(model->rowCount(model->indexOf(pasted)), 2);
        QVERIFY(data.DataModified);
    }

    void damagedBlockIsRefused()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        auto form = openTestWindow(program, fillFirst);
        MainData &data = form->data();
        QList<SeriesNode *> folders;
        QList<const tCoinInfo *> coins;
        CollectSubtree(data, data.Tree.firstNode()->child(0), folders, coins);
        // The Quarters subtree is written as a clipboard block and its last 20 bytes are cut off,
        // so the block cannot be read whole.
        QByteArray bytes = CopyListstoClipBoard(folders, coins);
        bytes.chop(20);
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(QVClipBoardFormat), bytes);
        QGuiApplication::clipboard()->setMimeData(mime);

        EpicMessageScript script;
        script.answer(EpicButton1);
        form->selectTreeNode(data.Tree.firstNode());
        form->PasteNode->trigger();
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().front().Messagetext,
                 QStringLiteral("The clipboard data could not be read. Nothing was pasted."));
        // Nothing changed: there are still 4 coins, the 5 series of fillFirst, and an unmodified
        // collection.
        QCOMPARE(data.CoinList.size(), std::size_t(4));
        QCOMPARE(data.Tree.nodeCount(), 5);
        QVERIFY(!data.DataModified);
    }

    // A paste runs its reading and planning in turns; Escape stops it between two turns, and a
    // stopped paste changes nothing. Turns of no length make a small paste take several.
    void escapeStopsThePaste_data()
    {
        QTest::addColumn<int>("blockCoins");
        QTest::addColumn<int>("collectionCoins");
        QTest::addColumn<bool>("escape");
        // Each row makes one stage long through a large count, 200 coins in the block or 1100 in
        // the open collection, so the Escape posted before the paste is handled while that stage
        // is still running.
        QTest::newRow("stopped while reading") << 200 << 0 << true;
        QTest::newRow("stopped while planning") << 3 << 1100 << true;
        QTest::newRow("not stopped") << 200 << 1100 << false;
    }
    void escapeStopsThePaste()
    {
        QFETCH(int, blockCoins);
        QFETCH(int, collectionCoins);
        QFETCH(bool, escape);
        // Zero-length turns split even a small paste into several turns. The guard passes -1 back
        // when the test leaves, including when a failed check returns early.
        WorkInTurns::setTurnMillisecondsForTests(0);
        const auto normalTurns = qScopeGuard([] { WorkInTurns::setTurnMillisecondsForTests(-1); });
        QTemporaryDir program;
        QVERIFY(program.isValid());
        // The window's collection is fillFirst plus collectionCoins more Lincoln cents, with years
        // cycling through 1910 to 1959 and inventory numbers from 100 up.
        auto form = openTestWindow(program, [collectionCoins](MainData &data) {
            fillFirst(data);
            SeriesNode *lincoln = data.Tree.firstNode()->child(1);
            for (int i = 0; i < collectionCoins; ++i)
                coin(data, lincoln, 1910 + i % 50, 100 + i);
        });
        MainData &data = form->data();
        {
            // The source collection is built separately. Extras start at i = 3 so that, with
            // Washington's 2 coins and the state quarter, the block holds exactly blockCoins
            // coins, for example 3 + 197 = 200.
            MainData source;
            fillFirst(source);
            SeriesNode *washington = source.Tree.firstNode()->child(0)->child(0);
            for (int i = 3; i < blockCoins; ++i)
                coin(source, washington, 1932, 10 + i);
            QList<SeriesNode *> folders;
            QList<const tCoinInfo *> coins;
            CollectSubtree(source, source.Tree.firstNode()->child(0), folders, coins);
            auto *mime = new QMimeData;
            mime->setData(QString::fromLatin1(QVClipBoardFormat), CopyListstoClipBoard(folders, coins));
            QGuiApplication::clipboard()->setMimeData(mime);
        }
        form->selectTreeNode(data.Tree.firstNode());
        const std::size_t coinsBefore = data.CoinList.size();
        const int seriesBefore = data.Tree.nodeCount();
        const qint32 highestBefore = data.MaxInventory;

        EpicMessageScript script;
        script.answer(EpicButton1);
        // The posted Escape waits in the event queue and reaches the tree view only when the paste
        // lets events run between its turns.
        if (escape)
            QCoreApplication::postEvent(form->TreeView1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        form->PasteNode->trigger();
        if (escape) {
            // A stopped paste shows no message and leaves the coins, the series, MaxInventory, the
            // root's count and the modified flag as they were.
            QCOMPARE(script.asked().size(), 0);
            QCOMPARE(data.CoinList.size(), coinsBefore);
            QCOMPARE(data.Tree.nodeCount(), seriesBefore);
            QCOMPARE(data.MaxInventory, highestBefore);
            QCOMPARE(data.Tree.firstNode()->info.EntryCount, qint32(coinsBefore));
            QVERIFY(!data.DataModified);
        } else {
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(data.CoinList.size(), coinsBefore + std::size_t(blockCoins));
            QVERIFY(data.DataModified);
        }
        QVERIFY(!WorkInTurns::running());
    }

    void gridMenuCopiesTheChosenCoins()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        auto form = openTestWindow(program, fillFirst);
        MainData &data = form->data();
        SeriesNode *washington = data.Tree.firstNode()->child(0)->child(0);
        form->selectTreeNode(washington);
        // Processing events lets the coin sheet fill CurrCoinList with Washington's two coins.
        form->PageControl1->setCurrentWidget(form->CoinsSheet);
        QCoreApplication::processEvents();
        QCOMPARE(data.CurrCoinList.size(), 2);
        // Clearing first makes sure the format found later was put there by the grid's copy.
        QGuiApplication::clipboard()->clear();

        EpicMessageScript script;
        CoinGridView *grid = form->CoinGrid;
        // Row 1 is made current and right-clicked at its cell centre, which must open the grid
        // menu; the menu is then closed and the copy action is triggered directly.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        const QRect row = grid->visualRect(grid->model()->index(1, 1));
        QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
        QVERIFY(form->CoinGridMenu->isVisible());
        form->CoinGridMenu->close();
        form->MA_CopyCoinGrid->trigger();
        QVERIFY(script.asked().isEmpty());
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasFormat(QString::fromLatin1(QVClipBoardFormat)));
        ClipBlock block;
        QVERIFY(readClipBlock(mime->data(QString::fromLatin1(QVClipBoardFormat)), block));
        // The block holds only the coin of the current row: no folders and one coin.
        QCOMPARE(block.folderCount, 0);
        QCOMPARE(block.coinCount, 1);

        // Nothing opens on the title row.
        QTest::mousePress(grid->horizontalHeader()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        // A press on the header viewport, rather than on a cell, opens no menu.
        QVERIFY(!form->CoinGridMenu->isVisible());
    }
};

QTEST_MAIN(TestClipboardWindow)
#include "test_clipboard_window.moc"
