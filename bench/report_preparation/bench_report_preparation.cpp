// Preparing a Coins report of the whole collection from the root: collecting every coin with its
// price entry, sorting by three keys and merging equal records. The engine's generation is not
// timed. The realistic collection, read back from its file so its coins lie in memory as a
// loaded collection's do. Usage: bench_report_preparation [coins] [runs]
#include "bench_figures.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/report_preparation.h"
#include "synthetic_collection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int coins = bench::coinsAsked(argc, argv);
    const int runCount = bench::runsAsked(argc, argv, 7);

    MainData data;
    if (!bench::loadRealisticCollection(data, coins)) {
        std::fprintf(stderr, "collection not read\n");
        return 1;
    }
    const int series = data.Tree.nodeCount();
    tReportInfo info;
    info.Pipeline = PipelineCoins;
    info.CoinFilter = 1;
    info.EntryTypeCoins = 2;
    info.CoinSortMask = {255, 1, 2, 0, 0, 0};
    info.MergeSearch = true;
    ReportSource source;
    source.selectedSeries = data.Tree.firstNode();

    std::vector<double> runs;
    qsizetype records = 0;
    for (int run = 0; run < runCount; ++run) {
        QElapsedTimer timer;
        timer.start();
        clearReportRecords(data);
        collectReportRecords(data, info, source);
        runs.push_back(timer.nsecsElapsed() / 1e6);
        records = data.ReportList.size();
    }
    std::printf("Coins report of %d coins in %d series from the root (keys tree order, year, mint; merged): "
                "%lld records, median %.1f ms\n",
                coins, series, static_cast<long long>(records), bench::median(runs));
    return 0;
}
