// The Stats tab's figures and texts: the totals of a subtree, the varieties and duplicates of
// the four counts, and the label texts the tab shows for them.
#include "foundation/number_format.h"
#include "output/statistics.h"
#include "statistics_fixture.h"

#include <QTest>

namespace {

QString english(const QString &, const QString &, const QString &defaultText)
{
    return defaultText;
}

// Shows which translated text went where.
QString keysShown(const QString &section, const QString &key, const QString &)
{
    // For example, section "Stats" and key "Of" give "<Stats/Of>". Anything outside the brackets
    // in a label, such as a colon or a number, was added outside the lookup, as translatedParts
    // checks.
    return QStringLiteral("<%1/%2>").arg(section, key);
}

// Keys each label's text by its name so a test can pick single labels. The list order is lost, so
// rootLabels compares the list itself where order matters. If a name repeats, QHash::insert keeps
// the last text.
QHash<QString, QString> textsByName(const QList<StatisticsLabel> &labels)
{
    QHash<QString, QString> texts;
    for (const StatisticsLabel &label : labels)
        texts.insert(label.name, label.text);
    return texts;
}

// Varieties, duplicate types and duplicates of one count, as "v t d".
QString countFigures(const TCalculateThread &run, int count)
{
    // Rows are indexed by count: 0 Have, 1 Need, 2 Sell, 3 Sold. Columns are varieties, duplicate
    // types and duplicates. The count must be 0 to 3. For the whole fixture, row 0 reads "7 4 5".
    const qint32 figures[4][3] = {
        {run.fVarietiesHave, run.FDupetypesHave, run.fDupesHave},
        {run.fVarietiesNeed, run.FDupetypesNeed, run.fDupesNeed},
        {run.fVarietiesSell, run.FDupetypesSell, run.fDupesSell},
        {run.fVarietiesSold, run.FDupetypesSold, run.fDupesSold},
    };
    return QStringLiteral("%1 %2 %3").arg(figures[count][0]).arg(figures[count][1]).arg(figures[count][2]);
}

// One coin's four counts. Members left out of a brace list stay 0, so {1} means Have 1 alone and
// {0, 2} means Need 2 alone.
struct Pieces {
    qint32 have = 0, need = 0, sell = 0, sold = 0;
};
using PiecesList = QList<Pieces>;

} // namespace

// Registers the list with Qt's meta-type system, so QTest::addColumn<PiecesList> and QFETCH can
// carry it through a QVariant.
Q_DECLARE_METATYPE(PiecesList)

class TestStatistics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rootTotals();
    void rootLabels();
    void seriesWithoutSubseries();
    void translatedParts();
    // By QTest's naming rule, each row added here runs duplicates() once with that row's values.
    void duplicates_data();
    void duplicates();
    void noUniqueTypeEntries();
    void noPriceEntries();
    void zeroFigures();
    void troyWeight_data();
    void troyWeight();
    void purity_data();
    void purity();
    void reportsOnceAndMarksTerminated();
};

void TestStatistics::initTestCase()
{
    // Fixes "." and "," as the number separators for the whole run, so expected texts such as
    // "2415.50" do not depend on the machine's locale.
    setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
}

void TestStatistics::cleanupTestCase()
{
    // Puts the number locale back once every test function has run.
    resetNumberLocale();
}

