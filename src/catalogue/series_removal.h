// Deleting a series with everything below it, or emptying it of its coins, without widgets:
// what the branch holds, the question put to the user, and the removal itself, which takes
// every coin, entry and node out of each list that refers to it before freeing it.
#pragma once

#include "catalogue/coin_list.h" // Translator

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class MainData;
class SeriesNode;

// What a branch holds, gathered before the question is asked.
struct SeriesBranch {
    SeriesNode *node = nullptr;
    QList<qint32> numbers;     // the series numbers of the node and every series below it, pre-order
    QSet<qint32> numberSet;
    qsizetype coins = 0;       // coins of the collection in one of those series
    bool hasPriceEntries = false; // only looked for when deleting a user series
};

enum class BranchRemoval { Empty, Delete };

SeriesBranch examineBranch(const MainData &data, SeriesNode &node, BranchRemoval mode);

// The question before the removal; with `hasPriceEntries` a delete also asks about the entries.
QString removalQuestion(const SeriesBranch &branch, BranchRemoval mode, const Translator &translate);

// Takes the node and everything below it out of the tree, telling whoever shows it; the default
// removes it from the tree alone.
using RemoveSeriesNode = std::function<void(SeriesNode *node)>;

struct BranchRemovalResult {
    int coinsRemoved = 0;
    int entriesRemoved = 0;
    SeriesNode *oldParent = nullptr; // for a delete: the parent that lost the node
};

// Removes what the branch holds, in one run that asks nothing:
// - the price undo records of its series, with the entry copies they hold;
// - its coins, the last of CoinList first: their picture paths are offered for deletion after
//   the next save, they leave the report bin, the visible list, the report's records and the
//   coin undo records, and their series and those above count them no more;
// - for a delete: the nodes leave the favourites, the special-series references and the report's
//   records, and the node goes with everything below it;
// - with `dropEntries` (a delete of a user series only) every price entry of its series goes,
//   each marking its own price list modified.
// An old parent left without sub-series shows the picture of a series without them. Marks the
// collection modified.
BranchRemovalResult RemoveSeriesBranch(MainData &data, const SeriesBranch &branch, BranchRemoval mode,
                                       bool dropEntries, const RemoveSeriesNode &removeNode = {});
