#include "output/average_grades.h"

#include "catalogue/coin_valuation.h"
#include "collection/main_data.h"

#include <unordered_map>
#include <vector>

const std::array<int, kGradeCount + 1> GradeNumbers{
    0,                                                               // no grade
    4,  8,  12, 15, 20, 30, 40, 45, 50, 53, 55, 58, 60, 61, 62, 63, // 0 to 15
    64, 65, 66, 67, 68, 69, 70,                                     // 16 to 22
    60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70,                     // proofs, 23 to 33
};

int gradeNumber(qint32 grade)
{
    if (grade < -1 || grade >= kGradeCount)
        return 0;
    return GradeNumbers[static_cast<std::size_t>(grade + 1)];
}

void AverageGradeCache::reset()
{
    StoreAverageBSCoin = -1;
    StoreAverageTopBSCoin = -1;
    StoreAveragePFCoin = -1;
    StoreAverageTopPFCoin = -1;
}

namespace {

bool qualifies(const tCoinInfo &coin, qint32 coinType, bool proof)
{
    return coin.CoinType == coinType && coin.Have > 0 && (coin.Grade >= kFirstProofGrade) == proof;
}

// The cached value when it is of this series; otherwise `compute`'s, kept for the next call.
template <typename Compute>
double cached(qint32 &series, double &value, qint32 coinType, Compute &&compute)
{
    if (series == coinType)
        return value;
    value = compute();
    series = coinType;
    return value;
}

template <typename Visit>
void forEachCoin(const MainData &data, const std::vector<const tCoinInfo *> *seriesCoins, Visit &&visit)
{
    if (seriesCoins) {
        for (const tCoinInfo *coin : *seriesCoins)
            visit(coin);
        return;
    }
    for (const auto &coin : data.CoinList)
        visit(coin.get());
}

} // namespace

double GetAverageGrade(const MainData &data, AverageGradeCache &cache, qint32 coinType, bool proof,
                       const std::vector<const tCoinInfo *> *seriesCoins)
{
    qint32 &series = proof ? cache.StoreAveragePFCoin : cache.StoreAverageBSCoin;
    double &value = proof ? cache.StoreAveragePFGrade : cache.StoreAverageBSGrade;
    return cached(series, value, coinType, [&] {
        double grades = 0;
        double pieces = 0;
        forEachCoin(data, seriesCoins, [&](const tCoinInfo *coin) {
            if (!qualifies(*coin, coinType, proof))
                return;
            grades += double(gradeNumber(coin->Grade)) * coin->Have;
            pieces += coin->Have;
        });
        return pieces > 0 ? grades / pieces : 0.0;
    });
}

double GetAverageTopGrade(const MainData &data, AverageGradeCache &cache, qint32 coinType, bool proof,
                          const std::vector<const tCoinInfo *> *seriesCoins)
{
    qint32 &series = proof ? cache.StoreAverageTopPFCoin : cache.StoreAverageTopBSCoin;
    double &value = proof ? cache.StoreAverageTopPFGrade : cache.StoreAverageTopBSGrade;
    return cached(series, value, coinType, [&] {
        // The highest grade held of each entry met; -1 until a graded coin raises it. Kept
        // apart from the entries, so no other run's marks are disturbed.
        std::unordered_map<const tPriceInfo *, qint32> topGrade;
        std::vector<const tPriceInfo *> order;
        forEachCoin(data, seriesCoins, [&](const tCoinInfo *coin) {
            if (!qualifies(*coin, coinType, proof))
                return;
            Currency unused;
            const tPriceInfo *entry = GetCoinValue(data, coin, unused, false, true);
            if (!entry)
                return;
            const auto [place, added] = topGrade.try_emplace(entry, -1);
            if (added)
                order.push_back(entry);
            if (coin->Grade > place->second)
                place->second = coin->Grade;
        });
        double grades = 0;
        int entries = 0;
        for (const tPriceInfo *entry : order) {
            const qint32 top = topGrade[entry];
            if (top < 0)
                continue;
            grades += gradeNumber(top);
            ++entries;
        }
        return entries > 0 ? grades / entries : 0.0;
    });
}
