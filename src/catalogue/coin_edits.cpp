#include "catalogue/coin_edits.h"

#include "catalogue/coin_editor.h"
#include "catalogue/coin_valuation.h"
#include "catalogue/report_bin.h"
#include "catalogue/user_fields.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

void removeCoinRecords(QList<ReportRecord> &records, const QSet<const tCoinInfo *> &coins)
{
    records.removeIf([&coins](const ReportRecord &record) {
        const auto *coin = std::get_if<tCoinInfo *>(&record);
        return coin && coins.contains(*coin);
    });
}

// A restored item number stays unique: when another coin of CoinList holds it, `fallback` gives
// the number kept instead. MaxInventory follows a kept number above it.
template <typename Fallback>
void keepItemNumberUnique(MainData &data, tCoinInfo &coin, Fallback fallback)
{
    if (coin.Inventory != 0 && coinWithItemNumber(data, coin.Inventory, &coin))
        coin.Inventory = fallback();
    data.MaxInventory = std::max(data.MaxInventory, coin.Inventory);
}

} // namespace

std::unique_ptr<tCoinInfo> makeNewCoin(MainData &data, SeriesNode &series, bool ReuseItems)
{
    auto coin = std::make_unique<tCoinInfo>();
    coin->CoinType = series.info.CoinType;
    coin->Folder = &series;
    if (data.CurrPriceList.size() == 1) {
        const tPriceInfo &entry = *data.CurrPriceList.constFirst();
        coin->Year = entry.Year;
        coin->Mint = entry.Mint;
        coin->Variety = UnpackVariety(entry.Variety);
        coin->GM = entry.GM;
    }
    coin->Grade = -1;
    coin->Have = 1;
    coin->Purchased = todayDayNumber();
    coin->Inventory = data.AssignInventory(ReuseItems);
    coin->UDFstring = newCoinUserValues(data.UDFlist);
    return coin;
}

std::unique_ptr<tCoinInfo> makeClonedCoin(MainData &data, const tCoinInfo &source, SeriesNode &series,
                                          bool ReuseItems)
{
    auto coin = std::make_unique<tCoinInfo>();
    copyStoredCoinFields(*coin, source);
    coin->CoinType = series.info.CoinType;
    coin->Folder = &series;
    coin->Inventory = data.AssignInventory(ReuseItems);
    return coin;
}

void copyStoredCoinFields(tCoinInfo &to, const tCoinInfo &from)
{
    SeriesNode *const folder = to.Folder;
    const bool selected = to.selected;
    tPriceInfo *const priceInfo = to.PriceInfo;
    const qint32 tag = to.tag;
    to = from;
    to.Folder = folder;
    to.selected = selected;
    to.PriceInfo = priceInfo;
    to.tag = tag;
}

tCoinInfo *addNewCoin(MainData &data, std::unique_ptr<tCoinInfo> coin, tCoinInfo *currentRowCoin,
                      QObject *NewCoinBtn, bool Autobin)
{
    tCoinInfo *added = coin.get();
    data.CoinList.push_back(std::move(coin));
    data.CurrCoinList.append(added);

    auto record = std::make_unique<tUndoCoinInfo>();
    record->CoinInfo = added;
    record->OrgCoin = currentRowCoin ? currentRowCoin : added;
    record->ChangedField = NewCoinBtn;
    data.UndoCoinList.push_back(std::move(record));
    data.TrimCoinUndo();

    if (Autobin)
        PutCoinsInBin(data, {added});
    addToEntryCount(added->Folder, 1);
    data.DataModified = true;
    return added;
}

QList<tCoinInfo *> coinsToDelete(const QList<tCoinInfo *> &CurrCoinList, tCoinInfo *current)
{
    QList<tCoinInfo *> coins;
    if (current)
        coins.append(current);
    for (auto it = CurrCoinList.crbegin(); it != CurrCoinList.crend(); ++it) {
        if ((*it)->selected && *it != current)
            coins.append(*it);
    }
    return coins;
}

