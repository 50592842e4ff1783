// Price entries generated from the rules of a type: one entry per year, mint and variety,
// with sample values per grade.
#pragma once

#include "country_source.h"

#include <memory>
#include <vector>

// The entries of one type, ordered by year, mint and variety. Circulation and proof strikes of
// the same year, mint and variety share one entry, as a collector's coin finds its price by
// those three.
std::vector<std::unique_ptr<tPriceInfo>> expandPrices(const TypeRules &rules);

// A sample price rounded to a step that suits its size (five cents below a dollar, a quarter
// below ten, whole units below a hundred, and so on).
Currency samplePrice(double value);
