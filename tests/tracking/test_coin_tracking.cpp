// The tracking commands without widgets: the questions and notices from their counts, the walk
// over a series and its sub-series, tracked coins into the report bin, the clipboard list and its
// order, and the search for the next tracked coin round the tree.
#include "../coin_list/coin_list_fixture.h"
#include "test_collection.h"
#include "catalogue/coin_tracking.h"
#include "catalogue/report_bin.h"
#include "catalogue/series_coins.h"
#include "collection/subtree_coins.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Entire Collection > Lincoln Cents (1001: c1 1999-S Proof, c2 2001-D, c3 2000) > Wheat Ears
// (1002: c4 1950-P, c5 1950-D); and a sibling series Buffalo Nickels (1003: n1) outside it.
struct Collection {
    // MainData owns the tree and CoinList, and the node and coin pointers below point into it, so
    // they are valid only while this Collection lives.
    MainData data;
    SeriesNode *root = nullptr;
    SeriesNode *cents = nullptr;
    SeriesNode *wheat = nullptr;
    SeriesNode *nickels = nullptr;
    // Coins keyed by their Notes, which is the name passed to add, so the tests and tracked() can
    // name coins as c1…c5 and n1.
    QHash<QString, tCoinInfo *> coins;

    Collection()
    {
        // The root is added straight to the tree and gets no coins, so a walk from it reaches the
        // three series and nothing of its own.
        root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        cents = series(root, QStringLiteral("Lincoln Cents"), 1001);
        wheat = series(cents, QStringLiteral("Wheat Ears"), 1002);
        nickels = series(root, QStringLiteral("Buffalo Nickels"), 1003);
        // Coins of a child before those of its parent in CoinList: the walk still goes node by node.
        add(wheat, "c4", 1950, "P");
        add(cents, "c1", 1999, "S", "Proof");
        // n1 sits in CoinList between coins of the cents, so a walk from the cents has to pass
        // over it without counting it.
        add(nickels, "n1", 1938, "D");
        add(cents, "c2", 2001, "D");
        add(wheat, "c5", 1950, "D");
        add(cents, "c3", 2000, "");
    }
    SeriesNode *series(SeriesNode *parent, const QString &name, qint32 type)
    {
        return addSeries(data, parent, name, type);
    }
    // The variety defaults to empty, and c3 also passes an empty mint, so its clipboard line is
    // the bare year "2000".
    tCoinInfo *add(SeriesNode *node, const char *name, qint32 year, const char *mint, const char *variety = "")
    {
        tCoinInfo *coin = addCoin(data, node, QString::fromLatin1(name), [&](tCoinInfo &c) {
            c.Year = year;
            c.Mint = QString::fromLatin1(mint);
            c.Variety = QString::fromLatin1(variety);
        });
        coins.insert(coin->Notes, coin);
        return coin;
    }
    void track(const QString &names)
    {
        // Sets User1 only and never clears it; coins already tracked stay tracked, which is why
        // the tests clear flags by hand before they track a new set.
        for (const QString &name : names.split(u' ', Qt::SkipEmptyParts))
            coins.value(name)->User1 = true;
    }
    QString tracked() const
    {
        // Names come in CoinList order, not tree order: with the whole cents subtree tracked this
        // gives "c4 c1 c2 c5 c3".
        QStringList names;
        for (const auto &coin : data.CoinList)
            if (coin->User1)
                names << coin->Notes;
        return names.join(u' ');
    }
    // The flags take effect as in referenceWalk: ToBin wins over Collect, Collect over Set, and
    // with none of them set the walk only counts.
    TrackWalk walk(SeriesNode *node, bool Set, bool Value, bool Collect, bool ToBin)
    {
        return WalkTrackedCoins(data, *node, Set, Value, Collect, ToBin);
    }
};

