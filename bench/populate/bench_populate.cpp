// Populate in the realistic 100,000-coin collection, with the series of 20,000 coins given a
// price list of 2,000 entries:
// - the dialog filled: the varieties listed and ticked against the visible coins, and the
//   dialog made with its 2,000 items;
// - OK with all 2,000 ticked: the coins made and numbered, with item-number reuse off and on.
// Medians of several runs. Usage: bench_populate [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/populate.h"
#include "catalogue/series_selection.h"
#include "catalogue/ui/populate_form.h"
#include "collection/series_tree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 7;
constexpr int kEntries = 2000;

// 2,000 entries of the series, each its own year, mint and variety as a price list has them;
// many share a year and mint with the coins.
void addPriceList(MainData &data, qint32 coinType)
{
    const char *mints[] = {"", "D", "S", "O", "CC"};
    const char *varieties[] = {"", "Doubled Die", "Large Date", "Small Date"};
    int made = 0;
    for (qint32 year = 1793; made < kEntries; ++year) {
        for (const char *mint : mints) {
            for (const char *variety : varieties) {
                if (made >= kEntries)
                    break;
                auto entry = std::make_unique<tPriceInfo>();
                entry->CoinType = coinType;
                entry->Year = year;
                entry->Mint = QString::fromLatin1(mint);
                entry->Variety = QString::fromLatin1(variety);
                data.PriceList.push_back(std::move(entry));
                ++made;
            }
        }
    }
    data.pricesChanged();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs alternate reuse off and on, so at least one of each.
    const int runs = bench::runsAsked(argc, argv, kDefaultRuns, 2);
    const int coins = bench::coinsAsked(argc, argv);
    QTemporaryDir folder;
    bench::useBenchFolders(folder);

    MainData source;
    makeSyntheticCollection(source, realisticCollectionShape(coins));
    const QByteArray bytes = collectionBytes(source);

    std::vector<double> fills, dialogs, madeOff, madeOn;
    qsizetype listed = 0, ticked = 0, visible = 0, coinsAfter = 0;
    for (int run = 0; run < runs; ++run) {
        MainData data;
        if (!readCollection(data, bytes).ok) {
            std::fprintf(stderr, "collection not read\n");
            return 1;
        }
        SeriesNode *series = largestSyntheticSeries(data);
        addPriceList(data, series->info.CoinType);
        fillCurrPriceList(data, series->info.CoinType);
        fillCurrCoinList(data, series->info.CoinType, CoinViewBoxes());
        fillCurrGradeList(data, series->info);
        visible = data.CurrCoinList.size();

        QElapsedTimer timer;
        timer.start();
        const QList<PopulateItem> items = populateItems(data.CurrPriceList, data.CurrCoinList);
        fills.push_back(bench::milliseconds(timer));
        timer.restart();
        {
            TPopulateForm form(items, data.CurrGradeList, 1.0);
            dialogs.push_back(bench::milliseconds(timer));
            listed = form.CheckListBox1->count();
        }
        QList<tPriceInfo *> all;
        ticked = 0;
        for (const PopulateItem &item : items) {
            all.append(item.entry);
            ticked += item.ticked;
        }

        // Reuse off, then on, each on the collection as read.
        const bool reuse = run % 2 == 1;
        timer.restart();
        const QList<tCoinInfo *> made = populateSeries(data, *series, all, 10, reuse);
        (reuse ? madeOn : madeOff).push_back(bench::milliseconds(timer));
        if (made.size() != all.size()) {
            std::fprintf(stderr, "coins missing\n");
            return 1;
        }
        coinsAfter = qsizetype(data.CoinList.size());
    }
    std::printf("populate: %lld visible coins, %d entries, %lld items listed (%lld ticked), %lld coins after\n",
                static_cast<long long>(visible), kEntries, static_cast<long long>(listed),
                static_cast<long long>(ticked), static_cast<long long>(coinsAfter));
    std::printf("  varieties listed and ticked: %.2f ms\n", bench::median(fills));
    std::printf("  dialog made with its items:  %.2f ms\n", bench::median(dialogs));
    std::printf("  dialog filled, together:     %.2f ms\n", bench::median(fills) + bench::median(dialogs));
    std::printf("  OK, %lld coins, reuse off:   %.2f ms\n", static_cast<long long>(listed), bench::median(madeOff));
    std::printf("  OK, %lld coins, reuse on:    %.2f ms\n", static_cast<long long>(listed), bench::median(madeOn));
    return 0;
}
