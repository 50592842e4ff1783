// Copying series and coins to the clipboard block and pasting a block into a collection.
#include "collection/clipboard_transfer.h"
#include "collection/collection_file.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "collection/series_pictures.h"
#include "collection/series_tree.h"
#include "collection/typed_stream.h"
#include "test_collection.h"

#include <QRandomGenerator>
#include <QTest>

#include <map>

namespace {

// The coin is owned by data.CoinList. The returned pointer stays valid while that element is kept,
// since the list holds unique_ptrs. MaxInventory follows the highest number added, so numbers
// assigned later start above it.
tCoinInfo *addCoin(MainData &data, SeriesNode *node, qint32 year, qint32 inventory)
{
    auto coin = std::make_unique<tCoinInfo>();
    coin->CoinType = node->info.CoinType;
    coin->Year = year;
    coin->Inventory = inventory;
    coin->Folder = node;
    addToEntryCount(node, 1);
    data.MaxInventory = std::max(data.MaxInventory, inventory);
    data.CoinList.push_back(std::move(coin));
    return data.CoinList.back().get();
}

// Entire Collection (1) > Coins (7000) > Ab (7001) > three sub-series 7002-7004, and a second
// folder holding 7000 again further down (Other (7100) > Coins (7000)).
struct Sample {
    // Holds every series and coin that the node pointers below refer to. The pointers are only
    // valid while this Sample lives.
    MainData data;
    SeriesNode *root = nullptr;
    SeriesNode *coins = nullptr;
    SeriesNode *ab = nullptr;
    SeriesNode *other = nullptr;
    SeriesNode *coinsAgain = nullptr;

    // Gives ten coins. The three sub-series hold 100+10i+c, e.g. i=2, c=1 gives 121, so 100-102,
    // 110-112 and 120-122, and Ab holds 99. MaxInventory ends at 122. Other/Coins starts empty.
    Sample()
    {
        root = addSeries(data, nullptr, QStringLiteral("Entire Collection"), 1);
        coins = addSeries(data, root, QStringLiteral("Coins"), 7000);
        ab = addSeries(data, coins, QStringLiteral("Ab"), 7001);
        for (int i = 0; i < 3; ++i) {
            SeriesNode *sub = addSeries(data, ab, QStringLiteral("Sub %1").arg(i), 7002 + i);
            for (int c = 0; c < 3; ++c)
                addCoin(data, sub, 1990 + c, 100 + i * 10 + c);
        }
        addCoin(data, ab, 1999, 99);
        other = addSeries(data, root, QStringLiteral("Other"), 7100);
        coinsAgain = addSeries(data, other, QStringLiteral("Coins"), 7000);
    }

    // Encodes the node's subtree, its folders and the coins in them, the way a copy does.
    QByteArray copyOf(SeriesNode *node) const
    {
        QList<SeriesNode *> folders;
        QList<const tCoinInfo *> coinList;
        CollectSubtree(data, node, folders, coinList);
        return CopyListstoClipBoard(folders, coinList);
    }
};

// Reads, plans and applies in that order. A block that fails to read returns an empty PasteResult
// before planning starts, so data is left as it was.
PasteResult paste(MainData &data, const QByteArray &bytes, SeriesNode *selected, bool reuse = false,
                  QString *error = nullptr)
{
    ClipBlock block;
    if (!readClipBlock(bytes, block, error))
        return {};
    return applyPaste(data, planPaste(data, std::move(block), selected, reuse));
}

// One folder and one coin as the exact-bytes sample has them.
QByteArray sampleBlock(MainData &data)
{
    SeriesNode *root = addSeries(data, nullptr, QStringLiteral("Entire Collection"), 1);
    SeriesNode *ab = addSeries(data, root, QStringLiteral("Ab"), 7001);
    ab->info.FaceValue = 3;
    ab->info.Measure1 = 19.05f;
    ab->info.Themes = 5;
    tCoinInfo coin;
    coin.CoinType = 7001;
    coin.Year = 1999;
    coin.Mint = QStringLiteral("D");
    coin.Grade = -1;
    coin.Have = 1;
    coin.Purchased = 40000;
    coin.PurchasePrice = Currency::fromDouble(1.50);
    coin.Inventory = 12;
    coin.User1 = true;
    return CopyListstoClipBoard({ab}, {&coin});
}

// The collection as its file would hold it, with the run-time values a paste may change.
QByteArray snapshot(const MainData &data)
{
    QByteArray bytes = collectionBytes(data);
    data.Tree.forEachPreOrder([&bytes](SeriesNode *node) { bytes += QByteArray::number(node->info.EntryCount) + ','; });
    bytes += QByteArray::number(data.MaxInventory);
    bytes += data.DataModified ? "m" : "-";
    return bytes;
}

} // namespace

