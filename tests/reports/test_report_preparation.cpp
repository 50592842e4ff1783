// Preparing a report's records: which coins, entries and series are collected, their order and
// merging, placeholders and combined entries, the preview's messages and outcome; checked
// against the literal walks on random collections.
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/report_preparation.h"
#include "platform/report/report_template.h"
#include "test_collection.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two coin series and a bank-note series below a country; series 2 carries theme 3.
struct Collection {
    // Owns everything the tests build: the series tree, CoinList and PriceList, plus the report
    // lists (ReportList, FakeList, FakePriceList) that the preparation functions fill.
    MainData data;
    SeriesNode *country = nullptr;
    SeriesNode *cents = nullptr;
    SeriesNode *dimes = nullptr;
    SeriesNode *notes = nullptr;

    // Series numbers 100 to 103 are also the CoinType values that coins and entries carry, which
    // is why expected strings begin with 101, 102 or 103 for Cents, Dimes and Notes.
    Collection()
    {
        country = addSeries(data, nullptr, QStringLiteral("Country"), 100);
        cents = addSeries(data, country, QStringLiteral("Cents"), 101);
        dimes = addSeries(data, country, QStringLiteral("Dimes"), 102);
        dimes->info.Themes = 1 << 3;
        notes = addSeries(data, country, QStringLiteral("Notes"), 103);
        // Notes differs from the coin series only in this shape value, which the entry-type
        // filters below use to tell bank notes from coins.
        notes->info.CoinShape = 5;
    }

    // Copies the series' CoinType, files the coin under that series and appends it to CoinList.
    // The returned pointer outlives later additions because only the owning unique_ptr moves when
    // the vector grows.
    tCoinInfo *coin(SeriesNode *series, qint32 year, const QString &mint = {}, qint32 have = 1)
    {
        auto c = std::make_unique<tCoinInfo>();
        c->CoinType = series->info.CoinType;
        c->Folder = series;
        c->Year = year;
        c->Mint = mint;
        c->Have = have;
        data.CoinList.push_back(std::move(c));
        return data.CoinList.back().get();
    }

    // Adds an entry through addPriceEntry and stores the variety packed; describe reads it back
    // with UnpackVariety. pricesChanged runs after each addition, so MainData is told of every new
    // entry before a test collects.
    tPriceInfo *entry(qint32 coinType, qint32 year, const QString &mint = {}, const QString &variety = {})
    {
        tPriceInfo *e = addPriceEntry(data, coinType, year, mint);
        e->Variety = PackVariety(variety);
        data.pricesChanged();
        return e;
    }
};

// Renders ReportList as one string per record so tests compare whole lists. A coin gives "type
// yearMint[ variety] hHave", e.g. cent 1909 S with two held gives "101 1909S h2". An entry gives
// "type yearMint variety", with a trailing space when the variety is empty ("101 1909S "). A
// series gives its text.
QStringList describe(const MainData &data)
{
    QStringList out;
    for (const ReportRecord &record : data.ReportList) {
        if (const auto *coin = std::get_if<tCoinInfo *>(&record)) {
            const tCoinInfo &c = **coin;
            // The variety is prefixed with a space only when present, so "101 1999P Wide h1" has
            // one and "101 1909S h2" has none.
            out.append(QStringLiteral("%1 %2%3%4 h%5").arg(c.CoinType).arg(c.Year).arg(c.Mint)
                           .arg(c.Variety.isEmpty() ? QString() : QLatin1Char(' ') + c.Variety).arg(c.Have));
        } else if (const auto *entry = std::get_if<tPriceInfo *>(&record)) {
            const tPriceInfo &e = **entry;
            // The two-argument arg fills %3 and %4 in one pass, so a mint containing a percent
            // sequence is not substituted again.
            out.append(QStringLiteral("%1 %2%3 %4").arg(e.CoinType).arg(e.Year).arg(e.Mint, UnpackVariety(e.Variety)));
        } else {
            // Any record that is neither coin nor entry must be a series node.
            out.append(std::get<SeriesNode *>(record)->text);
        }
    }
    return out;
}

// Baseline coin report used by most tests. EntryTypeCoins 2 takes coins and bank notes alike (0
// keeps coins, 1 keeps notes, as coinFilters shows), and CoinFilter 1 collects from the series
// tree rather than the grid rows that CoinFilter 2 selects in sources.
tReportInfo coinsReport()
{
    tReportInfo info;
    info.Pipeline = PipelineCoins;
    info.CoinFilter = 1;
    info.EntryTypeCoins = 2;
    return info;
}

// The repeated exchange passes, restarted after every merge, as the records were first sorted.
void literalSort(MainData &data, const tReportInfo &info)
{
    // Sorts and merges ReportList in place. Every record must be a coin, since coinAt uses
    // std::get and would throw on an entry or series.
    QList<ReportRecord> &list = data.ReportList;
    // An empty or single-record list has no pair to compare or merge.
    if (list.size() < 2)
        return;
    const auto coinAt = [&](qsizetype i) { return std::get<tCoinInfo *>(list[i]); };
    bool again = true;
    while (again) {
        again = false;
        // Each pass compares neighbours from the end of the list back to the front.
        for (qsizetype i = list.size() - 2; i >= 0; --i) {
            int result = 0;
            int compared = 0;
            // Keys are tried in mask order until one decides. A key that reports ended stops the
            // loop before it is counted, so a mask that starts with 0 leaves compared at 0.
            for (qint32 key : info.CoinSortMask) {
                bool ended = false;
                result = compareReportCoins(*coinAt(i), *coinAt(i + 1), key, ended);
                if (ended)
                    break;
                ++compared;
                if (result != 0)
                    break;
            }
            // Only a strictly greater pair is swapped, so equal records keep their relative order
            // and the passes sort stably.
            if (result > 0) {
                list.swapItemsAt(i, i + 1);
                again = true;
            } else if (result == 0 && compared > 0 && info.MergeSearch) {
                // The merged coin copies the earlier record, keeping its notes and other fields,
                // and sums the four counts. For 1909 S with Have 2 and 1909 S with Have 3 it holds
                // Have 5.
                auto merged = std::make_unique<tCoinInfo>(*coinAt(i));
                merged->Have += coinAt(i + 1)->Have;
                merged->Need += coinAt(i + 1)->Need;
                merged->Sell += coinAt(i + 1)->Sell;
                merged->Sold += coinAt(i + 1)->Sold;
                // Both originals leave the list and the merged coin goes to the end, so a later
                // pass can meet it against other records in a different order.
                list.remove(i, 2);
                list.append(merged.get());
                // FakeList takes ownership so the raw pointer in ReportList stays valid; the
                // collection's own coins are never changed.
                data.FakeList.push_back(std::move(merged));
                again = true;
                // Removing two records shifts the indices, so the pass restarts from the new end.
                break;
            }
        }
    }
}

} // namespace

