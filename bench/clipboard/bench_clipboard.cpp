// Series and coins through the clipboard block in the realistic collection (100,000 coins unless
// asked):
// - copying the root (every folder and coin) to a block;
// - pasting that block into the same collection (no folder added, a new number for every coin):
//   reading and planning (which the window runs in turns), and applying (one step);
// - copying a grid selection of 20,000 coins.
// Medians of several runs. Usage: bench_clipboard [coins] [runs]
#include "../bench_figures.h"
#include "collection/clipboard_transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int collectionCoins = bench::coinsAsked(argc, argv);
    const int runs = bench::runsAsked(argc, argv, 7);
    std::vector<double> copyRoot, pasteRoot, applyRoot, copyGrid;
    qsizetype folders = 0, coins = 0, blockSize = 0;
    for (int run = 0; run < runs; ++run) {
        MainData data;
        makeSyntheticCollection(data, realisticCollectionShape(collectionCoins));
        SeriesNode *root = data.Tree.firstNode();

        QElapsedTimer timer;
        timer.start();
        QList<SeriesNode *> folderList;
        QList<const tCoinInfo *> coinList;
        CollectSubtree(data, root, folderList, coinList);
        const QByteArray block = CopyListstoClipBoard(folderList, coinList);
        copyRoot.push_back(bench::milliseconds(timer));
        folders = folderList.size();
        coins = coinList.size();
        blockSize = block.size();

        timer.restart();
        ClipBlock read;
        if (!readClipBlock(block, read))
            return 1;
        PastePlan plan = planPaste(data, std::move(read), root, false);
        pasteRoot.push_back(bench::milliseconds(timer));
        timer.restart();
        applyPaste(data, std::move(plan));
        applyRoot.push_back(bench::milliseconds(timer));

        SeriesNode *largest = largestSyntheticSeries(data);
        QList<tCoinInfo *> shown;
        for (const auto &coin : data.CoinList) {
            if (coin->Folder == largest && shown.size() < 20000)
                shown.append(coin.get());
        }
        for (tCoinInfo *coin : shown)
            coin->selected = true;
        timer.restart();
        const QByteArray gridBlock = CopyListstoClipBoard({}, gridCopySelection(shown, shown.value(0)));
        copyGrid.push_back(bench::milliseconds(timer));
        if (gridBlock.isEmpty())
            return 1;
    }
    std::printf("copy root: %lld folders, %lld coins, %lld bytes: %.1f ms\n", qlonglong(folders), qlonglong(coins),
                qlonglong(blockSize), bench::median(copyRoot));
    std::printf("paste into the same collection, read and planned: %.1f ms\n", bench::median(pasteRoot));
    std::printf("paste into the same collection, applied: %.1f ms\n", bench::median(applyRoot));
    std::printf("copy a 20,000-coin grid selection: %.1f ms\n", bench::median(copyGrid));
    return 0;
}
