/*
 * Fills MainData::ReportList with the records a report prints, chosen by pipeline in
 * collectReportRecords: coins walked from a series node and then sorted, price entries filtered
 * and optionally combined, or the series nodes themselves. SeriesIndex groups coins and entries by
 * series, so a tree walk touches only each series' own records. Records made here (placeholder
 * coins, merged coins, combined entries) are owned by data.FakeList or data.FakePriceList, while
 * ReportList holds raw pointers to them; clearReportRecords empties ReportList before freeing
 * them. A PreparationTurn that returns false stops the work, and the function concerned then
 * returns false.
 */
#include "output/report_preparation.h"

#include "catalogue/coin_valuation.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "platform/report/report_template.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

namespace {

// A series with this CoinShape counts as a bank note in every entry-type test; every other shape
// counts as a coin.
constexpr quint8 kPaperMoneyShape = 5;
// A negative stored mintage counts units of kTenMillions; addMintages switches to that form once a
// total reaches kOneBillion pieces.
constexpr qint64 kTenMillions = 10'000'000;
constexpr qint64 kOneBillion = 1'000'000'000;

bool isPaperMoney(const SeriesNode *node)
{
    return node->info.CoinShape == kPaperMoneyShape;
}

// 0 coins, 1 bank notes, 2 both.
bool passesEntryType(qint32 entryType, const SeriesNode *node)
{
    // Any other entryType value rejects every series.
    return entryType == 2 || (entryType == 1 && isPaperMoney(node)) || (entryType == 0 && !isPaperMoney(node));
}

bool hasTheme(const SeriesNode *node, qint32 theme)
{
    // Themes is read through quint32 so that bit 31 shifts without sign trouble; a theme number
    // outside 0 to 31 matches nothing.
    return theme >= 0 && theme < 32 && (quint32(node->info.Themes) >> theme & 1u);
}

// A coin's year, mint and variety as placeholders and held entries compare them.
struct CoinKey {
    // coinType is part of the key, so the same year and mint in two series stay apart; the
    // defaulted equality and the hash compare the texts case-sensitively.
    qint32 coinType = 0;
    qint32 year = 0;
    QString mint;
    QString variety;
    friend bool operator==(const CoinKey &, const CoinKey &) = default;
};

size_t qHash(const CoinKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.coinType, key.year, key.mint, key.variety);
}

// The collection's coins and loaded entries by series number, each in list order, so a series
// costs only its own records. The coins lie in one array grouped by series (a stable counting
// sort on the series' slots), with no allocation per series.
struct SeriesIndex {
    // A series number's slot in coinStart: through a table from the lowest number when the
    // numbers lie close together, as they mostly do, else through a hash.
    qint32 lowestType = 0;
    std::vector<qint32> slotByType; // series number - lowestType: slot, or -1
    QHash<qint32, qint32> slotByHash;
    bool hashed = false;
    std::vector<qint32> coinStart;  // slot: first place in coinsBySeries; one more for the end
    std::vector<tCoinInfo *> coinsBySeries;
    // Filled only by indexEntries, which runs only when placeholders are wanted or prices are
    // collected.
    QHash<qint32, std::vector<tPriceInfo *>> entries;

    qint32 slotOf(qint32 type) const
    {
        if (hashed)
            return slotByHash.value(type, -1);
        // Computed in 64 bits so that a type far below lowestType cannot overflow. Anything
        // outside the table gives -1, and so does every type when no coins were indexed.
        const qint64 at = qint64(type) - lowestType;
        return at >= 0 && at < qint64(slotByType.size()) ? slotByType[std::size_t(at)] : -1;
    }

    void indexCoins(const MainData &data)
    {
        const std::size_t n = std::size_t(data.CoinList.size());
        // Holds each coin's series number first, then is overwritten with its slot in the second
        // pass.
        std::vector<qint32> slotOfCoin(n);
        constexpr std::size_t kAhead = 16; // ask for the next coins early
        qint32 low = std::numeric_limits<qint32>::max();
        qint32 high = std::numeric_limits<qint32>::min();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                __builtin_prefetch(data.CoinList[qsizetype(i + kAhead)].get());
            const qint32 type = data.CoinList[qsizetype(i)]->CoinType;
            slotOfCoin[i] = type;
            low = std::min(low, type);
            high = std::max(high, type);
        }
        std::vector<qint32> counts;
        // A table costs one slot per number between the lowest and the highest series, and is used
        // unless that span exceeds 4n + 1024. With 1,000 coins, series 100 to 900 get an 801-slot
        // table, while series 1 to 50,000 exceed 5,024 and go through the hash.
        hashed = n > 0 && quint64(qint64(high) - low) > 4 * quint64(n) + 1024;
        if (n > 0 && !hashed) {
            lowestType = low;
            slotByType.assign(std::size_t(qint64(high) - low + 1), -1);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const qint32 type = slotOfCoin[i];
            qint32 *slot = nullptr;
            if (hashed) {
                auto it = slotByHash.find(type);
                if (it == slotByHash.end())
                    it = slotByHash.insert(type, -1);
                slot = &*it;
            } else {
                slot = &slotByType[std::size_t(qint64(type) - low)];
            }
            // Slots are handed out in the order series are first met in CoinList, so the groups in
            // coinsBySeries follow that order.
            if (*slot < 0) {
                *slot = qint32(counts.size());
                counts.push_back(0);
            }
            slotOfCoin[i] = *slot;
            ++counts[std::size_t(*slot)];
        }
        // Prefix sums turn counts into group starts: counts {3, 2} give coinStart {0, 3, 5}, and
        // the last entry marks the end.
        coinStart.assign(counts.size() + 1, 0);
        for (std::size_t s = 0; s < counts.size(); ++s)
            coinStart[s + 1] = coinStart[s] + counts[s];
        // Each coin goes to its group's next free place while CoinList is read front to back, so
        // coins keep their list order within a series.
        std::vector<qint32> next(coinStart.begin(), coinStart.end() - 1);
        coinsBySeries.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            coinsBySeries[std::size_t(next[std::size_t(slotOfCoin[i])]++)] = data.CoinList[qsizetype(i)].get();
    }
    void indexEntries(const MainData &data)
    {
        for (const auto &entry : data.PriceList)
            entries[entry->CoinType].push_back(entry.get());
    }
    std::span<tCoinInfo *const> coinsOf(qint32 coinType) const
    {
        const qint32 found = slotOf(coinType);
        if (found < 0)
            return {};
        const std::size_t slot = std::size_t(found);
        // The span points into coinsBySeries and stays valid only while this index is unchanged.
        return {coinsBySeries.data() + coinStart[slot], coinsBySeries.data() + coinStart[slot + 1]};
    }
    const std::vector<tPriceInfo *> &entriesOf(qint32 coinType) const
    {
        // A static empty vector lets a missing series return a reference just as a found one does.
        static const std::vector<tPriceInfo *> none;
        const auto it = entries.constFind(coinType);
        return it == entries.cend() ? none : *it;
    }
};