// Each _data slot feeds the test of the same name through QFETCH, one row per case.
class TestReportPreparation : public QObject
{
    Q_OBJECT
private slots:
    void coinFilters_data();
    void coinFilters();
    void farApartSeriesNumbers();
    void placeholders();
    void sorting_data();
    void sorting();
    void merging();
    void turnsStopWhereAsked();
    void sortingMatchesPasses();
    void manyDistinctTexts();
    void priceFilters_data();
    void priceFilters();
    void combining_data();
    void combining();
    void mintageSums_data();
    void mintageSums();
    void folders_data();
    void folders();
    void imageList();
    void sources();
    void nextPreparationFreesRecords();
    void messages();
    void outcome_data();
    void outcome();
    void blackAndWhite();
};

void TestReportPreparation::coinFilters_data()
{
    // Setting is a list of space-separated words that coinFilters turns into tReportInfo flags.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("expected");
    // Coins: cent 1909 (have 2), cent 1910 (need 1, have 0, error), dime 1911 (all 0,
    // tracked, stored "Safe"), note 1912 (sell 1).
    QTest::newRow("no status flag takes every coin") << "" << QStringList{"101 1909 h2", "101 1910 h0", "102 1911 h0", "103 1912 h0"};
    QTest::newRow("have") << "have" << QStringList{"101 1909 h2"};
    QTest::newRow("need or sell") << "need sell" << QStringList{"101 1910 h0", "103 1912 h0"};
    // errors2 keeps only coins with MintError set, errors1 only those without.
    QTest::newRow("with errors") << "errors2" << QStringList{"101 1910 h0"};
    QTest::newRow("without errors") << "errors1" << QStringList{"101 1909 h2", "102 1911 h0", "103 1912 h0"};
    // user2 keeps coins with User1 set, user1 those without.
    QTest::newRow("tracked") << "user2" << QStringList{"102 1911 h0"};
    QTest::newRow("not tracked") << "user1" << QStringList{"101 1909 h2", "101 1910 h0", "103 1912 h0"};
    // The restriction is "sAFE" against the stored "Safe", so the stored-place match ignores case.
    QTest::newRow("stored, any case") << "stored" << QStringList{"102 1911 h0"};
    QTest::newRow("theme 3") << "theme" << QStringList{"102 1911 h0"};
    // EntryTypeCoins 0 drops the Notes series, leaving the cent and dime coins.
    QTest::newRow("coins only") << "coins" << QStringList{"101 1909 h2", "101 1910 h0", "102 1911 h0"};
    QTest::newRow("bank notes only") << "notes" << QStringList{"103 1912 h0"};
}

void TestReportPreparation::coinFilters()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, expected);
    Collection c;
    c.coin(c.cents, 1909, {}, 2);
    // Have 0 with Need 1 makes this coin pass the need filter but not the have filter.
    tCoinInfo *need = c.coin(c.cents, 1910, {}, 0);
    need->Need = 1;
    need->MintError = true;
    tCoinInfo *dime = c.coin(c.dimes, 1911, {}, 0);
    dime->User1 = true;
    dime->Stored = QStringLiteral("Safe");
    c.coin(c.notes, 1912, {}, 0)->Sell = 1;
    // Its Folder is still Country, yet no expected list holds 1913, so collection keys on CoinType
    // rather than on the folder.
    c.coin(c.country, 1913)->CoinType = 999; // a coin of no series visited

    tReportInfo info = coinsReport();
    const QStringList words = setting.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    info.Have = words.contains(QLatin1String("have"));
    info.Need = words.contains(QLatin1String("need"));
    info.Sell = words.contains(QLatin1String("sell"));
    // If both words appear, errors2 wins; 0 means the report does not restrict by errors. User1
    // below follows the same pattern.
    info.Errors = words.contains(QLatin1String("errors2")) ? 2 : words.contains(QLatin1String("errors1")) ? 1 : 0;
    info.User1 = words.contains(QLatin1String("user2")) ? 2 : words.contains(QLatin1String("user1")) ? 1 : 0;
    info.StoredRestrict = words.contains(QLatin1String("stored"));
    info.StoredRestriction = QStringLiteral("sAFE");
    // -1 turns the theme filter off; 3 matches the bit that the Collection constructor sets on
    // Dimes.
    info.ThemeNumber = words.contains(QLatin1String("theme")) ? 3 : -1;
    info.EntryTypeCoins = words.contains(QLatin1String("coins")) ? 0 : words.contains(QLatin1String("notes")) ? 1 : 2;

    // Results come out series by series in tree order and, within a series, in CoinList order. The
    // last argument is the day number given to placeholders, unused here because FakeList is off.
    CollectReportCoins(c.data, info, c.country, 0);
    QCOMPARE(describe(c.data), expected);
}

void TestReportPreparation::farApartSeriesNumbers()
{
    // Series numbers far apart (and one below 0): each series still gets its own coins, in
    // tree order and then list order, and a coin of a number between them none.
    MainData data;
    // Numbers this far apart, one negative, would defeat any lookup that sized or offset a table
    // by series number.
    SeriesNode *top = addSeries(data, nullptr, QStringLiteral("Top"), 2000000000);
    SeriesNode *low = addSeries(data, top, QStringLiteral("Low"), -5);
    SeriesNode *mid = addSeries(data, top, QStringLiteral("Mid"), 7);
    // The coin of series 1000 matches no node and must be dropped.
    const std::pair<qint32, qint32> coins[] = {{7, 1901}, {2000000000, 1902}, {-5, 1903}, {1000, 1904},
                                               {7, 1905}, {-5, 1906}, {2000000000, 1907}};
    for (const auto &[series, year] : coins) {
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = series;
        coin->Year = year;
        data.CoinList.push_back(std::move(coin));
    }
    CollectReportCoins(data, coinsReport(), top, 0);
    // Top comes before its children and Low before Mid, following tree order rather than numeric
    // order; within each series, coins keep CoinList order.
    QCOMPARE(describe(data), (QStringList{"2000000000 1902 h0", "2000000000 1907 h0", "-5 1903 h0", "-5 1906 h0",
                                          "7 1901 h0", "7 1905 h0"}));
    // Collecting appends to ReportList, so the records are cleared before the second run.
    clearReportRecords(data);
    // Starting at Mid collects only that subtree, so none of Top's or Low's coins appear.
    CollectReportCoins(data, coinsReport(), mid, 0);
    QCOMPARE(describe(data), (QStringList{"7 1901 h0", "7 1905 h0"}));
    // Low exists only to give the tree its shape.
    Q_UNUSED(low);
}

