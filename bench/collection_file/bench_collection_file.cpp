// Load and save (with backup) of a realistic collection: 100,000 coins in about 2,000 series,
// one of them holding 20,000, with thousands of distinct storage places.
// Usage: bench_collection_file [coins [series]]
#include "../bench_figures.h"
#include "collection/collection_file.h"
#include "platform/folders.h"
#include "synthetic_collection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using bench::median;
using bench::statusMegabytes;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SyntheticShape shape = realisticCollectionShape();
    if (argc > 1)
        shape.coinCount = std::atoi(argv[1]);
    if (argc > 2)
        shape.seriesCount = std::atoi(argv[2]);
    // The largest series is capped at a fifth of the coin count: with 100,000 coins the cap is
    // 20,000, and asking for 10,000 coins lowers it to 2,000.
    shape.largestSeriesCoins = std::min(shape.largestSeriesCoins, shape.coinCount / 5);
    constexpr int kRuns = 9;
    constexpr int kOpens = 3;

    // All three program folders point inside the temporary directory, so the saved file and its
    // backups are removed when dir goes out of scope at the end of main.
    QTemporaryDir dir;
    Folders::setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    Folders::setProgramFolder(dir.filePath(QStringLiteral("Program")));
    Folders::setSystemSideFolder(dir.filePath(QStringLiteral("System")));

    CollectionSteps steps;
    std::vector<double> saves;
    std::vector<double> loads;
    qint64 fileSize = 0;
    int storedTexts = 0;
    int largestSeries = 0;
    // Baseline resident memory, taken before the synthetic collection exists.
    const double rssStart = statusMegabytes("VmRSS");
    {
        // source lives only in this block, so its memory is released before the loads and does not
        // count in the later memory figures.
        MainData source;
        makeSyntheticCollection(source, shape);
        // Storage places are compared case-folded, so "Box 1" and "box 1" count as one distinct
        // place.
        QSet<QString> stored;
        for (const auto &coin : source.CoinList)
            stored.insert(coin->Stored.toCaseFolded());
        storedTexts = static_cast<int>(stored.size());
        // Counts the coins whose Folder is the largest series node; largestSeries stays 0 when no
        // such node is returned.
        if (SeriesNode *node = largestSyntheticSeries(source))
            largestSeries = static_cast<int>(std::count_if(source.CoinList.begin(), source.CoinList.end(),
                                                           [node](const auto &c) { return c->Folder == node; }));
        source.LastFileName = dir.filePath(QStringLiteral("Large.QVD"));
        // The same file is written kRuns times, and the first failed save ends the program with
        // exit code 1.
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            if (!SaveDataToFile(source, true, steps).ok) {
                std::fprintf(stderr, "save failed\n");
                return 1;
            }
            // Nanoseconds divided by 1e6 give milliseconds, e.g. 2,500,000 ns becomes 2.5 ms.
            saves.push_back(timer.nsecsElapsed() / 1e6);
        }
        fileSize = QFileInfo(source.LastFileName).size();
    }

    const QString file = dir.filePath(QStringLiteral("Large.QVD"));
    // Only the LoadDataFromFile call is timed; a failed load, or one whose coin count differs from
    // shape.coinCount, exits the whole program from inside the lambda.
    auto load = [&](MainData &data) {
        data.LastFileName = file;
        QElapsedTimer timer;
        timer.start();
        const CollectionLoadResult result = LoadDataFromFile(data, steps);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!result.ok || data.CoinList.size() != std::size_t(shape.coinCount)) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(result.error));
            std::exit(1);
        }
        return ms;
    };

    // The start-up path: a collection opened into an empty program. The collection is freed
    // after the timer stops.
    for (int run = 0; run < kRuns; ++run) {
        // data is destroyed at the end of each iteration, after load has returned its time.
        MainData data;
        loads.push_back(load(data));
    }

    // Opening it again and again in one process: each open also frees the collection before.
    const double rssBeforeOpens = statusMegabytes("VmRSS");
    std::vector<double> reopens;
    std::vector<double> rssAfterOpen;
    // A single MainData is reused, so only the second and later opens replace a collection already
    // loaded.
    MainData data;
    for (int run = 0; run < kOpens; ++run) {
        reopens.push_back(load(data));
        // Memory after each open shows whether repeated opens keep growing the process.
        rssAfterOpen.push_back(statusMegabytes("VmRSS"));
    }

    std::printf("collection: %d coins in %d series (largest %d coins), %d distinct storage places, file %.1f MB\n",
                shape.coinCount, shape.seriesCount, largestSeries, storedTexts, fileSize / 1e6);
    // Each vector holds kRuns or kOpens entries, so min_element and median always have values to
    // read.
    std::printf("save with backup: median %.1f ms, best %.1f ms over %d runs\n", median(saves),
                *std::min_element(saves.begin(), saves.end()), kRuns);
    std::printf("load:             median %.1f ms, best %.1f ms over %d runs (into an empty program)\n",
                median(loads), *std::min_element(loads.begin(), loads.end()), kRuns);
    std::printf("open again:       median %.1f ms over %d opens (the collection before freed too)\n",
                median(reopens), kOpens);
    std::printf("resident memory:  %.1f MB at start, %.1f MB before the opens,", rssStart, rssBeforeOpens);
    for (int run = 0; run < kOpens; ++run)
        std::printf(" %.1f MB after open %d,", rssAfterOpen[std::size_t(run)], run + 1);
    // VmHWM is the peak resident memory of the process over its whole life, including the save
    // phase.
    std::printf(" peak %.1f MB\n", statusMegabytes("VmHWM"));
    return 0;
}
