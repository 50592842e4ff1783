// The coin list without widgets: the view boxes and their label, the title-click cycle of the
// sort keys, the sort's order under every key (checked against the neighbour-exchange rule it
// replaces), the texts of the cells, the selection marks and their totals, CompoundVariety.
#include "catalogue/coin_list.h"
#include "catalogue/series_selection.h"
#include "coin_list_fixture.h"
#include "test_collection.h"

#include <QRandomGenerator>
#include <QTest>

// Registering the two types lets them be QTest columns and be read back with QFETCH.
Q_DECLARE_METATYPE(CoinSetup)
Q_DECLARE_METATYPE(CoinSortKeys)

namespace {

// Type codes of the two series; coins of kOtherSeries must stay out of the current list and keep
// their place in CoinList.
constexpr qint32 kSeries = 1001;
constexpr qint32 kOtherSeries = 1002;

// A collection with a root and two series under it; coin() puts coins in the first, and
// selectSeries() must run after the price entries are added so the cell and sort tests see them.
struct Collection {
    MainData data;
    SeriesNode *series = nullptr;
    SeriesNode *other = nullptr;

    Collection()
    {
        SeriesNode *root = addRootSeries(data);
        series = addSeries(data, root, QStringLiteral("Lincoln cents"), kSeries);
        other = addSeries(data, root, QStringLiteral("Buffalo nickels"), kOtherSeries);
    }