void TestReportPreparation::placeholders()
{
    Collection c;
    tCoinInfo *held = c.coin(c.cents, 1999, QStringLiteral("P"));
    held->Variety = QStringLiteral("Wide");
    c.coin(c.dimes, 1999, QStringLiteral("D"))->Have = 0; // filtered out below
    tPriceInfo *wide = c.entry(101, 1999, QStringLiteral("P"), QStringLiteral("Wide"));
    c.entry(101, 1999, QStringLiteral("P"), QStringLiteral("WIDE"));   // variety case differs
    c.entry(102, 1999, QStringLiteral("P"), QStringLiteral("Wide"));   // another series
    tPriceInfo *gm = c.entry(101, 1999, QStringLiteral("P"), QStringLiteral("Wide"));
    gm->GM = QStringLiteral("+");                                        // only the modifier differs
    c.entry(102, 1999, QStringLiteral("D"));
    c.entry(102, 1999, QStringLiteral("D"));                             // the same again
    c.entry(103, 2001, QStringLiteral("B"));                             // a note series, filtered out

    tReportInfo info = coinsReport();
    info.Have = true;
    // Coins only, so the Notes series' held coins are out; the have filter also drops the dime
    // below.
    info.EntryTypeCoins = 0;
    // FakeList makes the collector add a placeholder coin for each entry that no collected coin
    // covers.
    info.FakeList = true;
    // The day number that each placeholder receives as its purchase day.
    const qint32 today = dayNumberFromDate(QDate(2024, 5, 1));
    CollectReportCoins(c.data, info, c.country, today);
    // The WIDE entry gets its own placeholder, so varieties match with case. The entry differing
    // only in GM gets none because the held coin covers it. The two 102 D entries give a single
    // placeholder.
    QCOMPARE(describe(c.data), (QStringList{"101 1999P Wide h1", "101 1999P WIDE h0", "102 1999P Wide h0",
                                            "102 1999D h0", "103 2001B h0"}));
    // Four placeholders: 101 P WIDE, 102 P Wide, 102 D and 103 B.
    QCOMPARE(c.data.FakeList.size(), std::size_t(4));
    // The third record is the 102 1999P Wide placeholder: ungraded (-1), dated with the day passed
    // in, filed under Dimes and linked to PriceList[2], the entry it stands for.
    const tCoinInfo &made = *std::get<tCoinInfo *>(c.data.ReportList[2]);
    QCOMPARE(made.Grade, -1);
    QCOMPARE(made.Purchased, today);
    QCOMPARE(made.Folder, c.dimes);
    QCOMPARE(made.PriceInfo, c.data.PriceList[2].get());
    // The collected coin's entry was looked up again.
    QCOMPARE(held->PriceInfo, wide);
}

void TestReportPreparation::sorting_data()
{
    // Keys fill CoinSortMask in order; the row names give the meaning of each key used here.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("expected");
    // Coins in collected order: 1955 D grade 5, 1909 S grade -1, 1955 "d" grade 5, 1909 P grade
    // 12 (a dime, so later in tree order), 1909 S grade 5.
    QTest::newRow("year, ties in collected order")
        << QList<int>{1} << QStringList{"101 1909S h1", "102 1909P h1", "101 1909S h2", "101 1955D h1", "101 1955d h1"};
    // Character codes D 68, P 80, S 83, d 100 put lowercase d last; the two S coins keep their
    // collected order.
    QTest::newRow("mint by character codes")
        << QList<int>{2} << QStringList{"101 1955D h1", "102 1909P h1", "101 1909S h1", "101 1909S h2", "101 1955d h1"};
    // Grade -1 sorts first. The three grade-5 coins then go by year, 1909 before 1955, and grade
    // 12 comes last.
    QTest::newRow("grade then year, ungraded first")
        << QList<int>{4, 1} << QStringList{"101 1909S h1", "101 1909S h2", "101 1955D h1", "101 1955d h1", "102 1909P h1"};
    // Sorting stops at the 0, so the result matches a year-only sort and the 2 after it is
    // ignored.
    QTest::newRow("a 0 ends the keys") << QList<int>{1, 0, 2}
        << QStringList{"101 1909S h1", "102 1909P h1", "101 1909S h2", "101 1955D h1", "101 1955d h1"};
    QTest::newRow("no key keeps the order") << QList<int>{0, 1}
        << QStringList{"101 1955D h1", "101 1909S h1", "101 1955d h1", "102 1909P h1", "101 1909S h2"};
    // The coin with no entry sorts before copper (metal 1), which sorts before gold (metal 3);
    // ties keep collected order.
    QTest::newRow("metal, no entry first") << QList<int>{254}
        << QStringList{"101 1909S h1", "102 1909P h1", "101 1909S h2", "101 1955D h1", "101 1955d h1"};
    QTest::newRow("tree order, then year") << QList<int>{255, 1}
        << QStringList{"101 1909S h1", "101 1909S h2", "101 1955D h1", "101 1955d h1", "102 1909P h1"};
    // Cents (101) come before Dimes (102). The 9 leaves the cent ties in collected order.
    QTest::newRow("series number, ties in collected order") << QList<int>{17, 9}
        << QStringList{"101 1955D h1", "101 1909S h1", "101 1955d h1", "101 1909S h2", "102 1909P h1"};
}

