/*
 * Lists the varieties a series' price list offers, ticks those the series has no visible coin for,
 * and makes zero-count coins for the chosen entries. populateItems folds each run of equal year,
 * mint and variety keys into one item and checks it against a set built from the visible coins.
 * populateSeries draws every item number from assignInventoryNumbers before it appends any coin,
 * because that function already counts the coins it numbers, and it fills each coin's user fields
 * from populatedUserValues. assignInventoryNumbers moves MainData::MaxInventory forward as it
 * hands out numbers.
 */
#include "catalogue/populate.h"

#include "catalogue/coin_list.h"
#include "catalogue/user_fields.h"
#include "collection/comma_text.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "foundation/text_utils.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Year, mint and variety as the listing compares them.
struct VarietyKey {
    // Mint and variety hold populateKey forms, so keys built from entries and from coins compare
    // alike.
    qint32 year = 0;
    QString mint;
    QString variety;
    bool operator==(const VarietyKey &other) const
    {
        return year == other.year && mint == other.mint && variety == other.variety;
    }
};

// Found by QSet through the anonymous namespace; all three fields go into the hash, so keys that
// compare equal always hash equal.
size_t qHash(const VarietyKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.year, key.mint, key.variety);
}

VarietyKey entryKey(const tPriceInfo &entry)
{
    // The variety is unpacked before keying, so a packed date variety matches the same variety as
    // a coin holds it.
    return {entry.Year, populateKey(entry.Mint), populateKey(UnpackVariety(entry.Variety))};
}

} // namespace

QString populateKey(const QString &text)
{
    return upperTrimmed(text);
}

QList<PopulateItem> populateItems(const QList<tPriceInfo *> &prices, const QList<tCoinInfo *> &visibleCoins)
{
    QSet<VarietyKey> held;
    held.reserve(visibleCoins.size());
    // A coin's variety is already unpacked, so it is keyed as it stands.
    for (const tCoinInfo *coin : visibleCoins)
        held.insert({coin->Year, populateKey(coin->Mint), populateKey(coin->Variety)});

    QList<PopulateItem> items;
    VarietyKey previous;
    // Keeps the first entry from being dropped when its key equals the default one (year 0, empty
    // mint and variety).
    bool any = false;
    for (tPriceInfo *entry : prices) {
        VarietyKey key = entryKey(*entry);
        // Only consecutive equal keys collapse: with keys A, A, B, A the items are A, B, A.
        if (any && key == previous)
            continue;
        PopulateItem item;
        item.entry = entry;
        item.caption = CompoundVariety(entry->Year, entry->Mint, UnpackVariety(entry->Variety));
        item.ticked = !held.contains(key);
        items.append(item);
        previous = std::move(key);
        any = true;
    }
    return items;
}

QString populatedUserValues(const std::vector<std::unique_ptr<tUDFfield>> &fields, qint32 today)
{
    if (fields.empty())
        return QString();
    QStringList items;
    items.reserve(qsizetype(fields.size()));
    for (const auto &field : fields) {
        switch (field->FieldType) {
        case UserFieldType::PickList: items.append(QStringLiteral("-1")); break;
        case UserFieldType::CheckBox: items.append(QStringLiteral("F")); break;
        case UserFieldType::DollarAmount: items.append(QStringLiteral("$0.00")); break;
        // The date field takes the same day number that populateSeries stores as the purchase day.
        case UserFieldType::Date: items.append(QString::number(today)); break;
        case UserFieldType::Number: items.append(QStringLiteral("0")); break;
        default: items.append(QString()); break;
        }
    }
    return toCommaText(items);
}

