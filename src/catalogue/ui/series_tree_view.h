// The series tree's view: rows drawn by SeriesNodeDelegate, with the tree's own connecting
// lines and open / close buttons, and a series drag of its own that the window steers.
#pragma once

#include <QIcon>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

class SeriesNodeDelegate;

class SeriesTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit SeriesTreeView(QWidget *parent = nullptr);

    // The main image list by index: node pictures and the two button pictures.
    void setPictures(std::function<QIcon(int)> pictures);
    // Sizes for the screen factor Scale1 / Scale2: the name's points, the indent, the rows.
    void setScreenFactor(int Scale1, int Scale2);
    // The open / close buttons (ShowButtons). Without them a click left of a node does nothing.
    void setShowButtons(bool show);
    bool showButtons() const { return m_showButtons; }

    // The node's text rectangle: from right of its picture to the tree's right edge.
    QRect textRect(const QModelIndex &index) const;

    // Every mouse press passes here first with the node under it (invalid for none); true
    // when the window took it, and the tree then does nothing more with it.
    void setPressHandler(std::function<bool(QMouseEvent *event, const QModelIndex &node)> handler);

    // A series drag: `accept` decides, while the mouse moves, whether a node would take the
    // drop. It ends when the button is released (seriesDragEnded with the accepting node under
    // the mouse, or an invalid index), or is cancelled with Escape or when the tree loses the
    // focus (an invalid index).
    void beginSeriesDrag(const QModelIndex &dragged, std::function<bool(const QModelIndex &)> accept);
    bool isDraggingSeries() const { return m_dragging; }
    QModelIndex draggedIndex() const { return m_dragged; }
    // One row towards the mouse when it is above or below the tree during a drag.
    void scrollDuringDrag();

    // Collapses `index` and every node below it; one layout for the whole branch.
    void collapseBranch(const QModelIndex &index);

signals:
    void seriesDragEnded(const QModelIndex &target);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int depth(const QModelIndex &index) const;
    int itemLeft(const QModelIndex &index) const;
    bool inBranchArea(const QPoint &position) const;
    QModelIndex dropTargetAt(const QPoint &position) const;
    void endSeriesDrag(const QModelIndex &target);

    SeriesNodeDelegate *m_delegate = nullptr;
    std::function<bool(QMouseEvent *, const QModelIndex &)> m_pressHandler;
    std::function<bool(const QModelIndex &)> m_accept;
    bool m_showButtons = true;
    int m_buttonSize = 16;
    bool m_dragging = false;
    QPersistentModelIndex m_dragged;
    QPersistentModelIndex m_dropTarget;
    QPoint m_dragPosition; // the mouse in viewport coordinates, last seen during the drag
};