void TestReportPreparation::sorting()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, expected);
    // Collected order: a, the ungraded 1909 S, b, the dime, e.
    Collection c;
    tCoinInfo *a = c.coin(c.cents, 1955, QStringLiteral("D"));
    a->Grade = 5;
    c.coin(c.cents, 1909, QStringLiteral("S"))->Grade = -1;
    tCoinInfo *b = c.coin(c.cents, 1955, QStringLiteral("d"));
    b->Grade = 5;
    c.coin(c.dimes, 1909, QStringLiteral("P"))->Grade = 12;
    tCoinInfo *e = c.coin(c.cents, 1909, QStringLiteral("S"), 2);
    e->Grade = 5;
    // Entries live on the stack and serve only as metal values for key 254; they outlive the sort.
    tPriceInfo gold;
    gold.Metal = 3;
    tPriceInfo copper;
    copper.Metal = 1;
    a->PriceInfo = &gold;
    b->PriceInfo = &gold;
    e->PriceInfo = &copper;
    // CoinList[3] is the dime 1909 P.
    c.data.CoinList[3]->PriceInfo = &copper;
    // ReportList is filled directly, bypassing collection, so only SortReportCoins acts on it.
    for (auto &coin : c.data.CoinList)
        c.data.ReportList.append(coin.get());
    tReportInfo info = coinsReport();
    for (int k = 0; k < keys.size(); ++k)
        info.CoinSortMask[std::size_t(k)] = keys[k];
    SortReportCoins(c.data, info);
    QCOMPARE(describe(c.data), expected);
    // No merge was made, so no coin was created.
    QVERIFY(c.data.FakeList.empty());
}

// A long preparation turns between its steps; a turn that says stop ends it at once, with
// nothing appended, and one that goes on leaves the records as a preparation without turns.
void TestReportPreparation::turnsStopWhereAsked()
{
    // Two cent 1909 S coins (Have 1 and 3) will merge; the 101 1910 entry has no coin and becomes
    // a placeholder.
    Collection c;
    c.coin(c.dimes, 1955, QStringLiteral("D"), 2);
    c.coin(c.cents, 1909, QStringLiteral("S"));
    c.coin(c.cents, 1909, QStringLiteral("S"), 3);
    c.coin(c.dimes, 1909);
    c.entry(101, 1910);
    tReportInfo info = coinsReport();
    info.EntryTypeCoins = 0;
    info.FakeList = true;
    info.MergeSearch = true;
    info.CoinSortMask = {1, 2, 0, 0, 0, 0};
    ReportSource source;
    source.selectedSeries = c.country;
    collectReportRecords(c.data, info, source);
    const QStringList whole = describe(c.data);
    // The cent pair merges to Have 4. Within 1909 the dime's empty mint sorts before S. The
    // placeholder (Have 0) sorts by its year.
    QCOMPARE(whole, (QStringList{"102 1909 h1", "101 1909S h4", "101 1910 h0", "102 1955D h2"}));

    int turns = 0;
    clearReportRecords(c.data);
    // The callback is asked whether to go on; returning true every time must leave the result
    // unchanged.
    collectReportRecords(c.data, info, source, [&] { return ++turns > 0; });
    QCOMPARE(describe(c.data), whole);
    QVERIFY(turns >= 4); // after the index, after each series, before ranking and sorting
    for (int stopAt = 1; stopAt <= turns; ++stopAt) {
        clearReportRecords(c.data);
        int asked = 0;
        // Answers false on the stopAt-th turn. asked equalling stopAt afterwards proves no turn
        // follows a stop.
        collectReportRecords(c.data, info, source, [&] { return ++asked < stopAt; });
        QCOMPARE(asked, stopAt);
        // Stopped while collecting: nothing appended; while sorting: the collected order.
        QVERIFY2(c.data.ReportList.isEmpty() || c.data.ReportList.size() == 5, qPrintable(QString::number(stopAt)));
    }
}

void TestReportPreparation::merging()
{
    Collection c;
    // The earlier of the two equal coins, so the merged coin takes its notes.
    tCoinInfo *first = c.coin(c.cents, 1909, QStringLiteral("S"), 2);
    first->Notes = QStringLiteral("first");
    first->Sold = 1;
    c.coin(c.cents, 1910);
    tCoinInfo *second = c.coin(c.cents, 1909, QStringLiteral("S"), 3);
    second->Need = 4;
    c.coin(c.cents, 1909, QStringLiteral("D"), 5);
    for (auto &coin : c.data.CoinList)
        c.data.ReportList.append(coin.get());
    tReportInfo info = coinsReport();
    info.CoinSortMask = {1, 2, 0, 0, 0, 0};
    info.MergeSearch = true;
    SortReportCoins(c.data, info);
    // Year then mint: 1909 D, then the 1909 S pair merged to Have 2+3=5, then 1910.
    QCOMPARE(describe(c.data), (QStringList{"101 1909D h5", "101 1909S h5", "101 1910 h1"}));
    const tCoinInfo &merged = *std::get<tCoinInfo *>(c.data.ReportList[1]);
    QCOMPARE(merged.Notes, QStringLiteral("first"));
    // Need is 0+4 and Sold is 1+0: the counts sum while the other fields come from the first coin.
    QCOMPARE(merged.Need, 4);
    QCOMPARE(merged.Sold, 1);
    // The merged coin is new and owned by FakeList.
    QCOMPARE(c.data.FakeList.size(), std::size_t(1));
    QCOMPARE(first->Have, 2); // the collection's coins are untouched
}

