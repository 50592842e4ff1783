// Draws one cell of the coin grid: the row's colour (yellow for the current row, lime for a coin
// carrying the selection mark, else white), then the cell's mark or its text in black, and the
// lock mark in front of a locked value.
#pragma once

#include <QAbstractItemDelegate>

class QPainter;

// The grid's marks, 16 by 14 pixels: a picture, a tick and a lock.
enum class CoinGridMark { Picture, Tick, Lock };
inline constexpr int kCoinMarkWidth = 16;
inline constexpr int kCoinMarkHeight = 14;
void paintCoinGridMark(QPainter &painter, const QPoint &topLeft, CoinGridMark mark);

class CoinGridDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
