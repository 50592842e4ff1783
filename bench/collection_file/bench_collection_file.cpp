// Load and save (with backup) of a large collection: 100,000 coins in 2,000 series.
#include "collection/collection_file.h"
#include "platform/folders.h"
#include "synthetic_collection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Bytes the allocator has handed out and not taken back.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int coins = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int series = argc > 2 ? std::atoi(argv[2]) : 2000;
    constexpr int kRuns = 7;

    QTemporaryDir dir;
    Folders::setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    Folders::setProgramFolder(dir.filePath(QStringLiteral("Program")));
    Folders::setSystemSideFolder(dir.filePath(QStringLiteral("System")));

    CollectionSteps steps;
    std::vector<double> saves;
    std::vector<double> loads;
    qint64 memory = 0;
    qint64 fileSize = 0;
    {
        MainData source;
        makeSyntheticCollection(source, coins, series, 42);
        source.LastFileName = dir.filePath(QStringLiteral("Large.QVD"));
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            if (!SaveDataToFile(source, true, steps).ok) {
                std::fprintf(stderr, "save failed\n");
                return 1;
            }
            saves.push_back(timer.nsecsElapsed() / 1e6);
        }
        fileSize = QFileInfo(source.LastFileName).size();
    }

    for (int run = 0; run < kRuns; ++run) {
        malloc_trim(0);
        const qint64 heapBefore = heapInUse();
        MainData data;
        data.LastFileName = dir.filePath(QStringLiteral("Large.QVD"));
        QElapsedTimer timer;
        timer.start();
        const CollectionLoadResult result = LoadDataFromFile(data, steps);
        loads.push_back(timer.nsecsElapsed() / 1e6);
        if (!result.ok || data.CoinList.size() != std::size_t(coins)) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(result.error));
            return 1;
        }
        memory = heapInUse() - heapBefore;
    }

    std::printf("collection: %d coins in %d series, file %.1f MB\n", coins, series, fileSize / 1e6);
    std::printf("save with backup: median %.1f ms over %d runs\n", median(saves), kRuns);
    std::printf("load:             median %.1f ms over %d runs\n", median(loads), kRuns);
    std::printf("memory of the loaded collection: %.1f MB\n", memory / 1e6);
    return 0;
}