void RemoveCoin(MainData &data, const QList<tCoinInfo *> &coins, QObject *DeleteCoinBtn)
{
    // Each coin's place in the order of removal; a coin named twice is removed once.
    QHash<const tCoinInfo *, qsizetype> place;
    place.reserve(coins.size());
    QSet<const tCoinInfo *> removed;
    removed.reserve(coins.size());
    for (qsizetype i = 0; i < coins.size(); ++i) {
        if (coins.at(i) && !place.contains(coins.at(i))) {
            place.insert(coins.at(i), i);
            removed.insert(coins.at(i));
        }
    }
    if (removed.isEmpty())
        return;
    data.recordsAboutToBeRemoved();

    const auto isRemoved = [&removed](const tCoinInfo *coin) { return removed.contains(coin); };
    TakeCoinsOutOfBin(data, removed);
    data.CurrCoinList.removeIf(isRemoved);
    removeCoinRecords(data.ReportList, removed);

    std::vector<std::unique_ptr<tCoinInfo>> taken(static_cast<std::size_t>(coins.size()));
    auto kept = data.CoinList.begin();
    for (auto &owned : data.CoinList) {
        const auto at = place.constFind(owned.get());
        if (at != place.constEnd())
            taken[static_cast<std::size_t>(*at)] = std::move(owned);
        else
            *kept++ = std::move(owned);
    }
    data.CoinList.erase(kept, data.CoinList.end());

    QHash<SeriesNode *, int> countsBySeries;
    for (auto &coin : taken) {
        if (!coin) // named twice, or not a coin of the collection
            continue;
        if (coin->Folder)
            --countsBySeries[coin->Folder];
        for (const QString *path : {&coin->Obverse, &coin->Reverse, &coin->Receipt}) {
            if (!path->isEmpty())
                data.DeletePictureList.append(*path);
        }
        auto record = std::make_unique<tUndoCoinInfo>();
        record->CoinInfo = coin.get();
        record->ownedCoin = std::move(coin);
        record->ChangedField = DeleteCoinBtn;
        data.UndoCoinList.push_back(std::move(record));
    }
    for (auto it = countsBySeries.cbegin(); it != countsBySeries.cend(); ++it)
        addToEntryCount(it.key(), it.value());
    data.TrimCoinUndo();
    data.DataModified = true;
}

CoinUndoKind coinUndoKind(const tUndoCoinInfo &record)
{
    if (!record.OrgCoin)
        return CoinUndoKind::Delete;
    return record.ownedCoin ? CoinUndoKind::Edit : CoinUndoKind::NewCoin;
}

std::optional<CoinUndoResult> applyCoinUndo(MainData &data, bool ReuseItems)
{
    if (data.UndoCoinList.empty())
        return std::nullopt;
    std::unique_ptr<tUndoCoinInfo> record = std::move(data.UndoCoinList.back());
    data.UndoCoinList.pop_back();

    CoinUndoResult result;
    result.kind = coinUndoKind(*record);
    result.ChangedField = record->ChangedField;
    switch (result.kind) {
    case CoinUndoKind::Delete: {
        tCoinInfo *coin = record->ownedCoin.get();
        if (!coin)
            break;
        keepItemNumberUnique(data, *coin, [&] { return data.AssignInventory(ReuseItems); });
        data.CoinList.push_back(std::move(record->ownedCoin));
        for (const QString *path : {&coin->Obverse, &coin->Reverse, &coin->Receipt}) {
            if (!path->isEmpty())
                data.DeletePictureList.removeAll(*path);
        }
        addToEntryCount(coin->Folder, 1);
        coin->PriceInfo = GetPriceObject(data, coin);
        result.rowCoin = coin;
        break;
    }
    case CoinUndoKind::NewCoin: {
        tCoinInfo *coin = record->CoinInfo;
        result.rowCoin = record->OrgCoin == coin ? nullptr : record->OrgCoin;
        const auto owned = data.findOwnedCoin(coin);
        if (owned == data.CoinList.end())
            break; // not in the collection: nothing to take away
        data.recordsAboutToBeRemoved();
        const QSet<const tCoinInfo *> gone{coin};
        TakeCoinsOutOfBin(data, gone);
        data.CurrCoinList.removeAll(coin);
        removeCoinRecords(data.ReportList, gone);
        // Newer records of the coin were taken back before this one; none may outlive it.
        data.dropCoinUndoRecords(gone, {});
        addToEntryCount(coin->Folder, -1);
        data.CoinList.erase(owned);
        break;
    }
    case CoinUndoKind::Edit: {
        tCoinInfo *coin = record->OrgCoin;
        const qint32 current = coin->Inventory;
        copyStoredCoinFields(*coin, *record->CoinInfo);
        if (coin->Inventory != current)
            keepItemNumberUnique(data, *coin, [current] { return current; });
        coin->PriceInfo = GetPriceObject(data, coin);
        result.rowCoin = coin;
        break;
    }
    }
    data.DataModified = true;
    return result;
}
