// The coin grid: a table of the visible coins under a title row that marks the sort keys, its
// columns in the user's order and widths (movable and sizable), whole rows current. Presses are
// handed to the window after the grid has moved its current row.
#pragma once

#include "collection/records.h"

#include <QTableView>

#include <functional>
#include <vector>

class CoinGridDelegate;

class CoinGridView : public QTableView
{
    Q_OBJECT
public:
    explicit CoinGridView(QWidget *parent = nullptr);

    // The grid's 8-point type and 25-pixel rows are both scaled by the screen factor; a row is
    // never lower than a line of the grid's font, and the title row is a row plus a line.
    void setScreenFactor(int Scale1, int Scale2);
    int rowHeight() const { return m_rowHeight; }

    // Position i shows data column order[i].ColIndex, order[i].Width pixels wide. Sends no
    // columnMoved or columnResized.
    void applyColumnOrder(const std::vector<tColOrderInfo> &order);

    // A column narrower than its title (in the current language and type) is widened to show it
    // whole; wider columns keep the user's width. Sends no columnResized, so the user's stored
    // widths stay as they were. Runs by itself when the titles or the font change.
    void widenToTitles();
    // The width the title of `logical` needs: the text and the style's margin on either side.
    int titleWidth(int logical) const;

    void setModel(QAbstractItemModel *model) override;

    // Every press but the right button's runs after the grid has moved its current row, with the
    // row pressed (-1 for none). A right press moves nothing and comes here too.
    void setPressHandler(std::function<void(QMouseEvent *event, int row)> handler);

    // The press being handled may start a drag of the current coin: once the pointer moves past
    // the drag threshold with the button held, the coin is dragged as a private type that the
    // report bin's symbol takes. Until then moves do not change the current row.
    void armCoinDrag();
    static constexpr const char *kCoinMimeType = "application/x-orrindel-coin";

signals:
    // A title was clicked: its data column.
    void titleClicked(int column);
    // The user moved the column at position `from` to position `to`.
    void columnMoved(int from, int to);
    // The user sized the column at `position`.
    void columnResized(int position, int width);
    void focusLeft();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Row and title heights from the grid's font and the screen factor.
    void fitRows();

    std::function<void(QMouseEvent *, int)> m_pressHandler;
    int m_rowHeight = 25;
    int m_scale1 = 1;
    int m_scale2 = 1;
    bool m_applyingOrder = false;
    bool m_coinDragArmed = false;
    QPoint m_pressPoint;
};
