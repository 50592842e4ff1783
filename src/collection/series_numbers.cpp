/*
 * Gives series the user makes numbers that no node of the tree holds: up to 64 random draws, each
 * checked against the tree, then the lowest free number from 5,000,000 up.
 */
#include "collection/series_numbers.h"

#include "collection/series_tree.h"

#include <QSet>

namespace {
// Past this many draws in use (only a scripted draw gets there) the lowest free number is taken.
constexpr int kDrawAttempts = 64;
} // namespace

SeriesNumberGenerator::SeriesNumberGenerator()
    : m_engine(std::random_device{}())
{
}

qint32 SeriesNumberGenerator::draw(qint32 bound)
{
    if (bound <= 0)
        return 0;
    if (m_draw) {
        const qint32 value = m_draw(bound);
        // A set draw that returns a number outside 0 to bound - 1 is read as 0.
        return value >= 0 && value < bound ? value : 0;
    }
    return std::uniform_int_distribution<qint32>(0, bound - 1)(m_engine);
}

qint32 NewSeriesNumber(const SeriesTree &tree, SeriesNumberGenerator &generator)
{
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        // A draw of 1,234 gives 5,001,234; each check walks the whole tree.
        const qint32 number = kFirstNewSeriesNumber + generator.draw(kNewSeriesNumberRange);
        if (!tree.findByCoinType(number))
            return number;
    }
    QSet<qint32> held;
    tree.forEachPreOrder([&held](SeriesNode *node) { held.insert(node->info.CoinType); });
    qint32 number = kFirstNewSeriesNumber;
    while (held.contains(number))
        ++number;
    return number;
}
