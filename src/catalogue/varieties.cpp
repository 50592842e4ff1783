#include "catalogue/varieties.h"

#include <QCollator>

#include <algorithm>

namespace {
constexpr int kShownTabPosition = 2;
constexpr int kHiddenTabPosition = 5;
} // namespace

qint32 nextVarietyId(const QList<VarietyItem> &items)
{
    qint32 greatest = 0;
    for (const VarietyItem &item : items)
        greatest = std::max(greatest, item.id);
    return greatest + 1;
}

QString newVarietyCaption(qint32 id)
{
    return QStringLiteral("<New Image>") + QString::number(id);
}

QList<VarietyItem> sortedVarieties(const QList<VarietyItem> &items)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<VarietyItem> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](const VarietyItem &a, const VarietyItem &b) {
        return collator.compare(a.caption, b.caption) < 0;
    });
    return sorted;
}

int rowAfterRemoval(int removedRow, int remaining)
{
    if (remaining <= 0)
        return -1;
    return std::min(removedRow, remaining - 1);
}

bool varietiesTabShown(bool belowRoot, bool fileExists, bool editing)
{
    return belowRoot && (fileExists || editing);
}

int varietiesTabPosition(bool shown)
{
    return shown ? kShownTabPosition : kHiddenTabPosition;
}
