// The collection database file: layout, versions, tree rebuild, backups and bad input.
#include "collection/collection_file.h"
#include "collection_fixture.h"
#include "collection/typed_stream.h"
#include "foundation/clock.h"
#include "platform/folders.h"
#include "synthetic_collection.h"
#include "test_folders.h"

#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records which steps ran, and answers the save dialog.
class RecordingSteps : public CollectionSteps
{
public:
    // Names of the steps in the order they were called. The save tests compare the whole list to
    // see which steps ran and in what order.
    QStringList calls;
    QString answer; // empty: the dialog is cancelled
    // The first list handed to addBoxItems, so the load test can check that a load fills it.
    QStringList stored;

    // Logs the dialog. With an empty answer it returns false and leaves chosen untouched, which
    // the save tests treat as a cancel. Otherwise it hands back answer as the chosen path.
    bool chooseSaveFile(const QString &, const QString &, QString &chosen) override
    {
        calls << QStringLiteral("dialog");
        if (answer.isEmpty())
            return false;
        chosen = answer;
        return true;
    }
    // Record and cleanup only log. This lets a test tell whether a save reached the record step
    // and whether cleanup is still offered after a failure.
    void recordLastFile() override { calls << QStringLiteral("record"); }
    void offerPictureCleanup() override { calls << QStringLiteral("cleanup"); }
    // Keeps only the first list; the second argument is ignored.
    void addBoxItems(const QStringList &s, const QStringList &) override { stored = s; }
};

// Records every step a load calls, in order.
class LoadOrderSteps : public CollectionSteps
{
public:
    // One entry per overridden step. Steps not overridden here leave no trace, so the expected
    // sequences in loadRunsItsStepsInOrder name only these steps.
    QStringList calls;

    void repaint() override { calls << QStringLiteral("repaint"); }
    void captionChanged() override { calls << QStringLiteral("caption"); }
    void themesChanged() override { calls << QStringLiteral("themes"); }
    void userFieldsChanged() override { calls << QStringLiteral("fields"); }
    void findSpecialSeries() override { calls << QStringLiteral("special series"); }
    void collectionReplaced() override { calls << QStringLiteral("replaced"); }
    void addBoxItems(const QStringList &, const QStringList &) override { calls << QStringLiteral("boxes"); }
    void collectionLoaded() override { calls << QStringLiteral("loaded"); }
    void placeStatusBar() override { calls << QStringLiteral("status bar"); }
    void offerNewCoinTypes() override { calls << QStringLiteral("new types"); }
    void favoritesChanged() override { calls << QStringLiteral("favorites"); }
};

// Flattens the tree into one string per node in pre-order: two spaces per level, then the text,
// coin type and entry count. A level-1 node "United States" of type 1000 holding 2 entries gives "
// United States:1000(2)". Comparing two such lists checks structure, order and counts in one step.
QStringList treeShape(const MainData &data)
{
    QStringList shape;
    data.Tree.forEachPreOrder([&shape](SeriesNode *n) {
        shape << QStringLiteral("%1%2:%3(%4)")
                     .arg(QString(n->level() * 2, QLatin1Char(' ')), n->text)
                     .arg(n->info.CoinType)
                     .arg(n->info.EntryCount);
    });
    return shape;
}

// Each entry gives a name, the series number and the number of its parent. Entire Collection has
// parent 0, United States and Canada sit under it, and Cents sits under United States.
const QList<SeriesSpec> kSmallTree = {
    {"Entire Collection", 1, 0}, {"United States", 1000, 1}, {"Cents", 1001, 1000},
    {"Canada", 2000, 1}};

} // namespace

