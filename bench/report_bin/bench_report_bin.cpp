// The report bin with a realistic 100,000-coin collection, through the main window offscreen:
// the 20,000 coins of its largest series shown on the Coins page, every one of them marked, and
// a bin already holding 20,000 coins of other series. Timed: a click on the bin symbol putting
// the marked coins in (the bin grows to 40,000) and the next click taking them out again, each
// with the display update and the window painted; then the reports page's bin tab opened with
// 20,000 coins and painted, and paging through the bin grid. Medians of several runs.
// Usage: bench_report_bin [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/report_bin.h"
#include "catalogue/ui/bin_grid_view.h"
#include "catalogue/ui/bin_symbol.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/report_bin_tab.h"
#include "frame/main_form.h"
#include "output/ui/reports_page.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 9;
constexpr int kBinCoins = 20000;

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
    SeriesNode *series = largestSyntheticSeries(data);
    bench::showCoinsOf(form, series);
    bench::paintWindow(form);

    QList<tCoinInfo *> others;
    for (const auto &coin : data.CoinList) {
        if (coin->Folder != series && others.size() < kBinCoins)
            others.append(coin.get());
    }
    PutCoinsInBin(data, others);
    form.updateBinDisplay();
    for (tCoinInfo *coin : std::as_const(data.CurrCoinList))
        coin->selected = true;
    QLabel *symbol = form.binSymbol()->Image4;

    std::vector<double> puttingIn, takingOut;
    qsizetype grown = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer step;
        step.start();
        form.Image4DblClick();
        bench::paintWindow(form);
        puttingIn.push_back(bench::milliseconds(step));
        grown = data.BinList.size();
        step.restart();
        form.Image4DblClick();
        bench::paintWindow(form);
        takingOut.push_back(bench::milliseconds(step));
    }
    // A small collection has fewer coins outside its largest series than the bin is given.
    if (data.BinList.size() != others.size() || grown != others.size() + data.CurrCoinList.size()
        || symbol->property("picture").toInt() != kBinFullPicture) {
        std::fprintf(stderr, "the clicks left the bin at %lld coins\n", static_cast<long long>(data.BinList.size()));
        return 1;
    }

    // The reports page with the bin tab chosen; each run comes from the Coins page.
    auto *reports = qobject_cast<ReportsPage *>(form.reportChoice());
    ReportBinTab *tab = form.reportBinTab();
    std::vector<double> opens, tabShows;
    for (int run = 0; run < runs; ++run) {
        form.PageControl1->setCurrentWidget(form.CoinsSheet);
        bench::paintWindow(form);
        QElapsedTimer step;
        step.start();
        form.PageControl1->setCurrentWidget(form.ReportsSheet);
        reports->PageControl3->setCurrentWidget(reports->TabSheet12);
        bench::paintWindow(form);
        opens.push_back(bench::milliseconds(step));
        reports->PageControl3->setCurrentWidget(reports->TabSheet11);
        bench::paintWindow(form);
        step.restart();
        reports->PageControl3->setCurrentWidget(reports->TabSheet12);
        bench::paintWindow(form);
        tabShows.push_back(bench::milliseconds(step));
    }

    // Paging through the whole bin, each page drawn whole into an image.
    BinGridView *grid = tab->BinGrid;
    QScrollBar *bar = grid->verticalScrollBar();
    bar->setValue(0);
    QImage page(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer paging;
    paging.start();
    int drawn = 0;
    while (bar->value() < bar->maximum() && drawn < 2000) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid->viewport()->render(&page);
        ++drawn;
    }
    const double perPage = drawn ? bench::milliseconds(paging) / drawn : 0;

    std::printf("collection: %zu coins; %lld coins shown and marked; bin of %d coins\n", data.CoinList.size(),
                static_cast<long long>(data.CurrCoinList.size()), kBinCoins);
    std::printf("symbol click, marked coins put in:     median %.1f ms over %d runs (bin of %lld after)\n",
                bench::median(puttingIn), runs, static_cast<long long>(grown));
    std::printf("symbol click, marked coins taken out:  median %.1f ms\n", bench::median(takingOut));
    std::printf("reports page opened on the bin tab:    median %.1f ms (bin of %lld)\n", bench::median(opens),
                static_cast<long long>(data.BinList.size()));
    std::printf("bin tab chosen and painted:            median %.1f ms\n", bench::median(tabShows));
    std::printf("one page of the bin grid drawn:        mean %.2f ms over %d pages\n", perPage, drawn);
    return 0;
}