// The clipboard text built line by line: each series' name (here its number) before its first
// coin, a line of one carriage return between series.
QString linesJoined(const QList<TrackedCoin> &coins)
{
    QStringList lines;
    for (qsizetype i = 0; i < coins.size(); ++i) {
        const tCoinInfo &coin = *coins.at(i).coin;
        // A new group starts whenever CoinType differs from the previous entry, so a series number
        // that comes back after another run gets its own header and separator again.
        if (i == 0 || coin.CoinType != coins.at(i - 1).coin->CoinType) {
            if (i > 0)
                lines.append(QStringLiteral("\r"));
            // The header line stays empty; the entries built in sortedAsTheInsertionSorts carry a
            // null node, so there is no series name to write.
            lines.append(QString());
        }
        // Five spaces, then the compound text; for 1999, "S", "Proof" this is "1999-S (Proof)", as
        // clipboardList expects.
        lines.append(QStringLiteral("     ") + CompoundVariety(coin.Year, coin.Mint, coin.Variety));
    }
    // Joined with CRLF and no trailing break, so a separator between two series reads "\r\n\r\r\n"
    // and the text ends on the last coin's line.
    return lines.join(QStringLiteral("\r\n"));
}

// Years stand in for identity when two copies of a random collection are compared, since their
// pointers differ but each coin's year is unique.
QList<qint32> yearsOf(const QList<tCoinInfo *> &coins)
{
    QList<qint32> years;
    for (const tCoinInfo *coin : coins)
        years.append(coin->Year);
    return years;
}

QString collectedNames(const QList<TrackedCoin> &coins)
{
    QStringList names;
    for (const TrackedCoin &entry : coins)
        names << entry.coin->Notes;
    return names.join(u' ');
}

// The walk as it was first written: the coins grouped by series number, then visited node by
// node, each tracked coin checked against the bin as it is met.
TrackWalk referenceWalk(MainData &data, SeriesNode &node, bool Set, bool Value, bool Collect, bool ToBin)
{
    // coinsOf returns a number's coins in CoinList order, which is the order countAndSet expects
    // within each node.
    const SeriesCoins coins(data);
    TrackWalk walk;
    QList<tCoinInfo *> toBin;
    QSet<qint32> walked;
    forEachSubtreeNode(node, [&](SeriesNode &at) {
        // again is true when an earlier node already carried this series number; its coins are
        // then met a second time.
        const bool again = walked.contains(at.info.CoinType);
        walked.insert(at.info.CoinType);
        for (tCoinInfo *coin : coins.coinsOf(at.info.CoinType)) {
            if (ToBin) {
                if (!coin->User1)
                    continue;
                // A coin counts as already there (U) when it was in the bin before the walk, or
                // when an earlier node with the same number already met it. Coins queued in toBin
                // are not yet in BinList, so only again keeps them from being queued twice.
                if (again || data.BinList.contains(coin)) {
                    ++walk.U;
                } else {
                    toBin.append(coin);
                    ++walk.T;
                }
            } else if (Collect) {
                if (coin->User1) {
                    // Records the node the coin was met at, so a series number shared by two nodes
                    // collects the same coin once per node.
                    walk.collected.append(TrackedCoin{&at, coin});
                    ++walk.T;
                }
            } else if (Set) {
                // Set writes Value into every coin met, tracked or not, and counts nothing.
                coin->User1 = Value;
            } else if (coin->User1) {
                ++walk.T;
            } else {
                ++walk.U;
            }
        }
    });
    if (!toBin.isEmpty())
        data.BinList.appendAll(toBin);
    return walk;
}

