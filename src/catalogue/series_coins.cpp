/*
 * Groups the collection's coins by series number into one array. The constructor numbers each
 * distinct CoinType in the order it first appears in CoinList and counts each group's coins. It
 * turns those counts into start offsets, then drops every coin into its group's next free slot, so
 * coinsOf returns one contiguous slice.
 */
#include "catalogue/series_coins.h"

#include "collection/main_data.h"

SeriesCoins::SeriesCoins(const MainData &data)
{
    const auto &coins = data.CoinList;
    // Each coin's group, numbered as series numbers first appear, and the size of each group.
    std::vector<int> groupOf(coins.size());
    std::vector<std::size_t> sizes;
    qint32 lastType = 0;
    int lastGroup = -1;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        const qint32 type = coins[i]->CoinType;
        // A run of coins with the same type skips the hash lookup; lastGroup < 0 forces the lookup
        // for the first coin.
        if (lastGroup < 0 || type != lastType) {
            const auto found = m_groups.constFind(type);
            if (found != m_groups.cend()) {
                lastGroup = *found;
            } else {
                lastGroup = int(sizes.size());
                m_groups.insert(type, lastGroup);
                sizes.push_back(0);
            }
            lastType = type;
        }
        groupOf[i] = lastGroup;
        ++sizes[std::size_t(lastGroup)];
    }
    m_from.assign(sizes.size() + 1, 0);
    for (std::size_t g = 0; g < sizes.size(); ++g)
        m_from[g + 1] = m_from[g] + sizes[g];
    // Each group's write position starts at its offset: sizes {2,1} give m_from {0,2,3} and next
    // {0,2}.
    std::vector<std::size_t> next(m_from.begin(), m_from.end() - 1);
    m_coins.resize(coins.size());
    for (std::size_t i = 0; i < coins.size(); ++i)
        m_coins[next[std::size_t(groupOf[i])]++] = coins[i].get();
}

std::span<tCoinInfo *const> SeriesCoins::coinsOf(qint32 coinType) const
{
    const auto found = m_groups.constFind(coinType);
    if (found == m_groups.cend())
        return {};
    const auto g = std::size_t(*found);
    return std::span<tCoinInfo *const>(m_coins).subspan(m_from[g], m_from[g + 1] - m_from[g]);
}
