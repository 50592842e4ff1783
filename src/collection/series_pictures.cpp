/*
 * Picks a node's index in the main image list from its place, expansion, series number and shape.
 * The node overloads read the place from the node's parent and children, and the setters store the
 * result in both imageIndex and selectedIndex.
 */
#include "collection/series_pictures.h"

#include "collection/series_tree.h"

namespace {

// Indexes of the main image list.
enum : int {
    Leaf = 0,
    Open = 1,
    Root = 2,
    Closed = 10,
    UserLeaf = 14,
    UserOpen = 15,
    UserClosed = 16,
    AltRoot = 28,
    AltOpen = 29,
    AltClosed = 30,
    AltLeaf = 31,
    AltUserLeaf = 32,
    AltBankNote = 55,
};

} // namespace

int SeriesPicture(SeriesPlace place, bool expanded, const tnodeinfo &info, bool alternate)
{
    // Numbers from 5,000,000 up mark series the user made.
    const bool user = info.CoinType >= SeriesCodes::FirstUserSeries;
    switch (place) {
    case SeriesPlace::Root:
        // A root ignores both expansion and the user mark.
        return alternate ? AltRoot : Root;
    case SeriesPlace::Branch:
        // In the alternate set a branch shows the same picture for user and shipped series.
        if (alternate)
            return expanded ? AltOpen : AltClosed;
        if (user)
            return expanded ? UserOpen : UserClosed;
        return expanded ? Open : Closed;
    case SeriesPlace::Leaf:
        break;
    }
    if (!alternate)
        return user ? UserLeaf : Leaf;
    // The bank-note picture goes by shape alone, whatever the number.
    if (info.CoinShape == SeriesCodes::PaperMoneyShape)
        return AltBankNote;
    return user ? AltUserLeaf : AltLeaf;
}

SeriesPlace seriesPlace(const SeriesNode &node)
{
    // Top-level nodes report no parent, so each counts as a root even when it has sub-series.
    if (!node.parent())
        return SeriesPlace::Root;
    return node.hasChildren() ? SeriesPlace::Branch : SeriesPlace::Leaf;
}

int SeriesPicture(const SeriesNode &node, bool alternate)
{
    return SeriesPicture(seriesPlace(node), node.expanded, node.info, alternate);
}

void setSeriesPicture(SeriesNode &node, SeriesPlace place, bool alternate)
{
    node.imageIndex = SeriesPicture(place, node.expanded, node.info, alternate);
    node.selectedIndex = node.imageIndex;
}

void setSeriesPicture(SeriesNode &node, bool alternate)
{
    setSeriesPicture(node, seriesPlace(node), alternate);
}

void setAllSeriesPictures(const SeriesTree &tree, bool alternate)
{
    // Each node's place is read from its children at the time of the call.
    tree.forEachPreOrder([alternate](SeriesNode *node) { setSeriesPicture(*node, alternate); });
}
