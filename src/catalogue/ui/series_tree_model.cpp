/*
 * Presents MainData's series tree to Qt views as a one-column model. Each index carries a
 * SeriesNode pointer, and each row is the node's own position among its siblings. The model
 * listens to the collection: between collectionAboutToBeReplaced and collectionReplaced it is
 * detached, and every query returns nothing, so no view reaches a node being freed. Its mutating
 * methods wrap the tree's own operations in the matching begin/end or layout signals. A price
 * summary, rebuilt whenever prices or the tree change, feeds the second line and the italic style.
 */
#include "catalogue/ui/series_tree_model.h"

#include "collection/ebook_library.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"

SeriesTreeModel::SeriesTreeModel(MainData &data, QObject *parent)
    : QAbstractItemModel(parent)
    , m_data(data)
{
    m_prices.rebuild(m_data.PriceList);
    // Registered here and removed in the destructor, so the collection stops calling the model
    // before it is destroyed.
    m_data.addCollectionListener(this);
}

SeriesTreeModel::~SeriesTreeModel()
{
    m_data.removeCollectionListener(this);
}

SeriesNode *SeriesTreeModel::nodeAt(const QModelIndex &index)
{
    return index.isValid() ? static_cast<SeriesNode *>(index.internalPointer()) : nullptr;
}

QModelIndex SeriesTreeModel::indexOf(const SeriesNode *node) const
{
    // The node's own row() becomes the index row. A null node is the invisible root.
    return node ? createIndex(node->row(), 0, const_cast<SeriesNode *>(node)) : QModelIndex();
}

QModelIndex SeriesTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (m_detached || column != 0 || row < 0)
        return {};
    const SeriesNode *owner = nodeAt(parent);
    if (owner) {
        if (row >= owner->childCount())
            return {};
        return createIndex(row, 0, owner->child(row));
    }
    // Only the invisible root lists the top-level nodes. A valid parent with no node behind it has
    // no children.
    if (parent.isValid() || row >= m_data.Tree.topLevelCount())
        return {};
    return createIndex(row, 0, m_data.Tree.topLevel(row));
}

QModelIndex SeriesTreeModel::parent(const QModelIndex &child) const
{
    const SeriesNode *node = m_detached ? nullptr : nodeAt(child);
    return node ? indexOf(node->parent()) : QModelIndex();
}

int SeriesTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    if (m_detached || parent.column() > 0)
        return 0;
    const SeriesNode *node = nodeAt(parent);
    return node ? node->childCount() : m_data.Tree.topLevelCount();
}

int SeriesTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool SeriesTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant SeriesTreeModel::data(const QModelIndex &index, int role) const
{
    const SeriesNode *node = m_detached ? nullptr : nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->text;
    case NodeRole:
        // The node pointer is wrapped as void* for code that needs the node behind an index.
        return QVariant::fromValue(static_cast<void *>(const_cast<SeriesNode *>(node)));
    case PictureRole:
        return EbookNodeIcon(m_data, *node); // the eBook marks while a book is indicated
    case SecondLineRole:
        return seriesSecondLine(m_prices.years(node->info.CoinType), node->info.EntryCount, m_data.CurrYear);
    case HasPricesRole:
        // True when the summary for the node's CoinType has at least one entry. Otherwise the
        // delegate draws the name in italic.
        return m_prices.years(node->info.CoinType).entries > 0;
    default:
        return {};
    }
}

void SeriesTreeModel::collectionAboutToBeReplaced()
{
    // Guards against a second begin before the first reset has ended.
    if (m_detached)
        return;
    beginResetModel();
    m_detached = true;
}

void SeriesTreeModel::collectionReplaced()
{
    if (!m_detached)
        return;
    m_detached = false;
    // Prices are summarised for the new collection before endResetModel, so views re-reading rows
    // see them.
    m_prices.rebuild(m_data.PriceList);
    endResetModel();
}

void SeriesTreeModel::pricesChanged()
{
    m_prices.rebuild(m_data.PriceList);
    // Only the two price-derived roles change; the structure and the names stay the same.
    allRowsChanged({}, {SecondLineRole, HasPricesRole});
}

void SeriesTreeModel::nodeChanged(const SeriesNode *node)
{
    const QModelIndex at = indexOf(node);
    // A null node, the root, sends nothing.
    if (at.isValid())
        emit dataChanged(at, at);
}

void SeriesTreeModel::picturesChanged()
{
    allRowsChanged({}, {PictureRole});
}

