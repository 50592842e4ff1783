#include "catalogue/ui/bin_grid_model.h"

#include "catalogue/report_bin.h"
#include "collection/main_data.h"

BinGridModel::BinGridModel(MainData &data, QObject *parent)
    : QAbstractListModel(parent)
    , m_data(data)
{
    // The bin changes in many places (drops, clicks, deletes, a new collection); each change is
    // one reset here, which costs nothing per row.
    m_data.BinList.setListener({[this] { beginResetModel(); }, [this] { endResetModel(); }});
}

BinGridModel::~BinGridModel()
{
    m_data.BinList.setListener({});
}

int BinGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_data.BinList.size());
}

tCoinInfo *BinGridModel::coinAt(int row) const
{
    return row >= 0 && row < m_data.BinList.size() ? m_data.BinList.at(row) : nullptr;
}

QVariant BinGridModel::data(const QModelIndex &index, int role) const
{
    const tCoinInfo *coin = coinAt(index.row());
    if (!coin || index.parent().isValid())
        return {};
    switch (role) {
    case CoinRole: return QVariant::fromValue(static_cast<void *>(const_cast<tCoinInfo *>(coin)));
    case SeriesNameRole: return binRowTexts(m_data, *coin).seriesName;
    case Qt::DisplayRole:
    case DetailsRole: return binRowTexts(m_data, *coin).details;
    default: return {};
    }
}

Qt::ItemFlags BinGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
