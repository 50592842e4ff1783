// The report bin's grid: one column of two-line rows, a contiguous selection of rows, and the
// reordering drag. A press on a row is handed to the window; past the drag threshold the row is
// dragged as a private type that only this grid takes, and the window decides where it may go.
#pragma once

#include <QListView>

#include <functional>

class BinGridView : public QListView
{
    Q_OBJECT
public:
    static constexpr const char *kRowMimeType = "application/x-orrindel-bin-row";
    static constexpr int kDesignRowHeight = 35;

    explicit BinGridView(QWidget *parent = nullptr);

    // Rows 35 pixels high times the screen factor.
    void setScreenFactor(int Scale1, int Scale2);
    int rowHeight() const { return m_rowHeight; }
    // The rows' type grows with them, so a row is filled alike at every screen factor.
    qreal textScale() const { return m_textScale; }

    // The row under a point of the viewport; -1 below the rows or outside them.
    int rowAtPoint(const QPoint &point) const;
    // The first row shown and how many rows fit.
    int topRow() const;
    int visibleRowCount() const;
    // One row towards the mouse while it is above or below the grid (the drag's scroll tick).
    void scrollTowardsCursor();

    struct Handlers {
        std::function<void(int row)> pressed;          // a left press on a row (-1: none)
        std::function<void()> dragStarted;             // the drag of the pressed row begins
        std::function<bool(QObject *source, int row)> dragOver;
        std::function<void(int row)> dropped;          // the row under the drop, -1 for none
        std::function<void()> dragEnded;               // dropped or not
    };
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptsDrag(QDropEvent *event) const;
    void startRowDrag();

    Handlers m_handlers;
    int m_rowHeight = kDesignRowHeight;
    qreal m_textScale = 1;
    int m_pressRow = -1;
    QPoint m_pressPoint;
};
