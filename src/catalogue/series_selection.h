// What selecting a series makes current for the pages: its grade titles, its price entries and
// the coins that the view boxes let through.
#pragma once

#include "collection/records.h"

class MainData;

// CurrGradeList: the series' scale and kind (bank notes for the paper-money shape), every title
// that is not blank, trimmed, with its grade. A scale without any title gives the built-in one.
void fillCurrGradeList(MainData &data, const tnodeinfo &series);

// CurrPriceList: every loaded entry with the series' number, in PriceList order.
void fillCurrPriceList(MainData &data, qint32 coinType);

// The Have, Need, Sell and Sold boxes of the coins page.
struct CoinViewBoxes {
    bool have = true;
    bool need = true;
    bool sell = true;
    bool sold = true;
};

// A coin is shown when a ticked box has a count above 0, or when it has no count at all.
bool passesViewBoxes(const tCoinInfo &coin, const CoinViewBoxes &boxes);

// CurrCoinList: the coins of the series in CoinList order, each shown when a ticked box has a
// count above 0 or when it has no count at all. Returns how many coins were hidden.
int fillCurrCoinList(MainData &data, qint32 coinType, const CoinViewBoxes &boxes);
