// The value of a coin: its price entry in the loaded price lists, the entry's amount for the
// coin's grade or what a value code stands for, or the price the owner locked.
#pragma once

#include "foundation/currency.h"
#include "collection/price_index.h"
#include "collection/records.h"

#include <array>
#include <span>

class MainData;

// Face values of the series' face value codes 1 to 19, in two-hundredths of a dollar.
inline constexpr std::array<qint32, 19> FaceValueTable{1,   2,   4,   6,    10,   20,   40,    50,    100,  200,
                                                        500, 600, 800, 1000, 2000, 4000, 5000, 10000, 20000};
// The face value of a code as money; 0 for a code outside 1 to 19.
Currency faceAmount(qint32 faceValueCode);

// The coin's value into Value and its price entry: the first entry of CurrPriceList (or of
// PriceList) with its series number, year, mint, variety and, unless DumbGet, grade modifier.
// A locked coin is worth its locked price whether or not an entry is found; a plain lookup
// (DumbGet) of an unlocked coin gives 0.
tPriceInfo *GetCoinValue(const MainData &data, const tCoinInfo *MyCoinInfo, Currency &Value,
                         bool CurrPriceListOnly, bool DumbGet);
// Asks for what GetCoinValue() of the whole price list will read of the index and the entry at
// `step`, the entry's amount for the coin's grade included (see PriceIndex::warm): a run of
// coins valued together is warmed step by step first.
void warmCoinValue(const MainData &data, const tCoinInfo &coin, PriceIndex::Step step);
// Warms the value of each coin of `run` (`coinOf` gives its record) step by step, each step for
// all of them, so that their waits for memory overlap.
template <typename Run, typename CoinOf>
void warmCoinValues(const MainData &data, const Run &run, CoinOf &&coinOf)
{
    for (const PriceIndex::Step step : {PriceIndex::Step::Place, PriceIndex::Step::Slots, PriceIndex::Step::Entries})
        for (const auto &item : run)
            warmCoinValue(data, coinOf(item), step);
}
// The value of a coin from the given entry (none: only a locked price counts).
Currency CoinAndPriceToVaue(const MainData &data, const tPriceInfo *PriceInfo, const tCoinInfo *CoinInfo);
// What the entry's metal content is worth at today's spot price; 0 without content, for a
// metal without a spot price or while its price is not set.
Currency meltAmount(const MainData &data, const tPriceInfo &entry);
// The first entry of PriceList matching the coin in every key, the grade modifier included.
tPriceInfo *GetPriceObject(const MainData &data, const tCoinInfo *MyCoinInfo);

// The amount of one grade of an entry, a split code estimated between the priced grades
// around it. FaceAmount is the face value of the coin's series, which "Face value" stands for.
Currency EstimateSplitPrice(const std::array<Currency, kGradeCount> &Values, int Grade, Currency FaceAmount);
// The nearest grade at or below (at or above) Start holding a price or the face value code;
// -1 when there is none.
int PrevPricedGrade(const std::array<Currency, kGradeCount> &Values, int Start);
int NextPricedGrade(const std::array<Currency, kGradeCount> &Values, int Start);
// Run: a priced amount, the split codes of the grades between, a priced amount. The estimate
// at position K; 0 for each split grade when the codes leave the run without a solution.
Currency SolveSplitPrices(std::span<const Currency> Run, int K);
