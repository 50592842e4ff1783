// Builds price lists of any size with the texts and numbers of a real one.
#pragma once

#include "collection/price_lists.h"

// `count` entries of list `listIndex`, spread over its series numbers. The same seed gives the
// same list.
PriceEntries makeSyntheticPriceList(int count, int listIndex, unsigned seed = 1);
