// Collections of hostile and random shapes: the series tree, the entry counts and the editor's
// box lists come out as the plain algorithms give them, in time linear in the file.
#include "collection/collection_file.h"
#include "collection_fixture.h"
#include "platform/folders.h"
#include "synthetic_collection.h"
#include "test_folders.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Depth and entry count of every series, in pre-order; linear even for a very deep chain.
struct Walked {
    // Each row is built from the depth, the series text and the entry count, such as "1 Shared
    // 0(20000)", so it can be compared with the rows from referenceShape.
    QStringList shape; // "depth name(count)"
    int maxDepth = 0;
    int topLevel = 0;
};

// Builds the shape with no recursion, keeping each node's depth in a hash as the pre-order walk
// reaches it, so a 40,000-deep chain needs no deep call stack.
Walked walk(const MainData &data)
{
    Walked out;
    QHash<const SeriesNode *, int> depth;
    data.Tree.forEachPreOrder([&](SeriesNode *n) {
        // This relies on pre-order reaching every parent before its children; a parent not yet in
        // the hash would read as depth 0.
        const int d = n->parent() ? depth.value(n->parent()) + 1 : 0;
        depth.insert(n, d);
        out.maxDepth = std::max(out.maxDepth, d);
        out.shape << QStringLiteral("%1 %2(%3)").arg(d).arg(n->text).arg(n->info.EntryCount);
    });
    // Counted by the tree itself, not from the depth-0 rows, so the test checks both.
    out.topLevel = data.Tree.topLevelCount();
    return out;
}

// The tree rebuild as first written: every list scanned from its start and a full pass over
// the records for every ring. Slow on hostile files, plainly right; the loader must agree.
QStringList referenceShape(const QList<SeriesSpec> &records, const QList<CoinSpec> &coins)
{
    // The record field is an index into records; children holds node indexes in the order they
    // were made.
    struct Node {
        int record;
        QList<int> children;
    };
    const int n = int(records.size());
    QList<Node> nodes;
    QList<int> top;
    QList<bool> used(n, false);
    // Maps a series number to the first node made with that number; all coins of that number are
    // counted there.
    QHash<qint32, int> firstNode;
    int unused = n;
    // Marks the record used, hangs a new node under parentNode or at top level when it is -1, and
    // returns the node's index.
    auto make = [&](int parentNode, int record) {
        used[record] = true;
        --unused;
        nodes.append(Node{record, {}});
        const int made = int(nodes.size()) - 1;
        (parentNode < 0 ? top : nodes[parentNode].children).append(made);
        // Only the first node with a number gets its coins: with 20,000 series numbered 50,
        // "Shared 0" holds every coin and "Shared 1" onwards hold none.
        if (!firstNode.contains(records[record].number))
            firstNode.insert(records[record].number, made);
        return made;
    };
    // Counts unplaced records holding a number; a record is promoted to top level only when this
    // is zero for its parent number.
    auto unusedOfNumber = [&](qint32 number) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += !used[i] && records[i].number == number;
        return count;
    };
    // Places every unplaced record whose parent is number, in file order, and descends into each
    // one at once, so the nodes come out depth-first.
    std::function<void(int, qint32)> children = [&](int parentNode, qint32 number) {
        for (int i = 0; i < n; ++i) {
            if (used[i] || records[i].parent != number)
                continue;
            const int made = make(parentNode, i);
            // A record numbered 0 takes no children, since parent 0 is the top-level search
            // itself.
            if (records[i].number != 0)
                children(made, records[i].number);
        }
    };
    auto orphan = [&](int record) {
        const int made = make(-1, record);
        if (records[record].number != 0)
            children(made, records[record].number);
    };
    children(-1, 0);
    // Each pass first promotes every record whose parent number no unplaced record holds; ring
    // breaking runs only when a pass promotes none.
    while (unused > 0) {
        bool made = false;
        for (int i = n - 1; i >= 0; --i) {
            if (used[i] || unusedOfNumber(records[i].parent) > 0)
                continue;
            orphan(i);
            made = true;
        }
        if (made)
            continue;
        // Starts at the last unplaced record and follows parents to the first unplaced record
        // holding each parent number until a record repeats. For the rings this goes B9999, A9999,
        // then back to B9999, which becomes top-level with A9999 below it.
        int index = n - 1;
        while (used[index])
            --index;
        QList<bool> seen(n, false);
        while (!seen[index]) {
            seen[index] = true;
            int parent = -1;
            for (int i = 0; i < n && parent < 0; ++i) {
                if (!used[i] && records[i].number == records[index].parent)
                    parent = i;
            }
            if (parent < 0)
                break;
            index = parent;
        }
        orphan(index);
    }

    // Coins whose series matches no node are counted nowhere, so they never reach a total.
    QList<int> own(nodes.size(), 0);
    for (const CoinSpec &coin : coins) {
        if (firstNode.contains(coin.series))
            ++own[firstNode.value(coin.series)];
    }
    QStringList shape;
    // The total for a node is its own coins plus its subtree's totals, worked out afresh for each
    // listed node.
    std::function<int(int)> total = [&](int node) {
        int sum = own[node];
        for (int child : nodes[node].children)
            sum += total(child);
        return sum;
    };
    // Lists nodes in pre-order using the same row format as walk, so the two lists compare
    // directly.
    std::function<void(int, int)> list = [&](int node, int depth) {
        shape << QStringLiteral("%1 %2(%3)").arg(depth).arg(records[nodes[node].record].name).arg(total(node));
        for (int child : nodes[node].children)
            list(child, depth + 1);
    };
    for (int node : top)
        list(node, 0);
    return shape;
}