class TestCollectionFile : public QObject
{
    Q_OBJECT

private slots:
    // m_dir must be valid before useTestFolders receives it, because every DataFolder() use below
    // depends on that call.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTestFolders(m_dir);
    }

    // Runs before each test. Clearing the data folder makes the backup slots start empty. Fixing
    // the clock gives backupSlot a known "today" for file times set relative to Clock::now().
    void init()
    {
        QDir(DataFolder()).removeRecursively();
        Clock::setNowForTests(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    }

    void writtenFileReadsBackToTheSameCollectionAndBytes()
    {
        MainData original;
        makeSyntheticCollection(original, 600, 40, 7);
        // The grade title and the theme name (with its accented letter) are set away from their
        // defaults, so the round trip shows they are really stored.
        original.GradeTitles3D[1][2][5] = QStringLiteral("Crisp");
        original.ThemeNames[29] = QStringLiteral("Café");
        // Serialises the collection in memory, without touching the disk.
        const QByteArray bytes = collectionBytes(original);

        MainData copy;
        const CollectionLoadResult result = readCollection(copy, bytes);
        QVERIFY2(result.ok, qPrintable(result.error));
        // No coins are dropped, because every synthetic coin belongs to an existing series.
        QCOMPARE(result.droppedCoins, 0);
        // A second write that equals the first byte for byte shows that the read lost or reordered
        // nothing.
        QCOMPARE(collectionBytes(copy), bytes);
        QCOMPARE(treeShape(copy), treeShape(original));
        QCOMPARE(copy.CoinList.size(), original.CoinList.size());
        QCOMPARE(copy.GradeTitles3D[1][2][5], QStringLiteral("Crisp"));
        QCOMPARE(copy.ThemeNames[29], QStringLiteral("Café"));
        QCOMPARE(copy.UDFlist.size(), std::size_t(3));
        QCOMPARE(copy.UDFlist[2]->ID, 3);
        // MaxInventory comes back equal to the 600 coins passed to the maker.
        QCOMPARE(copy.MaxInventory, 600);
        // After the tree rebuild, each coin's Folder must be the node carrying that coin's own
        // type.
        for (const auto &coin : copy.CoinList)
            QCOMPARE(coin->Folder->info.CoinType, coin->CoinType);
        // Spot-checks one coin, index 17, field by field.
        const tCoinInfo &a = *original.CoinList[17];
        const tCoinInfo &b = *copy.CoinList[17];
        QCOMPARE(b.PurchasePrice, a.PurchasePrice);
        QCOMPARE(b.UDFstring, a.UDFstring);
        QCOMPARE(b.Notes, a.Notes);
        QCOMPARE(b.Grade, a.Grade);
    }

    // Each row reads a file of one version. Features a version lacks come back empty or zero:
    // theme 0 is "Bi-metallic", there are no themes, no user field, no other pictures, no sides
    // and no user grade title. A version above 95466, such as 99999, reads like 95466.
    void everyVersionReads_data()
    {
        QTest::addColumn<qint32>("version");
        QTest::addColumn<QString>("theme0");
        QTest::addColumn<qint32>("themes");
        QTest::addColumn<QString>("udf");
        QTest::addColumn<QString>("otherImages");
        QTest::addColumn<int>("sides");
        QTest::addColumn<QString>("userTitle");
        QTest::newRow("95461 base") << 95461 << "Bi-metallic" << 0 << "" << "" << 0 << "";
        QTest::newRow("95462 themes") << 95462 << "Birds of prey" << 5 << "" << "" << 0 << "";
        QTest::newRow("95463 user fields") << 95463 << "Birds of prey" << 5 << "\"Eliasberg sale\"" << "" << 0 << "";
        QTest::newRow("95464 other pictures") << 95464 << "Birds of prey" << 5 << "\"Eliasberg sale\"" << "a.jpg,front" << 0 << "";
        QTest::newRow("95465 shape, two dropped values") << 95465 << "Birds of prey" << 5 << "\"Eliasberg sale\"" << "a.jpg,front" << 8 << "";
        QTest::newRow("95466 grade titles") << 95466 << "Birds of prey" << 5 << "\"Eliasberg sale\"" << "a.jpg,front" << 8 << "Good and v";
        QTest::newRow("newer read as 95466") << 99999 << "Birds of prey" << 5 << "\"Eliasberg sale\"" << "a.jpg,front" << 8 << "Good and v";
    }
    void everyVersionReads()
    {
        QFETCH(qint32, version);
        QFETCH(QString, theme0);
        QFETCH(qint32, themes);
        QFETCH(QString, udf);
        QFETCH(QString, otherImages);
        QFETCH(int, sides);
        QFETCH(QString, userTitle);

        MainData data;
        // The stale title shows how grade titles load: files before 95466 clear it to empty, while
        // 95466 files overwrite it with the stored "Good and v".
        data.GradeTitles3D[0][1][1] = QStringLiteral("stale");
        const CollectionLoadResult result =
            readCollection(data, fileOfVersion(version, kSmallTree, {{1001, 1909, 4}}));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(data.ThemeNames[0], theme0);
        SeriesNode *cents = data.Tree.findByCoinType(1001);
        QVERIFY(cents);
        QCOMPARE(cents->info.Themes, themes);
        QCOMPARE(int(cents->info.CoinSubShape), sides);
        // Face value, obverse picture and favorite flag are expected from every version.
        QCOMPARE(cents->info.FaceValue, 7);
        QCOMPARE(cents->info.Obverse, QStringLiteral("~obv.jpg"));
        QVERIFY(cents->info.Favorite);
        QCOMPARE(data.CoinList.size(), std::size_t(1));
        const tCoinInfo &coin = *data.CoinList.front();
        QCOMPARE(coin.UDFstring, udf);
        QCOMPARE(coin.OtherImages, otherImages);
        QCOMPARE(coin.Purchased, 40000);
        QCOMPARE(coin.PurchasePrice, Currency::fromRaw(125000));
        QVERIFY(coin.SellLock);
        QVERIFY(coin.User1);
        QCOMPARE(data.GradeTitles3D[0][1][1], userTitle);
        // The user field list appears only from version 95463 on.
        QCOMPARE(data.UDFlist.size(), std::size_t(version >= 95463 ? 1 : 0));
        if (version >= 95463)
            QCOMPARE(int(data.UDFlist.front()->BitByte), 1);
        QCOMPARE(data.MaxInventory, 4);
    }

    // A title typed in a script the code page has no form for comes back as question marks.
    void userGradeTitlesLoadInTheCodePage()
    {
        MainData original;
        makeSyntheticCollection(original, 5, 2);
        original.GradeTitles3D[0][1][1] = QStringLiteral("\u03A0\u03BF\u03BB\u03CD \u03BA\u03B1\u03BB\u03CC");
        original.GradeTitles3D[1][3][34] = QStringLiteral("Tr\u00E8s Beau \u20AC 45");
        MainData copy;
        QVERIFY(readCollection(copy, collectionBytes(original)).ok);
        QCOMPARE(copy.GradeTitles3D[0][1][1], QStringLiteral("???? ????"));
        QCOMPARE(copy.GradeTitles3D[1][3][34], QStringLiteral("Tr\u00E8s Beau "));
    }

    void unreadableStartOrVersionKeepsTheCollection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QByteArray older = fileOfVersion(95466, kSmallTree, {});
        older[2] = char(0x5C); // 95466 = 0x174AA; 0x15C.. makes a version below 95461
        // Damage at the very start gives the format error. Versions just outside the range read
        // above give the version error: 95460 fails, and 100000 fails although 99999 loads.
        QTest::newRow("empty file") << QByteArray() << "not an Orrindel database";
        QTest::newRow("no list start") << QByteArray("\x02\x05", 2) << "not an Orrindel database";
        QTest::newRow("version is a string") << QByteArray("\x01\x06\x01x", 4) << "not an Orrindel database";
        QTest::newRow("version 95460") << fileOfVersion(95460, kSmallTree, {}) << "unknown file version";
        QTest::newRow("version 100000") << fileOfVersion(100000, kSmallTree, {}) << "unknown file version";
    }
    void unreadableStartOrVersionKeepsTheCollection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        MainData data;
        // The collection is filled first, so the unchanged shape and coin count below show that a
        // failed read leaves it untouched.
        makeSyntheticCollection(data, 20, 5);
        const QStringList before = treeShape(data);
        const CollectionLoadResult result = readCollection(data, bytes);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        QCOMPARE(treeShape(data), before);
        QCOMPARE(data.CoinList.size(), std::size_t(20));
    }

    void treeIsRebuiltFromTheSeriesRecords_data()
    {
        QTest::addColumn<QList<SeriesSpec>>("series");
        QTest::addColumn<QList<CoinSpec>>("coins");
        QTest::addColumn<QStringList>("shape");
        QTest::addColumn<int>("dropped");

        // Entry counts add up the tree: Entire Collection shows all 4 coins, including the one
        // filed directly under type 1.
        QTest::newRow("pre-order with counts")
            << kSmallTree << QList<CoinSpec>{{1001, 1909}, {1001, 1910}, {2000, 1967}, {1, 2000}}
            << QStringList{"Entire Collection:1(4)", "  United States:1000(2)", "    Cents:1001(2)",
                           "  Canada:2000(1)"}
            << 0;
        // The order of records in the file does not matter: children listed before their parent
        // still end up beneath it.
        QTest::newRow("children listed before their parent")
            << QList<SeriesSpec>{{"Cents", 1001, 1000}, {"Entire Collection", 1, 0}, {"United States", 1000, 1}}
            << QList<CoinSpec>{{1001, 1909}}
            << QStringList{"Entire Collection:1(1)", "  United States:1000(1)", "    Cents:1001(1)"} << 0;
        // Both series of number 50 are built, but the coin joins the first, A, and B stays empty.
        QTest::newRow("duplicate number: coins go to the first built")
            << QList<SeriesSpec>{{"Entire Collection", 1, 0}, {"A", 50, 1}, {"B", 50, 1}}
            << QList<CoinSpec>{{50, 1}}
            << QStringList{"Entire Collection:1(1)", "  A:50(1)", "  B:50(0)"} << 0;
        // The coins of types 777 and 778 match no series. Both are dropped and counted, so only
        // the coin of series 1001 remains.
        QTest::newRow("coin of no series is dropped and counted")
            << kSmallTree << QList<CoinSpec>{{777, 1}, {1001, 2}, {778, 3}}
            << QStringList{"Entire Collection:1(1)", "  United States:1000(1)", "    Cents:1001(1)",
                           "  Canada:2000(0)"}
            << 2;
        // Series whose parent number is absent become top-level nodes after Entire Collection and
        // keep their own sub-series and coins. The expected order puts Other lost before Lost.
        QTest::newRow("orphan keeps its sub-series and coins")
            << QList<SeriesSpec>{{"Entire Collection", 1, 0}, {"Lost", 300, 299}, {"Lost child", 301, 300},
                                 {"Other lost", 400, 399}}
            << QList<CoinSpec>{{301, 1}, {300, 2}, {400, 3}}
            << QStringList{"Entire Collection:1(0)", "Other lost:400(1)", "Lost:300(2)", "  Lost child:301(1)"}
            << 0;
        // A series naming itself as parent becomes a top-level node.
        QTest::newRow("series that is its own parent")
            << QList<SeriesSpec>{{"Entire Collection", 1, 0}, {"Loop", 5, 5}}
            << QList<CoinSpec>{{5, 1}}
            << QStringList{"Entire Collection:1(0)", "Loop:5(1)"} << 0;
        // In a two-series ring, one series goes to the top level and the other beneath it: here B
        // on top, A under B.
        QTest::newRow("two series parents of each other")
            << QList<SeriesSpec>{{"Entire Collection", 1, 0}, {"A", 5, 6}, {"B", 6, 5}}
            << QList<CoinSpec>{}
            << QStringList{"Entire Collection:1(0)", "B:6(0)", "  A:5(0)"} << 0;
        // With C hanging from A, the expected result puts A at the top level with B and C under
        // it.
        QTest::newRow("series below a ring stays below it")
            << QList<SeriesSpec>{{"Entire Collection", 1, 0}, {"A", 5, 6}, {"B", 6, 5}, {"C", 7, 5}}
            << QList<CoinSpec>{{7, 1}}
            << QStringList{"Entire Collection:1(0)", "A:5(1)", "  B:6(0)", "  C:7(1)"} << 0;
        // Here the top node is the series numbered 0. Child, whose parent is 0, is still placed at
        // the top level and not under Zero.
        QTest::newRow("series numbered 0 under the top level")
            << QList<SeriesSpec>{{"Zero", 0, 0}, {"Child", 9, 0}}
            << QList<CoinSpec>{}
            << QStringList{"Zero:0(0)", "Child:9(0)"} << 0;
    }
    void treeIsRebuiltFromTheSeriesRecords()
    {
        QFETCH(QList<SeriesSpec>, series);
        QFETCH(QList<CoinSpec>, coins);
        QFETCH(QStringList, shape);
        QFETCH(int, dropped);

        MainData data;
        const CollectionLoadResult result = readCollection(data, fileOfVersion(95466, series, coins));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(treeShape(data), shape);
        QCOMPARE(result.droppedCoins, dropped);
        // Coins kept equal coins given minus coins dropped.
        QCOMPARE(data.CoinList.size(), std::size_t(coins.size() - dropped));
        // The next save writes every series it read, with the right count.
        MainData again;
        // Reading the saved bytes again gives the same shape, so the repaired tree is what gets
        // written.
        QVERIFY(readCollection(again, collectionBytes(data)).ok);
        QCOMPARE(treeShape(again), shape);
    }

    void orphanKeepsAllItsFields()
    {
        MainData data;
        // The two extra fields set the shape to 5 and the grade scale to 2. Parent 299 does not
        // exist, so this series becomes an orphan.
        QList<SeriesSpec> series{{"Entire Collection", 1, 0}, {"Lost notes", 300, 299, 5, 2}};
        QVERIFY(readCollection(data, fileOfVersion(95466, series, {})).ok);
        SeriesNode *lost = data.Tree.findByCoinType(300);
        QVERIFY(lost && !lost->parent());
        // Becoming an orphan changes only the parent link; every other field read for the series
        // is kept.
        QCOMPARE(lost->info.FaceValue, 7);
        QCOMPARE(int(lost->info.CoinShape), 5);
        QCOMPARE(lost->info.Measure1, 19.05f);
        QCOMPARE(int(lost->info.GradeScale), 2);
        QCOMPARE(lost->imageIndex, 55);
    }

    // The picture index of each node, in pre-order, depends on the Alternate flag. The same five
    // series give different numbers in each row.
    void treePictures_data()
    {
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<QList<int>>("pictures"); // pre-order
        QTest::newRow("alternate") << true << QList<int>{28, 30, 31, 31, 32};
        QTest::newRow("plain") << false << QList<int>{2, 10, 0, 0, 14};
    }
    void treePictures()
    {
        QFETCH(bool, alternate);
        QFETCH(QList<int>, pictures);
        MainData data;
        data.Alternate = alternate;
        QList<SeriesSpec> series{{"Entire Collection", 1, 0}, {"United States", 1000, 1},
                                 {"Cents", 1001, 1000}, {"Canada", 2000, 1}, {"Mine", 5000001, 1}};
        QVERIFY(readCollection(data, fileOfVersion(95466, series, {})).ok);
        QList<int> got;
        data.Tree.forEachPreOrder([&got](SeriesNode *n) {
            // Every node's selected picture must equal its normal picture.
            QCOMPARE(n->selectedIndex, n->imageIndex);
            got << n->imageIndex;
        });
        QCOMPARE(got, pictures);
    }

    void gradeScaleIsMaskedToTwoBits()
    {
        MainData data;
        // A stored grade scale of 0x107 reads back as 3: only the low two bits are kept, since
        // 0x107 & 3 = 3.
        QList<SeriesSpec> series{{"Entire Collection", 1, 0, 0, 0x107}};
        QVERIFY(readCollection(data, fileOfVersion(95466, series, {})).ok);
        QCOMPARE(int(data.Tree.firstNode()->info.GradeScale), 3);
    }

    void backupSlot_data()
    {
        QTest::addColumn<QList<int>>("daysAgo"); // per slot 1..5, -1 for no file
        QTest::addColumn<QString>("slot");
        // Expected rules: a slot written today is reused, with 02 when both 01 and 02 are from
        // today. Otherwise the first empty slot is taken. When all five are full, the oldest is
        // taken, and the lowest number wins a tie.
        QTest::newRow("no backups yet") << QList<int>{-1, -1, -1, -1, -1} << "01";
        QTest::newRow("slots 01 and 02 today: 02 again") << QList<int>{0, 0, -1, -1, -1} << "02";
        QTest::newRow("all five, none today: the oldest") << QList<int>{3, 1, 5, 2, 4} << "03";
        QTest::newRow("oldest on a tie: the lowest") << QList<int>{2, 6, 6, 1, 1} << "02";
        QTest::newRow("01, 02 and 04 from before: first empty") << QList<int>{1, 2, -1, 3, -1} << "03";
        QTest::newRow("today wins over an empty slot") << QList<int>{2, -1, 0, -1, -1} << "03";
    }
    void backupSlot()
    {
        QFETCH(QList<int>, daysAgo);
        QFETCH(QString, slot);
        const QString folder = DataFolder() + QStringLiteral("/Backups");
        QDir().mkpath(folder);
        for (int i = 0; i < 5; ++i) {
            if (daysAgo[i] < 0)
                continue;
            // Slot files are named base_NN.QVD with a two-digit number, so slot 1 is Coins_01.QVD.
            QFile file(QStringLiteral("%1/Coins_%2.QVD").arg(folder).arg(i + 1, 2, 10, QLatin1Char('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            // Flushing before setting the time keeps a buffered write, reaching the disk at close,
            // from overwriting the modification time set next.
            file.flush();
            QVERIFY(file.setFileTime(Clock::now().addDays(-daysAgo[i]), QFileDevice::FileModificationTime));
        }
        // The chosen backup lies in the Backups folder under DataFolder().
        QCOMPARE(BackupFileName(QStringLiteral("Coins.QVD")), QStringLiteral("%1/Coins_%2.QVD").arg(folder, slot));
    }

    void backupNameIsCutAtTheFirstDot()
    {
        // The backup base is the name up to the first dot, so "My.Coins.QVD" becomes "My". A name
        // without a dot is kept whole, and .QVD plus the slot number are always added.
        QCOMPARE(QFileInfo(BackupFileName(QStringLiteral("My.Coins.QVD"))).fileName(), QStringLiteral("My_01.QVD"));
        QCOMPARE(QFileInfo(BackupFileName(QStringLiteral("Plain"))).fileName(), QStringLiteral("Plain_01.QVD"));
    }

    void saveWritesFileAndBackupWithTheSameBytes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("database extension") << "Coins.QVD" << "Coins.QVD";
        // The extension is compared without regard to case: "coins.qvd" is kept as typed and not
        // renamed.
        QTest::newRow("lower-case extension stays that file") << "coins.qvd" << "coins.qvd";
        QTest::newRow("other extension replaced") << "Coins.txt" << "Coins.QVD";
        QTest::newRow("no extension") << "Coins" << "Coins.QVD";
        // A trailing dot counts as an empty extension, which is replaced by .QVD.
        QTest::newRow("trailing dot is an empty extension") << "Coins." << "Coins.QVD";
    }
    void saveWritesFileAndBackupWithTheSameBytes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir out;
        MainData data;
        makeSyntheticCollection(data, 50, 6);
        data.DataModified = true;
        RecordingSteps steps;
        steps.answer = out.filePath(typed);

        // false means this is not an auto-save, so the dialog is asked.
        const CollectionSaveResult result = SaveDataToFile(data, false, steps);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(data.LastFileName, out.filePath(saved));
        QVERIFY(!data.DataModified);
        // A successful save calls the dialog, then record, then cleanup.
        QCOMPARE(steps.calls, QStringList({"dialog", "record", "cleanup"}));
        // Only the saved name exists in the folder. When the extension is replaced, no file is
        // left under the typed name.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{saved});

        QFile file(data.LastFileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes, collectionBytes(data));
        // The backup takes the part before the first dot, in slot 01 because init emptied the
        // backup folder.
        const QString base = saved.section(QLatin1Char('.'), 0, 0);
        QFile backup(DataFolder() + QStringLiteral("/Backups/%1_01.QVD").arg(base));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), bytes);
    }

    void saveThatDoesNotHappen_data()
    {
        QTest::addColumn<bool>("emptyTree");
        QTest::addColumn<QStringList>("calls");
        // An empty tree skips the dialog and only offers cleanup. A cancelled dialog offers
        // cleanup afterwards. Either way the modified mark stays set.
        QTest::newRow("empty tree") << true << QStringList{"cleanup"};
        QTest::newRow("cancelled dialog") << false << QStringList{"dialog", "cleanup"};
    }
    void saveThatDoesNotHappen()
    {
        QFETCH(bool, emptyTree);
        QFETCH(QStringList, calls);
        MainData data;
        if (!emptyTree)
            makeSyntheticCollection(data, 5, 2);
        data.DataModified = true;
        RecordingSteps steps;
        QVERIFY(!SaveDataToFile(data, false, steps).ok);
        QCOMPARE(steps.calls, calls);
        QVERIFY(data.DataModified);
    }

    void autoSaveUsesTheFileNameWithoutDialog()
    {
        QTemporaryDir out;
        MainData data;
        makeSyntheticCollection(data, 5, 2);
        // An auto-save uses LastFileName as given and still writes a backup in slot 01.
        data.LastFileName = out.filePath(QStringLiteral("Auto.QVD"));
        RecordingSteps steps;
        QVERIFY(SaveDataToFile(data, true, steps).ok);
        QVERIFY(!steps.calls.contains(QStringLiteral("dialog")));
        QVERIFY(QFileInfo::exists(data.LastFileName));
        QVERIFY(QFileInfo::exists(DataFolder() + QStringLiteral("/Backups/Auto_01.QVD")));
    }

    void failedSaveKeepsTheNameAndTheModifiedMark()
    {
        QTemporaryDir out;
        MainData data;
        makeSyntheticCollection(data, 5, 2);
        data.LastFileName = out.filePath(QStringLiteral("Coins.QVD"));
        data.DataModified = true;
        RecordingSteps steps;
        // The folder in the answer does not exist, so the file cannot be created.
        steps.answer = out.filePath(QStringLiteral("no such folder/Coins.QVD"));
        const CollectionSaveResult result = SaveDataToFile(data, false, steps);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.startsWith(QStringLiteral("Cannot create file")), qPrintable(result.error));
        // A failed save neither switches LastFileName to the new path nor clears the modified
        // mark.
        QCOMPARE(data.LastFileName, out.filePath(QStringLiteral("Coins.QVD")));
        QVERIFY(data.DataModified);
        QVERIFY(!steps.calls.contains(QStringLiteral("record")));
        // Cleanup is still offered, as the last step.
        QCOMPARE(steps.calls.last(), QStringLiteral("cleanup"));
    }

    void loadFromFileRunsItsSteps()
    {
        QTemporaryDir out;
        MainData saved;
        makeSyntheticCollection(saved, 30, 4);
        QString error;
        const QString path = out.filePath(QStringLiteral("Coins.QVD"));
        // The file to load holds a 30-coin collection.
        QVERIFY(writeFileSafely(path, collectionBytes(saved), &error));

        MainData data;
        data.LastFileName = path;
        data.DataModified = true;
        // State that a load is expected to reset: the modified mark and the list of pictures to
        // delete.
        data.DeletePictureList << QStringLiteral("old.jpg");
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = 2500; // list 2, saved: read again
        data.PriceList.push_back(std::move(entry));
        entry = std::make_unique<tPriceInfo>();
        entry->CoinType = 3100; // list 3, unsaved changes: kept
        data.PriceList.push_back(std::move(entry));
        // Price list 3 is marked as modified, so its entry survives the load while the list 2
        // entry is dropped.
        data.PricesModifiedArray[3] = true;

        RecordingSteps steps;
        const CollectionLoadResult result = LoadDataFromFile(data, steps);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(!data.DataModified);
        QVERIFY(data.DeletePictureList.isEmpty());
        QCOMPARE(data.CoinList.size(), std::size_t(30));
        QCOMPARE(data.PriceList.size(), std::size_t(1));
        QCOMPARE(data.PriceList.front()->CoinType, 3100);
        // The load must hand a non-empty list to addBoxItems.
        QVERIFY(!steps.stored.isEmpty());

        // A missing file fails and leaves the 30 coins just loaded in place.
        data.LastFileName = out.filePath(QStringLiteral("Missing.QVD"));
        QVERIFY(!LoadDataFromFile(data, steps).ok);
        QCOMPARE(data.CoinList.size(), std::size_t(30));
    }

    void loadRunsItsStepsInOrder_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("calls");
        const QByteArray whole = fileOfVersion(95466, kSmallTree, {{1001, 1909}});
        // These steps follow a successful load, and also follow a missing file, a bad version and
        // a cut body. After a bad list start, only the first repaint happens.
        const QStringList after = {"status bar", "new types", "favorites", "repaint"};
        // On a whole file the collection-wide steps run between the first repaint and
        // caption/loaded, before the closing steps.
        QTest::newRow("whole file")
            << whole << true
            << QStringList{"repaint", "themes", "fields", "special series", "replaced", "boxes", "caption", "loaded"}
                   + after;
        QTest::newRow("missing file") << QByteArray() << false << QStringList{"repaint"} + after;
        QTest::newRow("no list start: nothing after the repaint") << QByteArray("\x02\x05", 2) << false
                                                                  << QStringList{"repaint"};
        QTest::newRow("version out of range") << fileOfVersion(95460, kSmallTree, {}) << false
                                              << QStringList{"repaint"} + after;
        // Dropping the last 40 bytes keeps the header readable, so the failure comes while reading
        // the body.
        QTest::newRow("cut after the header") << whole.left(whole.size() - 40) << false
                                              << QStringList{"repaint"} + after;
    }
    void loadRunsItsStepsInOrder()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QStringList, calls);
        QTemporaryDir out;
        MainData data;
        data.LastFileName = out.filePath(QStringLiteral("Coins.QVD"));
        QString error;
        if (!bytes.isEmpty())
            QVERIFY(writeFileSafely(data.LastFileName, bytes, &error));
        LoadOrderSteps steps;
        QCOMPARE(LoadDataFromFile(data, steps).ok, ok);
        QCOMPARE(steps.calls, calls);
    }

    // Every cut of a valid file, and thousands of damaged copies, fail cleanly or load;
    // a failure leaves the collection exactly as it was.
    void damagedFilesNeverReplaceTheCollection()
    {
        MainData sample;
        makeSyntheticCollection(sample, 40, 8, 3);
        const QByteArray valid = collectionBytes(sample);

        MainData data;
        // A different collection from the sample, so any partial load would change its bytes.
        makeSyntheticCollection(data, 25, 4, 9);
        const QByteArray before = collectionBytes(data);

        // Every prefix, from empty up to one byte short, must fail with a non-empty error. The
        // comparison after the loop shows that none of the failures changed data.
        for (qsizetype cut = 0; cut < valid.size(); ++cut) {
            const CollectionLoadResult result = readCollection(data, valid.left(cut));
            QVERIFY2(!result.ok, qPrintable(QStringLiteral("truncated at %1 loaded").arg(cut)));
            QVERIFY(!result.error.isEmpty());
        }
        QCOMPARE(collectionBytes(data), before);

        // The fixed seed makes the damaged copies the same on every run.
        QRandomGenerator rng(20261212);
        int loaded = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray damaged = valid;
            // Each copy gets from 1 to 8 bytes overwritten, each at a random position with a
            // random value.
            const int changes = 1 + int(rng.bounded(8));
            for (int i = 0; i < changes; ++i) {
                const auto at = static_cast<qsizetype>(rng.bounded(quint32(damaged.size())));
                damaged[at] = char(rng.bounded(256));
            }
            MainData target;
            makeSyntheticCollection(target, 3, 2, 1);
            const QByteArray targetBefore = collectionBytes(target);
            const CollectionLoadResult result = readCollection(target, damaged);
            // A damaged file may still load, but then every coin's Folder must exist and match its
            // type. A failed load must leave the target byte-for-byte as it was.
            if (result.ok) {
                ++loaded;
                for (const auto &coin : target.CoinList)
                    QVERIFY(coin->Folder && coin->Folder->info.CoinType == coin->CoinType);
            } else {
                QCOMPARE(collectionBytes(target), targetBefore);
            }
        }
        // Only reports how many loaded; no count is asserted.
        qInfo("%d of 3000 damaged files still loaded", loaded);
    }

private:
    // Temporary directory that lives for the whole test run; the test folders are pointed at it in
    // initTestCase.
    QTemporaryDir m_dir;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCollectionFile)
#include "test_collection_file.moc"
