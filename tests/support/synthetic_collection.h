// Builds collections of any size with the texts and shapes of a real one.
#pragma once

class MainData;

// What a synthetic collection holds. Texts are drawn from pools as varied as a real
// collector's: storage places, graders and mints are typed with varying case, notes have
// realistic lengths and are mostly distinct.
struct SyntheticShape {
    int coinCount = 100000;
    int seriesCount = 2000;        // the root, countries and their series
    int largestSeriesCoins = 0;    // coins of one series of their own; 0 spreads every coin
    int storagePlaces = 7000;      // distinct storage places, case aside
    unsigned seed = 1;
};

// The collection the benchmarks time: 100,000 coins in about 2,000 series, one of them
// holding 20,000 coins, about 7,000 distinct storage places.
SyntheticShape realisticCollectionShape();
// The same collection grown or shrunk to `coinCount` coins: series, the large series and the
// storage places (at most 20,000) in the same proportion to the coins (the shape above at
// 100,000).
SyntheticShape realisticCollectionShape(int coinCount);

// Fills `data` (emptied first) as `shape` says. The same shape gives the same collection.
void makeSyntheticCollection(MainData &data, const SyntheticShape &shape);

// Fills `data` (emptied first) with `seriesCount` series under the root and `coinCount` coins
// spread over them. The same seed gives the same collection.
void makeSyntheticCollection(MainData &data, int coinCount, int seriesCount, unsigned seed = 1);

// The series holding the most coins of `data` (the large series of a realistic collection).
class SeriesNode;
SeriesNode *largestSyntheticSeries(const MainData &data);
