#include "catalogue/coin_import.h"

#include "catalogue/report_bin.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"

#include <QSet>

#include <algorithm>

void numberImportedCoins(MainData &data, const std::vector<std::unique_ptr<tCoinInfo>> &ImportList, bool ReuseItems)
{
    constexpr qint64 kBlock = 500;
    QSet<qint32> held;
    held.reserve(qsizetype(data.CoinList.size() + data.UndoCoinList.size() + ImportList.size()));
    // Holders as AssignInventory counts them: coins, undo records with a coin, and here the
    // imported coins with a number of their own, all in the collection before the first call.
    qint64 holders = qint64(data.CoinList.size());
    for (const auto &coin : data.CoinList) {
        if (coin->Inventory != 0)
            held.insert(coin->Inventory);
    }
    // The reader already gave up numbers in use; a coin added since the reading cannot take one.
    qint32 highestKept = 0;
    qsizetype kept = 0;
    for (const auto &coin : ImportList) {
        if (coin->Inventory == 0)
            continue;
        if (held.contains(coin->Inventory)) {
            coin->Inventory = 0;
            continue;
        }
        held.insert(coin->Inventory);
        highestKept = std::max(highestKept, coin->Inventory);
        ++kept;
    }
    for (const auto &record : data.UndoCoinList) {
        if (record->CoinInfo) {
            ++holders;
            if (record->CoinInfo->Inventory != 0)
                held.insert(record->CoinInfo->Inventory);
        }
    }
    holders += kept;
    bool empty = data.CoinList.empty() && kept == 0;
    data.MaxInventory = std::max(data.MaxInventory, highestKept);

    // The lowest free number only grows as numbers are given, so one scan serves every coin.
    qint64 lowestFree = 1;
    for (auto it = ImportList.rbegin(); it != ImportList.rend(); ++it) {
        tCoinInfo &coin = **it;
        if (coin.Inventory != 0)
            continue;
        qint32 number = 0;
        if (empty) {
            data.MaxInventory = 0;
            number = ++data.MaxInventory;
        } else if (!ReuseItems && data.MaxInventory < kLastItemNumber) {
            // A number above MaxInventory can be held only in a collection whose highest number
            // was not recorded; it is passed over rather than given twice.
            do
                number = ++data.MaxInventory;
            while (held.contains(number));
        } else {
            const qint64 searched = (qint64(data.MaxInventory / kBlock) + 1) * kBlock;
            const qint64 range = std::min(searched, holders + 1);
            while (lowestFree <= range && held.contains(qint32(lowestFree)))
                ++lowestFree;
            if (lowestFree <= range) {
                number = qint32(lowestFree);
                data.MaxInventory = std::max(data.MaxInventory, number);
            }
        }
        coin.Inventory = number;
        if (number != 0)
            held.insert(number);
        ++holders;
        empty = false;
    }
}

ImportAcceptance acceptImportedCoins(MainData &data, std::vector<std::unique_ptr<tCoinInfo>> &ImportList,
                                     bool ReuseItems, bool Autobin)
{
    ImportAcceptance done;
    for (const auto &coin : data.CoinList)
        coin->User1 = false;
    numberImportedCoins(data, ImportList, ReuseItems);

    QList<tCoinInfo *> added;
    added.reserve(qsizetype(ImportList.size()));
    QSet<SeriesNode *> counted;
    data.CoinList.reserve(data.CoinList.size() + ImportList.size());
    for (auto it = ImportList.rbegin(); it != ImportList.rend(); ++it) {
        tCoinInfo *coin = it->get();
        data.CoinList.push_back(std::move(*it));
        added.append(coin);
        done.showHave = done.showHave || coin->Have > 0;
        done.showNeed = done.showNeed || coin->Need > 0;
        done.showSell = done.showSell || coin->Sell > 0;
        done.showSold = done.showSold || coin->Sold > 0;
        addToEntryCount(coin->Folder, 1);
        for (SeriesNode *p = coin->Folder; p && !counted.contains(p); p = p->parent()) {
            counted.insert(p);
            done.countedSeries.append(p);
        }
    }
    ImportList.clear();
    done.coinsAdded = added.size();
    if (Autobin)
        done.binAdded = PutCoinsInBin(data, added);
    data.DataModified = true;
    return done;
}