QList<qint32> assignInventoryNumbers(MainData &data, int count, bool ReuseItems)
{
    QList<qint32> numbers;
    if (count <= 0)
        return numbers;
    numbers.reserve(count);
    qint64 coins = qint64(data.CoinList.size());
    qint32 &max = data.MaxInventory;

    // Without reuse and far from the last number, each coin simply takes the next one.
    if (!ReuseItems && qint64(coins > 0 ? max : 0) + count <= kLastItemNumber) {
        if (coins == 0)
            max = 0;
        for (int i = 0; i < count; ++i)
            numbers.append(++max);
        return numbers;
    }

    // Otherwise the lowest free number is taken as AssignInventory finds it: among 1 to the
    // holders plus one, and no further than the end of MaxInventory's block of 500. The lowest
    // free number only ever rises, so one walk over a table of the numbers held serves every coin.
    constexpr qint64 kBlock = 500;
    qint64 undoHolders = 0;
    for (const auto &record : data.UndoCoinList) {
        if (record->CoinInfo)
            ++undoHolders;
    }
    // Holders of numbers in the undo list keep those numbers reserved as well.
    const qint64 top = coins + undoHolders + count + 1; // no range searched reaches past it
    std::vector<bool> held(static_cast<std::size_t>(top) + 1);
    const auto mark = [&held, top](qint64 number) {
        if (number >= 1 && number <= top)
            held[static_cast<std::size_t>(number)] = true;
    };
    for (const auto &coin : data.CoinList)
        mark(coin->Inventory);
    for (const auto &record : data.UndoCoinList) {
        if (record->CoinInfo)
            mark(record->CoinInfo->Inventory);
    }
    qint64 lowest = 1;
    for (int i = 0; i < count; ++i) {
        if (coins == 0)
            max = 0;
        qint32 number = 0;
        if ((!ReuseItems && max < kLastItemNumber) || coins == 0) {
            number = ++max;
        } else {
            // Worked example: MaxInventory 730 gives searched 1000; with 10 coins and 2 undo
            // holders the range is 13, so only 1 to 13 are candidates.
            const qint64 searched = (qint64(max / kBlock) + 1) * kBlock;
            const qint64 range = std::min(searched, coins + undoHolders + 1);
            while (lowest <= top && held[static_cast<std::size_t>(lowest)])
                ++lowest;
            // When every number up to the range is held, the number stays 0; mark(0) ignores it,
            // and 0 is still appended.
            if (lowest <= range) {
                number = qint32(lowest);
                max = std::max(max, number);
            }
        }
        // Marking it keeps the next coin from taking the same number.
        mark(number);
        numbers.append(number);
        ++coins; // the coin just numbered holds its number from now on
    }
    return numbers;
}

QList<tCoinInfo *> populateSeries(MainData &data, SeriesNode &series, const QList<tPriceInfo *> &entries,
                                  qint32 grade, bool ReuseItems)
{
    QList<tCoinInfo *> made;
    if (entries.isEmpty())
        return made;
    // Taken once, so every coin made in this call gets the same purchase day.
    const qint32 today = todayDayNumber();
    const QString userValues = populatedUserValues(data.UDFlist, today);
    // Must run before any coin joins CoinList, since assignInventoryNumbers adds one to its own
    // coin count for each number it hands out.
    const QList<qint32> numbers = assignInventoryNumbers(data, int(entries.size()), ReuseItems);
    made.reserve(entries.size());
    data.CoinList.reserve(data.CoinList.size() + std::size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const tPriceInfo &entry = *entries.at(i);
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = series.info.CoinType;
        // The coin keeps a raw pointer to `series`, so the series node must outlive the coin.
        coin->Folder = &series;
        coin->Year = entry.Year;
        coin->Mint = entry.Mint;
        // Only price entries keep a date variety packed; a coin holds it as shown.
        coin->Variety = UnpackVariety(entry.Variety);
        coin->GM = entry.GM;
        coin->Grade = grade;
        coin->Purchased = today;
        coin->Inventory = numbers.at(i);
        coin->UDFstring = userValues;
        // The raw pointer is taken before the move hands ownership to CoinList.
        made.append(coin.get());
        data.CurrCoinList.append(coin.get());
        data.CoinList.push_back(std::move(coin));
    }
    addToEntryCount(&series, int(made.size()));
    data.DataModified = true;
    return made;
}
