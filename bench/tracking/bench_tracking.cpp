// The tracking commands with a realistic 100,000-coin collection, through the main window
// offscreen with the root selected and the questions answered by script: track all, untrack all,
// every tracked coin into an empty bin, all 100,000 listed on the clipboard, and the find of the
// next tracked coin with only one tracked, the last coin of the last series. Medians of several
// runs.
// Usage: bench_tracking [coins] [runs]
#include "../bench_figures.h"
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

template <typename Step>
double timed(Step &&step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return bench::milliseconds(timer);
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

    std::vector<double> track, untrack, toBin, clip, find;
    qsizetype listed = 0;
    for (int run = 0; run < runs; ++run) {
        EpicMessageScript script;
        script.answer(EpicButton1);
        track.push_back(timed([&] { form.TrackCoins(1); }));
        EmptyBin(data);
        form.updateBinDisplay();
        script.answer(EpicButton1);
        toBin.push_back(timed([&] { form.TrackCoins(3); }));
        script.answer(EpicButton1);
        clip.push_back(timed([&] { form.TrackCoins(4); }));
        listed = QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n     "));
        script.answer(EpicButton1);
        untrack.push_back(timed([&] { form.TrackCoins(2); }));
        far->User1 = true;
        form.selectTreeNode(root);
        find.push_back(timed([&] { form.MA_FindTrackedExecute(); }));
        far->User1 = false;
        form.selectTreeNode(root);
    }
    std::printf("coins %zu, listed %lld\n", data.CoinList.size(), static_cast<long long>(listed));
    std::printf("track all:        %8.2f ms\n", bench::median(track));
    std::printf("untrack all:      %8.2f ms\n", bench::median(untrack));
    std::printf("to bin:           %8.2f ms\n", bench::median(toBin));
    std::printf("to clipboard:     %8.2f ms\n", bench::median(clip));
    std::printf("find next:        %8.2f ms\n", bench::median(find));
    return 0;
}
