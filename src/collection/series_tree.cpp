/*
 * Keeps the series tree: each SeriesNode owns its children through unique_ptr and keeps every
 * child's parent pointer and row in step on each insert, take and reorder. SeriesTree hangs the
 * top-level nodes below an invisible m_root, whose children report a null parent, and tracks a
 * node count through addNode, deleteNode and clear. Every walk and the destructor use explicit
 * stacks instead of recursion.
 */
#include "collection/series_tree.h"

// Each node popped here has its children moved onto the stack and cleared before it leaves scope,
// so its own destructor finds nothing to recurse into.
SeriesNode::~SeriesNode()
{
    // Free the subtree without recursion: a file may describe a very deep chain of series.
    std::vector<std::unique_ptr<SeriesNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<SeriesNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

// Counts parent links; a top-level node is level 0 because it reports no parent.
int SeriesNode::level() const
{
    int depth = 0;
    for (const SeriesNode *p = m_parent; p; p = p->m_parent)
        ++depth;
    return depth;
}

SeriesNode *SeriesNode::appendChild(std::unique_ptr<SeriesNode> node)
{
    return insertChild(childCount(), std::move(node));
}

// `row` runs from 0 to childCount(); inserting at 1 among three children moves old rows 1 and 2 to
// 2 and 3.
SeriesNode *SeriesNode::insertChild(int row, std::unique_ptr<SeriesNode> node)
{
    SeriesNode *raw = node.get();
    raw->m_parent = this;
    m_children.insert(m_children.begin() + row, std::move(node));
    renumberFrom(row);
    return raw;
}

// `row` must name an existing child; the taken node comes back detached, with no parent and row 0.
std::unique_ptr<SeriesNode> SeriesNode::takeChild(int row)
{
    std::unique_ptr<SeriesNode> node = std::move(m_children[static_cast<std::size_t>(row)]);
    m_children.erase(m_children.begin() + row);
    renumberFrom(row);
    node->m_parent = nullptr;
    node->m_row = 0;
    return node;
}

// Example: order {2, 0, 1} puts the old third child first; {0, 0, 1} fails the seen check and
// leaves the children as they were.
bool SeriesNode::reorderChildren(const std::vector<int> &order)
{
    if (order.size() != m_children.size())
        return false;
    std::vector<bool> seen(order.size());
    for (int row : order) {
        if (row < 0 || std::size_t(row) >= order.size() || seen[std::size_t(row)])
            return false;
        seen[std::size_t(row)] = true;
    }
    std::vector<std::unique_ptr<SeriesNode>> reordered;
    reordered.reserve(order.size());
    for (int row : order)
        reordered.push_back(std::move(m_children[std::size_t(row)]));
    m_children = std::move(reordered);
    renumberFrom(0);
    return true;
}

bool SeriesNode::isAncestorOf(const SeriesNode *other) const
{
    // Walks up from `other`, so a node counts as its own ancestor; the walk ends at the top level
    // because m_root is never set as a parent.
    for (const SeriesNode *p = other; p; p = p->m_parent) {
        if (p == this)
            return true;
    }
    return false;
}

void SeriesNode::renumberFrom(int row)
{
    for (std::size_t i = static_cast<std::size_t>(row); i < m_children.size(); ++i)
        m_children[i]->m_row = static_cast<int>(i);
}

namespace {
int countNodes(const SeriesNode *node)
{
    int n = 0;
    std::vector<const SeriesNode *> stack{node};
    while (!stack.empty()) {
        const SeriesNode *current = stack.back();
        stack.pop_back();
        ++n;
        for (int i = 0; i < current->childCount(); ++i)
            stack.push_back(current->child(i));
    }
    return n;
}
} // namespace

SeriesTree::SeriesTree() = default;

SeriesNode *SeriesTree::addNode(SeriesNode *parent, const QString &text)
{
    auto node = std::make_unique<SeriesNode>();
    node->text = text;
    SeriesNode *owner = parent ? parent : &m_root;
    // appendChild makes m_root the parent, which is reset below. A new node has no children, so
    // the count grows by exactly one.
    SeriesNode *added = owner->appendChild(std::move(node));
    // Top-level nodes report no parent: the invisible root is not a series.
    if (!parent)
        added->m_parent = nullptr;
    ++m_nodeCount;
    return added;
}

void SeriesTree::deleteNode(SeriesNode *node)
{
    if (!node)
        return;
    SeriesNode *owner = node->m_parent ? node->m_parent : &m_root;
    // Counted while the subtree is still attached; `gone` frees it when the function returns, and
    // pointers into it then dangle.
    m_nodeCount -= countNodes(node);
    std::unique_ptr<SeriesNode> gone = owner->takeChild(node->m_row);
}

void SeriesTree::clear()
{
    while (m_root.hasChildren())
        m_root.takeChild(m_root.childCount() - 1);
    m_nodeCount = 0;
}

void SeriesTree::swap(SeriesTree &other)
{
    // Only the children move: top-level nodes report no parent, so no node points at either root.
    std::swap(m_root.m_children, other.m_root.m_children);
    std::swap(m_nodeCount, other.m_nodeCount);
}

void SeriesTree::forEachPreOrder(const std::function<void(SeriesNode *)> &visit) const
{
    // Iterative, so a deep tree from a hostile file cannot exhaust the stack.
    std::vector<SeriesNode *> stack;
    // Pushed last first, so the first top-level node is visited first.
    for (int i = topLevelCount() - 1; i >= 0; --i)
        stack.push_back(topLevel(i));
    while (!stack.empty()) {
        SeriesNode *node = stack.back();
        stack.pop_back();
        visit(node);
        for (int i = node->childCount() - 1; i >= 0; --i)
            stack.push_back(node->child(i));
    }
}

std::vector<SeriesNode *> SeriesTree::preOrder() const
{
    std::vector<SeriesNode *> out;
    out.reserve(static_cast<std::size_t>(m_nodeCount));
    forEachPreOrder([&out](SeriesNode *n) { out.push_back(n); });
    return out;
}

SeriesNode *SeriesTree::findByCoinType(qint32 coinType) const
{
    // Builds the whole pre-order list before searching, so each lookup costs a pass over every
    // node.
    for (SeriesNode *node : preOrder()) {
        if (node->info.CoinType == coinType)
            return node;
    }
    return nullptr;
}

void addToEntryCount(SeriesNode *node, int delta)
{
    // Stops after the top-level node, whose parent is null; a null `node` changes nothing.
    for (SeriesNode *p = node; p; p = p->parent())
        p->info.EntryCount += delta;
}
