/*
 * Gives the coin grid a table over MainData::CurrCoinList without copying: each data call looks up
 * the coin at its row and asks coin_list for the text, marks and alignment. Callers wrap any
 * rebuild of the list in beginListChange and endListChange. In between, the model shows no rows
 * and answers no cells, and the pointer-to-row map used by rowOf is thrown away. The smaller
 * notifications (coinChanged, marksChanged, textsChanged, setPaperMoney, sortKeysChanged) only
 * emit change signals so that views query the model again.
 */
#include "catalogue/ui/coin_list_model.h"

#include "collection/main_data.h"

CoinListModel::CoinListModel(MainData &data, const CoinSortKeys &keys, Translator tr, QObject *parent)
    : QAbstractTableModel(parent)
    , m_data(data)
    , m_keys(keys)
    , m_tr(std::move(tr))
{
}

int CoinListModel::rowCount(const QModelIndex &parent) const
{
    // No rows while a list change is open, so a view cannot ask for a row that is being rebuilt.
    return parent.isValid() || m_changing ? 0 : static_cast<int>(m_data.CurrCoinList.size());
}

int CoinListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : CoinColumn::Count;
}

tCoinInfo *CoinListModel::coinAt(const QModelIndex &index)
{
    // Reads the coin through the index's own model with CoinRole, so no model instance is needed.
    // An invalid index gives nullptr.
    return index.isValid() ? static_cast<tCoinInfo *>(index.data(CoinRole).value<void *>()) : nullptr;
}

QVariant CoinListModel::data(const QModelIndex &index, int role) const
{
    // The list may have been changed by a caller that has not told the model yet.
    if (!index.isValid() || m_changing || index.row() >= m_data.CurrCoinList.size())
        return {};
    tCoinInfo *coin = m_data.CurrCoinList.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // Mark columns have no text. Their content comes through MarkRole.
        return isMarkColumn(column) ? QVariant() : QVariant(coinCellText(m_data, *coin, column, m_tr));
    case Qt::TextAlignmentRole:
        return int((isRightAlignedColumn(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case CoinRole:
        return QVariant::fromValue(static_cast<void *>(coin));
    case MarkRole:
        return coinHasMark(m_data, *coin, column);
    case LockedRole:
        // The lock shows only in the Value column, and for either a buy or a sell lock.
        return column == CoinColumn::Value && (coin->BuyLock || coin->SellLock);
    case MarkedRole:
        return coin->selected;
    default:
        return {};
    }
}

QVariant CoinListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= CoinColumn::Count)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QString title = coinColumnTitle(section, m_paperMoney);
        // The untranslated title is both the key and the fallback in the "Grid" section.
        return m_tr(QStringLiteral("Grid"), title, title);
    }
    case MarkRole:
        return section == CoinColumn::Image;
    case SortKeyRole:
        // Position in the sort keys, counted from 1: with keys {5, 2}, section 2 gives 2 and
        // section 7 gives 0.
        for (std::size_t k = 0; k < m_keys.size(); ++k) {
            if (m_keys[k] == section)
                return static_cast<int>(k + 1);
        }
        return 0;
    default:
        return {};
    }
}

Qt::ItemFlags CoinListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

int CoinListModel::rowOf(const tCoinInfo *coin) const
{
    if (!coin || m_changing)
        return -1;
    const auto &coins = m_data.CurrCoinList;
    // The map is checked against the list, which a caller may have changed without telling.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A map whose size differs from the list is rebuilt in full. If a pointer appears twice,
        // the later row wins.
        if (m_rows.size() != coins.size()) {
            m_rows.clear();
            m_rows.reserve(coins.size());
            for (int row = 0; row < coins.size(); ++row)
                m_rows.insert(coins.at(row), row);
        }
        const int row = m_rows.value(coin, -1);
        // A coin missing from the map gives -1 at once. A found row is trusted only while the list
        // still holds that coin there. A list reordered at the same size fails the check, so the
        // map is cleared and the second attempt rebuilds it.
        if (row < 0 || (row < coins.size() && coins.at(row) == coin))
            return row;
        m_rows.clear();
    }
    return -1;
}

void CoinListModel::beginListChange()
{
    beginResetModel();
    // The flag is set after beginResetModel and cleared before endResetModel, so the view's
    // re-read after the reset sees the new list.
    m_changing = true;
    m_rows.clear();
}

void CoinListModel::endListChange()
{
    m_changing = false;
    m_rows.clear();
    endResetModel();
}

void CoinListModel::setPaperMoney(bool paperMoney)
{
    if (paperMoney == m_paperMoney)
        return;
    m_paperMoney = paperMoney;
    emit headerDataChanged(Qt::Horizontal, 0, CoinColumn::Count - 1);
}

void CoinListModel::coinChanged(const tCoinInfo *coin)
{
    const int row = rowOf(coin);
    // Coins that are not visible emit nothing.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, CoinColumn::Count - 1));
}

void CoinListModel::marksChanged()
{
    // An empty list is skipped, since index(-1, …) would be invalid. Only MarkedRole is named, so
    // views can limit what they refresh.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, CoinColumn::Count - 1), {MarkedRole});
}

void CoinListModel::sortKeysChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, CoinColumn::Count - 1);
}

void CoinListModel::textsChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, CoinColumn::Count - 1);
    // Cells carry translated words too, so every cell is refreshed as well as every title.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, CoinColumn::Count - 1));
}
