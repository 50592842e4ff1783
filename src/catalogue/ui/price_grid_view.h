// A price grid: a table whose first column (the row titles) stays in place while the others
// scroll a whole column or row per step. It keeps the grid conventions the pricing page is
// written in: the current Col and Row, LeftCol and TopRow, and a click event run by every
// change of the current cell, by the user or the program, which a move may detach.
#pragma once

#include <QHeaderView>
#include <QTableView>

#include <functional>

struct PriceGridState;

// Column 0 drawn as the view's fixed left header.
class PriceTitleHeader : public QHeaderView
{
    Q_OBJECT
public:
    PriceTitleHeader(bool valueGrid, const PriceGridState &state, QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    bool m_valueGrid;
    const PriceGridState &m_state;
};

class PriceGridView : public QTableView
{
    Q_OBJECT
public:
    PriceGridView(bool valueGrid, const PriceGridState &state, QWidget *parent);

    void setModel(QAbstractItemModel *model) override;

    int Col() const;
    int Row() const;
    // Moves the current cell; the click event runs unless detached.
    void setCurrentCell(int col, int row);
    int LeftCol() const;
    int TopRow() const;
    void setLeftCol(int col);
    void setTopRow(int row);
    // The last column and row shown whole (at least the first visible one).
    int lastVisibleCol() const;
    int lastVisibleRow() const;
    int columnWidth() const;
    // Titles and cells take the default column width.
    void setColumnWidth(int width);

    std::function<void()> OnClick;
    std::function<void()> OnTopLeftChanged;

    // Detaches the click event for its lifetime.
    class ClickDetached
    {
    public:
        explicit ClickDetached(PriceGridView *grid) : m_grid(grid), m_saved(std::move(grid->OnClick)) { grid->OnClick = nullptr; }
        ~ClickDetached() { m_grid->OnClick = std::move(m_saved); }
        ClickDetached(const ClickDetached &) = delete;
        ClickDetached &operator=(const ClickDetached &) = delete;

    private:
        PriceGridView *m_grid;
        std::function<void()> m_saved;
    };

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void hideTitleColumn();
    PriceTitleHeader *m_titles;
};