void TestReportPreparation::sortingMatchesPasses()
{
    // A fixed seed makes every round repeatable when a comparison fails.
    QRandomGenerator random(20);
    // A 0 among the choices often ends the mask early, which exercises the compared count in
    // literalSort.
    const qint32 keyChoice[] = {1, 2, 3, 4, 5, 6, 7, 28, 8, 9, 10, 11, 17, 22, 90, 254, 255, 0};
    // The empty text and the D/d pair test that empty strings and case differences keep their
    // character-code order.
    const QString texts[] = {QString(), QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("S")};
    for (int round = 0; round < 300; ++round) {
        Collection c;
        std::vector<std::unique_ptr<tPriceInfo>> entries;
        for (int m = 0; m < 3; ++m) {
            entries.push_back(std::make_unique<tPriceInfo>());
            entries.back()->Metal = quint8(m);
        }
        SeriesNode *series[] = {c.cents, c.dimes, c.notes};
        // 0 to 24 coins, so empty and single-record lists are covered too.
        const int count = random.bounded(0, 25);
        for (int i = 0; i < count; ++i) {
            tCoinInfo *coin = c.coin(series[random.bounded(3)], 1900 + random.bounded(3), texts[random.bounded(4)],
                                     random.bounded(3));
            coin->Variety = texts[random.bounded(4)];
            coin->Stored = texts[random.bounded(4)];
            coin->Gradedby = texts[random.bounded(4)];
            // Grades run from -1 to 2, so ungraded coins meet graded ones.
            coin->Grade = random.bounded(-1, 3);
            coin->Need = random.bounded(2);
            coin->Sell = random.bounded(2);
            coin->Sold = random.bounded(2);
            coin->Purchased = random.bounded(2);
            coin->Inventory = random.bounded(3);
            coin->PurchasePrice = Currency::fromUnits(random.bounded(2));
            coin->SellPrice = Currency::fromUnits(random.bounded(2));
            const int entry = random.bounded(4);
            // Index 3 leaves the coin without an entry.
            coin->PriceInfo = entry < 3 ? entries[std::size_t(entry)].get() : nullptr;
        }
        tReportInfo info = coinsReport();
        for (qint32 &key : info.CoinSortMask)
            key = keyChoice[random.bounded(int(std::size(keyChoice)))];
        info.MergeSearch = random.bounded(2) == 1;
        // A merge sums the counts: with a count among the keys the passes' result depends on
        // the order they met the records in; that case is checked below.
        bool countKey = false;
        // A default coin is compared with itself only to learn where the mask ends; keys after the
        // end are not counted.
        for (qint32 key : info.CoinSortMask) {
            bool ended = false;
            tCoinInfo probe;
            compareReportCoins(probe, probe, key, ended);
            if (ended)
                break;
            // These are the keys this test treats as counts. Merging changes them, so the final
            // order depends on which records the passes met first.
            countKey = countKey || key == 5 || key == 6 || key == 7 || key == 28;
        }

        for (auto &coin : c.data.CoinList)
            c.data.ReportList.append(coin.get());
        SortReportCoins(c.data, info);
        // A copy of the pointers, compared below with the second run.
        const QList<ReportRecord> fast = c.data.ReportList;
        QStringList fastFields;
        for (const ReportRecord &r : fast) {
            const tCoinInfo &coin = *std::get<tCoinInfo *>(r);
            // Fields rather than pointers are compared because each run makes its own merged
            // copies. The folder address stands for the series.
            fastFields.append(QStringLiteral("%1/%2/%3/%4/%5/%6").arg(quintptr(coin.Folder)).arg(coin.Mint, coin.Variety)
                                  .arg(coin.Have).arg(coin.Need).arg(coin.tag));
        }

        // clear rather than clearReportRecords keeps FakeList, so the merged coins that fast
        // points to stay alive for the checks below.
        c.data.ReportList.clear();
        for (auto &coin : c.data.CoinList)
            c.data.ReportList.append(coin.get());
        literalSort(c.data, info);
        QStringList literalFields;
        for (const ReportRecord &r : std::as_const(c.data.ReportList)) {
            const tCoinInfo &coin = *std::get<tCoinInfo *>(r);
            literalFields.append(QStringLiteral("%1/%2/%3/%4/%5/%6").arg(quintptr(coin.Folder)).arg(coin.Mint, coin.Variety)
                                     .arg(coin.Have).arg(coin.Need).arg(coin.tag));
        }
        // With a count key and merging on, the exact order is not checked. Instead the fast result
        // must be strictly ordered and keep the total Have.
        if (countKey && info.MergeSearch) {
            // Sorted, no two records equal on every key, every piece counted once.
            qint64 haveFast = 0;
            qint64 haveAll = 0;
            for (qsizetype i = 0; i < fast.size(); ++i) {
                haveFast += std::get<tCoinInfo *>(fast[i])->Have;
                if (i == 0)
                    continue;
                int result = 0;
                for (qint32 key : info.CoinSortMask) {
                    bool ended = false;
                    result = compareReportCoins(*std::get<tCoinInfo *>(fast[i - 1]), *std::get<tCoinInfo *>(fast[i]), key, ended);
                    if (ended || result != 0)
                        break;
                }
                // Below zero means strictly before: two neighbours equal on every key would have
                // had to merge.
                QVERIFY(result < 0);
            }
            // CoinList holds only the originals, since merged coins live in FakeList, so this is
            // the true total.
            for (auto &coin : c.data.CoinList)
                haveAll += coin->Have;
            // A merge neither loses nor double-counts pieces.
            QCOMPARE(haveFast, haveAll);
            continue;
        }
        QCOMPARE(fastFields, literalFields);
        if (!info.MergeSearch)
            QCOMPARE(fast, c.data.ReportList); // the very same coins in the same order
    }
}

void TestReportPreparation::manyDistinctTexts()
{
    // Hundreds of distinct mints, storage places and graders, many differing only in case or in
    // a character past the fourth: ordered by character codes, merged only when equal.
    QRandomGenerator random(58);
    // Mixed case, a digit, a space and é (code 233, after every ASCII letter) make character-code
    // order differ from any case-insensitive or locale order.
    const QString letters = QStringLiteral("aAbBzZ0 é");
    const auto text = [&] {
        QString t;
        // Up to 11 characters, so many texts differ only past the fourth.
        const int length = random.bounded(0, 12);
        for (int i = 0; i < length; ++i)
            t += letters.at(random.bounded(int(letters.size())));
        return t;
    };
    // Two masks: mint alone, and three keys ending with year. Each runs with merging off and on.
    for (const auto &mask : {std::array<qint32, 6>{2, 0, 0, 0, 0, 0}, std::array<qint32, 6>{90, 8, 1, 0, 0, 0}}) {
        for (bool merge : {false, true}) {
            Collection c;
            for (int i = 0; i < 800; ++i) {
                tCoinInfo *coin = c.coin(c.cents, 1900 + random.bounded(3), text());
                coin->Stored = text();
                coin->Gradedby = text();
                coin->Mint.detach(); // equal texts in their own storage, as read from a file
            }
            tReportInfo info = coinsReport();
            info.CoinSortMask = mask;
            info.MergeSearch = merge;
            for (auto &coin : c.data.CoinList)
                c.data.ReportList.append(coin.get());
            // With no count key in either mask, merging makes the results independent of pass
            // order, so the two lists must match exactly.
            SortReportCoins(c.data, info);
            QStringList fast;
            for (const ReportRecord &r : std::as_const(c.data.ReportList)) {
                const tCoinInfo &coin = *std::get<tCoinInfo *>(r);
                fast.append(QStringLiteral("%1|%2|%3|%4|%5").arg(coin.Mint, coin.Stored, coin.Gradedby).arg(coin.Year).arg(coin.Have));
            }
            // The fast strings are already taken, so freeing the merged coins of the first run
            // here is harmless.
            clearReportRecords(c.data);
            for (auto &coin : c.data.CoinList)
                c.data.ReportList.append(coin.get());
            literalSort(c.data, info);
            QStringList literal;
            for (const ReportRecord &r : std::as_const(c.data.ReportList)) {
                const tCoinInfo &coin = *std::get<tCoinInfo *>(r);
                literal.append(QStringLiteral("%1|%2|%3|%4|%5").arg(coin.Mint, coin.Stored, coin.Gradedby).arg(coin.Year).arg(coin.Have));
            }
            QCOMPARE(fast, literal);
        }
    }
}

