// The Search & Track filter's core: the subtree walk, the counts and marks of a run, each kind
// of criterion with its edges, the rows made for user fields and the editors' key rules.
#include "catalogue/search_filter.h"
#include "collection/subtree_coins.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "synthetic_collection.h"
#include "test_collection.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Makes a coin of the node's series number, filed under that node with grade 0. The optional
// setter runs before the push, so it can change any of these. CoinList owns the coin, and the
// returned pointer stays valid while the list grows, since the list holds pointers.
tCoinInfo *addCoin(MainData &data, SeriesNode *node, const std::function<void(tCoinInfo &)> &set = {})
{
    auto coin = std::make_unique<tCoinInfo>();
    coin->CoinType = node->info.CoinType;
    coin->Folder = node;
    coin->Grade = 0;
    if (set)
        set(*coin);
    data.CoinList.push_back(std::move(coin));
    return data.CoinList.back().get();
}

// One series with one coin, for the tests of a single criterion.
struct OneCoin {
    MainData data;
    SeriesNode *series = nullptr;
    tCoinInfo *coin = nullptr;
    // A root series numbered 1 holding one coin; every criterion test below works on this coin
    // alone.
    OneCoin()
    {
        series = addSeries(data, nullptr, QStringLiteral("Entire Collection"), 1);
        coin = addCoin(data, series);
    }
    // A new SearchFilter for each call, so nothing from an earlier check carries over.
    bool matches(const FilterCriteria &criteria)
    {
        SearchFilter filter(data);
        return filter.coinMatches(*coin, criteria);
    }
};

// A user field of the given type and label; the length defaults to 10.
tUDFfield field(qint32 type, const QString &label, qint32 length = 10)
{
    tUDFfield f;
    f.FieldType = type;
    f.FieldLabel = label;
    f.Length = length;
    return f;
}

// Copies the fields in order and numbers their IDs from 1, so the list comes out the same for the
// same input.
std::vector<std::unique_ptr<tUDFfield>> fieldList(const QList<tUDFfield> &fields)
{
    std::vector<std::unique_ptr<tUDFfield>> list;
    qint32 id = 0;
    for (const tUDFfield &f : fields) {
        list.push_back(std::make_unique<tUDFfield>(f));
        list.back()->ID = ++id;
    }
    return list;
}

// The coins of a series number in CoinList order, found the plain way: the reference walk.
QList<tCoinInfo *> coinsNumbered(const MainData &data, qint32 number)
{
    // Scans the whole coin list on each call; simple enough to serve as the expected result for
    // forEachSubtreeCoin's lookup.
    QList<tCoinInfo *> coins;
    for (const auto &coin : data.CoinList) {
        if (coin->CoinType == number)
            coins.append(coin.get());
    }
    return coins;
}

// A price entry of its own keys for every coin but about one in `skipOneIn`, each grade's
// price below `units` units, random from `seed`.
void pricesForMostCoins(MainData &data, unsigned seed, int skipOneIn, int units)
{
    // The seed fixes both which coins are skipped and every price, so each run builds the same
    // list.
    QRandomGenerator rng(seed);
    for (const auto &coin : data.CoinList) {
        // bounded(skipOneIn) is 0 once in skipOneIn draws on average: with 3, about a third of the
        // coins get no entry.
        if (rng.bounded(skipOneIn) == 0)
            continue;
        // The entry takes the coin's series number, year, mint and packed variety, so it is found
        // when the coin is priced.
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = coin->CoinType;
        entry->Year = coin->Year;
        entry->Mint = coin->Mint;
        entry->Variety = PackVariety(coin->Variety);
        // Every grade slot gets its own value from 0 to units - 1.
        for (Currency &value : entry->Value)
            value = Currency::fromUnits(qint64(rng.bounded(units)));
        data.PriceList.push_back(std::move(entry));
    }
    // Called once, after all entries are in the price list.
    data.pricesChanged();
}

} // namespace

