// Series operations in the realistic 100,000-coin collection:
// - deleting a branch holding 20,000 coins and 10,000 price entries, its entries too (the branch
//   gathered, then removed from every list), with the coins in the bin and the visible list;
// - sorting 2,000 sub-series by date over 100,000 loaded entries, and by name.
// Medians of several runs. Usage: bench_series_operations [runs]
#include "catalogue/report_bin.h"
#include "catalogue/series_removal.h"
#include "catalogue/series_sort.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "synthetic_collection.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kDefaultRuns = 7;
constexpr int kBranchEntries = 10000;
constexpr int kSortedSeries = 2000;
constexpr int kSortEntries = 100000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The large series moved under a user series of its own, with 10,000 entries, a fifth of its
// coins in the bin and all of them in the visible list.
SeriesNode *prepareBranch(MainData &data)
{
    makeSyntheticCollection(data, realisticCollectionShape());
    SeriesNode *large = largestSyntheticSeries(data);
    large->info.CoinType = 5000123;
    QList<tCoinInfo *> inBin;
    for (const auto &coin : data.CoinList) {
        if (coin->Folder == large) {
            coin->CoinType = large->info.CoinType;
            data.CurrCoinList.append(coin.get());
            if (inBin.size() < 4000)
                inBin.append(coin.get());
        }
    }
    PutCoinsInBin(data, inBin);
    std::mt19937 random(7);
    for (int i = 0; i < kBranchEntries; ++i) {
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = large->info.CoinType;
        entry->Year = 1800 + int(random() % 225);
        data.PriceList.push_back(std::move(entry));
    }
    // Entries of other series around them.
    for (int i = 0; i < 40000; ++i) {
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = 1000 + int(random() % 2000);
        entry->Year = 1800 + int(random() % 225);
        data.PriceList.push_back(std::move(entry));
    }
    data.pricesChanged();
    return large;
}

SeriesNode *prepareSort(MainData &data)
{
    SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
    root->info.CoinType = 1;
    std::mt19937 random(11);
    for (int i = 0; i < kSortedSeries; ++i) {
        SeriesNode *child = data.Tree.addNode(root, QStringLiteral("Series %1").arg(random() % 100000));
        child->info.CoinType = 10000 + i;
    }
    for (int i = 0; i < kSortEntries; ++i) {
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = 10000 + int(random() % (kSortedSeries + 200)); // some without entries
        entry->Year = 1700 + int(random() % 330);
        data.PriceList.push_back(std::move(entry));
    }
    return root;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRuns;

    std::vector<double> deleting;
    int coins = 0;
    int entries = 0;
    for (int run = 0; run < runs; ++run) {
        MainData data;
        SeriesNode *branch = prepareBranch(data);
        QElapsedTimer timer;
        timer.start();
        const SeriesBranch gathered = examineBranch(data, *branch, BranchRemoval::Delete);
        const BranchRemovalResult result = RemoveSeriesBranch(data, gathered, BranchRemoval::Delete, true);
        deleting.push_back(milliseconds(timer));
        coins = result.coinsRemoved;
        entries = result.entriesRemoved;
    }
    std::printf("delete a branch of %d coins and %d entries in 100,000 coins: %.2f ms (limit 100)\n", coins,
                entries, median(deleting));

    std::vector<double> byDate;
    std::vector<double> byName;
    for (int run = 0; run < runs; ++run) {
        MainData data;
        SeriesNode *parent = prepareSort(data);
        QElapsedTimer timer;
        timer.start();
        parent->reorderChildren(sortOrderByDate(*parent, data.PriceList));
        byDate.push_back(milliseconds(timer));

        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        timer.restart();
        parent->reorderChildren(sortOrderByName(*parent, collator));
        byName.push_back(milliseconds(timer));
    }
    std::printf("sort %d sub-series by date over %d entries: %.2f ms (limit 20)\n", kSortedSeries, kSortEntries,
                median(byDate));
    std::printf("sort %d sub-series by name: %.2f ms\n", kSortedSeries, median(byName));
    return 0;
}
