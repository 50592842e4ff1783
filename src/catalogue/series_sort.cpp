#include "catalogue/series_sort.h"

#include "collection/series_tree.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace {
constexpr qint32 kNoYearAbove = 9999; // a year of 9999 or more is no year for the sort
} // namespace

QHash<qint32, qint32> earliestYears(const std::vector<std::unique_ptr<tPriceInfo>> &priceList,
                                    const QList<qint32> &series)
{
    QHash<qint32, qint32> least;
    least.reserve(series.size());
    for (qint32 number : series)
        least.insert(number, kNoYearAbove);
    for (const auto &entry : priceList) {
        const auto at = least.find(entry->CoinType);
        if (at != least.end() && entry->Year < *at)
            *at = entry->Year;
    }
    for (auto it = least.begin(); it != least.end(); ++it) {
        if (*it == kNoYearAbove)
            *it = 0;
    }
    return least;
}

std::vector<int> sortOrderByDate(const SeriesNode &node, const std::vector<std::unique_ptr<tPriceInfo>> &priceList)
{
    QList<qint32> numbers;
    for (int i = 0; i < node.childCount(); ++i)
        numbers.append(node.child(i)->info.CoinType);
    const QHash<qint32, qint32> years = earliestYears(priceList, numbers);
    std::vector<int> order(std::size_t(node.childCount()));
    std::iota(order.begin(), order.end(), 0);
    // Moving a series before its neighbour only when strictly earlier, until nothing moves, is a
    // stable sort by earliest year.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return years.value(numbers.at(a)) < years.value(numbers.at(b));
    });
    return order;
}

std::vector<int> sortOrderByName(const SeriesNode &node, const QCollator &collator)
{
    std::vector<int> order(std::size_t(node.childCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(node.child(a)->text, node.child(b)->text) < 0; });
    return order;
}

bool changesOrder(const std::vector<int> &order)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] != int(i))
            return true;
    }
    return false;
}