void TestStatistics::rootTotals()
{
    MainData data;
    const StatisticsFixture named = fillStatisticsFixture(data);
    TCalculateThread run(data, named["Entire Collection"]);
    // Execute is called directly, so every total is ready when it returns and no thread needs
    // waiting for.
    run.Execute();

    QCOMPARE(run.FCountryNo, 1);
    QCOMPARE(run.fTotalFolders, 6);
    QCOMPARE(run.ftotalVarieties, 6); // the gold entry is no unique type; series 300 is not in the tree
    QCOMPARE(run.fTotalEntries, 11);
    QCOMPARE(run.fTotalHave, 15);
    QCOMPARE(run.fTotalNeed, 3);
    QCOMPARE(run.fTotalSell, 1);
    QCOMPARE(run.fTotalSold, 1);
    // Purchases count for coins without entry, the locked one included; their value does not.
    QCOMPARE(run.fTotalPrice, Currency::fromDouble(2415.50));
    QCOMPARE(run.fTotalValue, Currency::fromDouble(2769.00));
    // Floating sums are compared after scaling and rounding to fixed places rather than for exact
    // equality. Here the weight is 149.313 g, shown as "149.31 grams", and 149.313 / 31.1035 gives
    // "4.80 oz.".
    QCOMPARE(qRound(run.fTotalWeight * 1000), 149313); // metal 7 adds to the gross weight only
    // 1.4468 oz of silver at 25.00/oz gives $36.17. The 53.46 g it sits in is 1.72 oz, and 1.4468
    // × 31.1035 / 53.46 gives "84.2% pure".
    QCOMPARE(qRound(run.fTotalSilver * 10000), 14468);
    QCOMPARE(qRound(run.fTotalSilverWeight * 100), 5346);
    // 0.25 oz of gold in 8 g gives 7.776 / 8 = 97.2% pure and 8 / 31.1035 = "0.26 oz.". At
    // 2000.00/oz it is worth $500.00, which joins silver, palladium and platinum in a melt total
    // of 2486.17.
    QCOMPARE(run.fTotalGold, 0.25);
    QCOMPARE(run.fTotalGoldWeight, 8.0);
    QCOMPARE(run.fTotalPalladium, 1.0);
    QCOMPARE(qRound(run.fTotalPalladiumWeight * 1000), 31103);
    QCOMPARE(run.fTotalPlatinum, 1.0);
    QCOMPARE(qRound(run.fTotalPlatinumWeight * 10), 312);
    // Have varieties 7 against 6 unique types gives 7/6 = 116.67%. 5 duplicates of 15 coins gives
    // 33.33%, and 4 duplicate types of 6 gives 66.67%, as rootLabels expects.
    QCOMPARE(countFigures(run, 0), QStringLiteral("7 4 5"));
    QCOMPARE(countFigures(run, 1), QStringLiteral("1 1 1")); // the Need coin without entry adds nothing
    QCOMPARE(countFigures(run, 2), QStringLiteral("1 0 0"));
    QCOMPARE(countFigures(run, 3), QStringLiteral("1 0 0"));
}

void TestStatistics::rootLabels()
{
    MainData data;
    const StatisticsFixture named = fillStatisticsFixture(data);
    TCalculateThread run(data, named["Entire Collection"]);
    run.Execute();
    const QList<StatisticsLabel> labels = statisticsLabels(run, data, english);

    // The labels must come out in exactly this order, and rootLabels checks both the size and each
    // pair by position.
    const QList<QPair<const char *, const char *>> expected = {
        {"Label49", "Calculating..."},
        {"Label45", "Contents"},
        {"Label27", "Price list:"},
        {"Label25", "United States"},
        {"Label97", "Price list is modified"},
        {"Label46", "Series #1"},
        {"Label35", "Entries: 11"},
        {"Label36", "Folders: 6"},
        {"Label74", "Price: 2415.50"},
        {"Label72", "Value: 2769.00"},
        {"Label76", "Change: 353.50"},
        {"Label77", "Change: 14.6%"},
        {"Label101", "149.31 grams"},
        {"Label102", "4.80 oz."},
        {"Label37", "Silver: 1.45 oz."},
        {"Label67", "$36.17 @ 25.00/oz."},
        {"Label73", "84.2% pure"},
        {"Label106", "1.72 oz."},
        {"Label64", "Gold: 0.25 oz."},
        {"Label68", "$500.00 @ 2000.00/oz."},
        {"Label75", "97.2% pure"},
        {"Label108", "0.26 oz."},
        {"Label65", "Palladium: 1.00 oz."},
        {"Label69", "$1000.00 @ 1000.00/oz."},
        {"Label103", "100.0% pure"},
        {"Label111", "1.00 oz."},
        {"Label66", "Platinum: 1.00 oz."},
        {"Label70", "$950.00 @ 950.00/oz."},
        {"Label104", "99.7% pure"},
        {"Label112", "1.00 oz."},
        {"Label71", "Total melt value: 2486.17"},
        // More varieties held than unique types listed: the gold entry is no unique type.
        {"Label11", "Have: 15 coins"},
        {"Label22", "7 of 6 varieties"},
        {"Label43", "116.67% of varieties"},
        {"Label14", "Coins: 5 (33.33%)"},
        {"Label15", "Varieties: 4 (66.67%)"},
        {"Label10", "Need: 3 coins"},
        {"Label12", "1 of 6 varieties"},
        {"Label13", "16.67% of varieties"},
        {"Label18", "Coins: 1 (33.33%)"},
        {"Label19", "Varieties: 1 (16.67%)"},
        {"Label20", "Sell: 1 coins"},
        {"Label21", "1 of 6 varieties"},
        {"Label23", "16.67% of varieties"},
        {"Label32", "Coins: 0 (0.00%)"},
        {"Label33", "Varieties: 0 (0.00%)"},
        {"Label34", "Sold: 1 coins"},
        {"Label42", "1 of 6 varieties"},
        {"Label44", "16.67% of varieties"},
        {"Label62", "Coins: 0 (0.00%)"},
        {"Label63", "Varieties: 0 (0.00%)"},
    };
    QCOMPARE(labels.size(), expected.size());
    // Name and text are checked together at each index, so a swapped pair fails even when the set
    // of texts is right.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(labels[i].name, QString::fromLatin1(expected[i].first));
        QCOMPARE(labels[i].text, QString::fromUtf8(expected[i].second));
    }
}

