#include "collection/price_index.h"

#include "collection/main_data.h"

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

// The lines of a group's slots the Slots step asks for: 32 slots.
constexpr std::size_t kSlotLinesWarmed = 8;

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

PriceIndex::Sizes PriceIndex::sizesOf(Details details)
{
    return {details.gm ? details.gm->size() : -1, details.variety ? storedVarietySize(*details.variety) : -1};
}

void PriceIndex::rebuild(const Entries &entries, quint64 generation)
{
    m_built = false; // until the tables are whole again
    // Everything the slots keep of an entry is read in list order, where the reads run ahead.
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    std::vector<std::pair<quint16, quint16>> sizes; // grade modifier and variety, by position
    sizes.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const tPriceInfo &entry = *entries[i];
        keyed.push_back({keyOf(entry.CoinType, entry.Year), mintKeyOf(entry.Mint), static_cast<qint32>(i)});
        sizes.emplace_back(sizeKept(entry.GM.size()), sizeKept(entry.Variety.size()));
    }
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
    // The tables of the last build are reused, the places where their number is the same and
    // the slots where they are enough: fresh huge pages cost more to fault in than the tables
    // take to fill.
    if (m_buckets.size() == capacity)
        std::fill(m_buckets.begin(), m_buckets.end(), Bucket{});
    else
        m_buckets = decltype(m_buckets)(capacity);
    m_slots.clear();
    m_slots.reserve(keyed.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const auto at = static_cast<std::size_t>(keyed[i].position);
        m_slots.push_back({keyed[i].position, sizes[at].first, sizes[at].second, entries[at].get()});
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

void PriceIndex::warm(Step step, const Entries &entries, quint64 generation, qint32 coinType, qint32 year,
                      const QString &mint, Details details, std::size_t entryOffset) const
{
    if (!builtFor(generation, entries.size()) || m_buckets.empty())
        return;
    const quint32 mintKey = mintKeyOf(mint);
    if (step == Step::Place) {
        __builtin_prefetch(&m_buckets[placeOf(keyOf(coinType, year), mintKey, m_shift)]);
        return;
    }
    const std::span<const Slot> candidates = bucket(coinType, year, mintKey);
    if (step == Step::Slots) {
        if (!candidates.empty()) {
            // Every line of the group's slots, as the Entries step walks them all; of a group
            // longer than kSlotLinesWarmed lines, its first lines and its last.
            const char *line = reinterpret_cast<const char *>(candidates.data());
            const char *last = reinterpret_cast<const char *>(candidates.data() + candidates.size()) - 1;
            for (std::size_t asked = 0; line <= last && asked < kSlotLinesWarmed; line += 64, ++asked)
                __builtin_prefetch(line);
            __builtin_prefetch(last);
        }
        return;
    }
    // The keys a lookup compares run from the series number to the grade modifier.
    static const std::size_t keysEnd = [] {
        const tPriceInfo entry;
        return static_cast<std::size_t>(reinterpret_cast<const char *>(&entry.GM + 1)
                                        - reinterpret_cast<const char *>(&entry));
    }();
    if (candidates.empty())
        return;
    const Sizes sizes = sizesOf(details);
    std::size_t asked = 0;
    for (const Slot &slot : candidates) {
        if (!mayMatch(slot, sizes))
            continue;
        // Prefetches never fault, so a freed entry costs nothing but the request. The first,
        // the 64th and the last byte of the keys lie on every line the keys take.
        const char *entry = reinterpret_cast<const char *>(slot.entry);
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + 64);
        __builtin_prefetch(entry + keysEnd - 1);
        if (asked == 0)
            __builtin_prefetch(entry + entryOffset);
        if (static_cast<std::size_t>(slot.position) < entries.size())
            __builtin_prefetch(&entries[static_cast<std::size_t>(slot.position)]);
        if (++asked == kEntriesWarmed)
            break;
    }
}