class TestClipboardTransfer : public QObject
{
    Q_OBJECT

private slots:
    void exactBytes()
    {
        MainData data;
        const QByteArray bytes = sampleBlock(data);
        // Fixes the exact encoding of the sample: its length and its first and last bytes.
        QCOMPARE(bytes.size(), 168);
        QCOMPARE(bytes.left(14), QByteArray::fromHex("010201020106024162020103591B"));
        QCOMPARE(bytes.right(10), QByteArray::fromHex("08080809120000000000"));

        // Without the list end the block still reads whole.
        for (const QByteArray &block : {bytes, bytes.chopped(1)}) {
            ClipBlock read;
            QString error;
            QVERIFY2(readClipBlock(block, read, &error), qPrintable(error));
            QCOMPARE(read.folderCount, 1);
            QCOMPARE(read.coinCount, 1);
            QCOMPARE(read.folders.front().text, QStringLiteral("Ab"));
            QCOMPARE(read.folders.front().ParentFolder, 1);
            QCOMPARE(read.folders.front().info.Measure1, 19.05f);
            QCOMPARE(read.folders.front().info.Themes, 5);
            const tCoinInfo &coin = *read.coins.front();
            QCOMPARE(coin.Mint, QStringLiteral("D"));
            QCOMPARE(coin.Grade, -1);
            QCOMPARE(coin.PurchasePrice, Currency::fromDouble(1.50));
            QCOMPARE(coin.Inventory, 12);
            QVERIFY(coin.User1);
        }
    }

