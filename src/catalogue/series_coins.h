// The collection's coins by series number, for commands that walk series and their coins:
// each series' coins in CoinList order, gathered in two passes over CoinList into one array.
#pragma once

#include "collection/records.h"

#include <QHash>

#include <span>
#include <vector>

class MainData;

class SeriesCoins
{
public:
    // Sorting a series moves its coins within CoinList, so a command builds its own grouping
    // when it starts and drops it when it ends.
    explicit SeriesCoins(const MainData &data);

    // The coins whose series number is `coinType`, in CoinList order; empty when none.
    std::span<tCoinInfo *const> coinsOf(qint32 coinType) const;
    int seriesCount() const { return int(m_groups.size()); }

private:
    QHash<qint32, int> m_groups;     // series number -> its group
    std::vector<std::size_t> m_from; // group g's coins are m_coins[m_from[g], m_from[g + 1])
    std::vector<tCoinInfo *> m_coins;
};
