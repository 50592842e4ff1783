#include "catalogue/ui/price_grid_view.h"

#include "catalogue/price_grids.h"
#include "catalogue/ui/price_grid_delegate.h"
#include "catalogue/ui/price_grid_model.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kDesignRowHeight = 24;
constexpr int kDesignColumnWidth = 100;
} // namespace

PriceTitleHeader::PriceTitleHeader(bool valueGrid, const PriceGridState &state, QWidget *parent)
    : QHeaderView(Qt::Vertical, parent), m_valueGrid(valueGrid), m_state(state)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultSectionSize(kDesignRowHeight);
    setMinimumSectionSize(1);
}

QSize PriceTitleHeader::sizeHint() const
{
    const auto *view = qobject_cast<const QTableView *>(parentWidget());
    const int width = view ? view->horizontalHeader()->defaultSectionSize() : kDesignColumnWidth;
    return {width, QHeaderView::sizeHint().height()};
}

void PriceTitleHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const bool light = m_valueGrid && valueTitleHighlighted(m_state.cursor, logicalIndex);
    painter->fillRect(rect, light ? priceGridLightYellow() : priceGridGrey());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(m_valueGrid ? palette().color(QPalette::WindowText) : QColor(Qt::black));
    painter->setFont(font());
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Vertical).toString() : QString();
    painter->drawText(rect, Qt::AlignCenter, text);
}

PriceGridView::PriceGridView(bool valueGrid, const PriceGridState &state, QWidget *parent)
    : QTableView(parent), m_titles(new PriceTitleHeader(valueGrid, state, this))
{
    setVerticalHeader(m_titles);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(kDesignColumnWidth);
    horizontalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::ClickFocus); // not a tab stop
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setItemDelegate(new PriceGridDelegate(valueGrid, state, this));
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPixelSize(13);
    gridFont.setBold(true);
    setFont(gridFont);
    m_titles->setFont(gridFont);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (OnTopLeftChanged)
            OnTopLeftChanged();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (OnTopLeftChanged)
            OnTopLeftChanged();
    });
}

void PriceGridView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    hideTitleColumn();
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &PriceGridView::hideTitleColumn);
}

void PriceGridView::hideTitleColumn()
{
    // The titles are drawn by the fixed header at the left, so they never scroll away.
    if (model() && model()->columnCount() > 0)
        setColumnHidden(0, true);
}

int PriceGridView::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : 1;
}

int PriceGridView::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : 0;
}

void PriceGridView::setCurrentCell(int col, int row)
{
    if (!model())
        return;
    const QModelIndex target = model()->index(row, col);
    if (!target.isValid())
        return;
    if (target == currentIndex()) {
        if (OnClick)
            OnClick();
        return;
    }
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

int PriceGridView::LeftCol() const
{
    const int col = columnAt(0);
    return col < 1 ? 1 : col;
}

int PriceGridView::TopRow() const
{
    const int row = rowAt(0);
    return row < 0 ? 0 : row;
}

void PriceGridView::setLeftCol(int col)
{
    // One step of the scroll bar is one column; column 0 is hidden, so step 0 shows column 1.
    horizontalScrollBar()->setValue(std::max(0, col - 1));
}

void PriceGridView::setTopRow(int row)
{
    verticalScrollBar()->setValue(std::max(0, row));
}

int PriceGridView::lastVisibleCol() const
{
    const int width = viewport()->width();
    int last = LeftCol();
    const int count = model() ? model()->columnCount() : 0;
    for (int col = last + 1; col < count; ++col) {
        if (columnViewportPosition(col) + QTableView::columnWidth(col) > width)
            break;
        last = col;
    }
    return last;
}

int PriceGridView::lastVisibleRow() const
{
    const int height = viewport()->height();
    int last = TopRow();
    const int count = model() ? model()->rowCount() : 0;
    for (int row = last + 1; row < count; ++row) {
        if (rowViewportPosition(row) + rowHeight(row) > height)
            break;
        last = row;
    }
    return last;
}

int PriceGridView::columnWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void PriceGridView::setColumnWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
    m_titles->setFixedWidth(width);
    updateGeometries();
}

void PriceGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (OnClick)
        OnClick();
}

void PriceGridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    // A click on the current cell runs the click event too (the editor returns to it).
    if (hit.isValid() && hit == currentIndex()) {
        if (OnClick)
            OnClick();
        return;
    }
    QTableView::mousePressEvent(event);
}
