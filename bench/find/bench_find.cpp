// The Find menu on a realistic 100,000-coin collection of about 2,000 series, through the main
// window offscreen, the message box answered by its script. Timed: a search of the coin
// descriptions that finds nothing (every series, every coin, four fields) from the command to
// the message; a search of the series names that finds nothing; a find by item number of the
// last coin of the collection, the lookup alone and the whole command with its series shown.
// Medians of several runs.
// Usage: bench_find [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/find.h"
#include "catalogue/series_coins.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 9;

// The last coin of CoinList in a series of ordinary size (a few dozen coins).
tCoinInfo *ordinaryCoin(MainData &data)
{
    for (auto it = data.CoinList.rbegin(); it != data.CoinList.rend(); ++it) {
        const SeriesNode *series = (*it)->Folder;
        if (series && series->info.EntryCount < 200 && (*it)->Inventory > 0)
            return it->get();
    }
    return nullptr;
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
    SeriesNode *start = data.Tree.preOrder().at(1);
    bench::showCoinsOf(form, start);
    QCoreApplication::processEvents();

    const auto timeSearch = [&](const QString &text, int type) {
        std::vector<double> times;
        form.DefaultFindText = text;
        form.DefaultFindType = type;
        for (int run = 0; run < runs; ++run) {
            EpicMessageScript script;
            script.answer(EpicButton1);
            QElapsedTimer timer;
            timer.start();
            const bool found = form.FindText(true);
            times.push_back(bench::milliseconds(timer));
            if (found || script.asked().size() != 1)
                std::fprintf(stderr, "the search was expected to find nothing\n");
        }
        return bench::median(times);
    };
    const double descriptions = timeSearch(QStringLiteral("no such words here"), FindCoinDescriptions);
    const double names = timeSearch(QStringLiteral("no such series"), FindSeriesNames);

    // The core's share: the grouping by series, and the whole walk without the window.
    std::vector<double> groupings;
    std::vector<double> walks;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const SeriesCoins grouped(data);
        groupings.push_back(bench::milliseconds(timer));
        TextFindRequest request;
        request.text = QStringLiteral("no such words here");
        request.type = FindCoinDescriptions;
        request.locale = QLocale();
        timer.restart();
        FindTextMatch(data, request);
        walks.push_back(bench::milliseconds(timer));
    }

    // The lookup of the coin at the end of CoinList, the whole command for an ordinary one.
    tCoinInfo *last = data.CoinList.back().get();
    tCoinInfo *shown = ordinaryCoin(data);
    std::vector<double> lookups;
    std::vector<double> commands;
    for (int run = 0; run < runs && shown; ++run) {
        QElapsedTimer timer;
        timer.start();
        const tCoinInfo *found = findCoinByItemNumber(data, last->Inventory);
        lookups.push_back(bench::milliseconds(timer));
        if (found != last)
            std::fprintf(stderr, "the lookup found another coin\n");
        form.selectTreeNode(start);
        QCoreApplication::processEvents();
        timer.restart();
        form.findCoinByNumber(shown->Inventory);
        commands.push_back(bench::milliseconds(timer));
        if (form.currentCoin() != shown)
            std::fprintf(stderr, "the command did not show the coin\n");
    }

    std::printf("coins %zu, series %d\n", data.CoinList.size(), data.Tree.nodeCount());
    std::printf("description search finding nothing: %.2f ms\n", descriptions);
    std::printf("  of which grouping the coins by series: %.2f ms, the walk in the core: %.2f ms\n",
                bench::median(groupings), bench::median(walks));
    std::printf("series name search finding nothing: %.2f ms\n", names);
    std::printf("item number lookup of the last coin of CoinList: %.3f ms\n", bench::median(lookups));
    std::printf("find by item number with its series shown (%d coins): %.2f ms\n",
                shown && shown->Folder ? shown->Folder->info.EntryCount : 0, bench::median(commands));
    return 0;
}