bool passesStatus(const tReportInfo &info, const tCoinInfo &coin)
{
    // With no status box set, every coin passes; otherwise a coin passes when any set status has a
    // count of at least 1.
    if (!info.Have && !info.Need && !info.Sell && !info.Sold)
        return true;
    return (info.Have && coin.Have >= 1) || (info.Need && coin.Need >= 1) || (info.Sell && coin.Sell >= 1)
        || (info.Sold && coin.Sold >= 1);
}

bool passesCoinFilters(const tReportInfo &info, const tCoinInfo &coin)
{
    if (!passesStatus(info, coin))
        return false;
    // Errors and User1 are three-way: 0 ignores the flag, 1 keeps coins without it, 2 keeps coins
    // with it, and any other value rejects every coin.
    if (!(info.Errors == 0 || (info.Errors == 2 && coin.MintError) || (info.Errors == 1 && !coin.MintError)))
        return false;
    if (!(info.User1 == 0 || (info.User1 == 2 && coin.User1) || (info.User1 == 1 && !coin.User1)))
        return false;
    // The storage restriction needs the whole Stored text to match, ignoring case.
    return !info.StoredRestrict || coin.Stored.compare(info.StoredRestriction, Qt::CaseInsensitive) == 0;
}

// Appends the coins to the record list in one resize rather than one growth check per record.
void appendCoins(QList<ReportRecord> &list, const std::vector<tCoinInfo *> &coins)
{
    const qsizetype first = list.size();
    list.resize(first + qsizetype(coins.size()));
    ReportRecord *out = list.data() + first;
    for (tCoinInfo *coin : coins)
        *out++ = coin;
}

// Walks the series tree in pre-order. It takes each series' coins that pass the report filters
// and, with FakeList, placeholders for priced coins not held; the results gather in taken.
struct CoinCollector {
    MainData &data;
    const tReportInfo &info;
    qint32 today;
    const PreparationTurn &turn;
    SeriesIndex index;
    QSet<CoinKey> collected; // the coin records in ReportList, for the placeholder test
    bool stopped = false;

    std::vector<tCoinInfo *> taken; // appended to ReportList at the end, in one step

    void take(tCoinInfo *coin)
    {
        taken.push_back(coin);
        // Only the placeholder test reads collected, so keys are recorded only when placeholders
        // are wanted. A taken coin or placeholder also blocks any later entry with the same key,
        // so duplicate entries give one placeholder.
        if (info.FakeList)
            collected.insert({coin->CoinType, coin->Year, coin->Mint, coin->Variety});
    }

    void visit(const SeriesNode *node)
    {
        const qint32 series = node->info.CoinType;
        const bool themed = info.ThemeNumber < 0 || hasTheme(node, info.ThemeNumber);
        if (themed && passesEntryType(info.EntryTypeCoins, node)) {
            const std::span<tCoinInfo *const> coins = index.coinsOf(series);
            constexpr std::size_t kAhead = 8; // ask for the next coins early
            for (std::size_t i = 0; i < coins.size(); ++i) {
                if (i + kAhead < coins.size())
                    __builtin_prefetch(coins[i + kAhead]);
                tCoinInfo *coin = coins[i];
                if (!passesCoinFilters(info, *coin))
                    continue;
                // PriceInfo is refreshed through GetPriceObject for every coin taken, before the
                // coin enters the report.
                coin->PriceInfo = GetPriceObject(data, coin);
                take(coin);
            }
        }
        // Each price entry of the series with no collected coin of the same key gets a placeholder
        // coin: grade -1, bought today, filed under this node, with the entry's variety unpacked.
        // data.FakeList owns it and only its raw pointer is taken, so it lives until FakeList is
        // cleared.
        if (info.FakeList) {
            for (tPriceInfo *entry : index.entriesOf(series)) {
                const QString variety = UnpackVariety(entry->Variety);
                if (collected.contains({series, entry->Year, entry->Mint, variety}))
                    continue;
                auto placeholder = std::make_unique<tCoinInfo>();
                placeholder->CoinType = series;
                placeholder->Year = entry->Year;
                placeholder->Mint = entry->Mint;
                placeholder->Variety = variety;
                placeholder->GM = entry->GM;
                placeholder->Grade = -1;
                placeholder->Purchased = today;
                placeholder->Folder = const_cast<SeriesNode *>(node);
                placeholder->PriceInfo = GetPriceObject(data, placeholder.get());
                tCoinInfo *made = placeholder.get();
                data.FakeList.push_back(std::move(placeholder));
                take(made);
            }
        }
        // The turn is asked once per series node, after that node's records; once it refuses,
        // stopped keeps every remaining child loop up the recursion from visiting further.
        if (turn && !turn()) {
            stopped = true;
            return;
        }
        for (int i = 0; i < node->childCount() && !stopped; ++i)
            visit(node->child(i));
    }
};

