#include "catalogue/favorites.h"

#include "catalogue/series_tree_logic.h"
#include "collection/series_tree.h"

QList<SeriesNode *> favoriteSeries(const SeriesTree &tree)
{
    QList<SeriesNode *> favorites;
    tree.forEachPreOrder([&favorites](SeriesNode *node) {
        if (node->info.Favorite)
            favorites.append(node);
    });
    return favorites;
}

QString favoriteCaption(const SeriesNode &node)
{
    return EscapeAmpersands(node.text).trimmed();
}