    tCoinInfo *coin(const QString &name, const CoinSetup &setup = {}) { return addCoin(data, series, name, setup); }
    // Looks a coin up by its Notes text, where the name given to addCoin is expected; gives the
    // first match, or null when none has it.
    tCoinInfo *find(const QString &name) const
    {
        for (const auto &coin : data.CoinList) {
            if (coin->Notes == name)
                return coin.get();
        }
        return nullptr;
    }
    void selectSeries()
    {
        // translatedCells calls this again after adding an entry, since an entry added later is
        // not seen until the lists are refilled.
        fillCurrPriceList(data, kSeries);
        fillCurrGradeList(data, series->info);
    }
};

// For the view boxes: one coin per kind of count, one without counts, one in another series.
void addCountedCoins(Collection &c)
{
    // One coin per count, so each view box has exactly one coin of its own; "elsewhere" is in the
    // other series and must never show or be counted as hidden.
    c.coin(QStringLiteral("have"), [](tCoinInfo &x) { x.Have = 1; });
    addCoin(c.data, c.other, QStringLiteral("elsewhere"), [](tCoinInfo &x) { x.Have = 1; });
    c.coin(QStringLiteral("need"), [](tCoinInfo &x) { x.Need = 1; });
    c.coin(QStringLiteral("sell"), [](tCoinInfo &x) { x.Sell = 3; });
    c.coin(QStringLiteral("sold"), [](tCoinInfo &x) { x.Sold = 2; });
    c.coin(QStringLiteral("none"));
    // A coin with two counts stays visible while either of its boxes is ticked.
    c.coin(QStringLiteral("have+sold"), [](tCoinInfo &x) {
        x.Have = 1;
        x.Sold = 1;
    });
}

// For the sort: five coins of the series between two of another, each key telling them apart
// in its own way. TempValue starts at 0 as after a load: the values come from the entries
// (a 30.00, c 4.00, d 12.00; b has no grade, e is locked to its asking price 50.00).
void addSortCoins(Collection &c)
{
    // a: value 30.00 from the first entry, which also carries its GM "RD"; change 30 − 28 = 2,
    // extended 30 × 1 = 30.
    c.coin(QStringLiteral("a"), [](tCoinInfo &x) {
        x.Year = 1909;
        x.Mint = QStringLiteral("S");
        x.GM = QStringLiteral("RD");
        x.Grade = 5;
        x.Have = 1;
        x.Gradedby = QStringLiteral("PCGS");
        x.Comment = QStringLiteral("b");
        x.Stored = QStringLiteral("Box");
        x.PurchasePrice = money(28);
        x.Inventory = 7;
    });
    // x and y sit between the series' coins in CoinList; the sort must move the series to the
    // front and leave these two behind it in their own order.
    addCoin(c.data, c.other, QStringLiteral("x"), [](tCoinInfo &x) { x.Year = 1900; });
    // b: binned, pictured and ungraded, so its value is 0 despite its entry; change 0 − 5 = −5,
    // extended 0 × 2 = 0.
    c.coin(QStringLiteral("b"), [](tCoinInfo &x) {
        x.Year = 1909;
        x.Mint = QStringLiteral("D");
        x.Grade = -1;
        x.Have = 2;
        x.Gradedby = QStringLiteral("NGC");
        x.Comment = QStringLiteral("B");
        x.Stored = QStringLiteral("album");
        x.PurchasePrice = money(5);
        x.Inventory = 3;
        x.Obverse = QStringLiteral("/pictures/b.jpg");
    });
    // c: valued at 4.00 from the 1910 "D" entry though its own mint is "d"; Need 8 gives extended
    // 4 × 8 = 32, change 4 − 0 = 4.
    c.coin(QStringLiteral("c"), [](tCoinInfo &x) {
        x.Year = 1910;
        x.Mint = QStringLiteral("d");
        x.Grade = 3;
        x.Need = 8;
        x.Comment = QStringLiteral("a");
        x.Stored = QStringLiteral("Album");
        x.Inventory = 9;
        x.MintError = true;
    });
    addCoin(c.data, c.other, QStringLiteral("y"), [](tCoinInfo &x) { x.Year = 1800; });
    // d: value 12.00 from the VDB entry; change 12 − 2 = 10, extended 12 × (1 + 1) = 24.
    c.coin(QStringLiteral("d"), [](tCoinInfo &x) {
        x.Year = 1908;
        x.Mint = QStringLiteral("P");
        x.Variety = QStringLiteral("VDB");
        x.Grade = 5;
        x.Have = 1;
        x.Need = 1;
        x.Gradedby = QStringLiteral("PCGS");
        x.PurchasePrice = money(2);
        x.Inventory = 1;
        x.OtherImages = QStringLiteral("  "); // blank: no picture
        x.User1 = true;
    });
    // e: no entry, but locked to its sell price, so valued 50.00; change 50 − 20 = 30, extended 50
    // × 2 = 100.
    c.coin(QStringLiteral("e"), [](tCoinInfo &x) {
        x.Year = 1910;
        x.Mint = QStringLiteral("S");
        x.Grade = 0;
        x.Sold = 2;
        x.Gradedby = QStringLiteral("ANACS");
        x.Comment = QStringLiteral("c");
        x.Stored = QStringLiteral("box");
        x.PurchasePrice = money(20);
        x.SellPrice = money(50);
        x.SellLock = true;
        x.Inventory = 5;
        x.Receipt = QStringLiteral("/pictures/e-receipt.jpg");
    });
    // Putting b in the bin makes it the one coin the bin key moves to the front.
    c.data.BinList.append(c.find(QStringLiteral("b")));
    addEntry(c.data, kSeries, 1909, QStringLiteral("S"), {{5, 30}}, QStringLiteral("KM-10"), QStringLiteral("RD"));
    // Lower-case catalogue number: upper-cased, "KM-10" < "KM-2" < "KM-9" by character code, which
    // gives a b c after the empty numbers of d and e.
    addEntry(c.data, kSeries, 1909, QStringLiteral("D"), {{5, 1}}, QStringLiteral("km-2"));
    addEntry(c.data, kSeries, 1910, QStringLiteral("D"), {{3, 4}}, QStringLiteral("KM-9"));
    addEntry(c.data, kSeries, 1908, QStringLiteral("P"), {{5, 12}}, QString(), QString(), QStringLiteral("VDB"));
    c.selectSeries();
}

// The neighbour-exchange sort in the words of the rule it must match: passes over neighbouring
// pairs until one exchanges nothing; a pair is exchanged when, key by key, the first key that
// is not equal says the first coin sorts after the second.
int sortsAfterByRule(int key, const tCoinInfo &a, const tCoinInfo &b, const QList<tCoinInfo *> &bin)
{
    // marked returns 1 only when b alone is marked, so marked coins move to the front; both or
    // neither is a tie.
    const auto marked = [](bool markA, bool markB) { return markB && !markA ? 1 : (markA == markB ? 0 : -1); };
    const auto larger = [](auto x, auto y) { return x > y ? 1 : (x == y ? 0 : -1); };
    // Upper-cases ASCII letters only, so "é" stays as it is and compares by its own code.
    const auto upper = [](QString text) {
        for (QChar &ch : text) {
            if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                ch = QChar(ch.unicode() - 32);
        }
        return text;
    };
    const auto picture = [](const tCoinInfo &x) {
        // OtherImages is trimmed, so a list of blanks is no picture; the other three paths count
        // whenever not empty.
        return !x.Obverse.isEmpty() || !x.Reverse.isEmpty() || !x.Receipt.isEmpty() || !x.OtherImages.trimmed().isEmpty();
    };
    const auto counts = [](const tCoinInfo &x) { return qint64(x.Have) + x.Need + x.Sell + x.Sold; };
    switch (key) {
    case 0: return marked(picture(a), picture(b));
    case 1: return marked(bin.contains(&a), bin.contains(&b));
    case 2: return larger(a.Year, b.Year);
    // A case-sensitive QString::compare orders by UTF-16 code, so "D" < "P" < "S" < "d".
    case 3: return larger(QString::compare(a.Mint, b.Mint, Qt::CaseSensitive), 0);
    case 4: return larger(QString::compare(a.Variety, b.Variety, Qt::CaseSensitive), 0);
    case 5: return larger(QString::compare(a.GM, b.GM, Qt::CaseSensitive), 0);
    case 6: return larger(a.Grade, b.Grade);
    case 7: return larger(a.Have, b.Have);
    case 8: return larger(a.Need, b.Need);
    case 9: return larger(a.Sell, b.Sell);
    case 10: return larger(a.Sold, b.Sold);
    case 11: return larger(a.PurchasePrice.raw, b.PurchasePrice.raw);
    case 12: return larger(a.TempValue.raw, b.TempValue.raw);
    // Change is the value less the purchase price, compared on the raw amounts.
    case 13: return larger((a.TempValue - a.PurchasePrice).raw, (b.TempValue - b.PurchasePrice).raw);
    case 14: return larger(a.Inventory, b.Inventory);
    case 15: return larger(QString::compare(a.Gradedby, b.Gradedby, Qt::CaseSensitive), 0);
    case 16: return larger(QString::compare(upper(a.Comment), upper(b.Comment), Qt::CaseSensitive), 0);
    case 17: return marked(a.MintError, b.MintError);
    case 18: return marked(a.User1, b.User1);
    case 19: return larger(QString::compare(upper(a.Stored), upper(b.Stored), Qt::CaseSensitive), 0);
    case 20: return 0; // no price entries in these collections
    // The four counts are summed in 64 bits before they multiply the raw value.
    case 21: return larger(a.TempValue.raw * counts(a), b.TempValue.raw * counts(b));
    // Any other key returns −1, which ends the comparison of that pair with no exchange, as when
    // the first coin sorts before.
    default: return -1;
    }
}

QList<tCoinInfo *> bubbleSorted(QList<tCoinInfo *> coins, const CoinSortKeys &keys, const QList<tCoinInfo *> &bin)
{
    // Passes repeat until one exchanges nothing; only a result of 1 exchanges, so coins equal
    // under every key keep their order.
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        // Each pass compares each neighbouring pair once, from the front of the list to its end.
        for (int i = 0; i + 1 < coins.size(); ++i) {
            for (const int key : keys) {
                // −1 ends the keys, so a −1 first key leaves the list as it is.
                if (key == -1)
                    break;
                const int order = sortsAfterByRule(key, *coins[i], *coins[i + 1], bin);
                if (order == 1) {
                    coins.swapItemsAt(i, i + 1);
                    exchanged = true;
                }
                // Later keys are consulted only while every earlier key ties.
                if (order != 0)
                    break;
            }
        }
    }
    return coins;
}

} // namespace

