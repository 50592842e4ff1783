#include "catalogue/series_coins.h"

#include "collection/main_data.h"

SeriesCoins::SeriesCoins(const MainData &data)
{
    for (const auto &coin : data.CoinList)
        m_groups[coin->CoinType].append(coin.get());
}

const QList<tCoinInfo *> &SeriesCoins::coinsOf(qint32 coinType) const
{
    static const QList<tCoinInfo *> none;
    const auto found = m_groups.constFind(coinType);
    return found == m_groups.constEnd() ? none : *found;
}
