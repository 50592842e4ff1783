// Favourite series: the flag per series and the Favorites menu built from it.
#pragma once

#include <QList>
#include <QString>

class SeriesNode;
class SeriesTree;

// Every favourite series in tree pre-order.
QList<SeriesNode *> favoriteSeries(const SeriesTree &tree);
// A favourite's menu caption: its name, trimmed, with each "&" shown as itself.
QString favoriteCaption(const SeriesNode &node);
