// The coins of the 20,000-coin series of a realistic 100,000-coin collection with 50,000 price
// entries, through the main window offscreen as the user reaches them: the series selected in
// the tree, the Coins page shown (its coins sorted by value, year and mint) and the window
// painted. Then paging through the whole grid, one page drawn at a time. Medians of several runs.
// Usage: bench_coin_list [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_grid_view.h"
#include "frame/main_form.h"
#include "platform/folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kEntries = 50000;
constexpr int kDefaultRuns = 9;

// Entries for most of the series' year and mint pairs, a few with a variety, prices rising
// with the grade and some grades coded; the rest of the entries spread over other series.
void addPriceEntries(MainData &data, qint32 seriesNumber, QRandomGenerator &rng)
{
    const char *const mints[] = {"", "P", "D", "S", "CC", "O", "W", "A", "F", "J"};
    const auto entry = [&](qint32 coinType, qint32 year, const QString &mint, const QString &variety) {
        auto made = std::make_unique<tPriceInfo>();
        made->CoinType = coinType;
        made->Year = year;
        made->Mint = mint;
        made->Variety = variety;
        made->Catalog = QStringLiteral("KM-%1").arg(rng.bounded(900));
        qint64 price = static_cast<qint64>(rng.bounded(5000)) * 100;
        for (Currency &value : made->Value) {
            price += static_cast<qint64>(rng.bounded(2000)) * 100;
            const quint32 kind = rng.bounded(10);
            value = kind < 8 ? Currency::fromRaw(price) : Currency::fromUnits(kind == 8 ? -7 - rng.bounded(11) : -5);
        }
        data.PriceList.push_back(std::move(made));
    };
    for (qint32 year = 1850; year < 2025; ++year) {
        for (const char *mint : mints) {
            if (rng.bounded(3) != 0)
                entry(seriesNumber, year, QString::fromLatin1(mint), QString());
        }
        if (rng.bounded(4) == 0)
            entry(seriesNumber, year, QStringLiteral("D"), QStringLiteral("Large date"));
    }
    std::vector<qint32> others;
    for (const auto &coin : data.CoinList) {
        if (coin->CoinType != seriesNumber)
            others.push_back(coin->CoinType);
    }
    while (static_cast<int>(data.PriceList.size()) < kEntries)
        entry(others[rng.bounded(static_cast<quint32>(others.size()))], 1850 + static_cast<qint32>(rng.bounded(175)),
              QString::fromLatin1(mints[rng.bounded(10)]), QString());
    data.pricesChanged();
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
    if (!bench::loadRealisticWindow(form, coins))
        return 1;
    MainData &data = form.data();
    SeriesNode *series = largestSyntheticSeries(data);
    SeriesNode *root = data.Tree.firstNode();
    const qint32 seriesNumber = series->info.CoinType;
    QRandomGenerator rng(8);
    addPriceEntries(data, seriesNumber, rng);
    form.settings().CoinSortOrder = {CoinColumn::Value, CoinColumn::Year, CoinColumn::Mint};
    bench::showLoadedWindow(form, true);
    bench::paintWindow(form);

    std::vector<double> selects, pageSwitches, paints, totals;
    qsizetype shown = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run starts on the Series page with the root selected.
        form.PageControl1->setCurrentWidget(form.TabSheet1);
        form.selectTreeNode(root);
        bench::paintWindow(form);

        QElapsedTimer all;
        all.start();
        QElapsedTimer step;
        step.start();
        form.selectTreeNode(series);
        selects.push_back(bench::milliseconds(step));
        step.restart();
        form.PageControl1->setCurrentWidget(form.CoinsSheet); // the user's click on the tab
        pageSwitches.push_back(bench::milliseconds(step));
        step.restart();
        bench::paintWindow(form);
        paints.push_back(bench::milliseconds(step));
        totals.push_back(bench::milliseconds(all));
        shown = data.CurrCoinList.size();
    }

    // Paging through the whole grid once: the time to draw each page. Each page is drawn whole
    // into an image, as a repaint after a page step may only move what is already drawn.
    CoinGridView *grid = form.CoinGrid;
    QScrollBar *bar = grid->verticalScrollBar();
    bar->setValue(0);
    QImage page(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer paging;
    paging.start();
    int drawn = 0;
    while (bar->value() < bar->maximum()) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid->viewport()->render(&page);
        ++drawn;
    }
    const double perPage = drawn ? bench::milliseconds(paging) / drawn : 0;

    std::printf("collection: %zu coins, %zu price entries; series of %lld coins shown, %lld price entries\n",
                data.CoinList.size(), data.PriceList.size(), static_cast<long long>(shown),
                static_cast<long long>(data.CurrPriceList.size()));
    std::printf("series selected in the tree:          median %.1f ms over %d runs\n", bench::median(selects), runs);
    std::printf("Coins page shown (sorted by value):   median %.1f ms\n", bench::median(pageSwitches));
    std::printf("window painted:                       median %.1f ms\n", bench::median(paints));
    std::printf("select, show and paint, in all:       median %.1f ms (fastest %.1f, slowest %.1f)\n",
                bench::median(totals), *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()));
    std::printf("one page of the grid drawn:           mean %.2f ms over %d pages\n", perPage, drawn);
    return 0;
}