// The editor's box list as first written: a case-insensitive search for every coin.
QStringList scannedBoxList(const QStringList &texts)
{
    // Keeps the first spelling of each trimmed text and drops blanks. "  Album 1  " is kept as
    // "Album 1", and a later "album 1" is dropped because it matches case-insensitively.
    QStringList items;
    for (const QString &text : texts) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && !items.contains(trimmed, Qt::CaseInsensitive))
            items.append(trimmed);
    }
    return items;
}

// Records the two lists the loader passes to addBoxItems; a later call would overwrite them.
class BoxSteps : public CollectionSteps
{
public:
    QStringList stored;
    QStringList gradedBy;
    void addBoxItems(const QStringList &s, const QStringList &g) override
    {
        stored = s;
        gradedBy = g;
    }
};

} // namespace

class TestCollectionShapes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The temporary directory must exist before the folders are pointed into it.
        QVERIFY(m_dir.isValid());
        useTestFolders(m_dir);
    }

    void hostileShapesLoadWhole_data()
    {
        QTest::addColumn<QList<SeriesSpec>>("series");
        QTest::addColumn<QList<CoinSpec>>("coins");
        QTest::addColumn<int>("topLevel");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<QStringList>("firstRows"); // the start of the pre-order walk
        QTest::addColumn<QString>("lastRow");

        // Number 1 and parent 0 make the root top-level. Records with parent 1 become its
        // children.
        const SeriesSpec root{QStringLiteral("Entire Collection"), 1, 0};
        {
            QList<SeriesSpec> series{root};
            QList<CoinSpec> coins;
            for (int i = 0; i < 20000; ++i) {
                series.append({QStringLiteral("Shared %1").arg(i), 50, 1});
                coins.append({50, 1900 + i % 100});
            }
            // Every coin is on series 50 and is counted at Shared 0. The root therefore sums 20000
            // and Shared 1 shows 0.
            QTest::newRow("20,000 series sharing one number under the root")
                << series << coins << 1 << 1
                << QStringList{"0 Entire Collection(20000)", "1 Shared 0(20000)", "1 Shared 1(0)"}
                << "1 Shared 19999(0)";
        }
        {
            // Each its own parent: the first becomes a top-level series and the rest a chain below it.
            QList<SeriesSpec> series{root};
            // Tracing referenceShape: no record holds a free parent number, so the walk from
            // Shared 19999 reaches Shared 0 and closes on itself. Shared 0 becomes top-level, and
            // each later record hangs under the one before, reaching depth 19999.
            QList<CoinSpec> coins;
            for (int i = 0; i < 20000; ++i)
                series.append({QStringLiteral("Shared %1").arg(i), 50, 50});
            coins.append({50, 1900});
            QTest::newRow("20,000 series sharing one number, each its own parent")
                << series << coins << 2 << 19999
                << QStringList{"0 Entire Collection(0)", "0 Shared 0(1)", "1 Shared 1(0)", "2 Shared 2(0)"}
                << "19999 Shared 19999(0)";
        }
        {
            QList<SeriesSpec> series{root};
            QList<CoinSpec> coins;
            // A is numbered a with parent a+1, and B is numbered a+1 with parent a, so each pair
            // is a two-record ring. The coin on a counts at A and adds to B's total above it.
            for (int i = 0; i < 10000; ++i) {
                const qint32 a = 100 + 2 * i;
                series.append({QStringLiteral("A%1").arg(i), a, a + 1});
                series.append({QStringLiteral("B%1").arg(i), a + 1, a});
                coins.append({a, 2000});
            }
            // Broken from the last ring on, each at its second series.
            QTest::newRow("10,000 two-series parent rings")
                << series << coins << 10001 << 1
                << QStringList{"0 Entire Collection(0)", "0 B9999(1)", "1 A9999(1)", "0 B9998(1)"}
                << "1 A0(1)";
        }
        {
            // Listed bottom first, so no series finds its parent already built.
            QList<SeriesSpec> series;
            // Level i is numbered 1+i with parent i, so Level 1 hangs under the root's number 1.
            constexpr int kDepth = 40000;
            for (int i = kDepth; i >= 1; --i)
                series.append({QStringLiteral("Level %1").arg(i), 1 + i, i});
            series.append(root);
            QList<CoinSpec> coins;
            // Every coin is on the bottom level's number, so each level above it totals 40000.
            for (int i = 0; i < kDepth; ++i)
                coins.append({1 + kDepth, 1800 + i % 200});
            QTest::newRow("40,000-deep chain with every coin at the bottom")
                << series << coins << 1 << kDepth
                << QStringList{"0 Entire Collection(40000)", "1 Level 1(40000)", "2 Level 2(40000)"}
                << "40000 Level 40000(40000)";
        }
    }
    void hostileShapesLoadWhole()
    {
        QFETCH(QList<SeriesSpec>, series);
        QFETCH(QList<CoinSpec>, coins);
        QFETCH(int, topLevel);
        QFETCH(int, maxDepth);
        QFETCH(QStringList, firstRows);
        QFETCH(QString, lastRow);

        MainData data;
        const CollectionLoadResult result = readCollection(data, fileOfVersion(95466, series, coins));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.droppedCoins, 0);
        // Every record becomes a node, ring members and self-parents included.
        QCOMPARE(data.Tree.nodeCount(), int(series.size()));
        QCOMPARE(data.CoinList.size(), std::size_t(coins.size()));
        const Walked walked = walk(data);
        QCOMPARE(walked.topLevel, topLevel);
        QCOMPARE(walked.maxDepth, maxDepth);
        // Only the leading rows and the last row are compared, which keeps the expected data short
        // for 20,000 or more rows.
        QCOMPARE(walked.shape.mid(0, firstRows.size()), firstRows);
        QCOMPARE(walked.shape.constLast(), lastRow);
    }

    void randomShapesMatchThePlainRebuild()
    {
        // Few numbers among many records: shared numbers, rings, orphans and self-parents.
        QRandomGenerator rng(1612);
        for (int round = 0; round < 400; ++round) {
            const int count = 1 + int(rng.bounded(30));
            const int numbers = 1 + int(rng.bounded(12));
            QList<SeriesSpec> series;
            for (int i = 0; i < count; ++i) {
                // Parents range one past the numbers, so the value numbers is held by no record
                // and makes orphans. Number 0 and parent 0 also occur.
                series.append({QStringLiteral("s%1").arg(i), qint32(rng.bounded(numbers)),
                               qint32(rng.bounded(numbers + 1))});
            }
            QList<CoinSpec> coins;
            // Coin series range up to numbers as well, so some coins match no record.
            for (int i = int(rng.bounded(20)); i > 0; --i)
                coins.append({qint32(rng.bounded(numbers + 1)), 1900});

            MainData data;
            QVERIFY(readCollection(data, fileOfVersion(95466, series, coins)).ok);
            QCOMPARE(walk(data).shape, referenceShape(series, coins));
        }
    }

    void boxListsKeepTheirContentsAndOrder()
    {
        MainData source;
        makeSyntheticCollection(source, 3000, 60, 5);
        // Texts whose case rules are not plain: a loose fold would merge or split them.
        const QStringList tricky = {QStringLiteral("Straße"), QStringLiteral("STRASSE"), QStringLiteral("strasse"),
                                    QStringLiteral("ΣΊΣΥΦΟΣ"), QStringLiteral("σίσυφος"), QStringLiteral("σίσυφοσ"),
                                    QStringLiteral("İzmir"), QStringLiteral("izmir"), QStringLiteral("ﬁle"),
                                    QStringLiteral("FILE"), QStringLiteral("  Album 1  "), QStringLiteral("album 1"),
                                    QStringLiteral("\U0001D400x"), QStringLiteral("\U0001D41Ax")};
        for (int i = 0; i < tricky.size(); ++i) {
            // With 14 texts, indexes up to 135 are written, so CoinList must hold at least 136
            // coins. Gradedby gets the texts in reverse order.
            source.CoinList[std::size_t(10 * i)]->Stored = tricky[i];
            source.CoinList[std::size_t(10 * i + 5)]->Gradedby = tricky[tricky.size() - 1 - i];
        }
        QStringList stored;
        QStringList gradedBy;
        // The inputs are taken from every coin in list order, blanks included, just as the loader
        // sees them.
        for (const auto &coin : source.CoinList) {
            stored.append(coin->Stored);
            gradedBy.append(coin->Gradedby);
        }
        const QString file = m_dir.filePath(QStringLiteral("Boxes.QVD"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(collectionBytes(source)) > 0);
        out.close();

        MainData data;
        // The load goes through LastFileName, and steps captures the box lists it hands on.
        data.LastFileName = file;
        BoxSteps steps;
        QVERIFY(LoadDataFromFile(data, steps).ok);
        QCOMPARE(steps.stored, scannedBoxList(stored));
        QCOMPARE(steps.gradedBy, scannedBoxList(gradedBy));
        // This keeps the comparison from passing on short lists.
        QVERIFY(steps.stored.size() > 1000);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestCollectionShapes)
#include "test_collection_shapes.moc"
