// Sorting every loaded price entry, as before a save and on leaving the pricing page after a
// change: 50,000 entries already in order, and the same entries shuffled.
#include "bench_figures.h"
#include "catalogue/price_edits.h"
#include "collection/main_data.h"
#include "synthetic_price_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace {

// The entries of three lists, as loaded for a collection that uses them.
void loadEntries(MainData &data, int count)
{
    data.PriceList.clear();
    for (const int list : {1, 2, 160}) {
        PriceEntries entries = makeSyntheticPriceList(count / 3 + (list == 1 ? count % 3 : 0), list, 7 + list);
        for (auto &entry : entries)
            data.PriceList.push_back(std::move(entry));
    }
}

// The entries made again in list order, as reading the saved files lays them out.
void reloadInOrder(MainData &data)
{
    std::vector<std::unique_ptr<tPriceInfo>> fresh;
    fresh.reserve(data.PriceList.size());
    for (const auto &entry : data.PriceList)
        fresh.push_back(std::make_unique<tPriceInfo>(*entry));
    data.PriceList = std::move(fresh);
}

std::vector<double> timeInOrder(MainData &data, qint32 shown, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        ResortPrices(data, shown);
        times.push_back(bench::milliseconds(timer));
    }
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 50000;
    constexpr int kRuns = 7;

    MainData data;
    loadEntries(data, count);
    const qint32 shown = data.PriceList[data.PriceList.size() / 2]->CoinType;
    ResortPrices(data, shown); // in order from here on
    // In order but scattered in memory, as after a sort of entries read in another order.
    const std::vector<double> scattered = timeInOrder(data, shown, kRuns);
    reloadInOrder(data);
    const std::vector<double> ordered = timeInOrder(data, shown, kRuns);

    std::vector<double> shuffled;
    QRandomGenerator random(29);
    for (int run = 0; run < kRuns; ++run) {
        std::shuffle(data.PriceList.begin(), data.PriceList.end(), random);
        QElapsedTimer timer;
        timer.start();
        ResortPrices(data, shown);
        shuffled.push_back(bench::milliseconds(timer));
    }

    std::printf("price resort: %zu entries, %lld of the shown series\n", data.PriceList.size(),
                static_cast<long long>(data.CurrPriceList.size()));
    std::printf("in order: median %.1f ms over %d runs (goal < 30 ms)\n", bench::median(ordered), kRuns);
    std::printf("in order, entries scattered in memory: median %.1f ms over %d runs\n", bench::median(scattered),
                kRuns);
    std::printf("shuffled: median %.1f ms over %d runs (goal < 2000 ms)\n", bench::median(shuffled), kRuns);
    return 0;
}
