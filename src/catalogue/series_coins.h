// The collection's coins by series number, for commands that walk series and their coins:
// each series' coins in CoinList order, gathered in one pass over CoinList.
#pragma once

#include "collection/records.h"

#include <QHash>
#include <QList>

class MainData;

class SeriesCoins
{
public:
    // Sorting a series moves its coins within CoinList, so a command builds its own grouping
    // when it starts and drops it when it ends.
    explicit SeriesCoins(const MainData &data);

    // The coins whose series number is `coinType`, in CoinList order; empty when none.
    const QList<tCoinInfo *> &coinsOf(qint32 coinType) const;
    int seriesCount() const { return int(m_groups.size()); }

private:
    QHash<qint32, QList<tCoinInfo *>> m_groups;
};
