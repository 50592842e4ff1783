// The coins of a series and all its sub-series, in the order every subtree command shows or
// counts them: node by node in pre-order (a node, then each child's subtree in order), and the
// coins of each node in CoinList order.
#pragma once

#include "collection/series_number_map.h"
#include "collection/series_tree.h"

#include <algorithm>
#include <memory>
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

// The same walk read in one pass over CoinList, for commands over a million coins: visiting
// series by series would jump through the list, and grouping the list by series costs two passes
// of its own. Each series number of the subtree is a group; a coin is met once, in CoinList
// order, with its group, and what a command gathers of the coins is put in the walk's order by
// inWalkOrder afterwards.
class SubtreeSeries
{
public:
    explicit SubtreeSeries(const SeriesNode &top)
    {
        std::vector<const SeriesNode *> pending{&top};
        while (!pending.empty()) {
            const SeriesNode *node = pending.back();
            pending.pop_back();
            int group = m_groups.value(node->info.CoinType, -1);
            if (group < 0) {
                group = int(m_times.size());
                m_groups[node->info.CoinType] = group;
                m_times.push_back(0);
            }
            ++m_times[std::size_t(group)];
            m_nodes.push_back(node);
            m_walk.push_back(group);
            for (int row = node->childCount() - 1; row >= 0; --row)
                pending.push_back(node->child(row));
        }
    }

    int groupCount() const { return int(m_times.size()); }
    // How many nodes of the subtree carry the group's series number.
    int timesWalked(int group) const { return m_times[std::size_t(group)]; }
    // The nodes in pre-order.
    const std::vector<const SeriesNode *> &nodes() const { return m_nodes; }

    // visit(Coin &coin, int group) for each coin of `coins` (CoinList) whose series number is
    // in the subtree, in list order, once however many nodes carry the number.
    template <typename Coins, typename Visit>
    void forEachCoin(Coins &coins, Visit visit) const
    {
        forEachCoin(coins, 0, coins.size(), visit);
    }
    // The same for the coins from `first` up to `last` of the list, so a pass can be made in
    // parts.
    template <typename Coins, typename Visit>
    void forEachCoin(Coins &coins, std::size_t first, std::size_t last, Visit visit) const
    {
        const std::size_t count = std::min(last, std::size_t(coins.size()));
        // Coins of one series mostly stand together: the group is looked up once per run.
        qint32 lastType = 0;
        int lastGroup = -1;
        bool looked = false;
        for (std::size_t c = first; c < count; ++c) {
            if (c + 8 < count)
                __builtin_prefetch(std::to_address(coins[c + 8]));
            auto &coin = *coins[c];
            if (!looked || coin.CoinType != lastType) {
                lastType = coin.CoinType;
                lastGroup = m_groups.value(lastType, -1);
                looked = true;
            }
            if (lastGroup >= 0)
                visit(coin, lastGroup);
        }
    }

    // take(item, walkStep) for the items gathered in CoinList order (each with the `group` of
    // its coin), in the walk's order: the items of each node's group in turn, in the order
    // gathered; walkStep is the node's place in nodes().
    template <typename Item, typename Take>
    void inWalkOrder(const std::vector<Item> &gathered, Take take) const
    {
        // A stable counting sort by group, then each node's group in turn.
        std::vector<std::size_t> from(m_times.size() + 1, 0);
        for (const Item &item : gathered)
            ++from[std::size_t(item.group) + 1];
        for (std::size_t g = 1; g < from.size(); ++g)
            from[g] += from[g - 1];
        std::vector<std::size_t> next(from.begin(), from.end() - 1);
        std::vector<Item> sorted(gathered.size());
        for (const Item &item : gathered)
            sorted[next[std::size_t(item.group)]++] = item;
        for (std::size_t step = 0; step < m_walk.size(); ++step) {
            const auto group = std::size_t(m_walk[step]);
            for (std::size_t k = from[group]; k < from[group + 1]; ++k)
                take(sorted[k], step);
        }
    }

private:
    SeriesNumberMap m_groups; // series number -> group
    std::vector<const SeriesNode *> m_nodes;
    std::vector<int> m_walk;  // the group of each node, in pre-order
    std::vector<int> m_times; // nodes per group
};
