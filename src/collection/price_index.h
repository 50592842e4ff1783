// The entries of PriceList by series number, year and mint, so a coin's price entry is found
// without walking the whole list, nor every entry of a large series' year. Only a cache: PriceList
// stays the truth, and its order decides.
#pragma once

#include "collection/records.h"
#include "foundation/record_pool.h"

#include <memory>
#include <span>
#include <vector>

class PriceIndex
{
    // The sizes of an entry's grade modifier and variety ride along with its place, so a
    // lookup passes over the entries of a large group that cannot match without reading them.
    // They are the sizes at the last build: an edit of either text is reported like a year's.
    struct Slot {
        qint32 position = 0;
        quint16 gmSize = 0;
        quint16 varietySize = 0;
        tPriceInfo *entry = nullptr;
    };
    static constexpr quint16 kAnySize = 0xFFFF; // a text too long to keep its size

public:
    using Entries = std::vector<std::unique_ptr<tPriceInfo>>;

    // The coin's grade modifier and shown variety that `accept` compares with an entry's (as
    // texts equal but for case, the entry's variety unpacked as UnpackVariety() does); null for
    // one it does not compare. An entry whose text cannot match by its size is passed over
    // without being read. They are read only when the keys have entries: most coins of a large
    // series have none.
    struct Details {
        const QString *gm = nullptr;
        const QString *variety = nullptr;
    };

    // The first entry of `entries`, in list order, with this series number and year, a mint
    // that compares equal to `mint` as mints do (only A to Z ignore case) and texts that may
    // match `details`, for which `accept` holds; nullptr when none. Entries of other mints may
    // be offered to `accept` as well, so it must test the mint itself. The index is rebuilt
    // first when it was made for another generation or size of the list, and again when an
    // entry it offers is no longer at its place in the list or has another series number, year
    // or text size (the list changed unreported), so it never hands out a freed entry or one of
    // another series or year.
    template <typename Accept>
    tPriceInfo *first(const Entries &entries, quint64 generation, qint32 coinType, qint32 year, const QString &mint,
                      Details details, Accept &&accept)
    {
        if (!builtFor(generation, entries.size()))
            rebuild(entries, generation);
        const quint32 mintKey = mintKeyOf(mint);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::span<const Slot> candidates = bucket(coinType, year, mintKey);
            if (candidates.empty())
                return nullptr;
            const Sizes sizes = sizesOf(details);
            // Fetch the entries while their places in the list are checked; a prefetch of an
            // entry that turns out freed reads nothing.
            for (const Slot &slot : candidates) {
                if (mayMatch(slot, sizes))
                    __builtin_prefetch(slot.entry);
            }
            bool stale = false;
            for (const Slot &slot : candidates) {
                if (!mayMatch(slot, sizes))
                    continue;
                const auto at = static_cast<std::size_t>(slot.position);
                if (at >= entries.size() || entries[at].get() != slot.entry || slot.entry->CoinType != coinType
                    || slot.entry->Year != year || !sizesAgree(slot, *slot.entry)) {
                    stale = true;
                    break;
                }
                if (accept(*slot.entry))
                    return slot.entry;
            }
            if (!stale)
                return nullptr;
            rebuild(entries, generation);
        }
        return nullptr;
    }

    // The entries of a group warm() asks for, in list order. The groups of a large series run
    // to dozens of varieties and modifiers; asking for every line of each, for a run of coins at
    // once, asks for more than the processor can have on the way, and the requests wait in turn.
    static constexpr std::size_t kEntriesWarmed = 8;

    // The three steps of a lookup that wait for memory: the table place, the group's slots,
    // the entries they name.
    enum class Step { Place, Slots, Entries };
    // Asks for what a lookup of these keys will read at `step`, reading only what the step
    // before brought: a run of lookups warmed step by step, each step for all of them, has
    // their waits for memory overlap rather than follow each other. The Entries step asks for
    // the keys of the first kEntriesWarmed candidate entries of `details`, and for the line at
    // `entryOffset` within the first of them, the one most likely taken, and reads none of
    // them, as an entry may have been freed since. Changes nothing and rebuilds nothing:
    // warming an index not built for this list does nothing.
    void warm(Step step, const Entries &entries, quint64 generation, qint32 coinType, qint32 year, const QString &mint,
              Details details, std::size_t entryOffset) const;

private:
    // What an entry's stored grade modifier and variety must measure; -1 for any size.
    struct Sizes {
        qsizetype gm = -1;
        qsizetype variety = -1;
    };
    static Sizes sizesOf(Details details);
    static quint16 sizeKept(qsizetype size) { return size >= 0 && size < kAnySize ? quint16(size) : kAnySize; }
    static bool sizeMayMatch(quint16 kept, qsizetype wanted)
    {
        return wanted < 0 || kept == kAnySize || kept == wanted;
    }
    static bool mayMatch(const Slot &slot, Sizes sizes)
    {
        return sizeMayMatch(slot.gmSize, sizes.gm) && sizeMayMatch(slot.varietySize, sizes.variety);
    }
    // Whether the entry still measures what the slot says.
    static bool sizesAgree(const Slot &slot, const tPriceInfo &entry)
    {
        return slot.gmSize == sizeKept(entry.GM.size()) && slot.varietySize == sizeKept(entry.Variety.size());
    }
    // A hash of a mint with A to Z folded to lower case: mints that compare equal share it.
    static quint32 mintKeyOf(const QString &mint);
    bool builtFor(quint64 generation, std::size_t size) const
    {
        return m_built && m_generation == generation && m_size == size;
    }

    // One series number, year and mint key: its slots are m_slots[first, first + count).
    struct Bucket {
        quint64 key = 0;
        quint32 mint = 0;
        qint32 first = 0;
        qint32 count = 0; // 0: an empty place of the table
    };

    void rebuild(const Entries &entries, quint64 generation);
    std::span<const Slot> bucket(qint32 coinType, qint32 year, quint32 mintKey) const;

    std::vector<Bucket, HugePageAllocator<Bucket>> m_buckets; // open addressing, a power of two at most half full
    int m_shift = 64;
    std::vector<Slot, HugePageAllocator<Slot>> m_slots; // grouped by key, each group in list order
    quint64 m_generation = 0;
    std::size_t m_size = 0;
    bool m_built = false;
};