class TestCoinList : public QObject
{
    Q_OBJECT

private slots:
    // --- View boxes and their label

    void viewBoxes_data()
    {
        QTest::addColumn<CoinViewBoxes>("boxes");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("label");
        // CoinViewBoxes fields run have, need, sell, sold, as the rows show: ticking all but the
        // fourth hides only "sold".
        QTest::newRow("every box ticked") << CoinViewBoxes{} << "have need sell sold none have+sold" << "";
        QTest::newRow("a coin only sold disappears with Sold")
            << CoinViewBoxes{true, true, true, false} << "have need sell none have+sold" << "1 item hidden";
        QTest::newRow("one ticked count of several keeps a coin")
            << CoinViewBoxes{false, true, true, true} << "need sell sold none have+sold" << "1 item hidden";
        // With no box ticked only the coin without counts stays; the five counted coins of the
        // series are hidden, and "elsewhere" is not counted.
        QTest::newRow("no box ticked: only coins without counts")
            << CoinViewBoxes{false, false, false, false} << "none" << "5 items hidden";
    }

    void viewBoxes()
    {
        QFETCH(CoinViewBoxes, boxes);
        QFETCH(QString, visible);
        QFETCH(QString, label);
        Collection c;
        addCountedCoins(c);
        // fillCurrCoinList gives back how many coins of the series the boxes hid.
        const int hidden = fillCurrCoinList(c.data, kSeries, boxes);
        QCOMPARE(namesOf(c.data.CurrCoinList), visible);
        QCOMPARE(hiddenItemsText(hidden, translatorWith()), label);

        // The sort rebuilds the list through the same boxes, and shows the coin it was asked to.
        SortFolderCoins(c.data, kSeries, {kNoSortKey, kNoSortKey, kNoSortKey}, boxes, nullptr);
        QCOMPARE(namesOf(c.data.CurrCoinList), visible);
        if (hidden > 0) {
            // The sort is asked to show "sold" too: it must be in the list even where the boxes
            // hide it, making one coin more than the visible names.
            tCoinInfo *sold = c.find(QStringLiteral("sold"));
            const bool soldShown = passesViewBoxes(*sold, boxes);
            SortFolderCoins(c.data, kSeries, {kNoSortKey, kNoSortKey, kNoSortKey}, boxes, sold);
            QVERIFY(c.data.CurrCoinList.contains(sold));
            // For boxes {true, true, true, false} five names are visible and "sold" is hidden, so
            // six coins are expected.
            QCOMPARE(c.data.CurrCoinList.size(), visible.split(QLatin1Char(' ')).size() + (soldShown ? 0 : 1));
        }
    }

    void hiddenLabelKeys_data()
    {
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QString>("label");
        QTest::newRow("none hidden") << 0 << "";
        // With keyNames() the expected text holds the translation keys: one item uses a
        // whole-phrase key, more put the number before a plural key, and none gives nothing.
        QTest::newRow("one hidden") << 1 << "Quote/View 1 item";
        QTest::newRow("many hidden") << 12 << "12 Quote/items hidden";
    }

    void hiddenLabelKeys()
    {
        QFETCH(int, hidden);
        QFETCH(QString, label);
        QCOMPARE(hiddenItemsText(hidden, keyNames()), label);
    }

    void noCoinsMessage_data()
    {
        QTest::addColumn<CoinViewBoxes>("boxes");
        QTest::addColumn<int>("coins");
        QTest::addColumn<QString>("message");
        // The three rows pick the empty, singular and plural messages; the folder name is quoted
        // as given, "&" included.
        QTest::newRow("no coins in the series")
            << CoinViewBoxes{} << 0 << "There are currently no coins in the folder\n\"Lincoln cents & co\"";
        QTest::newRow("one coin hidden")
            << CoinViewBoxes{false, true, true, true} << 1
            << "There is 1 entry in the folder\n\"Lincoln cents & co\"\n\nThis entry is hidden from view by the view "
               "filter.";
        QTest::newRow("three coins hidden")
            << CoinViewBoxes{false, true, true, true} << 3
            << "There are 3 entries in the folder\n\"Lincoln cents & co\"\n\nThese entries are hidden from view by "
               "the view filter.";
    }

    void noCoinsMessage()
    {
        QFETCH(CoinViewBoxes, boxes);
        QFETCH(int, coins);
        QFETCH(QString, message);
        Collection c;
        for (int i = 0; i < coins; ++i)
            c.coin(QStringLiteral("have"), [](tCoinInfo &x) { x.Have = 1; });
        addCoin(c.data, c.other, QStringLiteral("elsewhere"), [](tCoinInfo &x) { x.Have = 1; });
        // Every coin here has only Have, so with that box off each is hidden and the count equals
        // coins; with every box ticked and no coins it is 0.
        QVERIFY(fillCurrCoinList(c.data, kSeries, boxes) == coins);
        QCOMPARE(::noCoinsMessage(c.data, kSeries, QStringLiteral("Lincoln cents & co"), translatorWith()), message);
    }

    // --- The title-click cycle

