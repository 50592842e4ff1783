// New, delete and undo of coins in the realistic 100,000-coin collection, through the main window
// offscreen as the user reaches them, with the series of 20,000 coins on the Coins page:
// - every coin of the series marked and deleted with one click of Delete (the question off);
// - one Undo in that series: of a deleted coin, of a new coin and of an edit;
// - the next item number with reuse on, over every coin and a full undo list.
// Medians of several runs. Usage: bench_coin_edits [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/coin_editor.h"
#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "frame/main_form.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 7;

// The collection as read from its file, the large series shown on the Coins page.
SeriesNode *openCollection(TMainForm &form, const QByteArray &bytes)
{
    if (!readCollection(form.data(), bytes).ok)
        return nullptr;
    form.resetSeriesTree();
    MainData &data = form.data();
    SeriesNode *series = largestSyntheticSeries(data);
    // New needs price entries for the series; the collection file brings none.
    if (std::none_of(data.PriceList.begin(), data.PriceList.end(),
                     [series](const auto &entry) { return entry->CoinType == series->info.CoinType; })) {
        for (qint32 year = 1850; year < 2025; ++year) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = series->info.CoinType;
            entry->Year = year;
            entry->Mint = QStringLiteral("D");
            data.PriceList.push_back(std::move(entry));
        }
        data.pricesChanged();
    }
    bench::showCoinsOf(form, series);
    bench::paintWindow(form);
    return series;
}

void selectRow(TMainForm &form, int row)
{
    QTableView *grid = form.CoinGrid;
    grid->setCurrentIndex(grid->model()->index(row, 0));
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

    MainData source;
    makeSyntheticCollection(source, realisticCollectionShape(coins));
    const QByteArray bytes = collectionBytes(source);

    TMainForm form;
    form.setStartupDelay(24 * 60 * 60 * 1000); // the bench's collection takes the start-up's place
    form.setEnabled(true);
    form.resize(1024, 768);
    form.show();
    form.AskingCoin = false;
    MainData &data = form.data();

    // Deleting the whole series: each run on a freshly read collection.
    std::vector<double> deletes;
    qsizetype deleted = 0;
    for (int run = 0; run < runs; ++run) {
        if (!openCollection(form, bytes)) {
            std::fprintf(stderr, "collection not read\n");
            return 1;
        }
        for (tCoinInfo *coin : std::as_const(data.CurrCoinList))
            coin->selected = true;
        deleted = data.CurrCoinList.size();
        selectRow(form, int(deleted / 2));
        QElapsedTimer timer;
        timer.start();
        form.DeleteCoinBtn->click();
        deletes.push_back(bench::milliseconds(timer));
        if (!data.CurrCoinList.isEmpty()) {
            std::fprintf(stderr, "the series was not emptied\n");
            return 1;
        }
    }

    // One Undo in the full series, of each kind of record.
    if (!openCollection(form, bytes))
        return 1;
    const qsizetype seriesCoins = data.CurrCoinList.size();
    std::vector<double> undoDelete, undoNew, undoEdit;
    for (int run = 0; run < runs; ++run) {
        selectRow(form, int(seriesCoins / 3) + run);
        form.DeleteCoinBtn->click();
        bench::paintWindow(form);
        QElapsedTimer timer;
        timer.start();
        form.UndoCoinBtn->click();
        undoDelete.push_back(bench::milliseconds(timer));

        form.NewCoinBtn->click();
        bench::paintWindow(form);
        timer.restart();
        form.UndoCoinBtn->click();
        undoNew.push_back(bench::milliseconds(timer));

        // An edit of the grade, recorded as the editor's store step records it.
        selectRow(form, int(seriesCoins / 2) + run);
        tCoinInfo *coin = form.currentCoin();
        PushCoinUndo(data, *coin, form.coinEditor()->GradeBox);
        coin->Grade = (coin->Grade + 1) % 30;
        form.updateCoinUndoButton();
        bench::paintWindow(form);
        timer.restart();
        form.UndoCoinBtn->click();
        undoEdit.push_back(bench::milliseconds(timer));
        bench::paintWindow(form);
    }

    // The next item number with reuse on: every coin and a full undo list of deleted coins.
    for (int i = 0; i < kCoinUndoLimit; ++i) {
        selectRow(form, i);
        form.DeleteCoinBtn->click();
    }
    std::vector<double> assigns;
    qint32 number = 0;
    for (int run = 0; run < runs * 10; ++run) {
        QElapsedTimer timer;
        timer.start();
        number = data.AssignInventory(true);
        assigns.push_back(bench::milliseconds(timer));
    }

    std::printf("collection: %zu coins; series of %lld coins\n", data.CoinList.size() + std::size_t(kCoinUndoLimit),
                static_cast<long long>(seriesCoins));
    std::printf("delete all %lld marked coins of the series: median %.1f ms over %d runs\n",
                static_cast<long long>(deleted), bench::median(deletes), runs);
    std::printf("undo of a deleted coin:                    median %.1f ms\n", bench::median(undoDelete));
    std::printf("undo of a new coin:                        median %.1f ms\n", bench::median(undoNew));
    std::printf("undo of an edit:                           median %.1f ms\n", bench::median(undoEdit));
    std::printf("next item number with reuse (gives %d):     median %.3f ms\n", number, bench::median(assigns));
    return 0;
}
