#include "tools/ui/bullion_form_grid.h"

#include <QPainter>

BullionGridModel::BullionGridModel(const BullionList &list, const SpotPrices &prices, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_prices(prices)
{
}

int BullionGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list.size());
}

int BullionGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant BullionGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_list.size()))
        return {};
    const tBullionInfo &line = *m_list[std::size_t(index.row())];
    switch (index.column()) {
    case 0:
        return line.Country;
    case 1:
        return line.Description;
    case 2:
        return bullionMetalName(line.Metal);
    case 3:
        return bullionWeightText(line.weight);
    case 4:
        return bullionValueText(line, m_prices);
    default:
        return {};
    }
}

Qt::ItemFlags BullionGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() == kColumns - 1)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void BullionGridModel::refreshAll()
{
    if (!m_list.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), {Qt::DisplayRole});
}

BullionCellDelegate::BullionCellDelegate(DrawBullionCell draw, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_draw(std::move(draw))
{
}

void BullionCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    m_draw(*painter, index.column(), index.row() + 1, option.rect, index.data().toString());
    painter->restore();
}

BullionTitleRow::BullionTitleRow(DrawBullionCell draw, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_draw(std::move(draw))
{
}

void BullionTitleRow::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    m_draw(*painter, logicalIndex, 0, rect, QString());
    painter->restore();
}