// A random tree whose series numbers now and then stand on two nodes, with coins scattered
// through CoinList (some of numbers on no node), a share of them tracked and a few in the bin.
void randomCollection(MainData &data, quint32 seed)
{
    QRandomGenerator rng(seed);
    std::vector<SeriesNode *> nodes{addSeries(data, nullptr, QStringLiteral("Top"), 1)};
    for (int i = 0; i < 30; ++i) {
        SeriesNode *parent = nodes[std::size_t(rng.bounded(int(nodes.size())))];
        // One node in four reuses the number of a node already made; the others get 2 + i, so node
        // numbers run from 1 to 31 with some repeats.
        const qint32 number = rng.bounded(4) == 0 ? nodes[std::size_t(rng.bounded(int(nodes.size())))]->info.CoinType
                                                  : 2 + i;
        nodes.push_back(addSeries(data, parent, QStringLiteral("S%1").arg(i), number));
    }
    for (int i = 0; i < 400; ++i) {
        auto coin = std::make_unique<tCoinInfo>();
        // Numbers 1 to 36, so coins of 32 to 36 belong to no node and no walk may touch them.
        coin->CoinType = 1 + rng.bounded(36);
        // Years 1900 to 2299 make each coin's year unique, which yearsOf relies on.
        coin->Year = 1900 + i;
        // Two coins in three are tracked.
        coin->User1 = rng.bounded(3) != 0;
        data.CoinList.push_back(std::move(coin));
    }
    for (int i = 0; i < 40; ++i)
        data.BinList.append(data.CoinList[std::size_t(rng.bounded(400))].get());
}

} // namespace

// Tests of the tracking helpers on a MainData built in memory, with no window.
class TestCoinTracking : public QObject
{
    Q_OBJECT

private slots:
    void questions_data();
    void questions();
    void questionKeys();
    void nothingToDo_data();
    void nothingToDo();
    void countAndSet();
    void toBin_data();
    void toBin();
    void toBinTwiceFromEmpty();
    void sameAsNodeByNodeWalk_data();
    void sameAsNodeByNodeWalk();
    void clipboardList();
    void clipboardNotice_data();
    void clipboardNotice();
    void sortedAsTheInsertionSorts();
    void listWrittenInSteps_data();
    void listWrittenInSteps();
    void findNext_data();
    void findNext();
};

void TestCoinTracking::questions_data()
{
    // T is the tracked count and U the untracked one; the wording follows each count: 1 gives
    // "There is 1 … coin", anything else "There are … coins".
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("T");
    QTest::addColumn<int>("U");
    QTest::addColumn<QString>("text");
    QTest::newRow("track, 1 untracked, 2 tracked")
        << int(TrackCommand::TrackAll) << 2 << 1
        << "There is 1 untracked coin which will now be tracked in addition to the 2 coins already being tracked.\r"
           "Continue?";
    QTest::newRow("track, 5 untracked, none tracked")
        << int(TrackCommand::TrackAll) << 0 << 5
        << "There are 5 untracked coins which will now be tracked.\rContinue?";
    QTest::newRow("track, 2 untracked, 1 tracked")
        << int(TrackCommand::TrackAll) << 1 << 2
        << "There are 2 untracked coins which will now be tracked in addition to the 1 coin already being "
           "tracked.\rContinue?";
    // untrackAllQuestion takes T only, so U in the untrack rows (3 in "untrack 4") plays no part.
    QTest::newRow("untrack 1") << int(TrackCommand::UntrackAll) << 1 << 0
                               << "There is 1 tracked coin which will now be untracked.\rContinue?";
    QTest::newRow("untrack 4") << int(TrackCommand::UntrackAll) << 4 << 3
                               << "There are 4 tracked coins which will now be untracked.\rContinue?";
}

void TestCoinTracking::questions()
{
    QFETCH(int, command);
    QFETCH(int, T);
    QFETCH(int, U);
    QFETCH(QString, text);
    const Translator tr = translatorWith();
    // The command column picks which of the two question builders is checked.
    QCOMPARE(command == TrackCommand::TrackAll ? trackAllQuestion(T, U, tr) : untrackAllQuestion(T, tr), text);
}

void TestCoinTracking::questionKeys()
{
    // The language files know the plural of the track question under its own key.
    QCOMPARE(trackAllQuestion(3, 2, keyNames()),
             "Tracking/Are many untracked 1 2 Tracking/Are manu untracked 2 Tracking/Will track "
             "Tracking/Add many 1 3 Tracking/Add many 2.\rForm/Continue");
    QCOMPARE(untrackAllQuestion(2, keyNames()),
             "Tracking/Are many untracked 1 2 Tracking/Are many tracked 2 Tracking/Will untrack\rForm/Continue");
}

