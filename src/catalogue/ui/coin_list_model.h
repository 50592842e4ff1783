// The coin grid's model: an adaptor over CurrCoinList, one row per visible coin and one column per
// data column (the view's header puts them in the user's order). Every cell asks coin_list for
// its text when it is drawn, so nothing is copied and nothing goes stale.
#pragma once

#include "catalogue/coin_list.h"

#include <QAbstractTableModel>
#include <QHash>

class MainData;

class CoinListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        CoinRole = Qt::UserRole + 1, // the tCoinInfo behind the row
        MarkRole,                    // the Image, Bin, Error or Track mark; on the Image title its picture
        LockedRole,                  // the Value cell carries the lock mark
        MarkedRole,                  // the coin carries the run-time `selected` mark
        SortKeyRole,                 // on a title: 1 to 3 when the column is that sort key, else 0
    };

    // `keys` are the window's sort keys, read whenever a title is drawn.
    CoinListModel(MainData &data, const CoinSortKeys &keys, Translator tr, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static tCoinInfo *coinAt(const QModelIndex &index);
    // The row of a visible coin; -1 when it is not shown.
    int rowOf(const tCoinInfo *coin) const;

    // CurrCoinList is rebuilt between these two calls (a new series, the view boxes, a sort).
    void beginListChange();
    void endListChange();
    // Bank notes title some columns their own way.
    void setPaperMoney(bool paperMoney);
    // One coin's fields changed.
    void coinChanged(const tCoinInfo *coin);
    // The `selected` marks of the visible coins changed.
    void marksChanged();
    void sortKeysChanged();
    // The language changed: titles and the words in cells.
    void textsChanged();

private:
    MainData &m_data;
    const CoinSortKeys &m_keys;
    Translator m_tr;
    bool m_paperMoney = false;
    bool m_changing = false;
    mutable QHash<const tCoinInfo *, int> m_rows; // rows by coin, rebuilt when it no longer fits the list
};
