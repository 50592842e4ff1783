// Which picture of the main image list a series node shows. One table for every place that sets
// a node's picture: loading a collection, merging country structures, pasting, moving, expanding
// and collapsing, and switching the alternate picture set.
#pragma once

#include "collection/records.h"

class SeriesNode;
class SeriesTree;

namespace SeriesCodes {
inline constexpr qint32 FirstUserSeries = 5000000; // series the user made are numbered from here
inline constexpr quint8 PaperMoneyShape = 5;
} // namespace SeriesCodes

// Where a node stands, as far as its picture goes.
enum class SeriesPlace {
    Root,   // a node without a parent
    Branch, // a node with sub-series
    Leaf,   // a node without sub-series
};

// The picture for a node in `place`; `expanded` matters for a branch only.
int SeriesPicture(SeriesPlace place, bool expanded, const tnodeinfo &info, bool alternate);

// The place the node itself is in: no parent, sub-series, or neither.
SeriesPlace seriesPlace(const SeriesNode &node);
int SeriesPicture(const SeriesNode &node, bool alternate);

// Sets the picture and the selected-state picture (always the same). Loaders that know a
// node's place before its children exist pass it; everyone else lets the node tell.
void setSeriesPicture(SeriesNode &node, SeriesPlace place, bool alternate);
void setSeriesPicture(SeriesNode &node, bool alternate);

// Every node of the tree, after the picture set changed.
void setAllSeriesPictures(const SeriesTree &tree, bool alternate);