void TestCoinTracking::nothingToDo_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("track all") << int(TrackCommand::TrackAll)
                               << "There are no untracked coins in the selected folder, so there's nothing more to "
                                  "be tracked.";
    QTest::newRow("untrack all") << int(TrackCommand::UntrackAll)
                                 << "There are no tracked coins in the selected folder, so there's nothing to be "
                                    "marked as untracked.";
    QTest::newRow("to bin") << int(TrackCommand::ToBin)
                            << "There are no tracked coins in the selected folder, so no coins have been placed in "
                               "the report bin.";
    QTest::newRow("to clipboard") << int(TrackCommand::ToClipboard)
                                  << "There are no tracked coins in the selected folder, so nothing has been listed "
                                     "on the clipboard.";
}

void TestCoinTracking::nothingToDo()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    // The same notice builder serves all four commands, picked by the command number.
    QCOMPARE(trackNothingNotice(command, translatorWith()), text);
}

void TestCoinTracking::countAndSet()
{
    Collection c;
    c.track(QStringLiteral("c2 c5 n1"));
    // From the cents the walk takes their sub-series too: tracked c2 and c5 give T 2, untracked
    // c1, c3 and c4 give U 3, and n1 outside is not counted.
    const TrackWalk counted = c.walk(c.cents, false, false, false, false);
    QCOMPARE(counted.T, 2);
    QCOMPARE(counted.U, 3);
    // From Wheat Ears alone only c5 is tracked.
    QCOMPARE(c.walk(c.wheat, false, false, false, false).T, 1);

    // Track all of the cents marks their sub-series too, and nothing outside them.
    c.coins.value(QStringLiteral("n1"))->User1 = false;
    c.walk(c.cents, true, true, false, false);
    QCOMPARE(c.tracked(), QStringLiteral("c4 c1 c2 c5 c3"));
    // Untracking Wheat Ears clears c4 and c5 and leaves the parent's coins tracked.
    c.walk(c.wheat, true, false, false, false);
    QCOMPARE(c.tracked(), QStringLiteral("c1 c2 c3"));
    QVERIFY(!c.data.DataModified); // the command marks the collection, not the walk

    // Collecting goes node by node, each node's coins in CoinList order.
    c.track(QStringLiteral("c4 c5"));
    // All five cents coins are tracked again, and n1 was cleared above, so the root's walk
    // collects the cents' c1 c2 c3 and then Wheat Ears' c4 c5, even though c4 comes first in
    // CoinList.
    const TrackWalk collected = c.walk(c.root, false, false, true, false);
    QCOMPARE(collectedNames(collected.collected), QStringLiteral("c1 c2 c3 c4 c5"));
    QCOMPARE(collected.T, 5);
    // Entry 3 is c4, tagged with the node it was met at.
    QCOMPARE(collected.collected.at(3).node, c.wheat);
}

void TestCoinTracking::toBin_data()
{
    QTest::addColumn<QString>("inBin");
    QTest::addColumn<QString>("tracked");
    QTest::addColumn<QString>("binAfter");
    QTest::addColumn<QString>("notice");
    // binAfter lists the bin in order: the coins placed first, then the newly placed ones in walk
    // order.
    QTest::newRow("two placed") << "" << "c2 c3" << "c2 c3"
                                << "2 tracked coins have been placed into the report bin.";
    // n1 is in the bin but outside the cents and untracked, so it plays no part; tracked c3 is
    // already there (U 1) and c1 goes in (T 1), after c3 and n1.
    QTest::newRow("one placed, one there") << "c3 n1" << "c3 c1" << "c3 n1 c1"
                                           << "1 tracked coin has been placed into the report bin.  1 tracked coin "
                                              "was already in the report bin.";
    // The bin keeps its own order c5 c4; the walk adds nothing.
    QTest::newRow("all there") << "c5 c4" << "c4 c5" << "c5 c4"
                               << "0 tracked coins have been placed into the report bin.  2 tracked coins were "
                                  "already in the report bin.";
}

