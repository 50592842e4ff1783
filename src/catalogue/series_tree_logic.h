// The series tree's rules apart from any widget: the second line of a node, which drops are
// allowed, moving a series with its entry counts, and the text helpers of menus and counts.
#pragma once

#include "collection/records.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class SeriesNode;

// What the loaded price entries of one series say about it.
struct SeriesYears {
    qint32 first = 0; // the least year above 0; 0 when there is none
    qint32 last = 0;  // the greatest year of any entry
    int entries = 0;
};

// The years and entry counts of every series with loaded price entries, gathered in one pass
// over the price list, so drawing a node never walks the list.
class SeriesPriceSummary
{
public:
    void rebuild(const std::vector<std::unique_ptr<tPriceInfo>> &priceList);
    // Empty years for a series without entries.
    SeriesYears years(qint32 coinType) const { return m_years.value(coinType); }

private:
    QHash<qint32, SeriesYears> m_years;
};

// The node's second line: the year range of its price entries, then its entry count.
QString seriesSecondLine(const SeriesYears &years, qint32 entryCount, qint32 currentYear);

enum class DropPlace { Before, After, Under };

// Whether `dragged` may be dropped on `target`: there must be a target, and neither it nor any
// series above it may carry the dragged series' number. A node without a parent never moves.
bool canDropSeries(const SeriesNode *dragged, const SeriesNode *target);

// A drop on a node without a parent always goes under it; elsewhere the user is asked.
bool dropNeedsQuestion(const SeriesNode &target);

// The parent and row a drop leads to, the row counted before the dragged node is taken out.
// No parent when the place does not exist (before or after a node without a parent).
struct SeriesDestination {
    SeriesNode *parent = nullptr;
    int row = 0;
};
SeriesDestination dropDestination(const SeriesNode &target, DropPlace place);

// Moves `dragged` with everything below it. Its entry count leaves the old ancestors and joins
// the new ones; the old and the new parent get their pictures again, and an old parent left
// without sub-series is no longer open. False, with nothing changed, for a refused drop.
bool moveSeries(SeriesNode &dragged, SeriesNode &target, DropPlace place, bool alternate);

// The largest size from `start` down to `floor` for which `fits` holds; `floor` when none does.
int largestFittingSize(int start, int floor, const std::function<bool(int)> &fits);

// A series or country name shown literally as a menu caption.
QString EscapeAmpersands(const QString &text);
