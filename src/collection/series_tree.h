// The series tree of a collection: folders of countries, denominations and types.
// A node owns its data and its children; coins point at the node of their series.
#pragma once

#include "collection/records.h"

#include <functional>
#include <memory>
#include <vector>

class SeriesNode
{
public:
    SeriesNode() = default;
    ~SeriesNode();
    SeriesNode(const SeriesNode &) = delete;
    SeriesNode &operator=(const SeriesNode &) = delete;

    QString text;    // the series name
    tnodeinfo info;  // owned with the node
    int imageIndex = 0;
    int selectedIndex = 0;
    bool expanded = false;

    SeriesNode *parent() const { return m_parent; } // nullptr for a top-level node
    int row() const { return m_row; }                // position among its siblings
    int childCount() const { return static_cast<int>(m_children.size()); }
    SeriesNode *child(int row) const { return m_children[static_cast<std::size_t>(row)].get(); }
    bool hasChildren() const { return !m_children.empty(); }
    int level() const;

    SeriesNode *appendChild(std::unique_ptr<SeriesNode> node);
    SeriesNode *insertChild(int row, std::unique_ptr<SeriesNode> node);
    std::unique_ptr<SeriesNode> takeChild(int row);
    // Puts the children in a new order: `order` lists their old rows, the new first one first.
    // Ignored unless it names every row once.
    bool reorderChildren(const std::vector<int> &order);

    // True when `other` is this node or lies below it.
    bool isAncestorOf(const SeriesNode *other) const;

private:
    void renumberFrom(int row);

    SeriesNode *m_parent = nullptr;
    int m_row = 0;
    std::vector<std::unique_ptr<SeriesNode>> m_children;

    friend class SeriesTree;
};

class SeriesTree
{
public:
    SeriesTree();

    // Top-level nodes hang below an invisible root that has no data of its own.
    int topLevelCount() const { return m_root.childCount(); }
    SeriesNode *topLevel(int row) const { return m_root.child(row); }
    SeriesNode *firstNode() const { return m_root.hasChildren() ? m_root.child(0) : nullptr; }
    bool isEmpty() const { return !m_root.hasChildren(); }
    int nodeCount() const { return m_nodeCount; }

    // Adds a node below `parent` (nullptr: top level) and returns it.
    SeriesNode *addNode(SeriesNode *parent, const QString &text);
    // Removes `node` with everything below it.
    void deleteNode(SeriesNode *node);
    void clear();
    // Exchanges the whole contents with `other`; nodes keep their addresses.
    void swap(SeriesTree &other);

    // Every node in pre-order: a node, then its children in order, each with its own below it.
    void forEachPreOrder(const std::function<void(SeriesNode *)> &visit) const;
    std::vector<SeriesNode *> preOrder() const;

    // The first node in pre-order whose series number is `coinType`.
    SeriesNode *findByCoinType(qint32 coinType) const;

private:
    SeriesNode m_root;
    int m_nodeCount = 0;
};

// Adds `delta` to the entry count of `node` and of every node above it.
void addToEntryCount(SeriesNode *node, int delta);
