// Putting the sub-series of a series in order, by name or by the earliest year of their price
// entries. The orders are computed apart from the tree, which is then rearranged in one step.
#pragma once

#include "collection/records.h"

#include <QHash>

#include <memory>
#include <vector>

class QCollator;
class SeriesNode;

// The earliest year of each series among the given ones: the least year below 9999 of its
// loaded entries, 0 when it has none. One pass over the price list.
QHash<qint32, qint32> earliestYears(const std::vector<std::unique_ptr<tPriceInfo>> &priceList,
                                    const QList<qint32> &series);

// The old rows of the node's children in their new order: series without entries first, then
// by earliest year; equal years keep their order.
std::vector<int> sortOrderByDate(const SeriesNode &node, const std::vector<std::unique_ptr<tPriceInfo>> &priceList);
// The old rows of the node's children in the alphabetical order of their names; equal names keep
// their order.
std::vector<int> sortOrderByName(const SeriesNode &node, const QCollator &collator);

// Whether an order moves anything.
bool changesOrder(const std::vector<int> &order);