    void titleClicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<bool>>("sorts");
        QTest::addColumn<CoinSortKeys>("keys");
        QTest::addColumn<int>("next");
        QTest::newRow("a first click starts a new set of keys")
            << QList<int>{6} << QList<bool>{true} << CoinSortKeys{6, -1, -1} << 1;
        QTest::newRow("year, mint, then year again swaps the first two")
            << QList<int>{2, 3, 2} << QList<bool>{true, true, true} << CoinSortKeys{3, 2, -1} << 2;
        QTest::newRow("then grade completes the set")
            << QList<int>{2, 3, 2, 6} << QList<bool>{true, true, true, true} << CoinSortKeys{3, 2, 6} << 0;
        QTest::newRow("the click after a full set starts again")
            << QList<int>{2, 3, 6, 4} << QList<bool>{true, true, true, true} << CoinSortKeys{4, -1, -1} << 1;
        QTest::newRow("the first key clicked again as second does nothing")
            << QList<int>{2, 2} << QList<bool>{true, false} << CoinSortKeys{2, -1, -1} << 1;
        QTest::newRow("the second key clicked again as third does nothing")
            << QList<int>{2, 3, 3} << QList<bool>{true, true, false} << CoinSortKeys{2, 3, -1} << 2;
        QTest::newRow("swapping back and forth")
            << QList<int>{2, 3, 2, 3} << QList<bool>{true, true, true, true} << CoinSortKeys{2, 3, -1} << 2;
    }

    void titleClicks()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<bool>, sorts);
        QFETCH(CoinSortKeys, keys);
        QFETCH(int, next);
        CoinSortKeys current{2, 3, 4};
        int NextCoinSort = 0;
        QList<bool> sorted;
        for (const int column : clicks)
            sorted << sortTitleClick(current, NextCoinSort, column);
        QCOMPARE(sorted, sorts);
        QCOMPARE(current, keys);
        QCOMPARE(NextCoinSort, next);
    }

    // --- The sort

    void sortOrder_data()
    {
        QTest::addColumn<CoinSortKeys>("keys");
        QTest::addColumn<QString>("order");
        const auto one = [](int key) { return CoinSortKeys{key, kNoSortKey, kNoSortKey}; };
        // The orders follow the values in addSortCoins; b and e have pictures, d's blank picture
        // list does not count.
        QTest::newRow("pictures first, a blank picture list is none") << one(CoinColumn::Image) << "b e a c d";
        QTest::newRow("binned first") << one(CoinColumn::Bin) << "b a c d e";
        // Ties keep their order: a before b at 1909, c before e at 1910.
        QTest::newRow("year up, equal years keep their order") << one(CoinColumn::Year) << "d a b c e";
        QTest::newRow("mint by character code: D P S d") << one(CoinColumn::Mint) << "b d a e c";
        QTest::newRow("variety") << one(CoinColumn::Variety) << "a b c e d";
        // Grade: b −1, e 0, c 3, then a and d at 5 in their first order.
        QTest::newRow("grade, no grade first") << one(CoinColumn::Grade) << "b e c a d";
        QTest::newRow("have") << one(CoinColumn::Have) << "c e a d b";
        QTest::newRow("need") << one(CoinColumn::Need) << "a b e d c";
        QTest::newRow("sold") << one(CoinColumn::Sold) << "a b c d e";
        QTest::newRow("purchase price") << one(CoinColumn::Price) << "c d b e a";
        // Value: b 0, c 4, d 12, a 30, e 50.
        QTest::newRow("value, a locked coin at its locked price") << one(CoinColumn::Value) << "b c d a e";
        QTest::newRow("change is valued first, though nothing was valued since the load")
            << one(CoinColumn::Change) << "b a c d e";
        QTest::newRow("extended is valued first: value times all four counts")
            << one(CoinColumn::Extended) << "b d a c e";
        QTest::newRow("item number") << one(CoinColumn::Item) << "d b e a c";
        // Graded: "" < "ANACS" < "NGC" < "PCGS", with a before d at equal "PCGS".
        QTest::newRow("grading service, case counts") << one(CoinColumn::Graded) << "c e b a d";
        // Comment upper-cased: "" for d, "A" for c, "B" for a and b kept in order, "C" for e.
        QTest::newRow("comment, ASCII letters without case") << one(CoinColumn::Comment) << "d c a b e";
        QTest::newRow("mint errors first") << one(CoinColumn::Error) << "c a b d e";
        QTest::newRow("tracked first") << one(CoinColumn::Track) << "d a b c e";
        QTest::newRow("stored-in, ASCII letters without case") << one(CoinColumn::Stored) << "d b c a e";
        QTest::newRow("catalogue number of the entry found without the modifier, upper-cased")
            << one(CoinColumn::Catalog) << "d e a b c";
        // Year, then mint: at 1909 b (D) comes before a (S), at 1910 e (S) before c (d).
        QTest::newRow("second key orders equal years") << CoinSortKeys{2, 3, -1} << "d b a e c";
        // Need first puts a, b, e at 0, then d at 1 and c at 8; year and mint then order a, b, e
        // as b a e.
        QTest::newRow("three keys") << CoinSortKeys{8, 2, 3} << "b a e d c";
        QTest::newRow("no first key: the order stays") << CoinSortKeys{-1, 2, 3} << "a b c d e";
        // Key 25 answers −1 for every pair, so only year counts and a stays before b though its
        // mint sorts after.
        QTest::newRow("a key outside the columns ends the comparison") << CoinSortKeys{2, 25, 3} << "d a b c e";
        QTest::newRow("a first key outside the columns sorts nothing") << CoinSortKeys{30, 2, -1} << "a b c d e";
    }

    void sortOrder()
    {
        QFETCH(CoinSortKeys, keys);
        QFETCH(QString, order);
        Collection c;
        addSortCoins(c);
        SortFolderCoins(c.data, kSeries, keys, CoinViewBoxes{}, nullptr);
        QCOMPARE(namesOf(c.data.CurrCoinList), order);
        // The series moves to the front of the collection in its new order; the rest keeps its own.
        QCOMPARE(namesOf(c.data.CoinList), order + QStringLiteral(" x y"));
    }

    void valuesBeforeSorting_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("valued");
        // Only the money keys make the sort value the coins first; a year sort leaves each
        // TempValue at zero.
        QTest::newRow("price") << int(CoinColumn::Price) << true;
        QTest::newRow("value") << int(CoinColumn::Value) << true;
        QTest::newRow("change") << int(CoinColumn::Change) << true;
        QTest::newRow("extended") << int(CoinColumn::Extended) << true;
        QTest::newRow("year needs no values") << int(CoinColumn::Year) << false;
    }

    // A negative value (a locked price below zero) counts as the purchase price.
    void valuesBeforeSorting()
    {
        QFETCH(int, key);
        QFETCH(bool, valued);
        Collection c;
        addSortCoins(c);
        // f is locked to a negative sell price; the value expected below is its purchase price 7,
        // not −3.
        tCoinInfo *locked = c.coin(QStringLiteral("f"), [](tCoinInfo &x) {
            x.SellLock = true;
            x.SellPrice = money(-3);
            x.PurchasePrice = money(7);
        });
        tCoinInfo *e = c.find(QStringLiteral("e"));
        SortFolderCoins(c.data, kSeries, {key, kNoSortKey, kNoSortKey}, CoinViewBoxes{}, nullptr);
        // e gets its locked sell price 50 and a its entry's 30; x, in the other series, is never
        // valued.
        QCOMPARE(e->TempValue, valued ? money(50) : Currency{});
        QCOMPARE(c.find(QStringLiteral("a"))->TempValue, valued ? money(30) : Currency{});
        QCOMPARE(locked->TempValue, valued ? money(7) : Currency{});
        QCOMPARE(c.find(QStringLiteral("x"))->TempValue, Currency{}); // another series
    }

    // Random collections full of ties against the exchange rule itself.
    void sortMatchesTheExchangeRule()
    {
        // A fixed seed, so every run checks the same 300 collections.
        QRandomGenerator rng(11);
        // Texts picked for ties and case: empty, "a" and "A", "é" outside ASCII, and "[" whose
        // code lies between "Z" and "a".
        const QStringList texts{QString(), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"),
                                QStringLiteral("B1"), QStringLiteral("é"), QStringLiteral("[x]")};
        const auto text = [&] { return texts[rng.bounded(texts.size())]; };
        // −1 appears twice so the keys end early more often; 22 lies past the rule's keys and ends
        // the comparison.
        const QList<int> codes{-1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
        for (int round = 0; round < 300; ++round) {
            Collection c;
            const int count = 2 + static_cast<int>(rng.bounded(12));
            for (int i = 0; i < count; ++i) {
                // About one coin in five goes to the other series, to check those stay out of the
                // sorted list.
                SeriesNode *series = rng.bounded(5) == 0 ? c.other : c.series;
                tCoinInfo *coin = addCoin(c.data, series, QString::number(i), [&](tCoinInfo &x) {
                    x.Year = 1900 + static_cast<int>(rng.bounded(3));
                    x.Mint = text();
                    x.Variety = text();
                    x.GM = text();
                    // Grades from −1 to 2 and small counts give many ties, so the kept order of
                    // equal coins is checked too.
                    x.Grade = static_cast<int>(rng.bounded(4)) - 1;
                    x.Have = static_cast<int>(rng.bounded(3));
                    x.Need = static_cast<int>(rng.bounded(2));
                    x.Sell = static_cast<int>(rng.bounded(2));
                    x.Sold = static_cast<int>(rng.bounded(2));
                    x.PurchasePrice = money(static_cast<int>(rng.bounded(4)) - 1);
                    x.BuyLock = rng.bounded(2);
                    x.Inventory = static_cast<int>(rng.bounded(4));
                    x.Gradedby = text();
                    x.Comment = text();
                    x.Stored = text();
                    x.Obverse = rng.bounded(3) == 0 ? QStringLiteral("o.jpg") : QString();
                    x.MintError = rng.bounded(2);
                    x.User1 = rng.bounded(2);
                });
                if (rng.bounded(3) == 0)
                    c.data.BinList.append(coin);
            }
            const CoinSortKeys keys{codes[rng.bounded(codes.size())], codes[rng.bounded(codes.size())],
                                    codes[rng.bounded(codes.size())]};
            // Without price entries the sort values a coin at its locked purchase price, else at 0.
            QList<tCoinInfo *> series;
            for (const auto &coin : c.data.CoinList) {
                if (coin->CoinType == kSeries) {
                    // The values the rule reads must be the ones the sort will compute, so they
                    // are set the same way before the expected order is built.
                    coin->TempValue = coin->BuyLock ? coin->PurchasePrice : Currency{};
                    series.append(coin.get());
                }
            }
            // The expected order starts from the series coins in their CoinList order, before the
            // sort moves them.
            const QString expected = namesOf(bubbleSorted(series, keys, c.data.BinList.coins()));
            SortFolderCoins(c.data, kSeries, keys, CoinViewBoxes{}, nullptr);
            QVERIFY2(namesOf(c.data.CurrCoinList) == expected,
                     qPrintable(QStringLiteral("keys %1 %2 %3: %4, the rule gives %5")
                                    .arg(keys[0]).arg(keys[1]).arg(keys[2])
                                    .arg(namesOf(c.data.CurrCoinList), expected)));

            // Sorted again after one coin changed: the ordered run before it is kept and the
            // rest merged in, as the rule orders the whole.
            tCoinInfo *changed = series.at(rng.bounded(series.size()));
            // One coin's year, mint and item number change; the series is then read back in the
            // order the first sort left in CoinList.
            changed->Year = 1900 + static_cast<int>(rng.bounded(3));
            changed->Mint = text();
            changed->Inventory = static_cast<int>(rng.bounded(4));
            series.clear();
            for (const auto &coin : c.data.CoinList) {
                if (coin->CoinType == kSeries)
                    series.append(coin.get());
            }
            const QString again = namesOf(bubbleSorted(series, keys, c.data.BinList.coins()));
            SortFolderCoins(c.data, kSeries, keys, CoinViewBoxes{}, nullptr);
            // The second sort must still equal the rule applied to the whole list, not only around
            // the changed coin.
            QCOMPARE(namesOf(c.data.CurrCoinList), again);
        }
    }

    // --- Cells

    void cells_data()
    {
        QTest::addColumn<CoinSetup>("setup");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // rd matches both 1909 S entries but only the second shares its GM "RD", so its value is
        // 2.50; Have 2 and Need 1 make its counts 3.
        const CoinSetup rd = [](tCoinInfo &x) {
            x.Year = 1909;
            x.Mint = QStringLiteral("S");
            x.GM = QStringLiteral("RD");
            x.Grade = 5;
            x.Have = 2;
            x.Need = 1;
            x.PurchasePrice = money(1);
        };
        // with() runs rd first and the extra setup after it, so each row changes only what it
        // names.
        const auto with = [rd](const CoinSetup &more) {
            return CoinSetup([rd, more](tCoinInfo &x) {
                rd(x);
                more(x);
            });
        };
        QTest::newRow("year") << rd << int(CoinColumn::Year) << "1909";
        QTest::newRow("a year below 1 is empty") << with([](tCoinInfo &x) { x.Year = 0; }) << int(CoinColumn::Year) << "";
        QTest::newRow("grade title of the series' scale") << rd << int(CoinColumn::Grade) << "VF-30";
        QTest::newRow("no grade") << with([](tCoinInfo &x) { x.Grade = -1; }) << int(CoinColumn::Grade) << "";
        QTest::newRow("purchase price") << with([](tCoinInfo &x) { x.PurchasePrice = money(12.5); })
                                        << int(CoinColumn::Price) << "12.50";
        QTest::newRow("item number 0") << rd << int(CoinColumn::Item) << "0";
        // Value 2.50 from KM-2's entry; change 2.50 − 1.00 = 1.50; extended 2.50 × 3 = 7.50.
        QTest::newRow("value of the entry with the coin's modifier") << rd << int(CoinColumn::Value) << "2.50";
        QTest::newRow("change: value less the purchase price") << rd << int(CoinColumn::Change) << "1.50";
        QTest::newRow("extended: value times all four counts") << rd << int(CoinColumn::Extended) << "7.50";
        // The catalogue column takes KM-1, the first 1909 S entry, though the value came from the
        // second.
        QTest::newRow("catalogue number of the first entry, modifier not compared")
            << rd << int(CoinColumn::Catalog) << "KM-1";
        // Grade 6 finds the entries' second price, 0, which shows as nothing in all three money
        // columns.
        QTest::newRow("a value of 0 shows nothing") << with([](tCoinInfo &x) { x.Grade = 6; })
                                                    << int(CoinColumn::Value) << "";
        QTest::newRow("nor does its change") << with([](tCoinInfo &x) { x.Grade = 6; }) << int(CoinColumn::Change)
                                             << "";
        QTest::newRow("nor its extended value") << with([](tCoinInfo &x) { x.Grade = 6; })
                                                << int(CoinColumn::Extended) << "";
        // Year 1950 has an entry only in the other series' list, so this coin has none.
        const CoinSetup unlisted = with([](tCoinInfo &x) { x.Year = 1950; });
        QTest::newRow("no entry: unknown value") << unlisted << int(CoinColumn::Value) << "Unknown";
        QTest::newRow("no entry: unknown extended value") << unlisted << int(CoinColumn::Extended) << "Unknown";
        QTest::newRow("no entry: no change") << unlisted << int(CoinColumn::Change) << "";
        QTest::newRow("no entry: no catalogue number") << unlisted << int(CoinColumn::Catalog) << "";
        QTest::newRow("a locked coin without an entry is unknown too")
            << with([](tCoinInfo &x) {
                   x.Year = 1950;
                   x.BuyLock = true;
               })
            << int(CoinColumn::Value) << "Unknown";
        // With an entry and a sell lock the value is the locked sell price, 4.00.
        QTest::newRow("a locked coin with an entry is worth its price")
            << with([](tCoinInfo &x) {
                   x.SellLock = true;
                   x.SellPrice = money(4);
               })
            << int(CoinColumn::Value) << "4.00";
        // A buy lock with a negative whole purchase price shows a word in place of an amount, in
        // the extended column as well.
        const CoinSetup melt = with([](tCoinInfo &x) {
            x.BuyLock = true;
            x.PurchasePrice = money(-3);
        });
        QTest::newRow("a locked price that is a value code shows its word") << melt << int(CoinColumn::Value) << "Melt";
        QTest::newRow("so does its extended value") << melt << int(CoinColumn::Extended) << "Melt";
        QTest::newRow("the last value code")
            << with([](tCoinInfo &x) {
                   x.BuyLock = true;
                   x.PurchasePrice = money(-18);
               })
            << int(CoinColumn::Value) << "n/a";
        const CoinSetup fraction = with([](tCoinInfo &x) {
            x.BuyLock = true;
            x.PurchasePrice = money(-2.5);
        });
        // −2.5 is no whole code, so it shows as an amount: −2.50, and extended −2.50 × 3 = −7.50.
        QTest::newRow("a negative price that is no whole code shows as an amount")
            << fraction << int(CoinColumn::Value) << "-2.50";
        QTest::newRow("and its extended value as an amount too") << fraction << int(CoinColumn::Extended) << "-7.50";
        QTest::newRow("a negative price past the codes shows as an amount")
            << with([](tCoinInfo &x) {
                   x.BuyLock = true;
                   x.PurchasePrice = money(-19);
               })
            << int(CoinColumn::Value) << "-19.00";
        QTest::newRow("mark columns have no text") << rd << int(CoinColumn::Image) << "";
    }

    void cells()
    {
        QFETCH(CoinSetup, setup);
        QFETCH(int, column);
        QFETCH(QString, text);
        Collection c;
        // Two entries for 1909 S: "BN" worth 1 and "RD" worth 2.50 at grade 5, both 0 at grade 6.
        addEntry(c.data, kSeries, 1909, QStringLiteral("S"), {{5, 1}, {6, 0}}, QStringLiteral("KM-1"),
                 QStringLiteral("BN"));
        addEntry(c.data, kSeries, 1909, QStringLiteral("S"), {{5, 2.5}, {6, 0}}, QStringLiteral("KM-2"),
                 QStringLiteral("RD"));
        // Only the series' own list counts: the same coin listed in another list is no entry.
        addEntry(c.data, kOtherSeries, 1950, QStringLiteral("S"), {{5, 9}});
        const tCoinInfo *coin = c.coin(QStringLiteral("c"), setup);
        c.selectSeries();
        // The default translator gives the English words expected in the rows.
        QCOMPARE(coinCellText(c.data, *coin, column, translatorWith()), text);
    }

    void translatedCells()
    {
        Collection c;
        const tCoinInfo *coin = c.coin(QStringLiteral("c"), [](tCoinInfo &x) {
            x.BuyLock = true;
            x.PurchasePrice = money(-3);
        });
        c.selectSeries();
        const Translator german = translatorWith({{QStringLiteral("Quote/Unknown"), QStringLiteral("Unbekannt")},
                                                  {QStringLiteral("Fixed/Fixed3"), QStringLiteral("Metallwert")}});
        // Before any entry exists the locked coin is unknown, shown through the translated
        // "Quote/Unknown".
        QCOMPARE(coinCellText(c.data, *coin, CoinColumn::Value, german), QStringLiteral("Unbekannt"));
        // Once an entry is added and the lists refilled, the coin's locked code shows, translated
        // through "Fixed/Fixed3".
        addEntry(c.data, kSeries, 0, QString(), {});
        c.selectSeries();
        QCOMPARE(coinCellText(c.data, *coin, CoinColumn::Value, german), QStringLiteral("Metallwert"));
        // The second argument picks the other titles shown for Mint and Comment.
        QCOMPARE(coinColumnTitle(CoinColumn::Mint, true), QStringLiteral("Bank"));
        QCOMPARE(coinColumnTitle(CoinColumn::Comment, true), QStringLiteral("Serial No."));
        QCOMPARE(coinColumnTitle(CoinColumn::Catalog, false), QStringLiteral("KM#"));
    }

    void compoundVariety_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("mint");
        QTest::addColumn<QString>("variety");
        QTest::addColumn<QString>("text");
        // Rows cover a bracketed mint code taken out of its brackets, blank mints and varieties,
        // and where trimming does or does not happen.
        QTest::newRow("a bracketed mint keeps its trailing blank") << 1921 << "[D]" << "Doubled die"
                                                                   << "1921-D  (Doubled die)";
        QTest::newRow("a bracketed mint with more text") << 1921 << "[P]hilly" << "" << "1921-P hilly";
        QTest::newRow("only a variety") << 0 << "" << "Proof set" << "Proof set";
        QTest::newRow("a variety alone is not trimmed") << 0 << "" << " Proof set " << " Proof set ";
        QTest::newRow("year and mint") << 1943 << "S" << "" << "1943-S";
        QTest::newRow("the variety is trimmed in its brackets") << 1943 << "S" << "  Steel  " << "1943-S (Steel)";
        QTest::newRow("a year alone") << 1943 << "" << "" << "1943";
        QTest::newRow("a mint without a year") << 0 << "CC" << "" << "CC";
        QTest::newRow("a short bracket is no mint code") << 1921 << "[D" << "" << "1921-[D";
        QTest::newRow("a blank mint after a year stays") << 1943 << " " << "" << "1943 ";
        QTest::newRow("a blank mint alone gives the variety") << 0 << "  " << " Proof " << " Proof ";
        QTest::newRow("a blank bracketed mint alone") << -5 << "[ ]  " << "DDO" << "DDO";
        // The text after "[C]" is 24 digits long; only the first 20 are kept.
        QTest::newRow("a bracketed mint's rest is cut at 20") << 1800 << "[C]123456789012345678901234" << ""
                                                              << "1800-C 12345678901234567890";
    }

    void compoundVariety()
    {
        QFETCH(int, year);
        QFETCH(QString, mint);
        QFETCH(QString, variety);
        QFETCH(QString, text);
        QCOMPARE(CompoundVariety(year, mint, variety), text);
        // appendCompoundVariety must add exactly the same text after what the line already holds.
        QString line = QStringLiteral("     ");
        appendCompoundVariety(line, year, mint, variety);
        QCOMPARE(line, QStringLiteral("     ") + text);
    }

    // --- Marks and totals

    void marks_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("after");
        // Shift marks every row from the anchor to the row, both ends included and in either
        // direction, keeping marks already set, as row 4 in the next case.
        QTest::newRow("shift marks from the anchor down") << QList<int>{} << true << 1 << 3 << QList<int>{1, 2, 3};
        QTest::newRow("shift marks from the anchor up") << QList<int>{4} << true << 3 << 1 << QList<int>{1, 2, 3, 4};
        QTest::newRow("shift without an anchor marks nothing") << QList<int>{} << true << -1 << 2 << QList<int>{};
        // Control with nothing marked marks the anchor as well as the row; otherwise it flips the
        // row alone.
        QTest::newRow("control with nothing marked marks the anchor too")
            << QList<int>{} << false << 0 << 2 << QList<int>{0, 2};
        QTest::newRow("control adds to the marks") << QList<int>{0} << false << 1 << 3 << QList<int>{0, 3};
        QTest::newRow("control unmarks a marked coin") << QList<int>{0, 2} << false << 0 << 2 << QList<int>{0};
        QTest::newRow("control without an anchor marks the row alone")
            << QList<int>{} << false << -1 << 2 << QList<int>{2};
    }

    void marks()
    {
        QFETCH(QList<int>, before);
        QFETCH(bool, shift);
        QFETCH(int, anchor);
        QFETCH(int, row);
        QFETCH(QList<int>, after);
        Collection c;
        for (int i = 0; i < 5; ++i)
            c.data.CurrCoinList.append(c.coin(QString::number(i)));
        for (const int marked : before)
            c.data.CurrCoinList[marked]->selected = true;
        if (shift)
            markCoinRange(c.data.CurrCoinList, anchor, row);
        else
            toggleCoinMark(c.data.CurrCoinList, anchor, row);
        QList<int> marked;
        for (const tCoinInfo *coin : markedCoins(c.data.CurrCoinList))
            marked << coin->Notes.toInt();
        // markedCoins comes back in list order, matching the ascending lists.
        QCOMPARE(marked, after);
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("counts"); // count have need sell sold
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("metal");
        // Cost and value are price times Have: cost 2 × 10 + 1 × 5 + 0 × 7 = 25, value 2 × 3 + 1 ×
        // 100 + 0 × 50 = 106.
        QTest::newRow("three coins with Have 2, 1 and 0")
            << QStringList{"t1", "t2", "t3"} << "3 3 3 0 0" << "25.00" << "106.00" << "Gold 0.20 oz.";
        QTest::newRow("a coin without an entry costs but is worth nothing")
            << QStringList{"t4"} << "1 1 0 1 0" << "1.00" << "0.00" << "";
        // t1 gives 2 × 0.7734 = 1.5468 ounces, shown as 1.55; t5 gives 3 × 0.003 = 0.009, below a
        // hundredth.
        QTest::newRow("silver when no other metal reaches a hundredth")
            << QStringList{"t1", "t5"} << "2 5 0 0 1" << "20.00" << "6.00" << "Silver 1.55 oz.";
        // t2 gives 0.2 ounces and t6 0.5; the line shows the 0.5.
        QTest::newRow("platinum before gold") << QStringList{"t2", "t6"} << "2 2 0 0 0" << "5.00" << "100.00"
                                              << "Platinum 0.50 oz.";
        QTest::newRow("nothing marked") << QStringList{} << "0 0 0 0 0" << "0.00" << "0.00" << "";
        // "hidden" is marked in every row but never in CurrCoinList, so each row checks it is left
        // out.
        QTest::newRow("a marked coin that is not visible does not count")
            << QStringList{"hidden"} << "0 0 0 0 0" << "0.00" << "0.00" << "";
    }

    void totals()
    {
        QFETCH(QStringList, marked);
        QFETCH(QString, counts);
        QFETCH(QString, cost);
        QFETCH(QString, value);
        QFETCH(QString, metal);
        Collection c;
        const auto metalEntry = [&](qint32 year, quint8 metal, float content, double amount) {
            tPriceInfo *entry = addEntry(c.data, kSeries, year, QString(), {{5, amount}});
            entry->Metal = metal;
            entry->Content = content;
        };
        // Each entry is worth its amount at grade 5 for its year, with a metal code and a content
        // per coin.
        metalEntry(2001, 1, 0.7734f, 3);
        metalEntry(2002, 2, 0.2f, 100);
        metalEntry(2003, 4, 1.0f, 50);
        metalEntry(2005, 3, 0.003f, 0);
        metalEntry(2006, 4, 0.5f, 0);
        // Every coin is grade 5, so it takes its year's entry price; t4's year 2004 has no entry.
        const auto add = [&](const char *name, qint32 year, int have, double price, const CoinSetup &more = {}) {
            return c.coin(QString::fromLatin1(name), [=](tCoinInfo &x) {
                x.Year = year;
                x.Grade = 5;
                x.Have = have;
                x.PurchasePrice = money(price);
                if (more)
                    more(x);
            });
        };
        add("t1", 2001, 2, 10);
        add("t2", 2002, 1, 5);
        add("t3", 2003, 0, 7, [](tCoinInfo &x) { x.Need = 3; });
        add("t4", 2004, 1, 1, [](tCoinInfo &x) { x.Sell = 1; });
        add("t5", 2005, 3, 0, [](tCoinInfo &x) { x.Sold = 1; });
        add("t6", 2006, 1, 0);
        c.selectSeries();
        // All six coins become visible; "hidden" is added after this, so it stays out of the list.
        for (const auto &coin : c.data.CoinList)
            c.data.CurrCoinList.append(coin.get());
        // A coin left marked from a series shown before.
        add("hidden", 2002, 5, 100)->selected = true;
        for (const QString &name : marked)
            c.find(name)->selected = true;

        // Counts, cost and value come from the marked coins of CurrCoinList only.
        const SelectionTotals totals = selectionTotals(c.data);
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(totals.count).arg(totals.have).arg(totals.need).arg(totals.sell).arg(totals.sold),
                 counts);
        // Money is compared as text with two decimals, so no exact floating comparison is needed.
        QCOMPARE(QString::number(totals.cost.toDouble(), 'f', 2), cost);
        QCOMPARE(QString::number(totals.value.toDouble(), 'f', 2), value);
        const std::optional<MetalLine> line = selectionMetalLine(totals);
        // No metal line gives an empty string, as the rows without metal expect.
        QCOMPARE(line ? line->caption + QLatin1Char(' ') + line->ounces : QString(), metal);
    }
};

QTEST_GUILESS_MAIN(TestCoinList)
#include "test_coin_list.moc"