void TestReportPreparation::priceFilters_data()
{
    // held 0 takes all, 1 only entries with a held coin, 2 only those without. kind 0 takes all, 1
    // proofs and 2 business strikes.
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("entryType");
    QTest::addColumn<QStringList>("expected");
    // Entries: 101 1909 S (mintage 100, held), 101 1909 D (proof 50, held with Have 0),
    // 101 1910 "Wide" (mintage -150: 1.5 billion, held as "Wide"), 103 1911 (nothing).
    const QStringList all{"101 1909S ", "101 1909D ", "101 1910 Wide", "103 1911 "};
    QTest::newRow("everything") << 0 << 0 << 2 << all;
    // 1910 Wide counts as held through the coin of that variety.
    QTest::newRow("held") << 1 << 0 << 2 << QStringList{"101 1909S ", "101 1910 Wide"};
    // A coin with Have 0 does not make its entry held, so 1909 D counts as not held.
    QTest::newRow("not held") << 2 << 0 << 2 << QStringList{"101 1909D ", "103 1911 "};
    // An entry with no mintage at all passes both the proof and the business-strike filters.
    QTest::newRow("proofs") << 0 << 1 << 2 << QStringList{"101 1909D ", "103 1911 "};
    QTest::newRow("business strikes, ten-millions count") << 0 << 2 << 2 << QStringList{"101 1909S ", "101 1910 Wide", "103 1911 "};
    QTest::newRow("unknown kind keeps none") << 0 << 3 << 2 << QStringList{};
    // The 999 entry appears in no row, because only series under the root are walked.
    QTest::newRow("coin series only") << 0 << 0 << 0 << QStringList{"101 1909S ", "101 1909D ", "101 1910 Wide"};
    QTest::newRow("bank notes only") << 0 << 0 << 1 << QStringList{"103 1911 "};
}

void TestReportPreparation::priceFilters()
{
    QFETCH(int, held);
    QFETCH(int, kind);
    QFETCH(int, entryType);
    QFETCH(QStringList, expected);
    Collection c;
    c.entry(101, 1909, QStringLiteral("S"))->Mintage = 100;
    c.entry(101, 1909, QStringLiteral("D"))->ProofMintage = 50;
    c.entry(101, 1910, {}, QStringLiteral("Wide"))->Mintage = -150;
    c.entry(103, 1911);
    c.entry(999, 1911); // a series outside the tree
    c.coin(c.cents, 1909, QStringLiteral("S"));
    c.coin(c.cents, 1909, QStringLiteral("D"), 0);
    c.coin(c.cents, 1910)->Variety = QStringLiteral("Wide");
    c.coin(c.cents, 1909, QStringLiteral("s"), 0); // another mint by case
    tReportInfo info;
    info.Pipeline = PipelinePrices;
    info.EntryTypePrices = entryType;
    // Unlike coin collection, held and kind are given as arguments.
    CollectReportPrices(c.data, info, c.country, held, kind);
    QCOMPARE(describe(c.data), expected);
}

void TestReportPreparation::combining_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("mintages");
    // Entries of series 101: 1909 S, 1909 s "Wide", 1909 D, 1909 S (again), 1910 S; 102 1909 S.
    QTest::newRow("off") << 0 << QStringList{"101 1909S ", "101 1909s Wide", "101 1909D ", "101 1909S ", "101 1910S ", "102 1909S "}
                         << QList<int>{10, 20, 40, 80, 160, 320};
    // Only the two 1909 S entries with no variety combine: 10+80=90. The lowercase s with Wide
    // stays apart because its variety differs.
    QTest::newRow("mint and variety, any case") << 1
        << QStringList{"101 1909S ", "101 1909s Wide", "101 1909D ", "101 1910S ", "102 1909S "}
        << QList<int>{90, 20, 40, 160, 320};
    // S and s combine ignoring case: 10+20+80=110. The varieties differ, so the variety shows the
    // any placeholder.
    QTest::newRow("mint") << 2 << QStringList{"101 1909S /any\\", "101 1909D ", "101 1910S ", "102 1909S "}
                          << QList<int>{110, 40, 160, 320};
    // All of 101's 1909 entries combine, so mint and variety both become placeholders. D's 40 is
    // not in the 110.
    QTest::newRow("year") << 3 << QStringList{"101 1909/any\\ /any\\", "101 1910S ", "102 1909S "}
                          << QList<int>{110, 160, 320};
}

