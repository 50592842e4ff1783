// The tracking commands with a realistic 100,000-coin collection, through the main window
// offscreen with the root selected and the questions answered by script: track all, untrack all,
// every tracked coin into an empty bin, all 100,000 listed on the clipboard, and the find of the
// next tracked coin with only one tracked, the last coin of the last series. Medians of several
// runs.
// Usage: bench_tracking [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/coin_tracking.h"
#include "catalogue/report_bin.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 9;

// The whole command, and the longest stretch in it without a turn of the event loop.
struct Timed {
    std::vector<double> total;
    std::vector<double> longest;
};

template <typename Step>
void timed(Timed &figures, Step &&step)
{
    bench::TurnWatch watch;
    QElapsedTimer timer;
    timer.start();
    watch.start();
    step();
    figures.longest.push_back(watch.stop());
    figures.total.push_back(bench::milliseconds(timer));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = bench::runsAsked(argc, argv, kDefaultRuns);
    const int coins = bench::coinsAsked(argc, argv);
    QTemporaryDir folder;
    bench::useBenchFolders(folder);

    TMainForm form;
    if (!bench::openRealisticWindow(form, coins))
        return 1;
    MainData &data = form.data();
    SeriesNode *root = data.Tree.firstNode();
    bench::showCoinsOf(form, root);
    QCoreApplication::processEvents();

    // The last coin of the last node, in tree order, that has coins: the farthest from the root.
    QHash<qint32, tCoinInfo *> lastOfSeries;
    for (const auto &coin : data.CoinList)
        lastOfSeries.insert(coin->CoinType, coin.get());
    tCoinInfo *far = nullptr;
    const std::vector<SeriesNode *> nodes = data.Tree.preOrder();
    for (auto node = nodes.rbegin(); node != nodes.rend() && !far; ++node)
        far = lastOfSeries.value((*node)->info.CoinType, nullptr);
    if (!far)
        return 1;

    Timed track, untrack, toBin, clip, find, count, set;
    qsizetype listed = 0;
    for (int run = 0; run < runs; ++run) {
        EpicMessageScript script;
        script.answer(EpicButton1);
        timed(track, [&] { form.TrackCoins(1); });
        EmptyBin(data);
        form.updateBinDisplay();
        script.answer(EpicButton1);
        timed(toBin, [&] { form.TrackCoins(3); });
        script.answer(EpicButton1);
        timed(clip, [&] { form.TrackCoins(4); });
        listed = QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n     "));
        script.answer(EpicButton1);
        timed(untrack, [&] { form.TrackCoins(2); });
        // The two steps of track all on their own: the count before the question, the marks
        // set after the answer (nothing to set: the walk reads each mark all the same).
        timed(count, [&] { WalkTrackedCoins(data, *root, false, false, false, false); });
        timed(set, [&] { WalkTrackedCoins(data, *root, true, false, false, false); });
        far->User1 = true;
        form.selectTreeNode(root);
        timed(find, [&] { form.MA_FindTrackedExecute(); });
        far->User1 = false;
        form.selectTreeNode(root);
    }
    std::printf("coins %zu, listed %lld\n", data.CoinList.size(), static_cast<long long>(listed));
    // Track and untrack all ask between their count and their change: here the scripted answer
    // comes at once, where a real question lets the window handle its events.
    const auto print = [](const char *name, const Timed &figures) {
        std::printf("%-16s %8.2f ms, longest without events %8.2f ms\n", name, bench::median(figures.total),
                    bench::median(figures.longest));
    };
    print("track all:", track);
    print("untrack all:", untrack);
    print("  its count:", count);
    print("  its setting:", set);
    print("to bin:", toBin);
    print("to clipboard:", clip);
    print("find next:", find);
    return 0;
}