void SeriesTreeModel::allRowsChanged(const QModelIndex &parent, const QList<int> &roles)
{
    // One signal per group of siblings, walked without recursion.
    QList<QModelIndex> pending{parent};
    while (!pending.isEmpty()) {
        // Walks depth-first from a stack, one signal per sibling group: three top-level rows, one
        // of which has two children, send two signals.
        const QModelIndex owner = pending.takeLast();
        const int rows = rowCount(owner);
        if (rows == 0)
            continue;
        emit dataChanged(index(0, 0, owner), index(rows - 1, 0, owner), roles);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = index(row, 0, owner);
            // Only branches are pushed, so leaves never produce an empty group.
            if (nodeAt(child)->hasChildren())
                pending.append(child);
        }
    }
}

bool SeriesTreeModel::moveSeries(SeriesNode *dragged, SeriesNode *target, DropPlace place)
{
    if (!dragged || !target || !canDropSeries(dragged, target))
        return false;
    const SeriesDestination to = dropDestination(*target, place);
    if (!to.parent)
        return false;
    SeriesNode *oldParent = dragged->parent();
    const int from = dragged->row();
    // A node dropped where it already is moves nowhere; its counts and pictures stay right.
    const bool stays = oldParent == to.parent && (to.row == from || to.row == from + 1);
    // beginMoveRows refuses a move to the same place (a destination row equal to the source or one
    // past it), so such a move skips the signals while the tree operation still runs.
    if (!stays)
        beginMoveRows(indexOf(oldParent), from, from, indexOf(to.parent), to.row);
    ::moveSeries(*dragged, *target, place, m_data.Alternate);
    if (!stays)
        endMoveRows();

    // Every ancestor of the old parent and of the new parent is refreshed so their entry counts
    // update. Ancestors they share are told twice.
    for (const SeriesNode *p = oldParent; p; p = p->parent())
        nodeChanged(p);
    for (const SeriesNode *p = to.parent; p; p = p->parent())
        nodeChanged(p);
    return true;
}

SeriesNode *SeriesTreeModel::addSeries(SeriesNode *parent, const QString &text)
{
    // The new row is the end of the siblings, counted before the node is added.
    const int row = parent ? parent->childCount() : m_data.Tree.topLevelCount();
    beginInsertRows(indexOf(parent), row, row);
    SeriesNode *made = m_data.Tree.addNode(parent, text);
    endInsertRows();
    if (parent)
        nodeChanged(parent);
    return made;
}

void SeriesTreeModel::removeSeries(SeriesNode *node)
{
    if (!node)
        return;
    SeriesNode *parent = node->parent();
    // The removal is announced before deleteNode, while the node and its row still exist for the
    // views.
    beginRemoveRows(indexOf(parent), node->row(), node->row());
    m_data.Tree.deleteNode(node);
    endRemoveRows();
}

bool SeriesTreeModel::reorderChildren(SeriesNode *parent, const std::vector<int> &order)
{
    // Refused, with no signals sent, unless order has exactly one entry per child.
    if (!parent || order.size() != std::size_t(parent->childCount()))
        return false;
    const QModelIndex owner = indexOf(parent);
    emit layoutAboutToBeChanged({QPersistentModelIndex(owner)}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes below the moved rows keep their rows; only the moved rows change.
    const QModelIndexList persistent = persistentIndexList();
    QList<QPair<QModelIndex, SeriesNode *>> moved;
    // Each persistent index on one of parent's own children is remembered together with its node.
    for (const QModelIndex &index : persistent) {
        if (index.isValid() && nodeAt(index)->parent() == parent)
            moved.append({index, nodeAt(index)});
    }
    const bool done = parent->reorderChildren(order);
    for (const auto &[index, node] : moved)
        changePersistentIndex(index, indexOf(node));
    emit layoutChanged({QPersistentModelIndex(owner)}, QAbstractItemModel::VerticalSortHint);
    return done;
}

void SeriesTreeModel::changeTree(const std::function<void()> &change)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList persistent = persistentIndexList();
    QList<SeriesNode *> nodes;
    nodes.reserve(persistent.size());
    // The node behind each persistent index is recorded before the change. An invalid index
    // records null and stays invalid afterwards.
    for (const QModelIndex &index : persistent)
        nodes.append(nodeAt(index));
    change();
    for (qsizetype i = 0; i < persistent.size(); ++i)
        changePersistentIndex(persistent.at(i), indexOf(nodes.at(i)));
    // The summary is rebuilt after the change, before the views re-read rows on layoutChanged.
    m_prices.rebuild(m_data.PriceList);
    emit layoutChanged();
}
