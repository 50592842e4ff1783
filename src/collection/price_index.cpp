#include "collection/price_index.h"

#include <algorithm>
#include <utility>

namespace {

quint64 keyOf(qint32 coinType, qint32 year)
{
    return (quint64(quint32(coinType)) << 32) | quint32(year);
}

// Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
std::size_t placeOf(quint64 key, quint32 mint, int shift)
{
    return static_cast<std::size_t>(((key ^ (quint64(mint) << 17)) * 0x9E3779B97F4A7C15ull) >> shift);
}

struct Keyed {
    quint64 key;
    quint32 mint;
    qint32 position;
    auto operator<=>(const Keyed &) const = default;
};

} // namespace

quint32 PriceIndex::mintKeyOf(const QString &mint)
{
    // FNV-1a over the folded code units.
    quint32 hash = 2166136261u;
    for (const QChar c : mint) {
        char16_t unit = c.unicode();
        const char16_t lower = unit | 0x20;
        if (lower >= u'a' && lower <= u'z')
            unit = lower;
        hash = (hash ^ unit) * 16777619u;
    }
    return hash;
}

void PriceIndex::rebuild(const Entries &entries, quint64 generation)
{
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        keyed.push_back({keyOf(entries[i]->CoinType, entries[i]->Year), mintKeyOf(entries[i]->Mint), static_cast<qint32>(i)});
    std::sort(keyed.begin(), keyed.end());
    const auto sameGroup = [&keyed](std::size_t a, std::size_t b) {
        return keyed[a].key == keyed[b].key && keyed[a].mint == keyed[b].mint;
    };

    std::size_t keys = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i)
        keys += i == 0 || !sameGroup(i, i - 1);
    std::size_t capacity = 16;
    m_shift = 60;
    while (capacity < 2 * keys) {
        capacity *= 2;
        --m_shift;
    }
    m_buckets.assign(capacity, Bucket{});
    m_slots.clear();
    m_slots.reserve(keyed.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        m_slots.push_back({keyed[i].position, entries[static_cast<std::size_t>(keyed[i].position)].get()});
        if (i + 1 == keyed.size() || !sameGroup(i + 1, i)) {
            std::size_t place = placeOf(keyed[i].key, keyed[i].mint, m_shift);
            while (m_buckets[place].count != 0)
                place = (place + 1) & (capacity - 1);
            m_buckets[place] = {keyed[i].key, keyed[i].mint, static_cast<qint32>(start),
                                static_cast<qint32>(i + 1 - start)};
            start = i + 1;
        }
    }
    m_generation = generation;
    m_size = entries.size();
    m_built = true;
}

std::span<const PriceIndex::Slot> PriceIndex::bucket(qint32 coinType, qint32 year, quint32 mintKey) const
{
    if (m_buckets.empty())
        return {};
    const quint64 key = keyOf(coinType, year);
    for (std::size_t place = placeOf(key, mintKey, m_shift);; place = (place + 1) & (m_buckets.size() - 1)) {
        const Bucket &bucket = m_buckets[place];
        if (bucket.count == 0)
            return {};
        if (bucket.key == key && bucket.mint == mintKey)
            return std::span<const Slot>(m_slots).subspan(static_cast<std::size_t>(bucket.first),
                                                          static_cast<std::size_t>(bucket.count));
    }
}