void TestStatistics::seriesWithoutSubseries()
{
    MainData data;
    const StatisticsFixture named = fillStatisticsFixture(data);
    // Dimes holds 2 Have varieties of 1 unique type, hence "2 of 1" and 200%. Need has 1 duplicate
    // among 2 coins, hence 50.00%.
    TCalculateThread run(data, named["Dimes"]);
    run.Execute();
    const QHash<QString, QString> texts = textsByName(statisticsLabels(run, data, english));

    QCOMPARE(texts["Label46"], QStringLiteral("Series #103"));
    QCOMPARE(texts["Label25"], QStringLiteral("United States"));
    QCOMPARE(texts["Label35"], QStringLiteral("Entries: 3"));
    QCOMPARE(texts["Label36"], QStringLiteral("Folders: 0"));
    QCOMPARE(texts["Label74"], QStringLiteral("Price: 280.00"));
    QCOMPARE(texts["Label72"], QStringLiteral("Value: 340.00"));
    // 340 - 280 = 60, and 60 / 280 = 21.43%, shown as 21.4%.
    QCOMPARE(texts["Label77"], QStringLiteral("Change: 21.4%"));
    QCOMPARE(texts["Label101"], QStringLiteral("61.46 grams"));
    QCOMPARE(texts["Label11"], QStringLiteral("Have: 3 coins"));
    QCOMPARE(texts["Label22"], QStringLiteral("2 of 1 varieties"));
    QCOMPARE(texts["Label43"], QStringLiteral("200.00% of varieties"));
    QCOMPARE(texts["Label13"], QStringLiteral("100.00% of varieties"));
    QCOMPARE(texts["Label18"], QStringLiteral("Coins: 1 (50.00%)"));
    QCOMPARE(texts["Label20"], QStringLiteral("Sell: 0 coins"));
    // With 0 Sell coins the coin percentage has no divisor and reads "0%". The varieties
    // percentage keeps "0.00%" because there is 1 variety to divide by.
    QCOMPARE(texts["Label32"], QStringLiteral("Coins: 0 (0%)"));
    QCOMPARE(texts["Label33"], QStringLiteral("Varieties: 0 (0.00%)"));

    // Another price list, not modified, named "User" when no country structure has its number.
    TCalculateThread canada(data, named["Bullion"]);
    canada.Execute();
    const QHash<QString, QString> bullion = textsByName(statisticsLabels(canada, data, english));
    QCOMPARE(bullion["Label25"], QStringLiteral("User"));
    QCOMPARE(bullion["Label97"], QStringLiteral("Price list not modified"));
    QCOMPARE(bullion["Label35"], QStringLiteral("Entries: 4"));
    QCOMPARE(bullion["Label72"], QStringLiteral("Value: 2410.00"));
}

