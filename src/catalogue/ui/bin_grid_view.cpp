#include "catalogue/ui/bin_grid_view.h"

#include "catalogue/ui/bin_grid_model.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int kSeriesPoints = 10;
constexpr int kDetailsPoints = 12;
constexpr int kTextLeft = 2;

// A bin row: the highlight or window fill, the series name in bold blue (white when selected),
// below it the item, year, mint, variety and grade in black (white when selected).
class BinGridDelegate : public QStyledItemDelegate
{
public:
    BinGridDelegate(BinGridView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &colours = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? colours.color(QPalette::Highlight) : colours.color(QPalette::Base));
        painter->setClipRect(option.rect);

        QFont seriesFont = option.font;
        seriesFont.setPointSizeF(kSeriesPoints * m_view->textScale());
        seriesFont.setBold(true);
        painter->setFont(seriesFont);
        painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::blue));
        const QFontMetrics seriesMetrics(seriesFont);
        const int left = option.rect.left() + kTextLeft;
        int top = option.rect.top();
        painter->drawText(QPoint(left, top + seriesMetrics.ascent()), index.data(BinGridModel::SeriesNameRole).toString());

        QFont detailsFont = option.font;
        detailsFont.setPointSizeF(kDetailsPoints * m_view->textScale());
        detailsFont.setBold(false);
        painter->setFont(detailsFont);
        painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
        top += seriesMetrics.height() - 2;
        painter->drawText(QPoint(left, top + QFontMetrics(detailsFont).ascent()),
                          index.data(BinGridModel::DetailsRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {m_view->viewport()->width(), m_view->rowHeight()};
    }

private:
    BinGridView *m_view;
};

} // namespace

BinGridView::BinGridView(QWidget *parent)
    : QListView(parent)
{
    setItemDelegate(new BinGridDelegate(this));
    setUniformItemSizes(true); // rows are measured once, whatever the bin holds
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The drag scrolls by the shared timer, one row a tick.
    setAutoScroll(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

void BinGridView::setScreenFactor(int Scale1, int Scale2)
{
    const int rowHeight = int(qint64(kDesignRowHeight) * Scale1 / std::max(Scale2, 1));
    const qreal textScale = qreal(Scale1) / std::max(Scale2, 1);
    if (rowHeight == m_rowHeight && textScale == m_textScale)
        return;
    m_rowHeight = rowHeight;
    m_textScale = textScale;
    doItemsLayout();
}

int BinGridView::rowAtPoint(const QPoint &point) const
{
    if (!viewport()->rect().contains(point))
        return -1;
    return indexAt(point).row();
}

int BinGridView::topRow() const
{
    return verticalScrollBar()->value();
}

int BinGridView::visibleRowCount() const
{
    return std::max(1, viewport()->height() / std::max(m_rowHeight, 1));
}

void BinGridView::scrollTowardsCursor()
{
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    QScrollBar *bar = verticalScrollBar();
    const int rows = model() ? model()->rowCount() : 0;
    if (cursor.y() < 0) {
        if (topRow() > 0)
            bar->setValue(topRow() - 1);
    } else if (cursor.y() > viewport()->height()) {
        if (topRow() + visibleRowCount() < rows)
            bar->setValue(topRow() + 1);
    }
}

void BinGridView::mousePressEvent(QMouseEvent *event)
{
    QListView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPoint = event->position().toPoint();
    m_pressRow = rowAtPoint(m_pressPoint);
    if (m_handlers.pressed)
        m_handlers.pressed(m_pressRow);
}

void BinGridView::mouseMoveEvent(QMouseEvent *event)
{
    // A press on a row is the start of a drag, not of a selection sweep.
    if (m_pressRow < 0 || !(event->buttons() & Qt::LeftButton)) {
        QListView::mouseMoveEvent(event);
        return;
    }
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
        startRowDrag();
}

void BinGridView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressRow = -1;
    QListView::mouseReleaseEvent(event);
}

void BinGridView::startRowDrag()
{
    const int row = m_pressRow;
    m_pressRow = -1;
    if (m_handlers.dragStarted)
        m_handlers.dragStarted();
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kRowMimeType), QByteArray::number(row));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
    if (m_handlers.dragEnded)
        m_handlers.dragEnded();
}

bool BinGridView::acceptsDrag(QDropEvent *event) const
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kRowMimeType)))
        return false;
    return m_handlers.dragOver && m_handlers.dragOver(event->source(), rowAtPoint(event->position().toPoint()));
}

void BinGridView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering, the drag is taken in; each move then says whether the row under it takes it.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kRowMimeType)) && event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void BinGridView::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BinGridView::dropEvent(QDropEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (m_handlers.dropped)
        m_handlers.dropped(rowAtPoint(event->position().toPoint()));
}
