// The Stats tab's run, computation and texts, as the user waits for it on each change of
// series: the root of a 100,000-coin collection (2,000 series, 50,000 price entries) and a
// series of 1,000 coins in it. Medians of several runs, with the fastest and slowest.
// Usage: bench_statistics [coins [entries]]
#include "collection/main_data.h"
#include "output/statistics.h"
#include "synthetic_collection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 15;

QString english(const QString &, const QString &, const QString &defaultText)
{
    return defaultText;
}

// Entries taken from coins of the collection, so most coins find theirs after passing others
// of their series and year; a fifth of them unique types, the metals spread over every code.
void addPriceEntries(MainData &data, int count, unsigned seed)
{
    QRandomGenerator rng(seed);
    const char *const modifiers[] = {"", "", "", "RD", "BN", "RB"};
    data.PriceList.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const tCoinInfo &coin = *data.CoinList[rng.bounded(static_cast<quint32>(data.CoinList.size()))];
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = coin.CoinType;
        entry->Year = coin.Year;
        entry->Mint = coin.Mint;
        entry->Variety = PackVariety(coin.Variety);
        entry->GM = rng.bounded(4) ? coin.GM : QString::fromLatin1(modifiers[rng.bounded(6)]);
        entry->UniqueType = rng.bounded(5) == 0;
        entry->Metal = static_cast<quint8>(rng.bounded(8));
        entry->Content = static_cast<float>(rng.bounded(10000)) / 10000.0f;
        entry->Weight = static_cast<float>(rng.bounded(50000)) / 1000.0f;
        for (std::size_t grade = 0; grade < entry->Value.size(); ++grade)
            entry->Value[grade] = Currency::fromRaw(static_cast<qint64>(rng.bounded(5000000)) + 10000 * qint64(grade));
        data.PriceList.push_back(std::move(entry));
    }
    data.pricesChanged();
}

struct Timing {
    double median, fastest, slowest;
    qint32 entries;
};

Timing timeRuns(const MainData &data, const SeriesNode *node)
{
    std::vector<double> times;
    qint32 entries = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        TCalculateThread statistics(data, node);
        statistics.OnResultCalculated = [&](TCalculateThread &sender) {
            if (statisticsLabels(sender, data, english).isEmpty())
                std::fprintf(stderr, "no texts\n");
            entries = sender.fTotalEntries;
        };
        statistics.Execute();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back(), entries};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SyntheticShape shape;
    shape.coinCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    shape.seriesCount = 2000;
    shape.largestSeriesCoins = std::min(1000, shape.coinCount / 10);
    const int entries = argc > 2 ? std::atoi(argv[2]) : 50000;

    MainData data;
    makeSyntheticCollection(data, shape);
    addPriceEntries(data, entries, 7);
    data.MetalValues = {Currency::fromUnits(25), Currency::fromUnits(1900), Currency::fromUnits(1000),
                        Currency::fromUnits(950)};

    const SeriesNode *root = data.Tree.firstNode();
    const SeriesNode *series = largestSyntheticSeries(data);
    // The first run builds the price index, as the first valuation after a load does.
    QElapsedTimer first;
    first.start();
    TCalculateThread(data, root).Execute();
    const double firstRun = static_cast<double>(first.nsecsElapsed()) / 1e6;

    const Timing all = timeRuns(data, root);
    const Timing one = timeRuns(data, series);
    std::printf("collection: %zu coins, %d series, %zu price entries\n", data.CoinList.size(), data.Tree.nodeCount(),
                data.PriceList.size());
    std::printf("first run of the root (index built):  %.1f ms\n", firstRun);
    std::printf("root, %d coins:                   median %.2f ms over %d runs (fastest %.2f, slowest %.2f)\n",
                all.entries, all.median, kRuns, all.fastest, all.slowest);
    std::printf("series of %d coins:                median %.2f ms over %d runs (fastest %.2f, slowest %.2f)\n",
                one.entries, one.median, kRuns, one.fastest, one.slowest);
    return 0;
}
