// Walks every list of MainData that refers to coins, price entries or series and reports each
// reference to one that is no longer in the collection.
#pragma once

#include "collection/main_data.h"
#include "collection/series_tree.h"

#include <QSet>
#include <QStringList>

// Finds references that point outside the collection. It first gathers the live objects into sets:
// every series in a pre-order walk of the tree, every coin in CoinList, and every price entry in
// PriceList. Coins owned by undo records or held in FakeList go into a second coin set. It then
// checks each pointer held by the other lists against these sets. For each pointer not found, it
// appends a label naming the list it came from, so the same label can appear several times. An
// empty result means every reference is live, which the removal tests expect after each removal.
inline QStringList staleReferences(MainData &data)
{
    QSet<const SeriesNode *> nodes;
    data.Tree.forEachPreOrder([&nodes](SeriesNode *node) { nodes.insert(node); });
    QSet<const tCoinInfo *> coins;
    for (const auto &coin : data.CoinList)
        coins.insert(coin.get());
    QSet<const tCoinInfo *> undoCoins; // coins owned by undo records: alive, though out of CoinList
    for (const auto &record : data.UndoCoinList) {
        if (record->ownedCoin)
            undoCoins.insert(record->ownedCoin.get());
    }
    // FakeList coins sit outside CoinList, so they go into the second set, and the coin() check
    // below accepts them as live.
    for (const auto &coin : data.FakeList)
        undoCoins.insert(coin.get());
    QSet<const tPriceInfo *> entries;
    for (const auto &entry : data.PriceList)
        entries.insert(entry.get());

    QStringList stale;
    // A null pointer counts as no reference and is never reported; the coin and entry helpers
    // below follow the same rule.
    const auto node = [&](const SeriesNode *n, const char *where) {
        if (n && !nodes.contains(n))
            stale << QString::fromLatin1(where);
    };
    // The coin helper accepts coins from CoinList and also coins owned by undo records or
    // FakeList.
    const auto coin = [&](const tCoinInfo *c, const char *where) {
        if (c && !coins.contains(c) && !undoCoins.contains(c))
            stale << QString::fromLatin1(where);
    };
    const auto entry = [&](const tPriceInfo *e, const char *where) {
        if (e && !entries.contains(e))
            stale << QString::fromLatin1(where);
    };
    for (const auto &c : data.CoinList) {
        node(c->Folder, "CoinList folder");
        entry(c->PriceInfo, "CoinList entry");
    }
    // CurrCoinList and BinList are matched against CoinList alone, so a coin that only an undo
    // record owns is reported for these two lists.
    for (const tCoinInfo *c : data.CurrCoinList) {
        if (!coins.contains(c))
            stale << QStringLiteral("CurrCoinList");
    }
    for (const tCoinInfo *c : data.BinList) {
        if (!coins.contains(c))
            stale << QStringLiteral("BinList");
    }
    for (const ReportRecord &record : data.ReportList) {
        if (const auto *c = std::get_if<tCoinInfo *>(&record)) {
            coin(*c, "ReportList coin");
            node((*c)->Folder, "ReportList coin folder");
        } else if (const auto *e = std::get_if<tPriceInfo *>(&record)) {
            entry(*e, "ReportList entry");
        } else if (const auto *s = std::get_if<SeriesNode *>(&record)) {
            node(*s, "ReportList series");
        }
    }
    for (const auto &c : data.FakeList)
        node(c->Folder, "FakeList folder");
    for (const auto &record : data.UndoCoinList) {
        coin(record->CoinInfo, "coin undo coin");
        coin(record->OrgCoin, "coin undo original");
        // The folder is looked up only when the record still holds a coin.
        if (record->CoinInfo)
            node(record->CoinInfo->Folder, "coin undo folder");
    }
    for (const auto &record : data.UndoPriceList) {
        node(record->Folder, "price undo folder");
        entry(record->SourcePriceInfo, "price undo entry");
    }
    // UndoPriceEntry is a single pointer rather than a list, so it is checked once.
    entry(data.UndoPriceEntry, "price snapshot");
    for (const tPriceInfo *e : data.CurrPriceList)
        entry(e, "CurrPriceList");
    for (const SeriesNode *favourite : data.FavoriteList)
        node(favourite, "FavoriteList");
    // specialSeriesReferences yields the addresses of the special-series pointer fields, so each
    // one is dereferenced before the check.
    for (SeriesNode **special : data.specialSeriesReferences())
        node(*special, "special series");
    return stale;
}