void TestCoinTracking::toBin()
{
    QFETCH(QString, inBin);
    QFETCH(QString, tracked);
    QFETCH(QString, binAfter);
    QFETCH(QString, notice);
    Collection c;
    QList<tCoinInfo *> first;
    for (const QString &name : inBin.split(u' ', Qt::SkipEmptyParts))
        first << c.coins.value(name);
    // In the first row the list is empty, so the bin starts empty.
    PutCoinsInBin(c.data, first);
    c.track(tracked);
    const TrackWalk walk = c.walk(c.cents, false, false, false, true);
    QCOMPARE(namesOf(c.data.BinList.coins()), binAfter);
    // The notice joins its two sentences with two spaces and leaves out the second one when U is
    // 0.
    QCOMPARE(trackToBinNotice(walk.T, walk.U, translatorWith()), notice);
}

void TestCoinTracking::toBinTwiceFromEmpty()
{
    Collection c;
    c.track(QStringLiteral("c1 c4 c3"));
    // c1 and c3 from the cents and c4 from Wheat Ears go in: T 3.
    const TrackWalk once = c.walk(c.cents, false, false, false, true);
    QCOMPARE(trackToBinNotice(once.T, once.U, translatorWith()),
             QStringLiteral("3 tracked coins have been placed into the report bin."));
    // All three are now in the bin, so the second walk places none and counts three as already
    // there.
    const TrackWalk twice = c.walk(c.cents, false, false, false, true);
    QCOMPARE(trackToBinNotice(twice.T, twice.U, translatorWith()),
             QStringLiteral("0 tracked coins have been placed into the report bin.  3 tracked coins were already "
                            "in the report bin."));
    // Bin order follows the nodes, the cents' c1 c3 before Wheat Ears' c4, not CoinList, where c4
    // is first.
    QCOMPARE(namesOf(c.data.BinList.coins()), QStringLiteral("c1 c3 c4"));
    // The display for a non-empty bin shows the count in both labels and the full-bin picture.
    const BinDisplay shown = binDisplay(c.data, translatorWith());
    QCOMPARE(shown.BinLabel, QStringLiteral("3"));
    QCOMPARE(shown.BinCountLabel, QStringLiteral("Coins in Bin: 3"));
    QCOMPARE(shown.picture, kBinFullPicture);
    // Neither walk nor the display marks the collection as changed.
    QVERIFY(!c.data.DataModified);

    // A series number that two nodes share meets its coins twice: they go in once.
    Collection shared;
    // Wheat Ears now shares 1001 with the cents, so c1, c2 and c3 are met at both nodes.
    shared.wheat->info.CoinType = 1001;
    shared.track(QStringLiteral("c1"));
    // c1 goes in at the cents (T 1) and is counted as already there when met again at Wheat Ears
    // (U 1).
    const TrackWalk sharedWalk = shared.walk(shared.cents, false, false, false, true);
    QCOMPARE(sharedWalk.T, 1);
    QCOMPARE(sharedWalk.U, 1);
    QCOMPARE(shared.data.BinList.size(), 1);
}

void TestCoinTracking::sameAsNodeByNodeWalk_data()
{
    QTest::addColumn<bool>("Set");
    QTest::addColumn<bool>("Value");
    QTest::addColumn<bool>("Collect");
    QTest::addColumn<bool>("ToBin");
    QTest::newRow("count") << false << false << false << false;
    QTest::newRow("track all") << true << true << false << false;
    QTest::newRow("untrack all") << true << false << false << false;
    QTest::newRow("collect") << false << false << true << false;
    QTest::newRow("to the bin") << false << false << false << true;
}

