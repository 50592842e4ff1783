// Accepting the coins an import file gave (collection/coin_import_file.h): they join the
// collection in one step, with no question asked and no event run between the first change and
// the last, so nothing else ever sees half an import.
#pragma once

#include "collection/records.h"

#include <QList>

#include <memory>
#include <vector>

class MainData;
class SeriesNode;

// Item numbers for the imported coins that have none (0), given from the last coin to the first
// as successive AssignInventory calls would give them with the coins added one by one, but with
// every number the import keeps counted as held from the start: MaxInventory first rises to the
// highest kept number, and the reuse search passes over kept numbers. A kept number another coin
// already holds is given up for a new one (the earlier coin of the list keeps it).
void numberImportedCoins(MainData &data, const std::vector<std::unique_ptr<tCoinInfo>> &ImportList, bool ReuseItems);

// What the window shows after an import was accepted.
struct ImportAcceptance {
    bool showHave = false; // a view box to tick: some imported coin has that count above 0
    bool showNeed = false;
    bool showSell = false;
    bool showSold = false;
    qsizetype coinsAdded = 0;
    qsizetype binAdded = 0;
    QList<SeriesNode *> countedSeries; // every series whose entry count rose, each once
};

// Every coin already in the collection loses its tracked mark; the imported coins, numbered,
// move from the last of ImportList to the first to the end of CoinList, each counted in its
// folder and every folder above it; with `Autobin` they go in the report bin in that order.
// Marks the collection modified (tracked marks may have changed even when no coin came).
// ImportList is empty afterwards.
ImportAcceptance acceptImportedCoins(MainData &data, std::vector<std::unique_ptr<tCoinInfo>> &ImportList,
                                     bool ReuseItems, bool Autobin);
