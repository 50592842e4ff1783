// Selecting a series of 20,000 coins in a 100,000-coin collection with 50,000 loaded price
// entries: the coins filtered through the view boxes, valued, sorted by value, year and mint,
// and the grid reset and drawn. Then paging through the whole grid, one page drawn at a time.
// Medians of several runs.
#include "catalogue/coin_list.h"
#include "catalogue/series_selection.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "collection/main_data.h"
#include "synthetic_collection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kCoins = 100000;
constexpr int kSeriesCoins = 20000;
constexpr int kEntries = 50000;
constexpr int kRuns = 9;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    MainData data;
    makeSyntheticCollection(data, kCoins, 400, 7);
    // One series takes the first 20,000 coins.
    SeriesNode *series = data.CoinList.front()->Folder;
    const qint32 seriesNumber = series->info.CoinType;
    series->info.CoinShape = 0;
    for (int i = 0; i < kSeriesCoins; ++i) {
        data.CoinList[static_cast<std::size_t>(i)]->CoinType = seriesNumber;
        data.CoinList[static_cast<std::size_t>(i)]->Folder = series;
    }
    QRandomGenerator rng(8);
    addPriceEntries(data, seriesNumber, rng);
    fillCurrPriceList(data, seriesNumber);
    fillCurrGradeList(data, series->info);

    CoinSortKeys keys{CoinColumn::Value, CoinColumn::Year, CoinColumn::Mint};
    const CoinViewBoxes boxes; // every box ticked: the whole series is shown
    CoinListModel model(data, keys, [](const QString &, const QString &, const QString &english) { return english; });
    CoinGridView grid;
    grid.setModel(&model);
    grid.resize(1000, 600);
    grid.show();
    QCoreApplication::processEvents();

    std::mt19937 shuffle(9);
    std::vector<double> filters, sorts, shows, totals, pages;
    int visible = 0;
    int hidden = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts from a collection in no particular order, as after a load.
        std::shuffle(data.CoinList.begin(), data.CoinList.end(), shuffle);
        for (const auto &coin : data.CoinList)
            coin->TempValue = {};

        QElapsedTimer all;
        all.start();
        QElapsedTimer step;
        step.start();
        model.beginListChange();
        hidden = fillCurrCoinList(data, seriesNumber, boxes);
        filters.push_back(milliseconds(step));
        step.restart();
        SortFolderCoins(data, seriesNumber, keys, boxes, nullptr);
        model.endListChange();
        model.sortKeysChanged();
        sorts.push_back(milliseconds(step));
        step.restart();
        grid.selectRow(0);
        grid.viewport()->repaint();
        shows.push_back(milliseconds(step));
        totals.push_back(milliseconds(all));
        visible = model.rowCount();

        // Paging through the whole grid once: the time to draw each page.
        if (run + 1 < kRuns)
            continue;
        QScrollBar *bar = grid.verticalScrollBar();
        bar->setValue(0);
        QElapsedTimer paging;
        paging.start();
        int drawn = 0;
        while (bar->value() < bar->maximum()) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            grid.viewport()->repaint();
            ++drawn;
        }
        pages.push_back(drawn ? milliseconds(paging) / drawn : 0);
    }
    const auto inSeries = std::count_if(data.CoinList.begin(), data.CoinList.end(),
                                        [seriesNumber](const auto &coin) { return coin->CoinType == seriesNumber; });

    std::printf("collection: %d coins, %zu price entries; series of %lld coins, %lld price entries; %d shown, %d hidden\n",
                kCoins, data.PriceList.size(), static_cast<long long>(inSeries),
                static_cast<long long>(data.CurrPriceList.size()), visible, hidden);
    std::printf("filter through the view boxes:      median %.1f ms over %d runs\n", median(filters), kRuns);
    std::printf("value and sort (value, year, mint):  median %.1f ms\n", median(sorts));
    std::printf("grid reset and drawn:                median %.1f ms\n", median(shows));
    std::printf("series selected and shown, in all:   median %.1f ms\n", median(totals));
    std::printf("one page of the grid drawn:          mean %.2f ms over every page\n", median(pages));
    return 0;
}