void TestCoinTracking::sameAsNodeByNodeWalk()
{
    QFETCH(bool, Set);
    QFETCH(bool, Value);
    QFETCH(bool, Collect);
    QFETCH(bool, ToBin);
    // For each seed two equal collections are built: one walked by WalkTrackedCoins, the other by
    // referenceWalk.
    for (const quint32 seed : {1u, 2u, 3u}) {
        MainData walked, expected;
        randomCollection(walked, seed);
        randomCollection(expected, seed);
        // The pre-order is taken afresh from each copy; as both are built alike, the same index
        // picks the matching node in each.
        const auto subtrees = [](MainData &data) { return data.Tree.preOrder(); };
        // The three starts are walked one after another on the same data, so any tracking or bin
        // changes carry over and each comparison also checks the state left by the walk before.
        for (const std::size_t at : {std::size_t(0), std::size_t(3), std::size_t(11)}) {
            const TrackWalk got = WalkTrackedCoins(walked, *subtrees(walked)[at], Set, Value, Collect, ToBin);
            const TrackWalk want = referenceWalk(expected, *subtrees(expected)[at], Set, Value, Collect, ToBin);
            QCOMPARE(got.T, want.T);
            QCOMPARE(got.U, want.U);
            QCOMPARE(got.collected.size(), want.collected.size());
            for (qsizetype i = 0; i < got.collected.size(); ++i) {
                // Coins and nodes are compared by year and text, since the two copies hold
                // different objects.
                QCOMPARE(got.collected[i].coin->Year, want.collected[i].coin->Year);
                QCOMPARE(got.collected[i].node->text, want.collected[i].node->text);
            }
            // The bin, and every coin's flag, must match after each walk.
            QCOMPARE(yearsOf(walked.BinList.coins()), yearsOf(expected.BinList.coins()));
            for (std::size_t i = 0; i < walked.CoinList.size(); ++i)
                QCOMPARE(walked.CoinList[i]->User1, expected.CoinList[i]->User1);
        }
    }
}

void TestCoinTracking::clipboardList()
{
    Collection c;
    // n1 is tracked but outside the cents, so the walk collects five coins.
    c.track(QStringLiteral("c1 c2 c3 c4 c5 n1"));
    TrackWalk walk = c.walk(c.cents, false, false, true, false);
    // The expected text shows the sorted order: Lincoln Cents 2001, 2000, 1999, then Wheat Ears
    // with 1950-P before 1950-D.
    sortTrackedCoins(walk.collected);
    QCOMPARE(trackedCoinsText(walk.collected),
             QStringLiteral("Lincoln Cents\r\n     2001-D\r\n     2000\r\n     1999-S (Proof)\r\n\r\r\n"
                            "Wheat Ears\r\n     1950-P\r\n     1950-D"));
    QCOMPARE(trackToClipboardNotice(walk.T, translatorWith()),
             QStringLiteral("5 coins have been listed on the clipboard."));

    // One series, no separator and no final line break.
    c.coins.value(QStringLiteral("c1"))->User1 = false;
    // Clearing c1 does not touch the walk from Wheat Ears, which collects c4 and c5 only.
    walk = c.walk(c.wheat, false, false, true, false);
    sortTrackedCoins(walk.collected);
    // A single series: its name line, its coins, no separator line.
    QCOMPARE(trackedCoinsText(walk.collected), QStringLiteral("Wheat Ears\r\n     1950-P\r\n     1950-D"));
}

void TestCoinTracking::clipboardNotice_data()
{
    QTest::addColumn<int>("C");
    QTest::addColumn<QString>("notice");
    QTest::newRow("one") << 1 << "1 coin has been listed on the clipboard.";
    QTest::newRow("two") << 2 << "2 coins have been listed on the clipboard.";
}

void TestCoinTracking::clipboardNotice()
{
    QFETCH(int, C);
    QFETCH(QString, notice);
    QCOMPARE(trackToClipboardNotice(C, translatorWith()), notice);
}

