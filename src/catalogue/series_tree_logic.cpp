#include "catalogue/series_tree_logic.h"

#include "collection/series_pictures.h"
#include "collection/series_tree.h"

#include <algorithm>

void SeriesPriceSummary::rebuild(const std::vector<std::unique_ptr<tPriceInfo>> &priceList)
{
    m_years.clear();
    for (const auto &entry : priceList) {
        SeriesYears &years = m_years[entry->CoinType];
        if (years.entries == 0 || entry->Year > years.last)
            years.last = entry->Year;
        if (entry->Year > 0 && (years.first == 0 || entry->Year < years.first))
            years.first = entry->Year;
        ++years.entries;
    }
}

QString seriesSecondLine(const SeriesYears &years, qint32 entryCount, qint32 currentYear)
{
    QString line;
    if (years.first > 0) {
        if (years.first >= years.last)
            line = QStringLiteral("(%1) ").arg(years.first);
        else if (years.last == currentYear)
            line = QStringLiteral("(%1-) ").arg(years.first); // still being issued
        else
            line = QStringLiteral("(%1-%2) ").arg(years.first).arg(years.last);
    }
    if (entryCount == 1)
        line += QStringLiteral("1 entry");
    else
        line += QString::number(entryCount) + QStringLiteral(" entries");
    return line;
}

bool canDropSeries(const SeriesNode *dragged, const SeriesNode *target)
{
    // The root holds every series, so it has nowhere to go. A second node without a parent
    // (a series whose parent a file never named) stays where it is as well: there is no
    // place beside it to take it from or put it back to.
    if (!dragged || !target || !dragged->parent())
        return false;
    const qint32 number = dragged->info.CoinType;
    for (const SeriesNode *p = target; p; p = p->parent()) {
        if (p->info.CoinType == number)
            return false;
    }
    return true;
}

bool dropNeedsQuestion(const SeriesNode &target)
{
    return target.parent() != nullptr;
}

SeriesDestination dropDestination(const SeriesNode &target, DropPlace place)
{
    switch (place) {
    case DropPlace::Before:
        return {target.parent(), target.row()};
    case DropPlace::After:
        // Before the next sibling, or after the last one: the same row either way.
        return {target.parent(), target.row() + 1};
    case DropPlace::Under:
        return {const_cast<SeriesNode *>(&target), target.childCount()};
    }
    return {};
}

bool moveSeries(SeriesNode &dragged, SeriesNode &target, DropPlace place, bool alternate)
{
    if (!canDropSeries(&dragged, &target))
        return false;
    const SeriesDestination to = dropDestination(target, place);
    if (!to.parent)
        return false;

    SeriesNode *oldParent = dragged.parent();
    const int entries = dragged.info.EntryCount;
    addToEntryCount(oldParent, -entries);
    int row = to.row;
    if (oldParent == to.parent && dragged.row() < row)
        --row; // the dragged node no longer sits before the destination
    std::unique_ptr<SeriesNode> moving = oldParent->takeChild(dragged.row());
    to.parent->insertChild(row, std::move(moving));
    addToEntryCount(to.parent, entries);

    if (!oldParent->hasChildren())
        oldParent->expanded = false;
    setSeriesPicture(*oldParent, alternate);
    setSeriesPicture(*to.parent, alternate);
    return true;
}

int largestFittingSize(int start, int floor, const std::function<bool(int)> &fits)
{
    int size = start;
    while (size > floor && !fits(size))
        --size;
    return std::max(size, floor);
}

QString EscapeAmpersands(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}
