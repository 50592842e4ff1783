/*
 * Paints the coin grid's cells and the three marks that both the grid and its title row use.
 * paintCoinGridMark saves the painter, turns on antialiasing and moves the origin to the mark's
 * top-left corner, so each shape is drawn in its own small coordinates, and then restores the
 * painter. paint chooses the row colour, clips to the cell, and then draws either a centred mark
 * in a mark column or one line of text aligned as the model says, with a lock mark at the left for
 * a locked value. sizeHint gives the text's width plus padding, and at least a mark's height.
 */
#include "catalogue/ui/coin_grid_delegate.h"

#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_list_model.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kCurrentRow(255, 255, 0);
const QColor kMarkedRow(0, 255, 0);
constexpr int kTextPadding = 2;

// Coordinates are relative to the mark's top-left corner and stay inside the 16-by-14 box; the
// half-pixel frame puts its 1-pixel line on pixel centres.
void paintPicture(QPainter &p)
{
    p.setPen(QPen(QColor(0x40, 0x40, 0x48), 1));
    p.setBrush(QColor(0xa8, 0xd4, 0xf4));
    p.drawRect(QRectF(1.5, 1.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xc4, 0x20));
    p.drawEllipse(QPointF(11, 4.5), 1.6, 1.6);
    QPainterPath hills;
    hills.moveTo(2, 12);
    hills.lineTo(6, 6.5);
    hills.lineTo(9, 9.5);
    hills.lineTo(10.5, 8);
    hills.lineTo(14, 12);
    hills.closeSubpath();
    p.setBrush(QColor(0x38, 0x90, 0x40));
    p.drawPath(hills);
}

void paintTick(QPainter &p)
{
    QPen pen(QColor(0x10, 0x80, 0x20), 2.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(3, 7.5);
    tick.lineTo(6.5, 11);
    tick.lineTo(13, 3);
    p.drawPath(tick);
}

void paintLock(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x50, 0x50, 0x58), 1.6));
    // Arc angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half of the 6-by-8
    // ellipse as the shackle; the two legs run down to the body, which starts at 6.5.
    p.drawArc(QRectF(5, 1, 6, 8), 0, 180 * 16);
    p.drawLine(QPointF(5, 5), QPointF(5, 7));
    p.drawLine(QPointF(11, 5), QPointF(11, 7));
    p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
    p.setBrush(QColor(0xe8, 0xb8, 0x30));
    p.drawRoundedRect(QRectF(3.5, 6.5, 9, 7), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x48, 0x10));
    p.drawEllipse(QPointF(8, 9.5), 1, 1);
}

} // namespace

void paintCoinGridMark(QPainter &painter, const QPoint &topLeft, CoinGridMark mark)
{
    // Saving and restoring keeps the translation and the render hint out of the caller's painter,
    // which is the delegate's or the title row's.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(topLeft);
    switch (mark) {
    case CoinGridMark::Picture: paintPicture(painter); break;
    case CoinGridMark::Tick: paintTick(painter); break;
    case CoinGridMark::Lock: paintLock(painter); break;
    }
    painter.restore();
}

void CoinGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect cell = option.rect;
    // Selection is checked first, so a marked row that is also current shows the current-row
    // colour.
    const QColor background = (option.state & QStyle::State_Selected)         ? kCurrentRow
                              : index.data(CoinListModel::MarkedRole).toBool() ? kMarkedRow
                                                                                : QColor(Qt::white);
    painter->save();
    // The clip keeps text and marks from spilling into the neighbouring cells.
    painter->setClipRect(cell);
    painter->fillRect(cell, background);

    const int column = index.column();
    if (isMarkColumn(column)) {
        if (index.data(CoinListModel::MarkRole).toBool()) {
            // Every mark sits in the middle of its cell, whatever the row height.
            const int x = cell.left() + std::max(0, (cell.width() - kCoinMarkWidth) / 2);
            const int y = cell.top() + std::max(0, (cell.height() - kCoinMarkHeight) / 2);
            paintCoinGridMark(*painter, QPoint(x, y),
                              column == CoinColumn::Image ? CoinGridMark::Picture : CoinGridMark::Tick);
        }
        // The painter is restored before the early return, so every save has a restore.
        painter->restore();
        return;
    }

    painter->setFont(option.font);
    painter->setPen(Qt::black);
    const QRect text = cell.adjusted(kTextPadding, 0, -kTextPadding, 0);
    // The model sets the alignment; TextSingleLine keeps a value on one line.
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    painter->drawText(text, int(alignment) | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    // The lock is drawn after the text at left+1, centred in height: a 25-pixel row puts its top
    // at 12 - 7 = 5.
    if (index.data(CoinListModel::LockedRole).toBool())
        paintCoinGridMark(*painter, QPoint(cell.left() + 1, cell.top() + cell.height() / 2 - kCoinMarkHeight / 2),
                          CoinGridMark::Lock);
    painter->restore();
}

QSize CoinGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics metrics(option.font);
    // For example, text 50 pixels wide gives a width of 54, and the height is never below the
    // mark's 14.
    return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * kTextPadding,
            std::max(metrics.height(), kCoinMarkHeight)};
}
