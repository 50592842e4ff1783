// The clean-up filter of a save on the realistic 100,000-coin collection, every series with
// its two pictures, and a queue of 5,000 paths: pictures still used (some in other letter
// case), files gone, relative and odd entries, and 900 real files no longer used.
#include "../bench_figures.h"
#include "collection/records.h"
#include "output/picture_cleanup.h"

#include <cstdio>
#include <ctime>

namespace {

// The processor time of this thread: on a busy machine the wall clock also counts the waits.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

int main(int, char **)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    bench::useBenchFolders(folder);
    QDir().mkpath(folder.filePath(QStringLiteral("Program")));
    const QString pictures = folder.filePath(QStringLiteral("pics"));
    QDir().mkpath(pictures);

    MainData data;
    if (!bench::loadRealisticCollection(data)) {
        std::fprintf(stderr, "collection not read\n");
        return 1;
    }
    int series = 0;
    for (SeriesNode *node : data.Tree.preOrder()) {
        node->info.Obverse = QStringLiteral("/home/collector/Pictures/series/%1-obv.jpg").arg(series);
        node->info.Reverse = QStringLiteral("/home/collector/Pictures/series/%1-rev.jpg").arg(series);
        ++series;
    }
    data.CoinList.front()->Obverse = pictures + QStringLiteral("/kept.jpg");

    QStringList used;
    for (const auto &coin : data.CoinList) {
        if (!coin->Obverse.isEmpty())
            used << coin->Obverse << coin->Reverse;
    }
    QStringList queue;
    for (int i = 0; i < 2000; ++i)
        queue << (i % 3 == 0 ? used[i * 7 % used.size()].toUpper() : used[i * 7 % used.size()]);
    for (int i = 0; i < 1000; ++i)
        queue << QStringLiteral("/home/collector/Pictures/series/%1-%2.jpg").arg(i).arg(i % 2 ? "obv" : "rev");
    for (int i = 0; i < 1000; ++i)
        queue << QStringLiteral("/home/collector/Pictures/coins/gone-%1.jpg").arg(i);
    for (int i = 0; i < 900; ++i) {
        const QString path = pictures + QStringLiteral("/old-%1.jpg").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("picture") != 7)
            return 1;
        queue << path;
    }
    for (int i = 0; i < 100; ++i)
        queue << (i % 2 ? QStringLiteral("old-%1.jpg").arg(i) : QStringLiteral("~/Pictures/%1.jpg").arg(i));

    PictureFileSystem files;
    std::vector<double> times;
    std::vector<double> cpuTimes;
    qsizetype offered = 0;
    const int runs = 15;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadMilliseconds();
        offered = cleanupCandidates(queue, data, files).size();
        cpuTimes.push_back(threadMilliseconds() - cpuStart);
        times.push_back(bench::milliseconds(timer));
    }
    // The collection's side alone: one entry in use by its text, so the file system is not asked.
    std::vector<double> collectionTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        cleanupCandidates(QStringList{used.first()}, data, files);
        collectionTimes.push_back(bench::milliseconds(timer));
    }
    std::printf("collection: %zu coins, %d series with pictures; queue of %lld paths, %lld offered\n",
                data.CoinList.size(), series, static_cast<long long>(queue.size()), static_cast<long long>(offered));
    std::printf("clean-up filter: median %.1f ms over %d runs (processor time %.1f ms)\n", bench::median(times), runs,
                bench::median(cpuTimes));
    std::printf("  of which the pictures in use: median %.1f ms\n", bench::median(collectionTimes));
    return offered == 900 ? 0 : 1;
}