void TestStatistics::translatedParts()
{
    MainData data;
    const StatisticsFixture named = fillStatisticsFixture(data);
    TCalculateThread run(data, named["Dimes"]);
    run.Execute();
    // The Need line is checked here too: its 2 coins and 1 of 1 varieties show that the number and
    // "coins" sit outside the translated key. The Coins and Varieties parts come from the "Form"
    // section, not "Stats".
    const QHash<QString, QString> texts = textsByName(statisticsLabels(run, data, keysShown));
    QCOMPARE(texts["Label49"], QStringLiteral("<Stats/Calculating>"));
    QCOMPARE(texts["Label45"], QStringLiteral("<Stats/Contents>"));
    QCOMPARE(texts["Label27"], QStringLiteral("<Stats/Price list>:"));
    QCOMPARE(texts["Label46"], QStringLiteral("<Stats/Series num>103"));
    QCOMPARE(texts["Label35"], QStringLiteral("<Stats/Entries>: 3"));
    QCOMPARE(texts["Label36"], QStringLiteral("<Stats/Folders>: 0"));
    QCOMPARE(texts["Label10"], QStringLiteral("<Stats/Need>: 2 coins"));
    QCOMPARE(texts["Label12"], QStringLiteral("1 <Stats/Of> 1 <Stats/Varieties>"));
    QCOMPARE(texts["Label13"], QStringLiteral("100.00% <Stats/Of varieties>"));
    QCOMPARE(texts["Label18"], QStringLiteral("<Form/Coins>: 1 (50.00%)"));
    QCOMPARE(texts["Label19"], QStringLiteral("<Form/Varieties>: 1 (100.00%)"));
    QCOMPARE(texts["Label34"], QStringLiteral("<Stats/Sold>: 0 coins"));
}

void TestStatistics::duplicates_data()
{
    QTest::addColumn<PiecesList>("coins");
    QTest::addColumn<QStringList>("figures"); // "varieties types duplicates" of Have, Need, Sell, Sold

    const QString none = QStringLiteral("0 0 0");
    // Two coins of Have 1 form one variety with one duplicate type and 2 - 1 = 1 duplicate.
    QTest::newRow("two coins of one entry, Have 1 each") << PiecesList{{1}, {1}} << QStringList{"1 1 1", none, none, none};
    // Across these rows the duplicates of a variety equal its pieces minus one. Have 3 gives 2,
    // 1+3 gives 3, 2+1 gives 2, and 2+2 gives 3.
    QTest::newRow("one coin, Have 3") << PiecesList{{3}} << QStringList{"1 1 2", none, none, none};
    QTest::newRow("Have 0 and Need 2 counts for Need only") << PiecesList{{0, 2}} << QStringList{none, "1 1 1", none, none};
    QTest::newRow("three coins, Have 1 each") << PiecesList{{1}, {1}, {1}} << QStringList{"1 1 2", none, none, none};
    QTest::newRow("Have 1, then a coin of Have 3") << PiecesList{{1}, {3}} << QStringList{"1 1 3", none, none, none};
    QTest::newRow("Have 2, then a coin of Have 1") << PiecesList{{2}, {1}} << QStringList{"1 1 2", none, none, none};
    QTest::newRow("Have 2, then a coin of Have 2") << PiecesList{{2}, {2}} << QStringList{"1 1 3", none, none, none};
    // The counts are tallied apart. Have totals 1, so it has no duplicate. Need 1+1, Sell 2 and
    // Sold 1+1 each total 2, giving one duplicate each.
    QTest::newRow("each count on its own") << PiecesList{{1, 1, 2, 1}, {0, 1, 0, 1}}
                                           << QStringList{"1 0 0", "1 1 1", "1 1 1", "1 1 1"};
    QTest::newRow("negative counts add nothing") << PiecesList{{-2, -1, 0, 0}} << QStringList{none, none, none, none};
}

