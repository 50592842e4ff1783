/*
 * Shows the series tree through the node delegate, drawing its own branch lines and expand buttons
 * and running its own mouse-driven drag of a series. Row geometry is shared with the delegate: the
 * column left of itemLeft holds the branch lines, the next column holds the picture, and the text
 * follows. A drag starts with beginSeriesDrag and follows the mouse with a target that the accept
 * callback approves. It ends on release, Escape or lost focus, each going through endSeriesDrag
 * and seriesDragEnded. setScreenFactor rescales the indent, the button and the name size together.
 */
#include "catalogue/ui/series_tree_view.h"

#include "catalogue/ui/series_node_delegate.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>

namespace {
// Picture indices passed to drawPicture for the button of a collapsed branch and of an expanded
// branch.
constexpr int kButtonCollapsed = 26;
constexpr int kButtonExpanded = 27;
constexpr int kDesignIndent = 20;
constexpr int kDesignButton = 16;
constexpr int kDesignNamePoints = 11;
} // namespace

SeriesTreeView::SeriesTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_delegate(new SeriesNodeDelegate(this))
{
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformRowHeights(true); // every row is two lines: layout stays cheap with thousands of series
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setAnimated(false);
    setDragEnabled(false);
    // Applies the designed sizes at scale 1:1, so the view has its indent and scroll step from the
    // start.
    setScreenFactor(1, 1);
}

void SeriesTreeView::setPictures(std::function<QIcon(int)> pictures)
{
    m_delegate->setPictures(std::move(pictures));
    viewport()->update();
}

void SeriesTreeView::setScreenFactor(int Scale1, int Scale2)
{
    // The designed size times Scale1 over Scale2 in integer arithmetic, or the designed size
    // itself when Scale2 is not positive: 3 and 2 make the indent 30, the button 24 and the name
    // 16 points.
    const auto scaled = [Scale1, Scale2](int designed) { return Scale2 > 0 ? designed * Scale1 / Scale2 : designed; };
    m_delegate->setNamePointSize(scaled(kDesignNamePoints));
    m_delegate->setIndent(scaled(kDesignIndent));
    m_buttonSize = scaled(kDesignButton);
    // The view's indentation must equal the delegate's indent, since itemLeft and the delegate's
    // picture column both rely on it.
    setIndentation(m_delegate->indent());
    // One scroll step is one row height.
    verticalScrollBar()->setSingleStep(m_delegate->rowHeight());
    // The row height has changed, so the items are laid out again.
    scheduleDelayedItemsLayout();
}

void SeriesTreeView::setShowButtons(bool show)
{
    m_showButtons = show;
    viewport()->update();
}

void SeriesTreeView::setPressHandler(std::function<bool(QMouseEvent *, const QModelIndex &)> handler)
{
    m_pressHandler = std::move(handler);
}

int SeriesTreeView::depth(const QModelIndex &index) const
{
    int level = 0;
    // Top-level rows have depth 0.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++level;
    return level;
}

int SeriesTreeView::itemLeft(const QModelIndex &index) const
{
    // The left edge of the row's picture column: a top-level row at indent 20 starts at 20 and its
    // child at 40, less the horizontal scroll.
    return -horizontalOffset() + (depth(index) + 1) * indentation();
}

QRect SeriesTreeView::textRect(const QModelIndex &index) const
{
    const QRect row = visualRect(index);
    if (!row.isValid())
        return {};
    // Runs from past the picture column to the viewport's right edge, the same rectangle the
    // delegate fills with text.
    const int left = itemLeft(index) + indentation();
    return QRect(left, row.top(), std::max(0, viewport()->width() - left), row.height());
}

void SeriesTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int left = itemLeft(index);
    drawBranches(painter, QRect(option.rect.left(), option.rect.top(), left - option.rect.left(), option.rect.height()),
                 index);

    QStyleOptionViewItem item = option;
    // The delegate gets the row from its picture column to the viewport's right edge.
    item.rect = QRect(left, option.rect.top(), std::max(0, viewport()->width() - left), option.rect.height());
    // The style's states are replaced. Selected comes from the selection model, focus is for the
    // whole view rather than the current row, and mouse-over applies only to the drop target of a
    // drag.
    item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (selectionModel() && selectionModel()->isSelected(index))
        item.state |= QStyle::State_Selected;
    if (hasFocus())
        item.state |= QStyle::State_HasFocus;
    if (m_dragging && index == m_dropTarget)
        item.state |= QStyle::State_MouseOver;
    itemDelegateForIndex(index)->paint(painter, item, index);
}

void SeriesTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const int indent = indentation();
    const int iconLeft = rect.right() + 1 + (indent - m_delegate->pictureSize()) / 2;
    // The centre of the column just left of the item. For a top-level row at indent 20 the rect
    // ends at 19, so x is 10, and with an 18-pixel picture the horizontal line runs to 21.
    int x = rect.right() + 1 - indent + indent / 2;
    const int y = rect.top() + rect.height() / 2;
    const bool hasChildren = model()->hasChildren(index);
    const auto hasNextSibling = [](const QModelIndex &at) { return at.sibling(at.row() + 1, 0).isValid(); };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    painter->drawLine(x, y, iconLeft, y);
    // The upper half is drawn only for rows with a parent, so top-level rows have no line above
    // them.
    if (index.parent().isValid())
        painter->drawLine(x, rect.top(), x, y);
    if (hasNextSibling(index))
        painter->drawLine(x, y, x, rect.bottom());
    if (hasChildren && m_showButtons) {
        // The button is centred where the row's lines cross, over the lines already drawn.
        const QRect button(x - m_buttonSize / 2, y - m_buttonSize / 2, m_buttonSize, m_buttonSize);
        m_delegate->drawPicture(painter, button, isExpanded(index) ? kButtonExpanded : kButtonCollapsed);
    }
    // The lines of the ancestors that have more siblings below pass through this row.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) {
        // Each ancestor's line sits one indent further left.
        x -= indent;
        if (hasNextSibling(p))
            painter->drawLine(x, rect.top(), x, rect.bottom());
    }
    painter->restore();
}

bool SeriesTreeView::inBranchArea(const QPoint &position) const
{
    const QModelIndex at = indexAt(position);
    // Anything left of itemLeft is the branch area.
    return at.isValid() && position.x() < itemLeft(at);
}

void SeriesTreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    // The press handler runs first and consumes the press by returning true.
    if (m_pressHandler && m_pressHandler(event, indexAt(position))) {
        event->accept();
        return;
    }
    // Without buttons the lines are only lines.
    if (!m_showButtons && inBranchArea(position)) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void SeriesTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks are swallowed during a drag and, when no buttons are shown, in the branch
    // area.
    if (m_dragging || (!m_showButtons && inBranchArea(event->position().toPoint()))) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

QModelIndex SeriesTreeView::dropTargetAt(const QPoint &position) const
{
    if (!viewport()->rect().contains(position))
        return {};
    const QModelIndex at = indexAt(position);
    // Only a row the accept callback approves is a target; with no callback set, nothing is.
    return at.isValid() && m_accept && m_accept(at) ? at : QModelIndex();
}

void SeriesTreeView::beginSeriesDrag(const QModelIndex &dragged, std::function<bool(const QModelIndex &)> accept)
{
    m_dragging = true;
    m_dragged = dragged;
    m_accept = std::move(accept);
    m_dropTarget = QModelIndex();
    // The position is taken from the cursor now, since scrollDuringDrag may run before any move
    // event arrives.
    m_dragPosition = viewport()->mapFromGlobal(QCursor::pos());
    // The cursor shows forbidden until the mouse is over an accepted row.
    viewport()->setCursor(Qt::ForbiddenCursor);
}

void SeriesTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    m_dragPosition = event->position().toPoint();
    const QModelIndex target = dropTargetAt(m_dragPosition);
    viewport()->setCursor(target.isValid() ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // Repaints only when the target changes, since drawRow marks the target as mouse-over.
    if (target != m_dropTarget) {
        m_dropTarget = target;
        viewport()->update();
    }
    event->accept();
}

void SeriesTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The target is taken at the release point, so a release off any accepted row ends with an
    // invalid index.
    endSeriesDrag(dropTargetAt(event->position().toPoint()));
}

void SeriesTreeView::keyPressEvent(QKeyEvent *event)
{
    // All keys are swallowed during a drag; Escape cancels it with an invalid target.
    if (m_dragging) {
        if (event->key() == Qt::Key_Escape)
            endSeriesDrag({});
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void SeriesTreeView::focusOutEvent(QFocusEvent *event)
{
    // Losing focus cancels a drag before the base class handles the event.
    if (m_dragging)
        endSeriesDrag({});
    QTreeView::focusOutEvent(event);
}

void SeriesTreeView::endSeriesDrag(const QModelIndex &target)
{
    // State is cleared before the signal, so slots see the view out of drag mode.
    m_dragging = false;
    m_accept = nullptr;
    m_dragged = QModelIndex();
    m_dropTarget = QModelIndex();
    viewport()->unsetCursor();
    viewport()->update();
    // An invalid target means the drag was cancelled or ended off any accepted row.
    emit seriesDragEnded(target);
}

void SeriesTreeView::scrollDuringDrag()
{
    if (!m_dragging)
        return;
    // Scrolls by one row per call, counting from the row at the viewport's top.
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid())
        return;
    QModelIndex next;
    // Scrolls up when the mouse is above the viewport and down when it is below; inside the
    // viewport nothing scrolls.
    if (m_dragPosition.y() < 0)
        next = indexAbove(top);
    else if (m_dragPosition.y() > viewport()->height())
        next = indexBelow(top);
    if (next.isValid())
        scrollTo(next, QAbstractItemView::PositionAtTop);
}

void SeriesTreeView::collapseBranch(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // With a layout pending, each collapse only forgets the node's open state.
    scheduleDelayedItemsLayout();
    // Walks the branch depth-first, collapsing the node itself and every expanded node below it.
    QList<QModelIndex> pending{index};
    while (!pending.isEmpty()) {
        const QModelIndex at = pending.takeLast();
        if (isExpanded(at))
            collapse(at);
        const int rows = model()->rowCount(at);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = model()->index(row, 0, at);
            // Leaves have nothing to collapse, so only branches are pushed.
            if (model()->hasChildren(child))
                pending.append(child);
        }
    }
}
