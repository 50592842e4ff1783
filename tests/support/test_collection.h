// Small hand-made collections for the tests: series, price entries and coins in one line each.
#pragma once

#include "collection/main_data.h"
#include "collection/series_tree.h"

#include <memory>

// The root series "Entire Collection", number 1.
inline SeriesNode *addRootSeries(MainData &data)
{
    SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
    root->info.CoinType = 1;
    return root;
}

// A series named `name` with the series number `number`, last under `parent`.
inline SeriesNode *addSeries(MainData &data, SeriesNode *parent, const QString &name, qint32 number)
{
    SeriesNode *series = data.Tree.addNode(parent, name);
    series->info.CoinType = number;
    return series;
}

// A price entry of the series numbered `number`, unpriced.
inline tPriceInfo *addPriceEntry(MainData &data, qint32 number, qint32 year, const QString &mint = {},
                                 const QString &gm = {})
{
    auto entry = std::make_unique<tPriceInfo>();
    entry->CoinType = number;
    entry->Year = year;
    entry->Mint = mint;
    entry->GM = gm;
    data.PriceList.push_back(std::move(entry));
    return data.PriceList.back().get();
}

// A coin held once in `series` and counted in its entries (and its parents').
inline tCoinInfo *addHeldCoin(MainData &data, SeriesNode *series, qint32 year, const QString &mint,
                              qint32 inventory)
{
    auto coin = std::make_unique<tCoinInfo>();
    coin->CoinType = series->info.CoinType;
    coin->Folder = series;
    coin->Year = year;
    coin->Mint = mint;
    coin->Inventory = inventory;
    coin->Have = 1;
    addToEntryCount(series, 1);
    data.CoinList.push_back(std::move(coin));
    return data.CoinList.back().get();
}
