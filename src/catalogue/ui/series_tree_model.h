// The collection's series tree as an item model: an adaptor over the core tree, one column,
// each index pointing at its SeriesNode.
#pragma once

#include "catalogue/series_tree_logic.h"
#include "collection/main_data.h"

#include <QAbstractItemModel>

#include <functional>

class SeriesNode;

class SeriesTreeModel : public QAbstractItemModel, private CollectionListener
{
    Q_OBJECT
public:
    enum Role {
        NodeRole = Qt::UserRole + 1, // the SeriesNode behind the index
        PictureRole,                 // index into the main image list
        SecondLineRole,              // years and entry count
        HasPricesRole,               // the series has loaded price entries
    };

    explicit SeriesTreeModel(MainData &data, QObject *parent = nullptr);
    ~SeriesTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static SeriesNode *nodeAt(const QModelIndex &index);
    QModelIndex indexOf(const SeriesNode *node) const;

    // Price entries were loaded, added or removed: the second lines and the name styles follow.
    void pricesChanged();
    // A node's name, picture or entry count changed.
    void nodeChanged(const SeriesNode *node);
    // Every node's picture changed (the picture set was switched).
    void picturesChanged();

    // Moves a series as the tree's drop does (moveSeries), telling the views. The ancestors on
    // both sides show their new entry counts. False, with nothing changed, for a refused drop.
    bool moveSeries(SeriesNode *dragged, SeriesNode *target, DropPlace place);

    // A new node at the end of `parent`'s children, told to the views as one inserted row.
    SeriesNode *addSeries(SeriesNode *parent, const QString &text);
    // The node with everything below it leaves the tree, told as one removed row before it is
    // freed.
    void removeSeries(SeriesNode *node);
    // The children of `parent` in a new order (their old rows, the new first one first); the
    // views keep their selection and open branches on the moved rows.
    bool reorderChildren(SeriesNode *parent, const std::vector<int> &order);

    // `change` adds, updates or rearranges nodes in place (a merge of country structures); the
    // views lay the tree out again with every index following its node. No node may be freed.
    void changeTree(const std::function<void()> &change);

private:
    // The whole tree is about to be freed or replaced: the model shows nothing and touches no
    // node until the replacement ends; every index is gone then.
    void collectionAboutToBeReplaced() override;
    void collectionReplaced() override;
    void allRowsChanged(const QModelIndex &parent, const QList<int> &roles);

    MainData &m_data;
    SeriesPriceSummary m_prices;
    bool m_detached = false;
};