class TestSearchFilter : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test: numbers are read and written with '.' as the decimal point, as the
    // texts below are.
    void init()
    {
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    }
    // Runs after each test and puts the number locale back.
    void cleanup()
    {
        resetNumberLocale();
    }

    // Node by node in pre-order, each node's coins in coin-list order, whatever order the coin
    // list keeps the series in; a series number two nodes share gives its coins under both.
    void subtreeWalkOrder()
    {
        // The series are made in tree order, but the coins below are added out of it, so the walk
        // must order them by node.
        MainData data;
        SeriesNode *root = addSeries(data, nullptr, QStringLiteral("Root"), 1);
        SeriesNode *a = addSeries(data, root, QStringLiteral("A"), 10);
        SeriesNode *a1 = addSeries(data, a, QStringLiteral("A1"), 11);
        SeriesNode *b = addSeries(data, root, QStringLiteral("B"), 20);
        // Has number 10, the same as A, so a walk that reaches it takes A's coins again; A1's
        // coins (11) are not taken.
        SeriesNode *twin = addSeries(data, b, QStringLiteral("B twin"), 10);
        const auto named = [&](SeriesNode *node, const char *name) {
            return addCoin(data, node, [name](tCoinInfo &c) { c.Notes = QString::fromLatin1(name); });
        };
        named(b, "b1");
        named(a1, "a1-1");
        named(a, "a-1");
        named(root, "r-1");
        named(a, "a-2");
        named(b, "b2");
        // Used only through its number, which the walk finds by looking up coins by series number.
        Q_UNUSED(twin);

        // The lookup forEachSubtreeCoin uses to get a series number's coins.
        const auto coinsOf = [&data](qint32 number) { return coinsNumbered(data, number); };
        const auto walk = [&](SeriesNode *top) {
            QStringList seen;
            forEachSubtreeCoin(*top, coinsOf, [&](SeriesNode &node, tCoinInfo &coin) {
                seen.append(node.text + QLatin1Char(':') + coin.Notes);
            });
            return seen;
        };
        // The twin sits under B, so only walks from the root pass through it; walk(a) does not.
        QCOMPARE(walk(root), (QStringList{"Root:r-1", "A:a-1", "A:a-2", "A1:a1-1", "B:b1", "B:b2",
                                          "B twin:a-1", "B twin:a-2"}));
        QCOMPARE(walk(a), (QStringList{"A:a-1", "A:a-2", "A1:a1-1"}));
        QCOMPARE(walk(a1), QStringList{"A1:a1-1"});
    }

    // A recount takes the subtree's coins in the coin list's order and looks a price entry up
    // once for coins alike: its counts and marks are those of the walk node by node in pre-order,
    // each node's coins in coin-list order and valued one by one, for every kind of run, with
    // value limits (locked coins among them), a user-field criterion, and a series number that
    // two nodes share (its coins counted under both, the second time with the mark the first
    // visit left).
    void recountEqualsTheWalkBySeries_data()
    {
        // Three runs: counting only, tracking the matches, and clearing the subtree's marks first.
        QTest::addColumn<bool>("Mark");
        QTest::addColumn<bool>("Clear");
        QTest::newRow("count") << false << false;
        QTest::newRow("mark") << true << false;
        QTest::newRow("clear") << false << true;
    }
    // For each top, a walk done by hand sets the expected counts and marks; the marks are then put
    // back, and ApplyFilter must give the same.
    void recountEqualsTheWalkBySeries()
    {
        QFETCH(bool, Mark);
        QFETCH(bool, Clear);
        MainData data;
        makeSyntheticCollection(data, 3000, 40, 5);
        // Seed 11; about one coin in three has no price entry, and the others get values under 200
        // units.
        pricesForMostCoins(data, 11, 3, 200);
        // Some coins keep an amount of their own.
        for (std::size_t i = 0; i < data.CoinList.size(); i += 7)
            (i % 2 ? data.CoinList[i]->BuyLock : data.CoinList[i]->SellLock) = true;
        // A node below the first country that stands on the number of a series elsewhere.
        SeriesNode *root = data.Tree.firstNode();
        // The first country under the root; the twin is added beneath it.
        SeriesNode *country = root->child(0);
        // Follows the last branch down its first children to a leaf, whose number the twin takes.
        SeriesNode *elsewhere = root->child(root->childCount() - 1);
        while (elsewhere->hasChildren())
            elsewhere = elsewhere->child(0);
        // Walking from the root now visits that leaf's coins twice, and walking from the country
        // takes them from a series outside it.
        addSeries(data, country, QStringLiteral("Twin"), elsewhere->info.CoinType);
        const std::vector<SeriesNode *> tops{root, country};

        // Value 40 to 180, year from 1900, and the text "smith" in user value 2; each limit leaves
        // both matches and misses.
        FilterCriteria criteria;
        criteria.minValue = Currency::fromUnits(40);
        criteria.maxValue = Currency::fromUnits(180);
        criteria.minYear = 1900;
        UserCriterion contains;
        contains.UDFline = 2;
        contains.Sorttype = SortKind::TextContains;
        contains.text = QStringLiteral("smith");
        criteria.user.push_back(contains);

        const auto coinsOf = [&data](qint32 number) { return coinsNumbered(data, number); };
        // The track mark of each coin, in coin-list order.
        const auto marks = [&data] {
            QList<bool> tracked;
            for (const auto &coin : data.CoinList)
                tracked.append(coin->User1);
            return tracked;
        };
        const auto setMarks = [&data](const QList<bool> &tracked) {
            for (std::size_t i = 0; i < data.CoinList.size(); ++i)
                data.CoinList[i]->User1 = tracked[qsizetype(i)];
        };
        // The counts as one list, so a single comparison reports which one differs.
        const auto labels = [](const FilterCounts &c) {
            return QList<qint64>{c.trackedMatch, c.trackedMiss, c.untrackedMatch, c.untrackedMiss,
                                 c.newlyTracked, c.cleared, c.anyTracked};
        };
        for (SeriesNode *top : tops) {
            // Taken before the walk, so ApplyFilter can start from the same marks.
            const QList<bool> before = marks();
            SearchFilter tester(data);
            FilterCounts walked;
            forEachSubtreeCoin(*top, coinsOf, [&](SeriesNode &, tCoinInfo &coin) {
                // A clear run takes the mark away before the coin is tested, so the coin is
                // counted as untracked.
                if (Clear && coin.User1) {
                    coin.User1 = false;
                    walked.cleared = true;
                }
                const bool matches = tester.coinMatches(coin, criteria);
                if (coin.User1)
                    ++(matches ? walked.trackedMatch : walked.trackedMiss);
                else
                    ++(matches ? walked.untrackedMatch : walked.untrackedMiss);
                // The mark is set after counting, so a newly tracked coin counts as an untracked
                // match. A twin's second visit sees this mark.
                if (Mark && matches && !coin.User1) {
                    coin.User1 = true;
                    walked.newlyTracked = true;
                }
            });
            // True when tracked coins remain or a mark run is about to track a match.
            walked.anyTracked = walked.tracked() > 0 || (Mark && walked.untrackedMatch > 0);
            const QList<bool> walkedMarks = marks();
            // Puts the marks back, so ApplyFilter starts from the state the walk started from.
            setMarks(before);

            SearchFilter filter(data);
            // The hand walk and ApplyFilter must agree on the counts and on every coin's mark.
            const FilterCounts counts = filter.ApplyFilter(*top, criteria, Mark, Clear);
            QCOMPARE(labels(counts), labels(walked));
            QCOMPARE(marks(), walkedMarks);
            // Both matches and misses must occur, or the comparison would prove little.
            QVERIFY(counts.matching() > 0 && counts.missing() > 0);
        }
    }

    // A count taken in steps of any size gives the counts of the whole run, without touching a
    // mark; a collection that gains a coin between steps is counted anew.
    void steppedCount_data()
    {
        // Step sizes of 1 coin, 17 coins and more than the whole collection; the last row adds a
        // coin between steps.
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("grows");
        QTest::newRow("one coin") << 1 << false;
        QTest::newRow("odd steps") << 17 << false;
        QTest::newRow("whole") << 100000 << false;
        // Step 50 with a coin added after the third step; the finished counts must include it.
        QTest::newRow("grows between steps") << 50 << true;
    }
    void steppedCount()
    {
        QFETCH(int, step);
        QFETCH(bool, grows);
        MainData data;
        makeSyntheticCollection(data, 2000, 30, 9);
        pricesForMostCoins(data, 3, 4, 100);
        SeriesNode *root = data.Tree.firstNode();
        FilterCriteria criteria;
        criteria.minValue = Currency::fromUnits(30);
        criteria.maxYear = 1990;
        UserCriterion contains;
        contains.UDFline = 2;
        contains.Sorttype = SortKind::TextContains;
        contains.text = QStringLiteral("smith");
        criteria.user.push_back(contains);

        // A stepped count changes no marks, so its results must equal a whole ApplyFilter run
        // without Mark or Clear.
        SearchFilter stepped(data);
        stepped.beginCount(*root, criteria);
        int steps = 0;
        // countStep returns true once the count is finished; until then counting() stays true.
        while (!stepped.countStep(std::size_t(step))) {
            QVERIFY(stepped.counting());
            if (grows && ++steps == 3) {
                // Year 1900, and ",,Smith" puts "Smith" at value 2, the line the criterion reads;
                // locked, the coin keeps an amount of its own.
                addCoin(data, root->child(0), [](tCoinInfo &c) {
                    c.Year = 1900;
                    c.UDFstring = QStringLiteral(",,Smith");
                    c.BuyLock = true;
                    c.PurchasePrice = Currency::fromUnits(50);
                });
            }
        }
        QVERIFY(!stepped.counting());
        const FilterCounts &counts = stepped.finishedCounts();
        const bool anyTracked = std::any_of(data.CoinList.begin(), data.CoinList.end(),
                                            [](const auto &coin) { return coin->User1; });
        SearchFilter whole(data);
        const FilterCounts expected = whole.ApplyFilter(*root, criteria, false, false);
        QCOMPARE(counts.trackedMatch, expected.trackedMatch);
        QCOMPARE(counts.trackedMiss, expected.trackedMiss);
        QCOMPARE(counts.untrackedMatch, expected.untrackedMatch);
        QCOMPARE(counts.untrackedMiss, expected.untrackedMiss);
        // The root holds every coin, the added one too, so a total of the full list size shows the
        // count started over.
        QCOMPARE(counts.total(), qint64(data.CoinList.size()));
        QCOMPARE(counts.anyTracked, anyTracked);
        QVERIFY(counts.matching() > 0 && counts.missing() > 0);
        // Counting marks nothing, so none of these may be set.
        QVERIFY(!counts.newlyTracked && !counts.cleared && !data.DataModified);
    }

    // Track and Clear take the matches a stepped count of the same series and criteria noted,
    // finished or not, and change only the marks: the same marks and counts as a whole run.
    // A count of other criteria is not taken.
    void trackAndClearFromTheCount_data()
    {
        QTest::addColumn<bool>("Mark");
        QTest::addColumn<bool>("Clear");
        QTest::addColumn<int>("stepsBefore"); // -1: counted whole
        // When true, the count is made with a minimum year of 1960 while ApplyFilter uses 1950, so
        // its results must not be taken.
        QTest::addColumn<bool>("otherCriteria");
        QTest::newRow("track after the count") << true << false << -1 << false;
        QTest::newRow("clear after the count") << false << true << -1 << false;
        QTest::newRow("track during the count") << true << false << 2 << false;
        QTest::newRow("track, count of other criteria") << true << false << -1 << true;
    }
    void trackAndClearFromTheCount()
    {
        QFETCH(bool, Mark);
        QFETCH(bool, Clear);
        QFETCH(int, stepsBefore);
        QFETCH(bool, otherCriteria);
        // Builds the same collection each time, so one copy can be run from a count and the other
        // whole. Every fifth coin starts tracked.
        const auto collection = [](MainData &data) {
            makeSyntheticCollection(data, 1500, 25, 4);
            pricesForMostCoins(data, 5, 4, 100);
            for (std::size_t i = 0; i < data.CoinList.size(); i += 5)
                data.CoinList[i]->User1 = true;
        };
        FilterCriteria criteria;
        criteria.minValue = Currency::fromUnits(40);
        criteria.minYear = 1950;
        MainData counted;
        collection(counted);
        MainData whole;
        collection(whole);

        SearchFilter filter(counted);
        // The first child of the root, so the subtree is only part of the collection.
        SeriesNode *top = counted.Tree.firstNode()->child(0);
        FilterCriteria countedCriteria = criteria;
        if (otherCriteria)
            countedCriteria.minYear = 1960;
        filter.beginCount(*top, countedCriteria);
        // -1 counts to the end in steps of 100 coins; otherwise only the given number of steps of
        // 50 is taken.
        if (stepsBefore < 0) {
            while (!filter.countStep(100)) {
            }
        } else {
            // Each of these steps must leave coins still to count, so ApplyFilter comes in
            // mid-count.
            for (int i = 0; i < stepsBefore; ++i)
                QVERIFY(!filter.countStep(50));
        }
        // Run on the counted copy, and compared field by field with a whole run on the fresh copy.
        const FilterCounts got = filter.ApplyFilter(*top, criteria, Mark, Clear);
        const FilterCounts expected = SearchFilter(whole).ApplyFilter(*whole.Tree.firstNode()->child(0), criteria, Mark, Clear);
        QCOMPARE(got.trackedMatch, expected.trackedMatch);
        QCOMPARE(got.trackedMiss, expected.trackedMiss);
        QCOMPARE(got.untrackedMatch, expected.untrackedMatch);
        QCOMPARE(got.untrackedMiss, expected.untrackedMiss);
        QCOMPARE(got.newlyTracked, expected.newlyTracked);
        QCOMPARE(got.cleared, expected.cleared);
        QCOMPARE(got.anyTracked, expected.anyTracked);
        QVERIFY(got.matching() > 0 && got.missing() > 0);
        // Coin by coin, both copies must end with the same marks.
        for (std::size_t i = 0; i < whole.CoinList.size(); ++i)
            QCOMPARE(counted.CoinList[i]->User1, whole.CoinList[i]->User1);
        QCOMPARE(counted.DataModified, whole.DataModified);
    }

    // "Lincoln Cents" 1001 with a child 1002 and a separate 2001; the minimum need of 2 over
    // 1001's subtree. The counts come before the marks; OK marks the collection only when it
    // tracked a coin anew.
    void countingAndMarking()
    {
        // Root 1, "Lincoln Cents" 1001 with child "Wheat" 1002, and "Other" 2001 outside the
        // subtree.
        MainData data;
        SeriesNode *root = addSeries(data, nullptr, QStringLiteral("Entire Collection"), 1);
        SeriesNode *cents = addSeries(data, root, QStringLiteral("Lincoln Cents"), 1001);
        SeriesNode *child = addSeries(data, cents, QStringLiteral("Wheat"), 1002);
        SeriesNode *other = addSeries(data, root, QStringLiteral("Other"), 2001);
        // Tracked with need 2: a tracked match.
        tCoinInfo *a = addCoin(data, cents, [](tCoinInfo &c) { c.User1 = true; c.Need = 2; });
        // Need 1 is below the minimum: an untracked miss.
        tCoinInfo *b = addCoin(data, cents, [](tCoinInfo &c) { c.Need = 1; c.Have = 5; });
        // In the child series with need 3: an untracked match, because the walk takes child series
        // too.
        tCoinInfo *c = addCoin(data, child, [](tCoinInfo &c) { c.Need = 3; });
        // Outside the subtree, so its mark is never touched.
        tCoinInfo *d = addCoin(data, other, [](tCoinInfo &c) { c.User1 = true; c.Need = 5; });

        FilterCriteria criteria;
        // A checked "2" gives a minimum need of 2.
        criteria.minNeed = numberLimit(true, QStringLiteral("2"));
        SearchFilter filter(data);

        const FilterCounts counts = filter.ApplyFilter(*cents, criteria, false, false);
        const QList<qint64> labels{counts.tracked(),   counts.trackedMatch,   counts.trackedMiss,
                                   counts.untracked(), counts.untrackedMatch, counts.untrackedMiss,
                                   counts.total(),     counts.matching(),     counts.missing()};
        // Worked: a gives tracked 1/1/0; b and c give untracked 2 (match 1, miss 1); total 3,
        // matching 2, missing 1.
        QCOMPARE(labels, (QList<qint64>{1, 1, 0, 2, 1, 1, 3, 2, 1}));
        QVERIFY(counts.anyTracked);
        QVERIFY(!data.DataModified);
        QVERIFY(!c->User1);

        const FilterCounts marked = filter.ApplyFilter(*cents, criteria, true, false);
        // c is counted as an untracked match, because counting comes before its mark is set.
        QCOMPARE(marked.untrackedMatch, 1); // counted before it was tracked
        QVERIFY(marked.newlyTracked);
        // Only c gains a mark; b is a miss, and d lies outside the subtree.
        QVERIFY(a->User1 && !b->User1 && c->User1 && d->User1);
        QVERIFY(data.DataModified);

        // Stands for a save, so the next run shows whether it marks the collection again.
        data.DataModified = false; // saved
        const FilterCounts again = filter.ApplyFilter(*cents, criteria, true, false);
        QVERIFY(!again.newlyTracked);
        // a and c are both tracked matches now; nothing is tracked anew, so the collection stays
        // unmodified.
        QCOMPARE(again.trackedMatch, 2);
        QVERIFY(!data.DataModified);
    }

    // Clear takes the subtree's tracks away before counting, and the collection is marked
    // modified so the cleared marks are saved; a Cancel afterwards changes nothing back.
    void clearTracks()
    {
        // One tracked coin inside the subtree and one outside it.
        MainData data;
        SeriesNode *root = addSeries(data, nullptr, QStringLiteral("Entire Collection"), 1);
        SeriesNode *cents = addSeries(data, root, QStringLiteral("Lincoln Cents"), 1001);
        SeriesNode *other = addSeries(data, root, QStringLiteral("Other"), 2001);
        tCoinInfo *a = addCoin(data, cents, [](tCoinInfo &c) { c.User1 = true; });
        tCoinInfo *d = addCoin(data, other, [](tCoinInfo &c) { c.User1 = true; });
        SearchFilter filter(data);

        // Empty criteria match every coin; the clear takes a's mark first.
        const FilterCounts cleared = filter.ApplyFilter(*cents, FilterCriteria{}, false, true);
        QVERIFY(cleared.cleared);
        QCOMPARE(cleared.tracked(), 0);
        // a, now cleared, counts as an untracked match.
        QCOMPARE(cleared.untrackedMatch, 1);
        QVERIFY(!cleared.anyTracked);
        QVERIFY(!a->User1);
        // Outside the subtree, so it keeps its mark.
        QVERIFY(d->User1);
        QVERIFY(data.DataModified);

        data.DataModified = false;
        // Nothing inside the subtree is tracked any more, so this clear changes nothing and leaves
        // the collection unmodified.
        const FilterCounts nothing = filter.ApplyFilter(*cents, FilterCriteria{}, false, true);
        QVERIFY(!nothing.cleared);
        QVERIFY(!data.DataModified);
    }

    // "Graded by" begins with the trimmed text in any letter case; "Stored in" with the text
    // as written. A blank text matches every coin.
    void prefixes_data()
    {
        QTest::addColumn<bool>("graded");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("coinText");
        QTest::addColumn<bool>("matches");
        // The typed text is "ng": "NGC" and "ngc" pass, " NGC-X " passes once trimmed, and "ANACS"
        // and an empty text fail.
        const QList<std::pair<const char *, bool>> graders{
            {"NGC", true}, {"ngc", true}, {" NGC-X ", true}, {"ANACS", false}, {"", false}};
        for (const auto &[text, expected] : graders)
            QTest::addRow("graded ng / '%s'", text) << true << QStringLiteral("ng") << QString::fromLatin1(text) << expected;
        // A typed text of blanks matches every coin, an empty coin text included.
        QTest::newRow("graded blank / empty") << true << QStringLiteral("   ") << QString() << true;
        QTest::newRow("graded blank / ANACS") << true << QString() << QStringLiteral("ANACS") << true;
        QTest::newRow("graded typed with blanks") << true << QStringLiteral(" NG ") << QStringLiteral("NGC") << true;
        // For "Stored in", " Box 12" passes despite its leading blank, while "box 3" fails on
        // letter case and "Safe Box" fails on position.
        const QList<std::pair<const char *, bool>> places{{" Box 12", true}, {"Safe Box", false}, {"box 3", false}};
        for (const auto &[text, expected] : places)
            QTest::addRow("stored Box / '%s'", text) << false << QStringLiteral("Box") << QString::fromLatin1(text) << expected;
    }
    void prefixes()
    {
        QFETCH(bool, graded);
        QFETCH(QString, typed);
        QFETCH(QString, coinText);
        QFETCH(bool, matches);
        // Only the field being tested is set on the coin and in the criteria; the others stay
        // unset.
        OneCoin one;
        FilterCriteria criteria;
        (graded ? one.coin->Gradedby : one.coin->Stored) = coinText;
        (graded ? criteria.gradedBy : criteria.stored) = typed.trimmed();
        QCOMPARE(one.matches(criteria), matches);
    }

    // A coin without a grade fails a minimum grade even at "G-4" but passes a maximum grade
    // alone; a coin without a purchase date (day 0) fails a minimum date.
    void gradeAndDateEdges_data()
    {
        // Grades are indexes into filterGradeTitles: 0 is G-4, 22 is MS-70 and 33 is Proof-70, the
        // last. -1 means no grade.
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("purchased");
        QTest::addColumn<int>("minGrade");
        QTest::addColumn<int>("maxGrade");
        QTest::addColumn<int>("minDay");
        QTest::addColumn<bool>("matches");
        // Grade -1 is below grade 0 (G-4), so the lowest possible minimum still fails it.
        QTest::newRow("no grade, minimum G-4") << -1 << 40000 << 0 << -1 << -1 << false;
        QTest::newRow("no grade, maximum alone") << -1 << 40000 << -1 << 33 << -1 << true;
        QTest::newRow("G-4, minimum G-4") << 0 << 40000 << 0 << 33 << -1 << true;
        QTest::newRow("MS-70 above maximum MS-65") << 22 << 40000 << -1 << 17 << -1 << false;
        // A purchase day of 0 stands for no date, and it fails any minimum date.
        QTest::newRow("day 0, minimum date") << 5 << 0 << -1 << -1 << 40000 << false;
        QTest::newRow("on the minimum date") << 5 << 40000 << -1 << -1 << 40000 << true;
    }
    void gradeAndDateEdges()
    {
        QFETCH(int, grade);
        QFETCH(int, purchased);
        QFETCH(int, minGrade);
        QFETCH(int, maxGrade);
        QFETCH(int, minDay);
        QFETCH(bool, matches);
        OneCoin one;
        one.coin->Grade = grade;
        one.coin->Purchased = purchased;
        FilterCriteria criteria;
        // A negative column leaves that limit unset.
        if (minGrade >= 0)
            criteria.minGrade = minGrade;
        if (maxGrade >= 0)
            criteria.maxGrade = maxGrade;
        if (minDay >= 0)
            criteria.minPurchased = minDay;
        QCOMPARE(one.matches(criteria), matches);
    }

    // A limit takes part only while checked with a text that is not blank; "0.00" is a limit of
    // 0, not an unset one; a text that is no number reads as 0.
    void blankLimits()
    {
        QVERIFY(!numberLimit(true, QString()));
        QVERIFY(!numberLimit(true, QStringLiteral("  ")));
        QVERIFY(!numberLimit(false, QStringLiteral("1950")));
        QCOMPARE(numberLimit(true, QStringLiteral("1950")), std::optional<qint64>(1950));
        // Reads as a limit of 0, not as no limit.
        QCOMPARE(numberLimit(true, QStringLiteral("19x0")), std::optional<qint64>(0));
        QVERIFY(!moneyLimit(true, QStringLiteral(" ")));
        QCOMPARE(moneyLimit(true, QStringLiteral("0.00")), std::optional<Currency>(Currency{}));

        OneCoin one;
        FilterCriteria criteria;
        // The minimum is inclusive: 1949 fails and 1950 passes.
        criteria.minYear = numberLimit(true, QStringLiteral("1950"));
        one.coin->Year = 1949;
        QVERIFY(!one.matches(criteria));
        one.coin->Year = 1950;
        QVERIFY(one.matches(criteria));

        criteria = {};
        // A maximum price of 0.00 still applies: a coin costing 0 passes, and one raw step above
        // it fails.
        criteria.maxPrice = moneyLimit(true, QStringLiteral("0.00"));
        one.coin->PurchasePrice = Currency::fromUnits(0);
        QVERIFY(one.matches(criteria));
        one.coin->PurchasePrice = Currency::fromRaw(100); // a cent
        QVERIFY(!one.matches(criteria));
    }

    // Text "Dealer", Attachment, Dollar "Cost", Check box "Slabbed": an attachment makes no row
    // but takes a place in the value list; a money field makes two rows.
    void userFieldRows()
    {
        // The types are Text, Attachment, Dollar and Check box, in that order.
        const auto rows = makeSortUDFlist(fieldList({field(0, QStringLiteral("Dealer")), field(9, QStringLiteral("Link")),
                                                     field(5, QStringLiteral("Cost")), field(4, QStringLiteral("Slabbed"))}));
        QList<qint32> kinds, lines;
        for (const auto &row : rows) {
            kinds.append(row->Sorttype);
            lines.append(row->UDFline);
        }
        // Four fields give four rows: the attachment gives none and the money field gives two.
        QCOMPARE(kinds, (QList<qint32>{1, 6, 7, 5}));
        QCOMPARE(lines, (QList<qint32>{0, 2, 2, 3}));

        const QString contains = QStringLiteral("contains"), minimum = QStringLiteral("Minimum"), maximum = QStringLiteral("Maximum");
        QCOMPARE(sortUDFCaption(*rows[0], contains, minimum, maximum), QStringLiteral("Dealer contains"));
        QCOMPARE(sortUDFCaption(*rows[1], contains, minimum, maximum), QStringLiteral("Minimum Cost"));
        QCOMPARE(sortUDFCaption(*rows[3], contains, minimum, maximum), QStringLiteral("Slabbed"));
        // A lone money field gives a minimum row and a maximum row, in that order.
        const auto amp = makeSortUDFlist(fieldList({field(7, QStringLiteral("Box & Roll"))}));
        // In Qt captions a single '&' marks a shortcut key, so the label's '&' is doubled to show
        // it as written.
        QCOMPARE(sortUDFCaption(*amp[0], contains, minimum, maximum), QStringLiteral("Minimum Box && Roll"));
        QCOMPARE(sortUDFCaption(*amp[1], contains, minimum, maximum), QStringLiteral("Maximum Box && Roll"));
    }

    void userFieldTests_data()
    {
        // Rows: 0 Dealer contains, 1 Cost minimum, 2 Cost maximum, 3 Slabbed.
        QTest::addColumn<int>("row");      // in the rows of the four fields above
        QTest::addColumn<QString>("text"); // the row's editor text
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("matches");
        // For the check box, choice 1 asks for "not checked": "F" and an empty value both pass.
        QTest::newRow("not checked / F") << 3 << QString() << 1 << QStringLiteral("a,,1.00,F") << true;
        QTest::newRow("not checked / empty") << 3 << QString() << 1 << QStringLiteral("a,,1.00,") << true;
        QTest::newRow("not checked / T") << 3 << QString() << 1 << QStringLiteral("a,,1.00,T") << false;
        // The list "a" has no value 3, and a missing value fails even the "not checked" test.
        QTest::newRow("not checked / list too short") << 3 << QString() << 1 << QStringLiteral("a") << false;
        // The quoted " T " reads as checked once its quotes and blanks are taken off.
        QTest::newRow("checked / ' T '") << 3 << QString() << 0 << QStringLiteral("a,,1.00,\" T \"") << true;
        // Contains ignores letter case: "smith" is found in "J. SMITH & Co", while "smithers" is
        // not.
        QTest::newRow("contains smith") << 0 << QStringLiteral("smith") << 0 << QStringLiteral("\"J. SMITH & Co\",,,F") << true;
        QTest::newRow("contains smithers") << 0 << QStringLiteral("smithers") << 0 << QStringLiteral("\"J. SMITH & Co\",,,F") << false;
        // A maximum of $0.00 with $1.00 held fails, with $0.00 passes, and with an empty value
        // passes.
        QTest::newRow("maximum $0.00 / 1.00") << 2 << QStringLiteral("$0.00") << 0 << QStringLiteral("a,,$1.00,F") << false;
        QTest::newRow("maximum $0.00 / $0.00") << 2 << QStringLiteral("$0.00") << 0 << QStringLiteral("a,,$0.00,F") << true;
        QTest::newRow("maximum $0.00 / empty") << 2 << QStringLiteral("$0.00") << 0 << QStringLiteral("a,,,F") << true;
        // 2.5 equals the minimum of 2.50, so it passes; 2.49 is one cent under and fails.
        QTest::newRow("minimum 2.50 / 2.50") << 1 << QStringLiteral("2.50") << 0 << QStringLiteral("a,,2.5,F") << true;
        QTest::newRow("minimum 2.50 / 2.49") << 1 << QStringLiteral("2.50") << 0 << QStringLiteral("a,,2.49,F") << false;
        // "a," has no value 2, so the row fails even with a minimum of 0.
        QTest::newRow("minimum $0.00, list too short") << 1 << QStringLiteral("$0.00") << 0 << QStringLiteral("a,") << false;
    }
    void userFieldTests()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, choice);
        QFETCH(QString, values);
        QFETCH(bool, matches);
        const auto rows = makeSortUDFlist(fieldList({field(0, QStringLiteral("Dealer")), field(9, QStringLiteral("Link")),
                                                     field(5, QStringLiteral("Cost")), field(4, QStringLiteral("Slabbed"))}));
        OneCoin one;
        one.coin->UDFstring = values;
        FilterCriteria criteria;
        // Builds the criterion from the row's editor state: checked, the editor text and the
        // choice.
        const std::optional<UserCriterion> criterion = userCriterion(*rows[std::size_t(row)], {true, text, choice, 0});
        QVERIFY(criterion);
        criteria.user.push_back(*criterion);
        QCOMPARE(one.matches(criteria), matches);
    }

    // A contains row takes part only with a text that is not blank; the other kinds compare
    // even with an empty text; no row takes part unchecked.
    void userCriteriaTakingPart()
    {
        // Count, a number field, takes two rows, so rows[4] is Kind.
        const auto rows = makeSortUDFlist(fieldList({field(0, QStringLiteral("Dealer")), field(8, QStringLiteral("Phone")),
                                                     field(7, QStringLiteral("Count")), field(2, QStringLiteral("Kind"))}));
        // A blank contains text, an empty phone text and an unchecked row each give no criterion.
        QVERIFY(!userCriterion(*rows[0], {true, QStringLiteral("  "), 0, 0}));
        QVERIFY(!userCriterion(*rows[1], {true, QString(), 0, 0}));
        QVERIFY(!userCriterion(*rows[0], {false, QStringLiteral("x"), 0, 0}));
        // An empty number text still gives a criterion, with 0 as its limit.
        const std::optional<UserCriterion> number = userCriterion(*rows[2], {true, QString(), 0, 0});
        QVERIFY(number);
        QCOMPARE(number->HoldInteger, 0);
        QVERIFY(userCriterion(*rows[4], {true, QString(), 0, 0}));
    }

    // Numbers of ten digits pass 32 bits: limits and values compare in 64 bits.
    void tenDigitNumbers_data()
    {
        QTest::addColumn<int>("row"); // 0 minimum, 1 maximum
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("matches");
        // 2147483648 is one above the 32-bit maximum, so the limit only holds if it is kept in 64
        // bits.
        QTest::newRow("min 2147483648 / 9999999999") << 0 << QStringLiteral("2147483648") << QStringLiteral("9999999999") << true;
        QTest::newRow("min 2147483648 / 2147483647") << 0 << QStringLiteral("2147483648") << QStringLiteral("2147483647") << false;
        QTest::newRow("max 3000000000 / 2500000000") << 1 << QStringLiteral("3000000000") << QStringLiteral("2500000000") << true;
        // 4294967297 is 2^32 + 1, which cut to 32 bits would read as 1 and wrongly pass the
        // maximum.
        QTest::newRow("max 3000000000 / 4294967297") << 1 << QStringLiteral("3000000000") << QStringLiteral("4294967297") << false;
        // The value's leading number is taken: " 12 pieces" reads as 12 and meets the minimum of
        // 12.
        QTest::newRow("leading number of the value") << 0 << QStringLiteral("12") << QStringLiteral(" 12 pieces") << true;
    }
    void tenDigitNumbers()
    {
        QFETCH(int, row);
        QFETCH(QString, limit);
        QFETCH(QString, value);
        QFETCH(bool, matches);
        // A single number field, so row 0 is its minimum and row 1 its maximum.
        const auto rows = makeSortUDFlist(fieldList({field(7, QStringLiteral("Cert"), 10)}));
        OneCoin one;
        one.coin->UDFstring = QLatin1Char('"') + value + QLatin1Char('"');
        FilterCriteria criteria;
        // A checked row with a number text always gives a criterion here, so the optional is read
        // directly.
        criteria.user.push_back(*userCriterion(*rows[std::size_t(row)], {true, limit, 0, 0}));
        QCOMPARE(one.matches(criteria), matches);
    }

    void numberReaders()
    {
        // The whole text must be a number, with blanks allowed around it; trailing letters or an
        // overflow give 0.
        QCOMPARE(wholeNumber(u" 1950 "), 1950);
        QCOMPARE(wholeNumber(u"12a"), 0);
        QCOMPARE(wholeNumber(u"99999999999999999999"), 0);
        QCOMPARE(leadingWholeNumber(u"12a"), 12);
        QCOMPARE(leadingWholeNumber(u"-7 days"), -7);
        QCOMPARE(leadingWholeNumber(u"x12"), 0);
        // The largest qint64 is read; one more overflows and reads as 0.
        QCOMPARE(leadingWholeNumber(u"9223372036854775807"), std::numeric_limits<qint64>::max());
        QCOMPARE(leadingWholeNumber(u"9223372036854775808"), 0);
    }

    // The value test prices the coin through the whole price list.
    void valueLimits()
    {
        // Year 1909, grade 2, series number 1: the keys of the price entry below.
        OneCoin one;
        one.coin->Year = 1909;
        one.coin->Grade = 2;
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = 1;
        entry->Year = 1909;
        // Only grade 2's slot is priced, so the coin is worth 25 units.
        entry->Value[2] = Currency::fromUnits(25);
        one.data.PriceList.push_back(std::move(entry));
        // Called after the entry is added, as pricesForMostCoins does.
        one.data.pricesChanged();

        FilterCriteria criteria;
        // Both limits are inclusive: a minimum of 25 passes, 26 fails, and a maximum of 24 fails.
        criteria.minValue = Currency::fromUnits(25);
        QVERIFY(one.matches(criteria));
        criteria.minValue = Currency::fromUnits(26);
        QVERIFY(!one.matches(criteria));
        criteria.minValue.reset();
        criteria.maxValue = Currency::fromUnits(24);
        QVERIFY(!one.matches(criteria));
    }

    void phone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Digits fill "(ddd)ddd-dddd" as far as they go; "1234" gives "(123)4".
        QTest::newRow("10 digits") << QStringLiteral("1234567890") << QStringLiteral("(123)456-7890");
        QTest::newRow("2 digits") << QStringLiteral("12") << QStringLiteral("(12");
        QTest::newRow("4 digits") << QStringLiteral("1234") << QStringLiteral("(123)4");
        QTest::newRow("7 digits") << QStringLiteral("1234567") << QStringLiteral("(123)456-7");
        // Digits past the tenth are dropped, and characters already in a formatted text are read
        // past.
        QTest::newRow("11 digits") << QStringLiteral("12345678901") << QStringLiteral("(123)456-7890");
        QTest::newRow("typed into a formatted text") << QStringLiteral("(123)456-78901") << QStringLiteral("(123)456-7890");
        // Text with no digits left formats to an empty text.
        QTest::newRow("all deleted") << QStringLiteral("()-") << QString();
    }
    void phone()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(FormatPhoneCriterion(typed), shown);
    }

    void moneyKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("accepted");
        // With two decimals already and the caret at the end, another digit is refused.
        QTest::newRow("12.34 + digit refused") << QStringLiteral("12.34") << 5 << QChar(u'5') << false;
        QTest::newRow("12.3 + digit") << QStringLiteral("12.3") << 4 << QChar(u'5') << true;
        QTest::newRow("1.2 + 3") << QStringLiteral("1.2") << 3 << QChar(u'3') << true;
        QTest::newRow("12 + separator") << QStringLiteral("12") << 2 << QChar(u'.') << true;
        QTest::newRow("12.3 + separator refused") << QStringLiteral("12.3") << 4 << QChar(u'.') << false;
        QTest::newRow("minus refused") << QStringLiteral("12") << 2 << QChar(u'-') << false;
        QTest::newRow("letter refused") << QString() << 0 << QChar(u'a') << false;
        QTest::newRow("backspace") << QStringLiteral("12.34") << 5 << QChar(8) << true;
        // The caret sits before "34", and the digit is accepted even though the text would gain a
        // third decimal.
        QTest::newRow("12.|34 + 9 kept as written") << QStringLiteral("12.34") << 3 << QChar(u'9') << true;
        // A digit before the separator is always accepted.
        QTest::newRow("digit at the start") << QStringLiteral("12.34") << 0 << QChar(u'9') << true;
    }
    void moneyKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QChar, key);
        QFETCH(bool, accepted);
        QCOMPARE(moneyKeyAccepted(text, caret, key, QStringLiteral(".")), accepted);
    }

    void moneyLeaving_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The text shown on leaving the editor has two decimals; "12.5" becomes "12.50".
        QTest::newRow("12.5") << QStringLiteral("12.5") << QStringLiteral("12.50");
        QTest::newRow("$0.00") << QStringLiteral("$0.00") << QStringLiteral("0.00");
        QTest::newRow("empty") << QString() << QStringLiteral("0.00");
        QTest::newRow("12.934") << QStringLiteral("12.934") << QStringLiteral("12.93");
        // A text that is not a number, or an empty one, shows 0.00.
        QTest::newRow("pasted words") << QStringLiteral("about five") << QStringLiteral("0.00");
    }
    void moneyLeaving()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(moneyEditorText(text), shown);
    }

    void digitKeys()
    {
        // Only the digits and backspace (8) are accepted: no sign, separator, letter or blank.
        QVERIFY(digitKeyAccepted(u'0') && digitKeyAccepted(u'9') && digitKeyAccepted(QChar(8)));
        QVERIFY(!digitKeyAccepted(u'-') && !digitKeyAccepted(u'.') && !digitKeyAccepted(u'a') && !digitKeyAccepted(u' '));
    }

    // The lists of the graded-by and stored-in boxes: trimmed, each text once, blank ones left
    // out, in the locale's order.
    void distinctTexts()
    {
        // Worked: " PCGS" and "PCGS " trim to one "PCGS"; "" and "   " are left out; "NGC" and
        // "ngc" stay apart and sort lower case first in English.
        MainData data;
        SeriesNode *root = addSeries(data, nullptr, QStringLiteral("Root"), 1);
        for (const char *text : {" PCGS", "NGC", "", "   ", "PCGS ", "anacs", "ngc"})
            addCoin(data, root, [text](tCoinInfo &c) { c.Gradedby = QString::fromLatin1(text); });
        QCOMPARE(distinctCoinTexts(data, &tCoinInfo::Gradedby, QLocale(QLocale::English)),
                 (QStringList{"anacs", "ngc", "NGC", "PCGS"}));
    }

    // Coins sharing one copy of a text (as read from a file) and coins with copies of their own
    // give the same lists; several fields at once give each field's own list.
    void distinctTextsOfSharedCopies()
    {
        MainData data;
        SeriesNode *root = addSeries(data, nullptr, QStringLiteral("Root"), 1);
        // One QString assigned to several coins shares its text, as texts read from a file do.
        const QString shared = QStringLiteral(" Box 2");
        const QString box = QStringLiteral("box 1");
        // Places trim to "Box 2", "box 1" and "Box 1", and "  " is left out; graders trim to
        // "NGC", "ngc", "ANACS" and "PCGS".
        const std::pair<QString, QString> coins[] = {
            {shared, QStringLiteral("NGC")},  {QStringLiteral("Box 2"), QString()}, {box, QStringLiteral(" ngc")},
            {shared, QStringLiteral("ANACS")}, {QStringLiteral("Box 1 "), QStringLiteral("NGC")}, {box, QString()},
            {QStringLiteral("  "), QStringLiteral("PCGS")}, {shared, QStringLiteral("ngc")}};
        for (const auto &[stored, graded] : coins)
            addCoin(data, root, [&](tCoinInfo &c) {
                c.Stored = stored;
                c.Gradedby = graded;
            });
        const QLocale english(QLocale::English);
        const QStringList places{"box 1", "Box 1", "Box 2"};
        const QStringList graders{"ANACS", "ngc", "NGC", "PCGS"};
        QCOMPARE(distinctCoinTexts(data, &tCoinInfo::Stored, english), places);
        QCOMPARE(distinctCoinTexts(data, &tCoinInfo::Gradedby, english), graders);
        // With several fields, the lists come back in the order the fields are given.
        QCOMPARE(distinctCoinTexts(data, {&tCoinInfo::Gradedby, &tCoinInfo::Stored}, english),
                 (QList<QStringList>{graders, places}));
    }

    // Gathered in steps, the lists are those of one walk, and stay whole when a text already
    // taken is freed between steps; a collection that gains a coin is gathered anew.
    void distinctTextsInSteps()
    {
        MainData data;
        makeSyntheticCollection(data, 3000, 20, 4);
        const QLocale english(QLocale::English);
        const QList<QString tCoinInfo::*> fields{&tCoinInfo::Gradedby, &tCoinInfo::Stored};
        // Step 1 and step 37 each gather the whole collection once.
        for (const std::size_t step : {std::size_t(1), std::size_t(37)}) {
            // Texts particular to this pass, so the two passes differ.
            data.CoinList[0]->Gradedby = QStringLiteral("First grader %1").arg(step);
            data.CoinList[0]->Stored = QStringLiteral("First place %1").arg(step);
            const QList<QStringList> walked = distinctCoinTexts(data, fields, english);
            CoinTextGathering gathering(fields);
            // The first step must leave coins still to gather.
            QVERIFY(!gathering.step(data, step));
            // The first coin, already taken, gets texts of its own and frees the old ones.
            const QString unique = QStringLiteral("Only here %1").arg(step);
            // The first coin was taken in the first step; its old texts are now freed, and "Only
            // here" must not appear.
            data.CoinList[0]->Gradedby = unique;
            data.CoinList[0]->Stored = unique;
            while (!gathering.step(data, step)) {
            }
            // Gathered in steps, the lists equal the walk taken before the change.
            QCOMPARE(gathering.texts(english), walked);
        }
        // One step of 100 coins is taken before a coin is added.
        CoinTextGathering grown(fields);
        QVERIFY(!grown.step(data, 100));
        addCoin(data, data.Tree.firstNode(), [](tCoinInfo &c) { c.Stored = QStringLiteral("Added while gathering"); });
        while (!grown.step(data, 100)) {
        }
        const QList<QStringList> texts = grown.texts(english);
        QVERIFY(texts.at(1).contains(QStringLiteral("Added while gathering")));
        // The lists include the added coin's place and equal a fresh walk, so gathering started
        // over.
        QCOMPARE(texts, distinctCoinTexts(data, fields, english));
    }

    void gradeTitles()
    {
        const QStringList &titles = filterGradeTitles();
        QCOMPARE(titles.size(), 34);
        QCOMPARE(titles.first(), QStringLiteral("G-4"));
        // These indexes are the grade numbers used above: 0, 22 and 33 for G-4, MS-70 and
        // Proof-70.
        QCOMPARE(titles.at(22), QStringLiteral("MS-70"));
        QCOMPARE(titles.at(23), QStringLiteral("Proof-60"));
        QCOMPARE(titles.last(), QStringLiteral("Proof-70"));
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestSearchFilter)
#include "test_search_filter.moc"
