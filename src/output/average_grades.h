// Average grades of the coins held in one series, as the report fields compare a coin with
// them: the Have-weighted mean grade, and the mean of the best grade held of each price entry.
// Each kind keeps the last series asked for, so the records of one series cost one pass.
#pragma once

#include "collection/records.h"

#include <array>
#include <vector>

class MainData;

// The numeric grade (the 1 to 70 scale) of each grade index -1 to 33, stored at grade + 1.
extern const std::array<int, kGradeCount + 1> GradeNumbers;
// GradeNumbers of a grade index; 0 for an index outside -1 to 33.
int gradeNumber(qint32 grade);

// Grade indexes from this one up are proofs.
constexpr qint32 kFirstProofGrade = 23;

// The last value of each kind and the series number it belongs to; -1: none.
struct AverageGradeCache {
    double StoreAverageBSGrade = 0;
    double StoreAverageTopBSGrade = 0;
    double StoreAveragePFGrade = 0;
    double StoreAverageTopPFGrade = 0;
    qint32 StoreAverageBSCoin = -1;
    qint32 StoreAverageTopBSCoin = -1;
    qint32 StoreAveragePFCoin = -1;
    qint32 StoreAverageTopPFCoin = -1;

    // Forgets every value: each report preparation starts from the coins as they are then.
    void reset();
};

// Both count the coins of CoinList with this series number and Have above 0 whose grade is a
// proof grade exactly when `proof` is set (a coin without grade counts as a business strike
// of grade number 0); 0 when no coin counts.
// The Have-weighted mean grade number of those coins.
// `seriesCoins`, when given, are the coins of CoinList with that series number in list order: a
// report that holds such an index need not walk the whole list per series.
double GetAverageGrade(const MainData &data, AverageGradeCache &cache, qint32 coinType, bool proof,
                       const std::vector<const tCoinInfo *> *seriesCoins = nullptr);
// The mean over the price entries those coins are of (found as a plain lookup, the grade
// modifier not compared) of the grade number of the highest grade held of each; an entry whose
// coins are all without grade does not count.
double GetAverageTopGrade(const MainData &data, AverageGradeCache &cache, qint32 coinType, bool proof,
                          const std::vector<const tCoinInfo *> *seriesCoins = nullptr);
