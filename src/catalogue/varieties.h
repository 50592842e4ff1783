// The rules of the varieties page that need no widget: new ids, the viewing order, the entry
// chosen after a removal and where the page's tab goes.
#pragma once

#include "collection/varieties_file.h"

#include <QList>
#include <QString>

// The greatest listed id plus one; 1 for an empty list.
qint32 nextVarietyId(const QList<VarietyItem> &items);
QString newVarietyCaption(qint32 id);

// The items by caption, ignoring case, in the user's language; equal captions keep their order.
QList<VarietyItem> sortedVarieties(const QList<VarietyItem> &items);

// The row chosen once `removedRow` is gone and `remaining` items are left; -1 when none is.
int rowAfterRemoval(int removedRow, int remaining);

// The tab is shown for a series below the root that has a varieties file or while editing.
bool varietiesTabShown(bool belowRoot, bool fileExists, bool editing);
// Its position among all pages, hidden ones counted.
int varietiesTabPosition(bool shown);
