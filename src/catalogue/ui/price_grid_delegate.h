// Draws the price grids' cells: the grey or light yellow background, prices bold and code words
// regular, header texts in navy, black or grey at the largest size that fits.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

struct PriceGridState;

QColor priceGridLightYellow();
QColor priceGridGrey();

class PriceGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PriceGridDelegate(bool valueGrid, const PriceGridState &state, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_valueGrid;
    const PriceGridState &m_state;
};