    // Each row names a starting node and the message its copy gives.
    void copyMessages_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        // Ab plus its three sub-folders makes 4. The nine sub-series coins plus Ab's own coin make
        // 10.
        QTest::newRow("a folder with three sub-folders")
            << "ab" << QStringLiteral("4 folders and 10 coins were copied to the clipboard.");
        QTest::newRow("a folder without sub-folders")
            << "sub" << QStringLiteral("1 folder and 3 coins were copied to the clipboard.");
        // The root is never copied as a folder, so 0 folders, though its subtree's ten coins still
        // count.
        QTest::newRow("the root") << "root" << QStringLiteral("0 folders and 10 coins were copied to the clipboard.");
        QTest::newRow("one of each") << "one" << QStringLiteral("1 folder and 1 coin were copied to the clipboard.");
    }
    void copyMessages()
    {
        QFETCH(QString, which);
        QFETCH(QString, message);
        Sample s;
        // "sub" and "one" fall through to Ab's first sub-series. "one" is then replaced below.
        SeriesNode *node = which == "ab" ? s.ab : which == "root" ? s.root : s.ab->child(0);
        // Other/Coins starts empty, so one added coin gives the one-folder, one-coin case and
        // tests the singular wording.
        if (which == "one") {
            addCoin(s.data, s.coinsAgain, 2000, 500);
            node = s.coinsAgain;
        }
        QList<SeriesNode *> folders;
        QList<const tCoinInfo *> coins;
        CollectSubtree(s.data, node, folders, coins);
        QCOMPARE(copyMessage(folders.size(), coins.size(), ClipboardWords{}), message);
        // Copying the root must still leave the root itself out of the folder list.
        QVERIFY(!folders.contains(s.root));
        // Parents come before their children.
        for (qsizetype i = 0; i < folders.size(); ++i)
            if (folders[i]->parent() && folders.contains(folders[i]->parent()))
                QVERIFY(folders.indexOf(folders[i]->parent()) < i);
    }

    // The chosen coins are the selected ones plus the current row (list[3]). They come back in
    // grid order, not in the order they were marked.
    void gridChoice()
    {
        Sample s;
        QList<tCoinInfo *> list;
        for (const auto &coin : s.data.CoinList)
            list.append(coin.get());
        list[5]->selected = true;
        list[1]->selected = true;
        const QList<const tCoinInfo *> chosen = gridCopySelection(list, list[3]);
        QCOMPARE(chosen, (QList<const tCoinInfo *>{list[1], list[3], list[5]}));
    }

    // Ab and its first sub-series already exist here, so no node is added. The copied coins go
    // back into the existing 7002 folder even though Other is selected.
    void pasteIntoSameCollection()
    {
        Sample s;
        QList<SeriesNode *> folders{s.ab, s.ab->child(0)};
        QList<const tCoinInfo *> coins;
        for (int i = 0; i < 3; ++i)
            coins.append(s.data.CoinList[std::size_t(i)].get());
        const QByteArray bytes = CopyListstoClipBoard(folders, coins);
        const int nodes = s.data.Tree.nodeCount();
        const qint32 before = s.data.MaxInventory;
        const PasteResult result = paste(s.data, bytes, s.other);
        QCOMPARE(s.data.Tree.nodeCount(), nodes);
        QVERIFY(result.addedFolders.isEmpty());
        QCOMPARE(result.coinsAdded, 3);
        QCOMPARE(s.data.CoinList.size(), std::size_t(13));
        // The pasted numbers 100-102 are already held, so each gets the next new number: 123, 124,
        // 125.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(s.data.CoinList[10 + std::size_t(i)]->Inventory, before + 1 + i);
        QCOMPARE(s.data.CoinList[10]->Folder, s.ab->child(0));
        QCOMPARE(pasteMessage(result.folderCount, result.coinCount, ClipboardWords{}),
                 QStringLiteral("2 folders pasted from clipboard.\r3 coins pasted from clipboard."));
        QVERIFY(s.data.DataModified);
    }

    // No folder has type 424242. The coin is counted as read but not added.
    void droppedCoinStillCounted()
    {
        Sample s;
        tCoinInfo stray;
        stray.CoinType = 424242;
        const PasteResult result = paste(s.data, CopyListstoClipBoard({}, {&stray}), s.root);
        QCOMPARE(result.coinCount, 1);
        QCOMPARE(result.coinsAdded, 0);
        QCOMPARE(s.data.CoinList.size(), std::size_t(10));
    }

    void itemNumbers_data()
    {
        QTest::addColumn<QList<qint32>>("pasted");
        QTest::addColumn<QList<qint32>>("expected");
        // The sample holds 99, 100-102, 110-112, 120-122: MaxInventory 122.
        QTest::newRow("0 kept while no coin holds it") << QList<qint32>{0} << QList<qint32>{0};
        // The first 0 is kept; the second would repeat a number just pasted, so it gets 123.
        QTest::newRow("a second 0 gets a number") << QList<qint32>{0, 0} << QList<qint32>{0, 123};
        QTest::newRow("an unused 77 kept") << QList<qint32>{77} << QList<qint32>{77};
        QTest::newRow("two pasted 77s") << QList<qint32>{77, 77} << QList<qint32>{77, 123};
        QTest::newRow("a held number replaced") << QList<qint32>{100} << QList<qint32>{123};
        // A kept number raises MaxInventory as its coin is pasted: the next new number passes it.
        QTest::newRow("kept above the highest")
            << QList<qint32>{500, 100, 501} << QList<qint32>{500, 501, 502};
    }
    void itemNumbers()
    {
        QFETCH(QList<qint32>, pasted);
        QFETCH(QList<qint32>, expected);
        Sample s;
        // The list is sized once and not grown afterwards, so the addresses taken below stay
        // valid.
        QList<tCoinInfo> coins(pasted.size());
        QList<const tCoinInfo *> pointers;
        for (qsizetype i = 0; i < pasted.size(); ++i) {
            coins[i].CoinType = 7001;
            coins[i].Inventory = pasted[i];
            pointers.append(&coins[i]);
        }
        paste(s.data, CopyListstoClipBoard({}, pointers), s.root);
        QList<qint32> got;
        // The sample's ten coins come first, so the pasted coins start at index 10.
        for (std::size_t i = 10; i < s.data.CoinList.size(); ++i)
            got.append(s.data.CoinList[i]->Inventory);
        QCOMPARE(got, expected);
        QCOMPARE(s.data.MaxInventory, std::max(122, *std::max_element(got.begin(), got.end())));
        // A later new coin never takes a pasted number.
        const qint32 next = s.data.AssignInventory(false);
        QVERIFY(!got.contains(next));
    }

    void placementAndCounts()
    {
        // A folder whose parent is 7000 goes last below the last 7000 in tree order, whatever
        // is selected; its coins count in it and every folder above it.
        Sample s;
        MainData source;
        SeriesNode *sroot = addSeries(source, nullptr, QStringLiteral("All"), 1);
        SeriesNode *scoins = addSeries(source, sroot, QStringLiteral("Coins"), 7000);
        SeriesNode *fresh = addSeries(source, scoins, QStringLiteral("Fresh"), 8001);
        SeriesNode *below = addSeries(source, fresh, QStringLiteral("Below"), 8002);
        below->info.CoinShape = 5;
        for (int i = 0; i < 3; ++i)
            addCoin(source, below, 2001 + i, 1 + i);
        QList<SeriesNode *> folders;
        QList<const tCoinInfo *> coins;
        // Collecting from 7000 includes that folder. Since the target already has a 7000, only
        // Fresh and Below are added.
        CollectSubtree(source, scoins, folders, coins);
        const PasteResult result = paste(s.data, CopyListstoClipBoard(folders, coins), s.ab->child(1));
        QCOMPARE(result.addedFolders.size(), 2);
        SeriesNode *placed = result.addedFolders[0];
        QCOMPARE(placed->parent(), s.coinsAgain);
        QCOMPARE(placed->text, QStringLiteral("Fresh"));
        QCOMPARE(result.addedFolders[1]->parent(), placed);
        QCOMPARE(result.addedFolders[1]->info.CoinShape, quint8(5));
        // The source never set a grade scale, so the pasted folder has 0.
        QCOMPARE(result.addedFolders[1]->info.GradeScale, quint8(0));
        QCOMPARE(result.addedFolders[1]->info.EntryCount, 3);
        QCOMPARE(placed->info.EntryCount, 3);
        QCOMPARE(s.coinsAgain->info.EntryCount, 3);
        QCOMPARE(s.other->info.EntryCount, 3);
        // Ten sample coins plus the three pasted ones.
        QCOMPARE(s.root->info.EntryCount, 13);
        QCOMPARE(s.coins->info.EntryCount, 10); // the first 7000 is not the one placed under
        // A pasted folder gets the same picture as any series node, and the same picture when
        // selected.
        QCOMPARE(placed->imageIndex, SeriesPicture(*placed, s.data.Alternate));
        QCOMPARE(placed->selectedIndex, placed->imageIndex);
    }

    void coinsCountInFirstFolder()
    {
        // +1 per pasted coin on 7001, 7000 and the root.
        Sample s;
        const int ab = s.ab->info.EntryCount;
        const int coins = s.coins->info.EntryCount;
        const int root = s.root->info.EntryCount;
        QList<tCoinInfo> pasted(3);
        QList<const tCoinInfo *> pointers;
        for (tCoinInfo &coin : pasted) {
            coin.CoinType = 7001;
            pointers.append(&coin);
        }
        paste(s.data, CopyListstoClipBoard({}, pointers), s.root);
        QCOMPARE(s.ab->info.EntryCount, ab + 3);
        QCOMPARE(s.coins->info.EntryCount, coins + 3);
        QCOMPARE(s.root->info.EntryCount, root + 3);
    }

    // Folder 9000 is absent from the target. The top pasted folder therefore goes under the
    // selected folder as its last child, and its own child stays below it.
    void orphanFolderGoesBelowSelected()
    {
        Sample s;
        MainData source;
        SeriesNode *top = addSeries(source, nullptr, QStringLiteral("Elsewhere"), 9000);
        SeriesNode *orphan = addSeries(source, top, QStringLiteral("Orphan"), 9001);
        addSeries(source, orphan, QStringLiteral("Child"), 9002);
        QList<SeriesNode *> folders;
        QList<const tCoinInfo *> coins;
        CollectSubtree(source, orphan, folders, coins);
        const PasteResult result = paste(s.data, CopyListstoClipBoard(folders, coins), s.other);
        QCOMPARE(result.addedFolders.size(), 2);
        QCOMPARE(result.addedFolders[0]->parent(), s.other);
        QCOMPARE(s.other->child(s.other->childCount() - 1), result.addedFolders[0]);
        QCOMPARE(result.addedFolders[1]->parent(), result.addedFolders[0]);
    }

    // The target has two user-defined fields. Each pasted UDFstring is fitted to two
    // comma-separated values: "a,b,c" is cut to "a,b" and "x" gains an empty second value.
    void userFieldsFitTheTarget()
    {
        Sample s;
        for (int i = 0; i < 2; ++i)
            s.data.UDFlist.push_back(std::make_unique<tUDFfield>());
        QList<tCoinInfo> coins(2);
        coins[0].CoinType = coins[1].CoinType = 7001;
        coins[0].UDFstring = QStringLiteral("a,b,c");
        coins[1].UDFstring = QStringLiteral("x");
        paste(s.data, CopyListstoClipBoard({}, {&coins[0], &coins[1]}), s.root);
        QCOMPARE(s.data.CoinList[10]->UDFstring, QStringLiteral("a,b"));
        QCOMPARE(s.data.CoinList[11]->UDFstring, QStringLiteral("x,"));
    }

    void dateVarietyKeepsTheShownForm()
    {
        // Written packed under one short-date format, pasted under another: the pasted coin
        // holds the date as the second format shows it.
        Sample s;
        tCoinInfo coin;
        coin.CoinType = 7001;
        setShortDateFormat(QStringLiteral("M/d/yyyy"));
        coin.Variety = QStringLiteral("7/4/1976");
        const QByteArray bytes = CopyListstoClipBoard({}, {&coin});
        // The block must contain this marker, showing the Variety was stored in the packed date
        // form, not as plain text.
        QVERIFY(bytes.contains("\\d/"));
        setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
        paste(s.data, bytes, s.root);
        // Resets the format so the test functions that follow run under the default again.
        setShortDateFormat(QString());
        QCOMPARE(s.data.CoinList.back()->Variety, QStringLiteral("04.07.1976"));
    }

    void damagedBlockChangesNothing()
    {
        // A block cut inside its second coin: nothing of it is added, the collection unmarked.
        Sample s;
        QList<SeriesNode *> folders;
        QList<const tCoinInfo *> coins;
        CollectSubtree(s.data, s.ab, folders, coins);
        // Ab's subtree with only its first two coins, both in the first sub-series.
        const QByteArray whole = CopyListstoClipBoard(folders, coins.mid(0, 2));
        MainData target;
        SeriesNode *root = addSeries(target, nullptr, QStringLiteral("All"), 1);
        addSeries(target, root, QStringLiteral("Coins"), 7000);
        const QByteArray before = snapshot(target);
        QString error;
        // Cutting the last ten bytes ends the block inside the second coin.
        const PasteResult result = paste(target, whole.left(whole.size() - 10), root, false, &error);
        QVERIFY(!error.isEmpty());
        QCOMPARE(result.coinCount, 0);
        QCOMPARE(snapshot(target), before);
        QCOMPARE(target.Tree.nodeCount(), 2);

        // The whole block pastes: four folders, two coins.
        const PasteResult whole2 = paste(target, whole, root);
        QCOMPARE(whole2.addedFolders.size(), 4);
        QCOMPARE(whole2.coinsAdded, 2);
        QVERIFY(target.DataModified);
    }

    void hostileCounts()
    {
        // Counts far beyond the bytes are refused before anything is reserved.
        QByteArray bytes;
        // The block has only the two counts, both the largest qint32, and no records after them.
        TypedWriter out(bytes);
        out.writeListBegin();
        out.writeInteger(0x7FFFFFFF);
        out.writeInteger(0x7FFFFFFF);
        ClipBlock block;
        QString error;
        QVERIFY(!readClipBlock(bytes, block, &error));
        QVERIFY(!error.isEmpty());
        // A refused block leaves the output empty as well as returning false.
        QVERIFY(block.folders.empty());
    }

    // Every truncation of a sample and seeded mutations: the paste is whole or the collection
    // unchanged; afterwards every coin sits in a folder with its number, the counts are exact and
    // no item number is held twice that was not before.
    void robustness()
    {
        Sample source;
        const QByteArray whole = source.copyOf(source.coins);
        // A fixed seed makes the mutated blocks the same on every run.
        QRandomGenerator random(4711);
        QList<QByteArray> blocks;
        // Every prefix from the empty block up to one byte short of the whole.
        for (qsizetype n = 0; n < whole.size(); ++n)
            blocks.append(whole.left(n));
        for (int i = 0; i < 400; ++i) {
            QByteArray mutated = whole;
            // One to four random bytes changed per copy. A change may land on the same position
            // twice.
            const int changes = 1 + int(random.bounded(4));
            for (int c = 0; c < changes; ++c)
                mutated[random.bounded(mutated.size())] = char(random.bounded(256));
            blocks.append(mutated);
        }
        for (const QByteArray &block : blocks) {
            MainData target;
            SeriesNode *root = addSeries(target, nullptr, QStringLiteral("All"), 1);
            SeriesNode *coins = addSeries(target, root, QStringLiteral("Coins"), 7000);
            // Two coins with numbers 100 and 101 are already present, so pasted numbers can
            // collide with them.
            addCoin(target, coins, 1980, 100);
            addCoin(target, coins, 1981, 101);
            const QByteArray before = snapshot(target);
            QString error;
            ClipBlock read;
            // A block that cannot be read must give an error and leave the target byte for byte as
            // it was.
            if (!readClipBlock(block, read, &error)) {
                QVERIFY(!error.isEmpty());
                QCOMPARE(snapshot(target), before);
                continue;
            }
            applyPaste(target, planPaste(target, std::move(read), coins, false));
            // Counts rebuilt from scratch by walking up from each coin's folder. Nodes without
            // coins read as 0 through map's operator[].
            std::map<const SeriesNode *, int> counts;
            QSet<qint32> numbers;
            for (const auto &coin : target.CoinList) {
                QVERIFY(coin->Folder);
                // A coin may only sit in a folder of its own coin type.
                QCOMPARE(coin->Folder->info.CoinType, coin->CoinType);
                for (const SeriesNode *n = coin->Folder; n; n = n->parent())
                    ++counts[n];
                QVERIFY2(!numbers.contains(coin->Inventory), "an item number held twice");
                numbers.insert(coin->Inventory);
            }
            target.Tree.forEachPreOrder(
                [&](SeriesNode *node) { QCOMPARE(node->info.EntryCount, counts[node]); });
        }
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestClipboardTransfer)
#include "test_clipboard_transfer.moc"