void TestStatistics::duplicates()
{
    QFETCH(PiecesList, coins);
    QFETCH(QStringList, figures);
    MainData data;
    // The series node, the price entry and the coins share type 7000 and year 1950, so every coin
    // matches the one entry.
    SeriesNode *node = data.Tree.addNode(nullptr, QStringLiteral("Series"));
    node->info.CoinType = 7000;
    auto entry = std::make_unique<tPriceInfo>();
    entry->CoinType = 7000;
    entry->Year = 1950;
    // Only unique-type entries count toward the total of varieties. noUniqueTypeEntries shows that
    // total falling to 0 without them.
    entry->UniqueType = true;
    data.PriceList.push_back(std::move(entry));
    data.pricesChanged();
    for (const Pieces &pieces : coins) {
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = 7000;
        coin->Year = 1950;
        coin->Have = pieces.have;
        coin->Need = pieces.need;
        coin->Sell = pieces.sell;
        coin->Sold = pieces.sold;
        data.CoinList.push_back(std::move(coin));
    }
    TCalculateThread run(data, node);
    run.Execute();
    for (int count = 0; count < 4; ++count)
        QCOMPARE(countFigures(run, count), figures[count]);
    // The entries' run-time marks belong to other computations.
    QCOMPARE(data.PriceList.front()->tag, 0);
}

void TestStatistics::noUniqueTypeEntries()
{
    MainData data;
    const StatisticsFixture named = fillStatisticsFixture(data);
    for (const auto &entry : data.PriceList)
        entry->UniqueType = false;
    TCalculateThread run(data, named["Dimes"]);
    run.Execute();
    QCOMPARE(run.ftotalVarieties, 0);
    const QHash<QString, QString> texts = textsByName(statisticsLabels(run, data, english));
    QCOMPARE(texts["Label22"], QStringLiteral("2 of 0 varieties"));
    QCOMPARE(texts["Label43"], QStringLiteral("0% of varieties"));
    QCOMPARE(texts["Label15"], QStringLiteral("Varieties 0 (0%)"));
    QCOMPARE(texts["Label14"], QStringLiteral("Coins: 1 (33.33%)"));
    QCOMPARE(texts["Label44"], QStringLiteral("0% of varieties"));
    QCOMPARE(texts["Label63"], QStringLiteral("Varieties 0 (0%)"));
}

void TestStatistics::noPriceEntries()
{
    MainData data;
    const StatisticsFixture named = fillStatisticsFixture(data);
    // Emptying the price list leaves the tree, so the folders still count 6 but no coin finds an
    // entry.
    data.PriceList.clear();
    data.pricesChanged();
    TCalculateThread run(data, named["Entire Collection"]);
    run.Execute();
    // Without a price entry loaded the coins are not counted at all.
    QCOMPARE(run.fTotalFolders, 6);
    QCOMPARE(run.fTotalEntries, 0);
    QCOMPARE(run.fTotalHave + run.fTotalNeed + run.fTotalSell + run.fTotalSold, 0);
    QCOMPARE(run.fTotalPrice, Currency{});
    QCOMPARE(run.fTotalValue, Currency{});
    const QHash<QString, QString> texts = textsByName(statisticsLabels(run, data, english));
    QCOMPARE(texts["Label35"], QStringLiteral("Entries: 0"));
    QCOMPARE(texts["Label74"], QStringLiteral("Price: 0.00"));
    QCOMPARE(texts["Label76"], QStringLiteral("Change: 0.00"));
    // With a price of 0, the percentage change is the empty string rather than a number.
    QCOMPARE(texts["Label77"], QString());
    QCOMPARE(texts["Label101"], QStringLiteral(".00 grams"));
    QCOMPARE(texts["Label102"], QStringLiteral("0.00 oz."));
    QCOMPARE(texts["Label67"], QStringLiteral("$0.00 @ 25.00/oz."));
    QCOMPARE(texts["Label73"], QStringLiteral("No purity data"));
    QCOMPARE(texts["Label71"], QStringLiteral("Total melt value: 0.00"));
    QCOMPARE(texts["Label11"], QStringLiteral("Have: 0 coins"));
    QCOMPARE(texts["Label14"], QStringLiteral("Coins: 0 (0%)"));
    QCOMPARE(texts["Label22"], QStringLiteral("0 of 0 varieties"));
}