void TestReportPreparation::combining()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, mintages);
    Collection c;
    const struct { qint32 type, year; const char *mint, *variety; qint32 mintage; } rows[] = {
        {101, 1909, "S", "", 10}, {101, 1909, "s", "Wide", 20}, {101, 1909, "D", "", 40},
        {101, 1909, "S", "", 80}, {101, 1910, "S", "", 160}, {102, 1909, "S", "", 320},
    };
    for (const auto &r : rows) {
        tPriceInfo *e = c.entry(r.type, r.year, QString::fromLatin1(r.mint), QString::fromLatin1(r.variety));
        e->Mintage = r.mintage;
        // NGCpop values 1, 2, 4, 8, 16 and 32 are distinct bits, so each sum below shows which
        // entries were combined.
        e->NGCpop[3] = r.mintage / 10;
        // Catalog copies the mint, showing which entry's fields the combined record keeps.
        e->Catalog = QString::fromLatin1(r.mint);
        // ReportList takes the entries in PriceList order with no collection step.
        c.data.ReportList.append(e);
    }
    // With Included set, D's mintage stays out of the year total, while its NGCpop (4) and proof
    // count (7) still add in mode 3, as the checks below show.
    c.data.PriceList[2]->Included = true; // 1909 D adds nothing to a sum
    c.data.PriceList[2]->ProofMintage = 7;
    tReportInfo info;
    info.Pipeline = PipelinePrices;
    info.CombinePrices = mode;
    CombineReportPrices(c.data, info);
    QCOMPARE(describe(c.data), expected);
    QList<int> mintageList;
    for (const ReportRecord &r : std::as_const(c.data.ReportList))
        mintageList.append(std::get<tPriceInfo *>(r)->Mintage);
    QCOMPARE(mintageList, mintages);
    const tPriceInfo &first = *std::get<tPriceInfo *>(c.data.ReportList[0]);
    if (mode > 0) {
        QVERIFY(first.UniqueType);
        // Every combining mode sets the placeholder GM on the first record, even mode 1, whose
        // entries share one GM.
        QCOMPARE(first.GM, kAnyPlaceholder);
        QCOMPARE(first.Catalog, QStringLiteral("S"));
        QCOMPARE(first.NGCpop[3], mode == 3 ? 1 + 2 + 4 + 8 : mode == 2 ? 1 + 2 + 8 : 1 + 8);
        // Only mode 3 pulls in D, the only entry with a proof count.
        QCOMPARE(first.ProofMintage, mode == 3 ? 7 : 0);
        // The combined record is a separate entry, so the loaded first entry keeps its own 10.
        QCOMPARE(c.data.PriceList[0]->Mintage, 10); // the loaded entries are untouched
    } else {
        QVERIFY(c.data.FakePriceList.empty());
    }
}

void TestReportPreparation::mintageSums_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("sum");
    // Negative values count ten-millions; -150 is 1.5 billion.
    QTest::newRow("plain counts") << 400 << 600 << 1000;
    QTest::newRow("ten-millions") << -150 << -250 << -400;
    // 5 million plus 1.5 billion is 150.5 ten-millions, returned as -151.
    QTest::newRow("plain and ten-millions") << 5'000'000 << -150 << -151; // 1.505 billion
    // 5 million plus 100 million fits as a plain count: 105,000,000.
    QTest::newRow("plain and small ten-millions") << 5'000'000 << -10 << 105'000'000;
    // 4 billion does not fit in an int, so the sum switches to ten-millions: -400.
    QTest::newRow("plain counts overflowing") << 2'000'000'000 << 2'000'000'000 << -400;
    // The ten-millions sum saturates one above the int minimum.
    QTest::newRow("ten-millions overflowing") << -2'000'000'000 << -2'000'000'000 << std::numeric_limits<int>::min() + 1;
    QTest::newRow("zero and ten-millions") << 0 << -150 << -150;
}

void TestReportPreparation::mintageSums()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, sum);
    QCOMPARE(addMintages(a, b), sum);
}

void TestReportPreparation::folders_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("entryType");
    QTest::addColumn<int>("restriction");
    QTest::addColumn<QStringList>("expected");
    // Restriction 0 lists every coin series, Country included; Notes is the bank-note series.
    QTest::newRow("every coin series") << -1 << 0 << 0 << QStringList{"Country", "Cents", "Dimes"};
    QTest::newRow("bank notes") << -1 << 1 << 0 << QStringList{"Notes"};
    // Restriction 1 keeps series that have entries; 2 also needs a held coin, which only Cents
    // has.
    QTest::newRow("priced") << -1 << 2 << 1 << QStringList{"Cents", "Dimes"};
    QTest::newRow("priced and held") << -1 << 2 << 2 << QStringList{"Cents"};
    // A theme overrides the entry type and restriction, leaving the series carrying theme 3.
    QTest::newRow("theme, entry type ignored") << 3 << 1 << 2 << QStringList{"Dimes"};
}

void TestReportPreparation::folders()
{
    QFETCH(int, theme);
    QFETCH(int, entryType);
    QFETCH(int, restriction);
    QFETCH(QStringList, expected);
    Collection c;
    c.entry(101, 1909);
    c.entry(102, 1909);
    c.coin(c.cents, 1909);
    c.coin(c.notes, 1909);
    tReportInfo info;
    info.Pipeline = PipelineFolders;
    info.ThemeNumber = theme;
    info.EntryTypeFolders = entryType;
    // The last argument is the template's path. Only the image-list name used in imageList
    // switches to the image-list walk.
    CollectReportFolders(c.data, info, c.country, restriction, QStringLiteral("/x/Series.RTM"));
    QCOMPARE(describe(c.data), expected);
}

void TestReportPreparation::imageList()
{
    QTemporaryDir dir;
    QFile present(dir.filePath(QStringLiteral("dime.jpg")));
    // Opening for writing creates the file, so the dimes obverse names an existing image.
    QVERIFY(present.open(QIODevice::WriteOnly));
    Collection c;
    c.cents->info.Obverse = QStringLiteral(" ") + dir.filePath(QStringLiteral("missing.jpg"));
    c.dimes->info.Obverse = present.fileName();
    c.notes->info.Obverse = QStringLiteral("  ");
    c.country->info.Obverse = dir.filePath(QStringLiteral("missing too.jpg")); // not a leaf
    tReportInfo info;
    info.Pipeline = PipelineFolders;
    info.ThemeNumber = 3; // the image list ignores themes and restrictions
    CollectReportFolders(c.data, info, c.country, 2, dir.filePath(QStringLiteral("Image list.rtm")));
    // Only Cents is listed: its obverse names a missing file. Dimes' file exists, Notes' name is
    // blank, and Country is not a leaf.
    QCOMPARE(describe(c.data), QStringList{"Cents"});
}