template <typename T>
int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareText(const QString &a, const QString &b)
{
    // Case-sensitive, comparing UTF-16 code units; the sign is normalised to -1, 0 or 1.
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The six keys up to the first that ends the list.
std::vector<qint32> sortKeys(const tReportInfo &info)
{
    std::vector<qint32> keys;
    // A key is known exactly when compareReportCoins leaves ended unset for it on a default probe
    // coin. A CoinSortMask of {17, 1, 0, 4, ...} yields {17, 1}, because 0 is no key.
    for (qint32 key : info.CoinSortMask) {
        bool ended = false;
        tCoinInfo probe;
        compareReportCoins(probe, probe, key, ended);
        if (ended)
            break;
        keys.push_back(key);
    }
    return keys;
}

// A key's value as a number where the key is one; strings are ranked apart.
qint64 numericKey(const tCoinInfo &coin, qint32 key)
{
    // Must order each key as compareReportCoins does. Text keys never reach here, because keyRanks
    // routes them through textKey, so the default 0 is never used for them.
    switch (key) {
    case 1: return coin.Year;
    case 4: return coin.Grade;
    case 5: return coin.Have;
    case 6: return coin.Need;
    case 7: return coin.Sell;
    case 28: return coin.Sold;
    case 9: return coin.Purchased;
    case 10: return coin.PurchasePrice.raw;
    case 11: return coin.SellPrice.raw;
    case 17: return coin.CoinType;
    case 22: return coin.Inventory;
    case 254: return coin.PriceInfo ? qint64(coin.PriceInfo->Metal) : -1; // without an entry first
    case 255: return coin.tag;
    default: return 0;
    }
}

const QString *textKey(const tCoinInfo &coin, qint32 key)
{
    switch (key) {
    case 2: return &coin.Mint;
    case 3: return &coin.Variety;
    case 8: return &coin.Gradedby;
    case 90: return &coin.Stored;
    default: return nullptr;
    }
}

// Numbers the distinct texts of a key in the order first met. An open-addressing table on a
// cheap hash of the characters: a key's texts are mostly short and few.
struct TextIds {
    // Pointers to the records' own strings, so the records must outlive this table.
    std::vector<const QString *> texts;
    std::vector<quint64> hashes;     // of each text
    // The size is always a power of two, so masking replaces modulo, and the table is kept at most
    // half full.
    std::vector<qint32> table = std::vector<qint32>(64, -1);
    const QChar *lastData = nullptr; // the text met last, as shared copies are met in runs
    qsizetype lastSize = -1;
    qint32 lastId = -1;

    // Four characters at a time.
    static quint64 hashOf(const QString &text)
    {
        // Eight bytes, four UTF-16 units, are mixed per step, and a tail of one to three units is
        // packed into a final word; the byte length seeds the hash.
        const char *at = reinterpret_cast<const char *>(text.constData());
        std::size_t bytes = std::size_t(text.size()) * sizeof(QChar);
        quint64 h = 0x9e3779b97f4a7c15ull ^ bytes;
        for (; bytes >= 8; at += 8, bytes -= 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            h = (h ^ word) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        if (bytes) {
            quint64 word = 0;
            for (std::size_t b = 0; b < bytes; b += 2) {
                quint16 unit;
                std::memcpy(&unit, at + b, 2);
                word = word << 16 | unit;
            }
            h = (h ^ word) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        return h;
    }

    qint32 idOf(const QString &text)
    {
        // Shared copies of one QString have the same constData, so a run of records holding the
        // same shared string skips hashing; equal texts in separate buffers still get hashed.
        if (text.constData() == lastData && text.size() == lastSize)
            return lastId;
        const quint64 h = hashOf(text);
        std::size_t mask = table.size() - 1;
        std::size_t at = std::size_t(h) & mask;
        // Linear probing from the hash's slot. A match needs equal hash, length and UTF-16 units,
        // the same equality compareText reports as 0, so one id stands for one text.
        for (;; at = (at + 1) & mask) {
            const qint32 id = table[at];
            if (id < 0)
                break;
            const QString &known = *texts[std::size_t(id)];
            if (hashes[std::size_t(id)] == h && known.size() == text.size()
                && std::memcmp(known.constData(), text.constData(), std::size_t(text.size()) * sizeof(QChar)) == 0)
                return remember(text, id);
        }
        // Ids are dense, counting up from 0 in the order texts are first met.
        const qint32 id = qint32(texts.size());
        texts.push_back(&text);
        hashes.push_back(h);
        table[at] = id;
        // Growth comes after inserting: the 33rd text makes 66 > 64, so the table doubles to 128
        // and every id is reinserted from its stored hash.
        if (texts.size() * 2 > table.size()) {
            table.assign(table.size() * 2, -1);
            mask = table.size() - 1;
            for (std::size_t t = 0; t < texts.size(); ++t) {
                std::size_t place = std::size_t(hashes[t]) & mask;
                while (table[place] >= 0)
                    place = (place + 1) & mask;
                table[place] = qint32(t);
            }
        }
        return remember(text, id);
    }

    qint32 remember(const QString &text, qint32 id)
    {
        lastData = text.constData();
        lastSize = text.size();
        lastId = id;
        return id;
    }
};

// The tree position of each record's series, stored in the record (its `tag`) as it is read.
// The records come mostly in runs of one series: a node is looked up once per run.
struct TreePositions {
    QHash<const SeriesNode *, int> position;
    const SeriesNode *lastFolder = nullptr;
    int lastPosition = -1;

    void store(tCoinInfo &coin)
    {
        // A record whose Folder equals the previous one reuses that position without a hash
        // lookup; no folder, or one outside the tree, gives -1.
        if (coin.Folder != lastFolder) {
            lastFolder = coin.Folder;
            lastPosition = lastFolder ? position.value(lastFolder, -1) : -1;
        }
        coin.tag = lastPosition;
    }
};

// Each key of each record as a small number that orders and compares as the key does, so the
// records are sorted on compact arrays instead of following a pointer per comparison. Every
// key of a record is read in one visit: the records lie all over memory, and a visit per key
// would fetch each one again. With `positions`, the tree positions are stored first.
// Empty when `turn` stopped it.
std::vector<std::vector<qint32>> keyRanks(const std::vector<tCoinInfo *> &coins, const std::vector<qint32> &keys,
                                          TreePositions *positions, const PreparationTurn &turn)
{
    const std::size_t n = coins.size();
    const std::size_t keyCount = keys.size();
    tCoinInfo probe;
    std::vector<char> isText(keyCount);
    for (std::size_t k = 0; k < keyCount; ++k)
        isText[k] = textKey(probe, keys[k]) != nullptr;
    std::vector<TextIds> ids(keyCount);
    std::vector<std::vector<qint64>> values(keyCount, std::vector<qint64>(n));
    // Ask for the records early (their head, where the texts' places and the year lie, and
    // their tail, where the series and its position lie), then for their texts.
    constexpr std::size_t kAhead = 32;
    constexpr std::size_t kRecordsPerTurn = std::size_t(1) << 16;
    for (std::size_t i = 0; i < n; ++i) {
        // The turn is asked once per 65,536 records (at i = 65,535, 131,071 and so on), then once
        // per key in the ranking pass.
        if (turn && i % kRecordsPerTurn == kRecordsPerTurn - 1 && !turn())
            return {};
        if (i + kAhead < n) {
            __builtin_prefetch(coins[i + kAhead]);
            __builtin_prefetch(&coins[i + kAhead]->tag);
        }
        if (i + kAhead / 2 < n) {
            for (std::size_t k = 0; k < keyCount; ++k) {
                if (isText[k])
                    __builtin_prefetch(textKey(*coins[i + kAhead / 2], keys[k])->constData());
            }
        }
        tCoinInfo &coin = *coins[i];
        // Positions are stored before the key values are read, because key 255 reads the tag this
        // call writes.
        if (positions)
            positions->store(coin);
        for (std::size_t k = 0; k < keyCount; ++k)
            values[k][i] = isText[k] ? ids[k].idOf(*textKey(coin, keys[k])) : numericKey(coin, keys[k]);
    }
    std::vector<std::vector<qint32>> ranks;
    for (std::size_t k = 0; k < keyCount; ++k) {
        if (turn && !turn())
            return {};
        const std::vector<qint64> &value = values[k];
        std::vector<qint32> rank(n);
        // Text ids are put in compareText order and each id is replaced by its place, so ranks
        // order as the texts do.
        if (isText[k]) {
            const std::vector<const QString *> &texts = ids[k].texts;
            std::vector<qint32> byText(texts.size());
            for (std::size_t t = 0; t < texts.size(); ++t)
                byText[t] = qint32(t);
            std::sort(byText.begin(), byText.end(), [&texts](qint32 a, qint32 b) {
                return compareText(*texts[std::size_t(a)], *texts[std::size_t(b)]) < 0;
            });
            std::vector<qint32> rankOfId(texts.size());
            for (std::size_t r = 0; r < byText.size(); ++r)
                rankOfId[std::size_t(byText[r])] = qint32(r);
            for (std::size_t i = 0; i < n; ++i)
                rank[i] = rankOfId[std::size_t(value[i])];
        } else {
            const auto [low, high] = std::minmax_element(value.begin(), value.end());
            // The difference is taken in unsigned 64-bit arithmetic, so negative values still give
            // the true range. A narrow range ranks by offset from the lowest value: {5, 7, 5}
            // gives {0, 2, 0}, leaving gaps but keeping buckets at most 4n + 1024 wide. A wider
            // range gets dense ranks by binary search over the sorted distinct values, so {0,
            // 1000000000} gives {0, 1}. Either way the ranks fit qint32.
            if (n > 0 && quint64(*high) - quint64(*low) <= 4 * quint64(n) + 1024) {
                const qint64 base = *low;
                for (std::size_t i = 0; i < n; ++i)
                    rank[i] = qint32(value[i] - base);
            } else {
                std::vector<qint64> distinct(value);
                std::sort(distinct.begin(), distinct.end());
                distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
                for (std::size_t i = 0; i < n; ++i)
                    rank[i] = qint32(std::lower_bound(distinct.begin(), distinct.end(), value[i]) - distinct.begin());
            }
        }
        ranks.push_back(std::move(rank));
    }
    return ranks;
}

// The records in key order, equal ones in their collected order: a stable counting sort by
// each key from the last to the first.
std::vector<qint32> sortedOrder(const std::vector<std::vector<qint32>> &ranks, std::size_t n)
{
    // Each pass is stable. After the first key's pass, records are ordered by the first key, ties
    // by the second, and so on, and fully equal records keep their collected order.
    std::vector<qint32> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = qint32(i);
    std::vector<qint32> next(n);
    std::vector<qint32> start;
    for (auto key = ranks.rbegin(); key != ranks.rend(); ++key) {
        const std::vector<qint32> &rank = *key;
        const qint32 largest = n ? *std::max_element(rank.begin(), rank.end()) : 0;
        if (largest == 0)
            continue; // one value throughout: the order stands
        // start[r + 1] counts rank r, and prefix sums make start[r] the first place for rank r.
        // Ranks {2, 0, 2, 1} give start {0, 1, 2, 4} and the order {1, 3, 0, 2}.
        start.assign(std::size_t(largest) + 2, 0);
        for (qint32 r : rank)
            ++start[std::size_t(r) + 1];
        for (std::size_t v = 1; v < start.size(); ++v)
            start[v] += start[v - 1];
        for (qint32 i : order)
            next[std::size_t(start[std::size_t(rank[std::size_t(i)])]++)] = i;
        std::swap(order, next);
    }
    return order;
}

qint32 sumCounts(qint32 a, qint32 b)
{
    // Summed in 64 bits and clamped, so large counts saturate at the qint32 limits instead of
    // wrapping.
    const qint64 sum = qint64(a) + b;
    return qint32(std::clamp<qint64>(sum, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint32 mintageCounted(qint32 mintage, bool included)
{
    return included ? 0 : mintage;
}

void absorb(tPriceInfo &combined, const tPriceInfo &other)
{
    // Mintages go through addMintages, so a plain count and a ten-million count add correctly;
    // grade populations saturate through sumCounts.
    combined.Mintage = addMintages(combined.Mintage, mintageCounted(other.Mintage, other.Included));
    combined.ProofMintage = addMintages(combined.ProofMintage, mintageCounted(other.ProofMintage, other.ProofIncluded));
    for (int g = 0; g < kGradeCount; ++g)
        combined.NGCpop[std::size_t(g)] = sumCounts(combined.NGCpop[std::size_t(g)], other.NGCpop[std::size_t(g)]);
}

std::unique_ptr<tPriceInfo> startCombined(qint32 mode, const tPriceInfo &first)
{
    auto combined = std::make_unique<tPriceInfo>();
    combined->CoinType = first.CoinType;
    combined->Year = first.Year;
    // Mode 1 keeps mint and variety, mode 2 keeps the mint and sets the variety to
    // kAnyPlaceholder, and mode 3 sets both to it. GM is always kAnyPlaceholder, and every
    // combined entry has UniqueType set.
    combined->Mint = mode == 3 ? kAnyPlaceholder : first.Mint;
    combined->Variety = mode == 1 ? first.Variety : kAnyPlaceholder;
    combined->GM = kAnyPlaceholder;
    combined->Mintage = mintageCounted(first.Mintage, first.Included);
    combined->ProofMintage = mintageCounted(first.ProofMintage, first.ProofIncluded);
    combined->Catalog = first.Catalog;
    combined->Metal = first.Metal;
    combined->Content = first.Content;
    combined->Value = first.Value;
    combined->NGCpop = first.NGCpop;
    combined->UniqueType = true;
    return combined;
}

void collectFolders(MainData &data, const tReportInfo &info, const SeriesNode *node, int restriction, bool imageList,
                    const QSet<qint32> &priced, const QSet<qint32> &held)
{
    bool take = false;
    // The three tests exclude each other. An image-list template takes leaf series whose obverse
    // path is set but names no existing file, and a theme takes the themed series. Otherwise
    // restriction 0 takes every series passing the entry type, 1 those with price entries, 2 those
    // with both entries and coins, and any other value takes none.
    if (imageList) {
        const QString obverse = fullpath(node->info.Obverse.trimmed());
        take = !node->hasChildren() && !obverse.isEmpty() && !QFileInfo::exists(obverse);
    } else if (info.ThemeNumber >= 0) {
        take = hasTheme(node, info.ThemeNumber);
    } else if (passesEntryType(info.EntryTypeFolders, node)) {
        const qint32 series = node->info.CoinType;
        take = restriction == 0 || (restriction == 1 && priced.contains(series))
            || (restriction == 2 && priced.contains(series) && held.contains(series));
    }
    if (take)
        data.ReportList.append(const_cast<SeriesNode *>(node));
    for (int i = 0; i < node->childCount(); ++i)
        collectFolders(data, info, node->child(i), restriction, imageList, priced, held);
}

} // namespace

int compareReportCoins(const tCoinInfo &a, const tCoinInfo &b, qint32 key, bool &ended)
{
    // The keys here must match numericKey and textKey in keyRanks. An unknown key sets ended and
    // returns 0, which sortKeys uses to end the key list.
    ended = false;
    switch (key) {
    case 1: return compareValues(a.Year, b.Year);
    case 2: return compareText(a.Mint, b.Mint);
    case 3: return compareText(a.Variety, b.Variety);
    case 4: return compareValues(a.Grade, b.Grade);
    case 5: return compareValues(a.Have, b.Have);
    case 6: return compareValues(a.Need, b.Need);
    case 7: return compareValues(a.Sell, b.Sell);
    case 28: return compareValues(a.Sold, b.Sold);
    case 8: return compareText(a.Gradedby, b.Gradedby);
    case 9: return compareValues(a.Purchased, b.Purchased);
    case 10: return compareValues(a.PurchasePrice, b.PurchasePrice);
    case 11: return compareValues(a.SellPrice, b.SellPrice);
    case 17: return compareValues(a.CoinType, b.CoinType);
    case 22: return compareValues(a.Inventory, b.Inventory);
    case 90: return compareText(a.Stored, b.Stored);
    case 254: {
        // Coins without a price entry first.
        const int metalA = a.PriceInfo ? int(a.PriceInfo->Metal) : -1;
        const int metalB = b.PriceInfo ? int(b.PriceInfo->Metal) : -1;
        return compareValues(metalA, metalB);
    }
    case 255: return compareValues(a.tag, b.tag);
    default:
        ended = true;
        return 0;
    }
}

qint64 mintagePieces(qint32 stored)
{
    // -250 gives 2,500,000,000 pieces; non-negative values already are pieces.
    return stored >= 0 ? qint64(stored) : -qint64(stored) * kTenMillions;
}

qint32 addMintages(qint32 a, qint32 b)
{
    const qint64 plain = qint64(a) + b;
    // A same-sign sum that fits qint32 keeps its form: 10 + 20 is 30, and -10 + -20 is -30
    // ten-millions. Otherwise both become pieces. 5,000,000 + -10 is 105,000,000, stored plain
    // because it is under a billion, while 2,000,000,000 + 500,000,000 overflows, becomes
    // 2,500,000,000 pieces and is stored as -250.
    const bool sameSign = (a >= 0) == (b >= 0);
    if (sameSign && plain >= std::numeric_limits<qint32>::min() && plain <= std::numeric_limits<qint32>::max())
        return qint32(plain);
    const qint64 pieces = mintagePieces(a) + mintagePieces(b);
    if (pieces < kOneBillion)
        return qint32(pieces);
    // Rounds to the nearest ten-million, halves upward, and caps the count at the qint32 maximum.
    const qint64 tenMillions = (pieces + kTenMillions / 2) / kTenMillions;
    return qint32(-std::min<qint64>(tenMillions, std::numeric_limits<qint32>::max()));
}

bool CollectReportCoins(MainData &data, const tReportInfo &info, const SeriesNode *node, qint32 today,
                        const PreparationTurn &turn)
{
    // A missing start node adds nothing and does not count as a stop.
    if (!node)
        return true;
    CoinCollector collector{data, info, today, turn, {}, {}, false, {}};
    collector.index.indexCoins(data);
    if (turn && !turn())
        return false;
    // The reserve covers every coin being taken, so collecting reallocates only when placeholders
    // are added.
    collector.taken.reserve(std::size_t(data.CoinList.size()));
    // Coins already in ReportList count as collected, so no placeholder is made for a key they
    // cover.
    if (info.FakeList) {
        collector.index.indexEntries(data);
        for (const ReportRecord &record : std::as_const(data.ReportList)) {
            if (const auto *coin = std::get_if<tCoinInfo *>(&record))
                collector.collected.insert({(*coin)->CoinType, (*coin)->Year, (*coin)->Mint, (*coin)->Variety});
        }
    }
    collector.visit(node);
    // After a stop nothing is appended to ReportList, though placeholders made so far remain in
    // data.FakeList and taken coins keep their refreshed PriceInfo.
    if (collector.stopped)
        return false;
    appendCoins(data.ReportList, collector.taken);
    return true;
}

bool SortReportCoins(MainData &data, const tReportInfo &info, const PreparationTurn &turn)
{
    if (data.ReportList.size() < 2)
        return true;
    const std::vector<qint32> keys = sortKeys(info);
    if (keys.empty())
        return true;
    std::vector<tCoinInfo *> coins;
    coins.reserve(std::size_t(data.ReportList.size()));
    for (const ReportRecord &record : std::as_const(data.ReportList)) {
        tCoinInfo *const *coin = std::get_if<tCoinInfo *>(&record);
        if (!coin)
            return true; // only coin reports are sorted
        coins.push_back(*coin);
    }
    TreePositions positions;
    // Tree positions are numbered in pre-order only when key 255 is among the keys, and the first
    // keyRanks call writes them into each record's tag.
    bool byTree = std::find(keys.begin(), keys.end(), 255) != keys.end();
    if (byTree) {
        int n = 0;
        data.Tree.forEachPreOrder([&](SeriesNode *node) { positions.position.insert(node, n++); });
    }
    // Merging sums the counts, so with a count among the keys a merged record may equal
    // another one: sort and merge again until no two records are equal. Without a count key
    // a merged record keeps the keys of its group, which no other record shares.
    const bool countKey = std::any_of(keys.begin(), keys.end(), [](qint32 key) {
        return key == 5 || key == 6 || key == 7 || key == 28;
    });
    for (bool merging = true; merging;) {
        merging = false;
        if (turn && !turn())
            return false;
        const std::vector<std::vector<qint32>> ranks = keyRanks(coins, keys, byTree ? &positions : nullptr, turn);
        if (ranks.empty())
            return false;
        byTree = false; // stored once: merged records copy the position
        if (turn && !turn())
            return false;
        const std::vector<qint32> order = sortedOrder(ranks, coins.size());
        // Two records are equal when every key's rank matches, which for a text key means exactly
        // the same text.
        const auto equal = [&ranks](qint32 a, qint32 b) {
            for (const std::vector<qint32> &rank : ranks) {
                if (rank[std::size_t(a)] != rank[std::size_t(b)])
                    return false;
            }
            return true;
        };
        std::vector<tCoinInfo *> sorted;
        sorted.reserve(coins.size());
        for (std::size_t i = 0; i < order.size();) {
            std::size_t end = i + 1;
            // Without MergeSearch each run is one record and the list is only reordered. With it,
            // a run of equal records becomes a copy of the first with Have, Need, Sell and Sold
            // summed, owned by data.FakeList; the original records are left untouched.
            while (info.MergeSearch && end < order.size() && equal(order[i], order[end]))
                ++end;
            tCoinInfo *first = coins[std::size_t(order[i])];
            if (end == i + 1) {
                sorted.push_back(first);
            } else {
                auto one = std::make_unique<tCoinInfo>(*first);
                for (std::size_t k = i + 1; k < end; ++k) {
                    const tCoinInfo *other = coins[std::size_t(order[k])];
                    one->Have = sumCounts(one->Have, other->Have);
                    one->Need = sumCounts(one->Need, other->Need);
                    one->Sell = sumCounts(one->Sell, other->Sell);
                    one->Sold = sumCounts(one->Sold, other->Sold);
                }
                sorted.push_back(one.get());
                data.FakeList.push_back(std::move(one));
                // With keys Year and Have, coins (1999, 1), (1999, 1) and (1999, 2) become (1999,
                // 2) and (1999, 2) in the first pass and (1999, 4) in the second; a third pass
                // merges nothing and ends the loop.
                merging = countKey;
            }
            i = end;
        }
        coins = std::move(sorted);
    }
    // ReportList is replaced only after every pass has finished; a stop leaves it in its collected
    // order.
    data.ReportList.clear();
    appendCoins(data.ReportList, coins);
    return true;
}

void CollectReportPrices(MainData &data, const tReportInfo &info, const SeriesNode *node, int heldFilter, int kindFilter)
{
    if (!node)
        return;
    SeriesIndex index;
    index.indexEntries(data);
    QSet<CoinKey> held;
    // The held set is built only when the held filter will read it, and a coin counts as held when
    // Have is above 0.
    if (heldFilter != 0) {
        for (const auto &coin : data.CoinList) {
            if (coin->Have > 0)
                held.insert({coin->CoinType, coin->Year, coin->Mint, coin->Variety});
        }
    }
    const auto keep = [&](const tPriceInfo &entry) {
        // A negative mintage counts ten-millions: it is a mintage above 0.
        const qint64 mintage = mintagePieces(entry.Mintage);
        const qint64 proof = mintagePieces(entry.ProofMintage);
        // Kind 1 keeps entries with a proof mintage or no business mintage, kind 2 those with a
        // business mintage or no proof mintage, and any other kind keeps nothing.
        switch (kindFilter) {
        case 0: break;
        case 1:
            if (!(proof > 0 || mintage == 0))
                return false;
            break;
        case 2:
            if (!(mintage > 0 || proof == 0))
                return false;
            break;
        default:
            return false;
        }
        if (heldFilter == 0)
            return true;
        const bool isHeld = held.contains({entry.CoinType, entry.Year, entry.Mint, UnpackVariety(entry.Variety)});
        // Held filter 1 keeps entries matched by a held coin, 2 keeps those not matched, and any
        // other value keeps nothing.
        return (heldFilter == 1 && isHeld) || (heldFilter == 2 && !isHeld);
    };
    // Pre-order walk; entries are appended after whatever ReportList already holds, series by
    // series, each in entry list order.
    const std::function<void(const SeriesNode *)> visit = [&](const SeriesNode *n) {
        if (passesEntryType(info.EntryTypePrices, n)) {
            for (tPriceInfo *entry : index.entriesOf(n->info.CoinType)) {
                if (keep(*entry))
                    data.ReportList.append(entry);
            }
        }
        for (int i = 0; i < n->childCount(); ++i)
            visit(n->child(i));
    };
    visit(node);
}

void CombineReportPrices(MainData &data, const tReportInfo &info)
{
    const qint32 mode = info.CombinePrices;
    if (mode < 1 || mode > 3 || data.ReportList.size() < 2)
        return;
    // Each record falls together with the first one of its group in list order; the group's
    // key is what the mode compares, within one series and year.
    const auto groupKey = [mode](const tPriceInfo &entry) {
        CoinKey key{entry.CoinType, entry.Year, {}, {}};
        if (mode != 3)
            key.mint = entry.Mint.toCaseFolded();
        if (mode == 1)
            key.variety = entry.Variety.toCaseFolded();
        return key;
    };
    QHash<CoinKey, qsizetype> firstOf;
    QList<ReportRecord> combined;
    std::vector<std::unique_ptr<tPriceInfo>> made(std::size_t(data.ReportList.size()));
    std::vector<const tPriceInfo *> firstEntry;
    for (const ReportRecord &record : std::as_const(data.ReportList)) {
        // Returning at the first non-price record leaves ReportList unchanged, because nothing is
        // written to it until the end.
        tPriceInfo *const *entry = std::get_if<tPriceInfo *>(&record);
        if (!entry)
            return; // only price reports are combined
        const CoinKey key = groupKey(**entry);
        const auto it = firstOf.constFind(key);
        if (it == firstOf.cend()) {
            firstOf.insert(key, combined.size());
            combined.append(*entry);
            firstEntry.push_back(*entry);
            continue;
        }
        const std::size_t place = std::size_t(*it);
        // A group of one keeps its original entry. The combined entry is built from the first
        // member when the second arrives and absorbs each later member. In mode 2, entries 1999 D,
        // 1999 d and 1999 P give two records: a combined D entry and the original P entry.
        if (!made[place])
            made[place] = startCombined(mode, *firstEntry[place]);
        absorb(*made[place], **entry);
    }
    // made is sized to the whole list but indexed by place in combined. Each made entry replaces
    // its group's first record and moves into data.FakePriceList.
    for (qsizetype i = 0; i < combined.size(); ++i) {
        if (auto &entry = made[std::size_t(i)]) {
            combined[i] = entry.get();
            data.FakePriceList.push_back(std::move(entry));
        }
    }
    data.ReportList = std::move(combined);
}

void CollectReportFolders(MainData &data, const tReportInfo &info, const SeriesNode *node, int restriction,
                          const QString &templateFileName)
{
    if (!node)
        return;
    // Image-list mode is chosen by the template's file name alone, compared case-insensitively
    // through toUpper.
    const bool imageList = QFileInfo(templateFileName).fileName().toUpper() == QLatin1String("IMAGE LIST.RTM");
    QSet<qint32> priced;
    QSet<qint32> held;
    // The priced and held sets are filled only when the restriction test in collectFolders will
    // read them.
    if (!imageList && info.ThemeNumber < 0 && restriction != 0) {
        for (const auto &entry : data.PriceList)
            priced.insert(entry->CoinType);
        for (const auto &coin : data.CoinList)
            held.insert(coin->CoinType);
    }
    collectFolders(data, info, node, restriction, imageList, priced, held);
}

void clearReportRecords(MainData &data)
{
    // ReportList is emptied first so it never points at records the two owning lists are about to
    // free; those are destroyed from the last one made.
    data.ReportList.clear();
    while (!data.FakeList.empty())
        data.FakeList.pop_back();
    while (!data.FakePriceList.empty())
        data.FakePriceList.pop_back();
}

bool collectReportRecords(MainData &data, const tReportInfo &info, const ReportSource &source,
                          const PreparationTurn &turn)
{
    switch (info.Pipeline) {
    case PipelineCoins:
        if (info.CoinFilter == 1) {
            if (!data.BinList.isEmpty() && source.binOnly) {
                // The bin's coins in bin order, unfiltered; their entries looked up again, as
                // an entry may have been deleted or reloaded since they were put in the bin.
                for (tCoinInfo *coin : std::as_const(data.BinList)) {
                    coin->PriceInfo = GetPriceObject(data, coin);
                    data.ReportList.append(coin);
                }
                // The bin path sorts without a turn, so it cannot be stopped, and it is the only
                // path here that returns true.
                SortReportCoins(data, info);
                return true;
            }
            // Sorting runs only when collecting finished and the turn still agrees.
            if (CollectReportCoins(data, info, source.selectedSeries, source.today, turn) && (!turn || turn()))
                SortReportCoins(data, info, turn);
        } else if (info.CoinFilter == 2) {
            // gridRow is 1-based; 0, or a row past the end of the list, adds nothing.
            if (!data.CurrCoinList.isEmpty() && source.gridRow > 0 && source.gridRow <= data.CurrCoinList.size()) {
                tCoinInfo *coin = data.CurrCoinList.at(source.gridRow - 1);
                coin->PriceInfo = GetPriceObject(data, coin);
                data.ReportList.append(coin);
            }
        }
        return false;
    case PipelinePrices:
        CollectReportPrices(data, info, source.selectedSeries, info.RestrictedPrices, info.RestrictedPrices2);
        CombineReportPrices(data, info);
        return false;
    case PipelineFolders:
        // A theme overrides the selected series and restriction: the whole tree is walked from its
        // first node with restriction 0.
        if (info.ThemeNumber < 0)
            CollectReportFolders(data, info, source.selectedSeries, info.RestrictedFolders, source.templateFileName);
        else
            CollectReportFolders(data, info, data.Tree.firstNode(), 0, source.templateFileName);
        return false;
    default:
        return false;
    }
}

PreviewOutcome previewOutcome(const tReportInfo &info, const QString &textFileName, qsizetype recordCount)
{
    // A text-file name takes precedence even over an empty record list, and the general pipeline
    // generates even with no records.
    if (!textFileName.trimmed().isEmpty())
        return PreviewOutcome::TextFile;
    if (recordCount == 0 && info.Pipeline != PipelineGeneral)
        return PreviewOutcome::Blank;
    return PreviewOutcome::Generate;
}

QString previewMessage(bool textFile, const QString &textFileName, const Translator &translate)
{
    // Lines are joined with carriage returns, with two between the first sentence and the rest,
    // and the file name is trimmed.
    const QChar cr = QLatin1Char('\r');
    if (textFile) {
        return translate(QStringLiteral("Quote"), QStringLiteral("Preview CSV 1"),
                         QStringLiteral("This report is designed to create a comma delimited file."))
            + cr + cr
            + translate(QStringLiteral("Quote"), QStringLiteral("Preview CSV 2"),
                        QStringLiteral("The report is not suitable for previewing because it outputs data to a file named"))
            + QLatin1Char(' ') + textFileName.trimmed() + cr
            + translate(QStringLiteral("Quote"), QStringLiteral("Preview CSV 3"), QStringLiteral("Press the print button to create this file."));
    }
    return translate(QStringLiteral("Quote"), QStringLiteral("Preview none 1"), QStringLiteral("There is no data in the currently selected report"))
        + cr + cr
        + translate(QStringLiteral("Quote"), QStringLiteral("Preview none 2"),
                    QStringLiteral("The report is blank because the requested information does not exist."))
        + cr
        + translate(QStringLiteral("Quote"), QStringLiteral("Preview none 3"),
                    QStringLiteral("For example, if you're printing a list of wheat cents, and you have no wheat cents, "
                                   "then the report would be blank."));
}

void recolourBlackAndWhite(ReportTemplate &report)
{
    // Text-bearing objects and bar codes become black on white, shapes get a black pen and a white
    // brush, lines get a black pen, and pictures keep their colours.
    for (ReportBand &band : report.bands) {
        for (ReportObject &o : band.objects) {
            switch (o.kind) {
            case ObjectKind::Label:
            case ObjectKind::DBText:
            case ObjectKind::DBCalc:
            case ObjectKind::Memo:
            case ObjectKind::DBMemo:
            case ObjectKind::SystemVariable:
            case ObjectKind::Variable:
                o.fontColor = Qt::black;
                o.color = Qt::white;
                break;
            case ObjectKind::Shape:
                o.penColor = Qt::black;
                o.brushColor = Qt::white;
                break;
            case ObjectKind::Line:
                o.penColor = Qt::black;
                break;
            case ObjectKind::BarCode:
            case ObjectKind::DBBarCode:
                o.barColor = Qt::black;
                o.color = Qt::white;
                break;
            case ObjectKind::Picture:
            case ObjectKind::DBPicture:
                break;
            }
        }
    }
}