void TestCoinTracking::sortedAsTheInsertionSorts()
{
    // Random lists in runs of series, few years, mints and varieties so that ties are common;
    // every third list lets a series number come back in a later run.
    QRandomGenerator random(41);
    // Mints include an empty one, a lowercase letter, a lone space and a bracketed one, so the two
    // sorts must agree on how such values compare.
    const QStringList mints{QString(), QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("d"),
                            QStringLiteral(" "), QStringLiteral("[W]est")};
    const QStringList varieties{QString(), QStringLiteral("Proof"), QStringLiteral("DDO")};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::unique_ptr<tCoinInfo>> owned;
        QList<TrackedCoin> list;
        // One to five runs of 0 to 11 coins each, so empty runs and even empty lists occur.
        const int runs = random.bounded(1, 6);
        for (int run = 0; run < runs; ++run) {
            // Every third round draws the number from 1 to 3, so one can recur in a later run,
            // even the next; otherwise runs get the distinct numbers 1, 2, 3….
            const qint32 type = round % 3 == 0 ? random.bounded(1, 4) : run + 1;
            const int length = random.bounded(0, 12);
            for (int i = 0; i < length; ++i) {
                auto coin = std::make_unique<tCoinInfo>();
                coin->CoinType = type;
                coin->Year = random.bounded(1990, 1995);
                coin->Mint = mints.at(random.bounded(int(mints.size())));
                coin->Variety = varieties.at(random.bounded(int(varieties.size())));
                // Notes is the coin's index in the list, so comparing names checks the exact
                // order, ties included.
                coin->Notes = QString::number(owned.size());
                list.append(TrackedCoin{nullptr, coin.get()});
                owned.push_back(std::move(coin));
            }
        }
        // The copy is sorted by the insertion sort to give the order sortTrackedCoins must match.
        QList<TrackedCoin> literal = list;
        insertionSortTrackedCoins(literal);
        sortTrackedCoins(list);
        QCOMPARE(collectedNames(list), collectedNames(literal));
        // The text of the sorted list must equal the one linesJoined builds line by line from the
        // same entries.
        QCOMPARE(trackedCoinsText(list), linesJoined(list));
    }
}

void TestCoinTracking::listWrittenInSteps_data()
{
    QTest::addColumn<QString>("tracked");
    QTest::addColumn<bool>("shared"); // Wheat Ears takes the Lincoln Cents' series number
    // n1 outside the cents counts for nothing, so the cents' and Wheat Ears' coins make the two
    // series.
    QTest::newRow("two series") << "c1 c2 c3 c4 c5 n1" << false;
    QTest::newRow("a parent's coins only") << "c2 c3" << false;
    QTest::newRow("a series number of two nodes") << "c1 c2 c3 c4 c5" << true;
    // Only n1 is tracked, outside the cents, so the list is empty and T is 0.
    QTest::newRow("none tracked") << "n1" << false;
}

// Step by step, one step per turn, the list is the one the walk, the sort and the text make
// at once.
void TestCoinTracking::listWrittenInSteps()
{
    QFETCH(QString, tracked);
    QFETCH(bool, shared);
    Collection c;
    if (shared)
        c.wheat->info.CoinType = 1001;
    c.track(tracked);
    TrackWalk walk = c.walk(c.cents, false, false, true, false);
    sortTrackedCoins(walk.collected);

    // The writer works over the same data and subtree as the one-step walk above.
    TrackedListWriter writer(c.data, *c.cents);
    int steps = 1;
    int percent = 0;
    // A deadline of 0 has already expired, so each call does as little as it can; writeUntil
    // returns true once the list is done, and steps counts the calls.
    while (!writer.writeUntil(QDeadlineTimer(0))) {
        // The percentage must never fall and never pass 100.
        QVERIFY(writer.percentDone() >= percent && writer.percentDone() <= 100);
        percent = writer.percentDone();
        ++steps;
    }
    // With anything to list at least two calls are needed; with nothing one may do.
    QVERIFY(steps > 1 || walk.T == 0);
    QCOMPARE(writer.count(), walk.T);
    // In the shared row the coins met at both nodes appear twice, in the stepped text as in the
    // walk's.
    QCOMPARE(writer.takeText(), trackedCoinsText(walk.collected));
}

