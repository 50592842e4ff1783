// The coins of a series and all its sub-series, in the order every subtree command shows or
// counts them: node by node in pre-order (a node, then each child's subtree in order), and the
// coins of each node in CoinList order.
#pragma once

#include "collection/series_tree.h"

#include <vector>

// Visits `top` and every node below it in pre-order: `visit(SeriesNode &)`.
template <typename VisitNode>
void forEachSubtreeNode(SeriesNode &top, VisitNode &&visit)
{
    // An explicit stack, so a deep tree costs no recursion; children are pushed last first.
    std::vector<SeriesNode *> pending{&top};
    while (!pending.empty()) {
        SeriesNode *node = pending.back();
        pending.pop_back();
        visit(*node);
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back(node->child(row));
    }
}

// Visits the coins of the subtree of `top`: `visit(SeriesNode &node, tCoinInfo &coin)` for each
// coin of each node. `coinsOf(qint32 seriesNumber)` gives the coins of a series number in
// CoinList order (a range of tCoinInfo pointers); a series number that two nodes share gives
// its coins under both.
template <typename CoinsOf, typename VisitCoin>
void forEachSubtreeCoin(SeriesNode &top, CoinsOf &&coinsOf, VisitCoin &&visit)
{
    forEachSubtreeNode(top, [&](SeriesNode &node) {
        for (tCoinInfo *coin : coinsOf(node.info.CoinType))
            visit(node, *coin);
    });
}
