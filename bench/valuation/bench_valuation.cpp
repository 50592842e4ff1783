// Valuing every coin of a realistic collection: 100,000 coins (one series of 20,000) against
// 50,000 price entries. Medians of several runs, with the fastest and slowest to show how steady.
// Usage: bench_valuation [coins [entries]]
#include "../bench_figures.h"
#include "catalogue/coin_valuation.h"
#include "collection/collection_file.h"
#include "collection/main_data.h"
#include "synthetic_collection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::median;

namespace {

template <std::size_t N>
const char *pick(QRandomGenerator &rng, const char *const (&items)[N])
{
    return items[rng.bounded(static_cast<quint32>(N))];
}

// Entries in groups of one to eight for a series and year (mints, varieties, grade modifiers),
// as a real list has them. Prices rise with the grade; some grades hold face value, melt or
// split codes. Then four coins in five are made coins of a listed kind, so most find an entry
// after passing over others of their year.
PriceIndex::Entries makePriceEntries(MainData &data, int count, unsigned seed)
{
    const char *const mints[] = {"", "", "P", "D", "S", "CC", "O", "W"};
    const char *const varieties[] = {"", "", "", "", "Large date", "Small date", "DDO", "\\d/40000"};
    const char *const modifiers[] = {"", "", "", "RD", "BN", "RB"};
    QRandomGenerator rng(seed);
    QHash<qint32, std::vector<const tPriceInfo *>> bySeries;
    PriceIndex::Entries entries;
    entries.reserve(static_cast<std::size_t>(count));
    while (count > 0) {
        const tCoinInfo &coin = *data.CoinList[rng.bounded(static_cast<quint32>(data.CoinList.size()))];
        for (int group = 1 + static_cast<int>(rng.bounded(8)); group > 0 && count > 0; --group, --count) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = coin.CoinType;
            entry->Year = coin.Year;
            entry->Mint = QString::fromLatin1(pick(rng, mints));
            entry->Variety = QString::fromLatin1(pick(rng, varieties));
            entry->GM = QString::fromLatin1(pick(rng, modifiers));
            entry->Metal = static_cast<quint8>(rng.bounded(6));
            entry->Content = static_cast<float>(rng.bounded(10000)) / 10000.0f;
            qint64 price = static_cast<qint64>(rng.bounded(50000)) * 100;
            for (Currency &value : entry->Value) {
                price += static_cast<qint64>(rng.bounded(20000)) * 100;
                const quint32 kind = rng.bounded(20);
                if (kind < 12)
                    value = Currency::fromRaw(price);
                else if (kind < 16)
                    value = Currency::fromUnits(-7 - static_cast<qint64>(rng.bounded(11)));
                else if (kind == 16)
                    value = Currency::fromUnits(-1);
                else if (kind == 17)
                    value = Currency::fromUnits(-3);
                else
                    value = Currency::fromUnits(-5);
            }
            bySeries[entry->CoinType].push_back(entry.get());
            entries.push_back(std::move(entry));
        }
    }

    for (const auto &coin : data.CoinList) {
        const auto listed = bySeries.constFind(coin->CoinType);
        if (listed == bySeries.constEnd() || rng.bounded(5) == 0)
            continue;
        const tPriceInfo &entry = *listed->at(rng.bounded(static_cast<quint32>(listed->size())));
        coin->Year = entry.Year;
        coin->Mint = rng.bounded(2) ? entry.Mint.toLower() : entry.Mint;
        coin->Variety = UnpackVariety(entry.Variety);
        coin->GM = entry.GM;
    }
    return entries;
}

struct Pass {
    double ms = 0;
    int found = 0;
    Currency total;
};

Pass valueEveryCoin(const MainData &data)
{
    Pass pass;
    QElapsedTimer timer;
    timer.start();
    for (const auto &coin : data.CoinList) {
        Currency value;
        if (GetCoinValue(data, coin.get(), value, false, false)) {
            ++pass.found;
            pass.total += value;
        }
    }
    pass.ms = timer.nsecsElapsed() / 1e6;
    return pass;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SyntheticShape shape = realisticCollectionShape();
    if (argc > 1)
        shape.coinCount = std::atoi(argv[1]);
    shape.largestSeriesCoins = std::min(shape.largestSeriesCoins, shape.coinCount / 5);
    const int coins = shape.coinCount;
    const int entries = argc > 2 ? std::atoi(argv[2]) : 50000;
    constexpr int kRuns = 9;

    // The coins are written and read back, so they lie in memory as a loaded collection's do.
    PriceIndex::Entries prices;
    QByteArray bytes;
    {
        MainData source;
        makeSyntheticCollection(source, shape);
        prices = makePriceEntries(source, entries, 43);
        bytes = collectionBytes(source);
    }
    MainData data;
    if (!readCollection(data, bytes).ok) {
        std::fprintf(stderr, "collection not read\n");
        return 1;
    }
    bytes = QByteArray(); // nothing of the file is held beside an opened collection
    bench::moveHeapOntoHugePages();
    data.PriceList = std::move(prices);
    data.pricesChanged();
    data.MetalValues = {Currency::fromUnits(25), Currency::fromUnits(1900), Currency::fromUnits(1000),
                        Currency::fromUnits(950)};

    std::vector<double> builds;
    std::vector<double> cold;
    std::vector<double> warm;
    Pass last;
    for (int run = 0; run < kRuns; ++run) {
        data.pricesChanged();
        QElapsedTimer timer;
        timer.start();
        data.firstPriceEntry(0, 0, QString(), {}, [](const tPriceInfo &) { return false; }); // rebuilds the index
        builds.push_back(timer.nsecsElapsed() / 1e6);

        data.pricesChanged();
        cold.push_back(valueEveryCoin(data).ms);
        last = valueEveryCoin(data);
        warm.push_back(last.ms);
    }

    std::printf("collection: %d coins, %zu price entries; %d coins with an entry, total value %.2f\n", coins,
                data.PriceList.size(), last.found, last.total.toDouble());
    std::printf("index rebuild:                     median %.1f ms over %d runs\n", median(builds), kRuns);
    const auto spread = [](const std::vector<double> &v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    std::printf("value every coin, index rebuilt:   median %.1f ms over %d runs (fastest %.1f, slowest %.1f)\n",
                median(cold), kRuns, spread(cold).first, spread(cold).second);
    std::printf("value every coin, index in place:  median %.1f ms over %d runs (fastest %.1f, slowest %.1f)\n",
                median(warm), kRuns, spread(warm).first, spread(warm).second);
    return 0;
}