void TestCoinTracking::findNext_data()
{
    // Two series under the root: A (number 2) with a1 a2 a3, and B (number 3) with b1.
    QTest::addColumn<QString>("tracked");
    QTest::addColumn<QString>("selected"); // the selected series
    QTest::addColumn<QString>("current");  // the coin shown, "" for none
    QTest::addColumn<QString>("found");    // "" for none
    QTest::newRow("after the current coin") << "a1 a3 b1" << "A" << "a1" << "a3";
    QTest::newRow("the next series") << "a1 a3 b1" << "A" << "a3" << "b1";
    // From b1 in B the search runs past the end of the tree and round to A's a1.
    QTest::newRow("round to the start") << "a1 a3 b1" << "B" << "b1" << "a1";
    // b1 is untracked, so from a3 the search goes on round the tree and back to a1 at A's start.
    QTest::newRow("the selected series from its start") << "a1 a3" << "A" << "a3" << "a1";
    // The only tracked coin is found again even though it is the one shown.
    QTest::newRow("the only one, shown") << "b1" << "B" << "b1" << "b1";
    // The coin shown is in B, not in the selected A, so the search starts at A's first coin.
    QTest::newRow("a coin of another series shown") << "a1 a3" << "A" << "b1" << "a1";
    QTest::newRow("the one shown and one after it") << "a2 a3" << "A" << "a2" << "a3";
    QTest::newRow("nothing shown") << "a1 a3" << "A" << "" << "a1";
    QTest::newRow("from the root") << "b1" << "root" << "" << "b1";
    // Nothing tracked, so no coin is found.
    QTest::newRow("none tracked") << "" << "A" << "a2" << "";
}

void TestCoinTracking::findNext()
{
    QFETCH(QString, tracked);
    QFETCH(QString, selected);
    QFETCH(QString, current);
    QFETCH(QString, found);
    MainData data;
    QHash<QString, SeriesNode *> nodes;
    QHash<QString, tCoinInfo *> coins;
    nodes.insert(QStringLiteral("root"), data.Tree.addNode(nullptr, QStringLiteral("root")));
    // The root gets number 1 and no coins.
    nodes.value(QStringLiteral("root"))->info.CoinType = 1;
    for (const auto &[name, type] : {std::pair{"A", 2}, std::pair{"B", 3}}) {
        SeriesNode *node = data.Tree.addNode(nodes.value(QStringLiteral("root")), QString::fromLatin1(name));
        node->info.CoinType = type;
        nodes.insert(node->text, node);
    }
    // CoinList holds b1 first: the order round the tree follows the nodes, not the list.
    for (const auto &[name, series] : {std::pair{"b1", "B"}, std::pair{"a1", "A"}, std::pair{"a2", "A"},
                                       std::pair{"a3", "A"}}) {
        tCoinInfo *coin = addCoin(data, nodes.value(QString::fromLatin1(series)), QString::fromLatin1(name));
        coins.insert(coin->Notes, coin);
    }
    for (const QString &name : tracked.split(u' ', Qt::SkipEmptyParts))
        coins.value(name)->User1 = true;
    // An empty current name finds no coin and passes nullptr.
    const FoundTrackedCoin result = findNextTrackedCoin(data, nodes.value(selected), coins.value(current, nullptr));
    QCOMPARE(result.coin ? result.coin->Notes : QString(), found);
    // The node returned must be the coin's Folder.
    if (result.coin)
        QCOMPARE(result.node, result.coin->Folder);
}

QTEST_GUILESS_MAIN(TestCoinTracking)
#include "test_coin_tracking.moc"
