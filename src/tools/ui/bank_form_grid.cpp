#include "tools/ui/bank_form_grid.h"

#include <QPainter>

BankGridModel::BankGridModel(const BankList &banks, QObject *parent)
    : QAbstractTableModel(parent)
    , m_banks(banks)
{
}

int BankGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_banks.size());
}

int BankGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kBankColumns;
}

QVariant BankGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_banks.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return bankCellText(m_banks[std::size_t(index.row())], index.column());
    case Qt::TextAlignmentRole:
        return int(index.column() == kBankColumns - 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant BankGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return bankColumnTitle(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void BankGridModel::banksReordered()
{
    if (!m_banks.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kBankColumns - 1), {Qt::DisplayRole});
}

BankCellDelegate::BankCellDelegate(DrawBankCell draw, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_draw(std::move(draw))
{
}

void BankCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    m_draw(*painter, index.column(), index.row() + 1, option.rect, option.state.testFlag(QStyle::State_Selected));
    painter->restore();
}

BankTitleRow::BankTitleRow(DrawBankCell draw, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_draw(std::move(draw))
{
}

void BankTitleRow::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    m_draw(*painter, logicalIndex, 0, rect, false);
    painter->restore();
}
