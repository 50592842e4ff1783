#include "catalogue/ui/price_grid_delegate.h"

#include "catalogue/price_grids.h"
#include "catalogue/ui/price_grid_model.h"
#include "collection/records.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kTextLeft = 2;
} // namespace

QColor priceGridLightYellow()
{
    return {255, 255, 224};
}

QColor priceGridGrey()
{
    return {240, 240, 240};
}

PriceGridDelegate::PriceGridDelegate(bool valueGrid, const PriceGridState &state, QObject *parent)
    : QStyledItemDelegate(parent), m_valueGrid(valueGrid), m_state(state)
{
}

void PriceGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int col = index.column();
    const int row = index.row();
    const bool light = m_valueGrid ? valueCellHighlighted(m_state.cursor, col, row)
                                   : headerCellHighlighted(m_state.cursor, col);
    const QRect cell = option.rect;
    painter->fillRect(cell, light ? priceGridLightYellow() : priceGridGrey());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const QRect room = cell.adjusted(kTextLeft, 0, 0, 0);
    QFont font = option.font;
    painter->save();
    if (m_valueGrid) {
        font.setBold(!m_state.pricingView || index.data(PriceGridModel::BoldRole).toBool());
        painter->setPen(option.palette.color(QPalette::WindowText));
    } else {
        const auto *model = qobject_cast<const PriceGridModel *>(index.model());
        const tPriceInfo *entry = model ? model->entryAt(col) : nullptr;
        switch (priceHeaderColor(col, m_state.HotPrice, entry && entry->UniqueType)) {
        case PriceHeaderColor::Navy: painter->setPen(QColor(0, 0, 128)); break;
        case PriceHeaderColor::Black: painter->setPen(Qt::black); break;
        case PriceHeaderColor::Grey: painter->setPen(QColor(128, 128, 128)); break;
        }
        const int points = priceHeaderPointSize(room.width(), [&](int size) {
            font.setPointSize(size);
            return QFontMetrics(font).horizontalAdvance(text);
        });
        font.setPointSize(points);
    }
    painter->setFont(font);
    painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}
