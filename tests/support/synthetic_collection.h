// Builds collections of any size with the texts and shapes of a real one.
#pragma once

class MainData;

// Fills `data` (emptied first) with `seriesCount` series under the root and `coinCount` coins
// spread over them. The same seed gives the same collection.
void makeSyntheticCollection(MainData &data, int coinCount, int seriesCount, unsigned seed = 1);
