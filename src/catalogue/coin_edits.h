// New, cloned and deleted coins and the coin undo, without widgets: the coin New and Clone make,
// adding it with its undo record, removing a deletion from every list in one pass, and taking
// back the newest coin undo record.
#pragma once

#include "collection/records.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class MainData;
class QObject;
class SeriesNode;

// The coin New adds to `series`: the year, mint, variety and modifier of CurrPriceList's entry
// when the list holds exactly one, else year 0 and no texts; no grade, Have 1, bought today,
// the next item number and the user fields' new values.
std::unique_ptr<tCoinInfo> makeNewCoin(MainData &data, SeriesNode &series, bool ReuseItems);
// The coin Clone adds to `series`: every stored field of `source` and its TempValue, but the
// next item number; the run-time fields start empty.
std::unique_ptr<tCoinInfo> makeClonedCoin(MainData &data, const tCoinInfo &source, SeriesNode &series,
                                          bool ReuseItems);

// Every stored field of `from`, and its TempValue, into `to`; the run-time fields of `to` stay.
void copyStoredCoinFields(tCoinInfo &to, const tCoinInfo &from);

// Adds a coin made by New or Clone to CoinList and CurrCoinList, pushes its new-coin record
// (OrgCoin: the current row's coin, or the coin itself when no row was current), puts it in the
// report bin when `Autobin` is on, counts it in its series and those above, and marks the
// collection modified. Returns the coin.
tCoinInfo *addNewCoin(MainData &data, std::unique_ptr<tCoinInfo> coin, tCoinInfo *currentRowCoin,
                      QObject *NewCoinBtn, bool Autobin);

// The coins a Delete removes, in the order they are removed: the current row's coin, then the
// other marked coins from the end of the visible list to its start.
QList<tCoinInfo *> coinsToDelete(const QList<tCoinInfo *> &CurrCoinList, tCoinInfo *current);

// Removes each coin as a delete of that coin alone would, in one pass over each list: out of
// BinList, CurrCoinList, ReportList and CoinList, one delete record per coin pushed in the
// given order (each owning its coin), the entry counts lowered, its picture paths offered for
// deletion after the next save. The undo list is then capped, so the coins of records that
// fall off it are freed. Marks the collection modified.
void RemoveCoin(MainData &data, const QList<tCoinInfo *> &coins, QObject *DeleteCoinBtn);

enum class CoinUndoKind { Edit, NewCoin, Delete };
CoinUndoKind coinUndoKind(const tUndoCoinInfo &record);

// What an undo did, for the window to show.
struct CoinUndoResult {
    CoinUndoKind kind = CoinUndoKind::Edit;
    // The coin whose row becomes current: the coin returned or edited; for an undone new coin
    // the record's OrgCoin, or nullptr when that was the coin taken away.
    tCoinInfo *rowCoin = nullptr;
    QObject *ChangedField = nullptr;
};

// Takes back the newest coin undo record and frees it; nothing when the list is empty.
// - Delete: the coin returns to CoinList (not to the bin), its pictures are no longer offered
//   for deletion, its series counts it again. Another coin holding its item number by now
//   gives it a new number.
// - New coin: the coin leaves every list, its series' counts drop and it is freed.
// - Edit: every stored field of the copy goes back into OrgCoin, but an item number another
//   coin now holds, where OrgCoin keeps its current one.
// MaxInventory rises to a restored number above it; a returned or edited coin's price entry is
// looked up again. Marks the collection modified.
std::optional<CoinUndoResult> applyCoinUndo(MainData &data, bool ReuseItems);