void TestReportPreparation::sources()
{
    Collection c;
    tCoinInfo *binCoin = c.coin(c.dimes, 1950);
    tCoinInfo *other = c.coin(c.cents, 1909);
    tPriceInfo stale;
    // A dangling PriceInfo that collection must replace with a fresh lookup.
    binCoin->PriceInfo = &stale; // an entry since deleted
    tPriceInfo *entry = c.entry(102, 1950);
    c.data.BinList.append(binCoin);
    c.data.CurrCoinList = {other, binCoin};

    tReportInfo info = coinsReport();
    ReportSource source;
    source.selectedSeries = c.country;
    // Without the bin, the subtree is walked and the call returns false.
    QVERIFY(!collectReportRecords(c.data, info, source)); // bin not chosen: the subtree
    QCOMPARE(describe(c.data), (QStringList{"101 1909 h1", "102 1950 h1"}));

    clearReportRecords(c.data);
    source.binOnly = true;
    // With binOnly set, only BinList is taken and the call returns true.
    QVERIFY(collectReportRecords(c.data, info, source));
    QCOMPARE(describe(c.data), QStringList{"102 1950 h1"});
    // The bin coin's entry was looked up again, replacing the stale one.
    QCOMPARE(binCoin->PriceInfo, entry);

    // CoinFilter 2 takes the coin at gridRow in CurrCoinList.
    info.CoinFilter = 2;
    // Row 2 below gives CurrCoinList[1], so rows count from 1; 0, 3 and -1 lie outside the two
    // rows and give nothing.
    for (int row : {0, 3, -1}) {
        clearReportRecords(c.data);
        source.gridRow = row;
        collectReportRecords(c.data, info, source);
        QVERIFY2(c.data.ReportList.isEmpty(), qPrintable(QString::number(row)));
    }
    clearReportRecords(c.data);
    // Made stale again to show that the grid path also re-looks up the entry.
    binCoin->PriceInfo = &stale;
    source.gridRow = 2;
    collectReportRecords(c.data, info, source);
    QCOMPARE(describe(c.data), QStringList{"102 1950 h1"});
    QCOMPARE(binCoin->PriceInfo, entry);
}

void TestReportPreparation::nextPreparationFreesRecords()
{
    Collection c;
    c.coin(c.cents, 1909);
    c.entry(101, 1910);
    c.entry(101, 1910, QStringLiteral("D"));
    tReportInfo info = coinsReport();
    info.FakeList = true;
    ReportSource source;
    source.selectedSeries = c.country;
    collectReportRecords(c.data, info, source);
    // Neither 1910 entry is held, so two placeholders are made.
    QCOMPARE(c.data.FakeList.size(), std::size_t(2));
    clearReportRecords(c.data);
    QVERIFY(c.data.ReportList.isEmpty());
    // Clearing frees the placeholders and combined entries together with the records that point to
    // them.
    QVERIFY(c.data.FakeList.empty());
    QVERIFY(c.data.FakePriceList.empty());
}

void TestReportPreparation::messages()
{
    // A Translator gets a section, a key and the default English text; this one returns the
    // default.
    const Translator english = [](const QString &, const QString &, const QString &text) { return text; };
    // The surrounding blanks are trimmed from the file name in the message. Lines are separated by
    // \r, with \r\r for a blank line.
    QCOMPARE(previewMessage(true, QStringLiteral("  coins.csv "), english),
             QStringLiteral("This report is designed to create a comma delimited file.\r\r"
                            "The report is not suitable for previewing because it outputs data to a file named coins.csv\r"
                            "Press the print button to create this file."));
    QCOMPARE(previewMessage(false, QStringLiteral("coins.csv"), english),
             QStringLiteral("There is no data in the currently selected report\r\r"
                            "The report is blank because the requested information does not exist.\r"
                            "For example, if you're printing a list of wheat cents, and you have no wheat cents, then the "
                            "report would be blank."));
    const Translator keys = [](const QString &section, const QString &key, const QString &) { return section + ':' + key; };
    // The blank-report message is built from keys Preview none 1 to 3 of section Quote.
    QCOMPARE(previewMessage(false, {}, keys), QStringLiteral("Quote:Preview none 1\r\rQuote:Preview none 2\rQuote:Preview none 3"));
}

void TestReportPreparation::outcome_data()
{
    QTest::addColumn<int>("pipeline");
    QTest::addColumn<QString>("textFile");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("expected");
    // A text-file name wins even when records exist.
    QTest::newRow("comma-delimited, even with records") << 1 << "out.csv" << 3 << int(PreviewOutcome::TextFile);
    // A name of only spaces counts as no name.
    QTest::newRow("blank text-file name") << 1 << "   " << 3 << int(PreviewOutcome::Generate);
    QTest::newRow("no coins") << 1 << "" << 0 << int(PreviewOutcome::Blank);
    QTest::newRow("no series") << 3 << "" << 0 << int(PreviewOutcome::Blank);
    // Pipeline 0 is generated even with no records.
    QTest::newRow("General always generated") << 0 << "" << 0 << int(PreviewOutcome::Generate);
}

void TestReportPreparation::outcome()
{
    QFETCH(int, pipeline);
    QFETCH(QString, textFile);
    QFETCH(int, records);
    QFETCH(int, expected);
    tReportInfo info;
    info.Pipeline = pipeline;
    QCOMPARE(int(previewOutcome(info, textFile, records)), expected);
}

void TestReportPreparation::blackAndWhite()
{
    ReportTemplate report;
    ReportBand band;
    // Objects are indexed 0 to 5 in this order in the checks below.
    for (ObjectKind kind : {ObjectKind::Label, ObjectKind::DBMemo, ObjectKind::Shape, ObjectKind::Line,
                            ObjectKind::DBBarCode, ObjectKind::Picture}) {
        ReportObject o;
        o.kind = kind;
        o.fontColor = Qt::red;
        o.color = Qt::yellow;
        o.penColor = Qt::blue;
        o.brushColor = Qt::green;
        o.barColor = Qt::red;
        band.objects.push_back(o);
    }
    report.bands.push_back(band);
    recolourBlackAndWhite(report);
    // The template is recoloured in place.
    const auto &o = report.bands[0].objects;
    QCOMPARE(o[0].fontColor, QColor(Qt::black));
    QCOMPARE(o[0].color, QColor(Qt::white));
    QCOMPARE(o[1].fontColor, QColor(Qt::black));
    QCOMPARE(o[2].penColor, QColor(Qt::black));
    QCOMPARE(o[2].brushColor, QColor(Qt::white));
    QCOMPARE(o[3].penColor, QColor(Qt::black));
    // The line's pen turns black but its brush keeps green.
    QCOMPARE(o[3].brushColor, QColor(Qt::green)); // a line has no fill
    QCOMPARE(o[4].barColor, QColor(Qt::black));
    QCOMPARE(o[4].color, QColor(Qt::white));
    // The picture's background keeps yellow.
    QCOMPARE(o[5].color, QColor(Qt::yellow)); // pictures keep their colours
}

// Runs without a GUI application; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestReportPreparation)
#include "test_report_preparation.moc"