void TestStatistics::zeroFigures()
{
    // Bought for what it is worth: the change is 0, which "#.#" shows as nothing.
    MainData data;
    const StatisticsFixture named = fillStatisticsFixture(data);
    for (const auto &coin : data.CoinList) {
        if (coin->CoinType == 103)
            coin->PurchasePrice = Currency::fromUnits(coin->Year == 1916 ? 300 : 20);
    }
    TCalculateThread run(data, named["Dimes"]);
    run.Execute();
    QCOMPARE(run.fTotalPrice, run.fTotalValue);
    const QHash<QString, QString> texts = textsByName(statisticsLabels(run, data, english));
    QCOMPARE(texts["Label72"], QStringLiteral("Value: 340.00"));
    QCOMPARE(texts["Label76"], QStringLiteral("Change: 0.00"));
    QCOMPARE(texts["Label77"], QStringLiteral("Change: %"));
}

void TestStatistics::troyWeight_data()
{
    QTest::addColumn<double>("grams");
    QTest::addColumn<QString>("text");
    // A troy pound here is 12 troy ounces. 400 g is 400 / 31.1035 = 12.86 oz, which is 1 pound and
    // 0.86 oz, while 370 g is 11.90 oz and stays under a pound.
    QTest::newRow("a pound and some ounces") << 400.0 << QStringLiteral("1 pounds, 0.86 oz.");
    QTest::newRow("one ounce, no pounds") << 31.103 << QStringLiteral("1.00 oz.");
    QTest::newRow("just under a pound") << 370.0 << QStringLiteral("11.90 oz.");
    // 746.5 g is 24.0004 oz: exactly 2 pounds with 0.00 oz left.
    QTest::newRow("two pounds") << 746.5 << QStringLiteral("2 pounds, 0.00 oz.");
    QTest::newRow("nothing") << 0.0 << QStringLiteral("0.00 oz.");
}

void TestStatistics::troyWeight()
{
    QFETCH(double, grams);
    QFETCH(QString, text);
    QCOMPARE(troyWeightText(grams), text);
}

void TestStatistics::purity_data()
{
    QTest::addColumn<double>("content");
    QTest::addColumn<double>("grams");
    QTest::addColumn<QString>("text");
    // The values pass through float to match single-precision figures. 0.7234 × 31.1035 = 22.50 g
    // of 26.73 g gives 84.2%.
    QTest::newRow("silver dollar") << double(0.7234f) << double(26.73f) << QStringLiteral("84.2% pure");
    QTest::newRow("fine ounce") << 1.0 << 31.103 << QStringLiteral("100.0% pure");
    // A content or weight of zero, or a negative weight, gives the fallback text instead of a
    // percentage.
    QTest::newRow("content without weight") << 0.5 << 0.0 << QStringLiteral("No purity data");
    QTest::newRow("weight without content") << 0.0 << 10.0 << QStringLiteral("No purity data");
    QTest::newRow("negative weight") << 0.5 << -3.0 << QStringLiteral("No purity data");
}

void TestStatistics::purity()
{
    QFETCH(double, content);
    QFETCH(double, grams);
    QFETCH(QString, text);
    QCOMPARE(purityText(content, grams), text);
}

void TestStatistics::reportsOnceAndMarksTerminated()
{
    MainData data;
    const StatisticsFixture named = fillStatisticsFixture(data);
    TCalculateThread run(data, named["Cents"]);
    QVERIFY(!run.Terminated());
    int reports = 0;
    bool terminatedWhenReported = true;
    // The report must come from this same object, with the totals already filled in, while
    // Terminated is still false.
    run.OnResultCalculated = [&](TCalculateThread &sender) {
        QCOMPARE(&sender, &run);
        QCOMPARE(sender.fTotalEntries, 4);
        terminatedWhenReported = sender.Terminated();
        ++reports;
    };
    run.Execute();
    QCOMPARE(reports, 1);
    QVERIFY(!terminatedWhenReported); // marked once reported
    QVERIFY(run.Terminated());

    // Every total starts again at 0.
    run.Execute();
    QCOMPARE(run.fTotalEntries, 4);
    QCOMPARE(run.fTotalHave, 7);
    QCOMPARE(reports, 2);

    // Nothing selected: no run, no report.
    TCalculateThread idle(data, nullptr);
    idle.OnResultCalculated = [&](TCalculateThread &) { ++reports; };
    idle.Execute();
    QCOMPARE(reports, 2);
    QCOMPARE(idle.fTotalEntries, 0);
}

QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
