// The report bin as a list for the bin grid: one row per coin of BinList, in its order, each
// row's texts made when the row is drawn. The model hears of every change of the bin before it
// is made, so the grid never paints a coin that has left it.
#pragma once

#include <QAbstractListModel>

class MainData;
struct tCoinInfo;

class BinGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        CoinRole = Qt::UserRole,  // the tCoinInfo* of the row
        SeriesNameRole,           // the first line
        DetailsRole,              // the second line
    };

    explicit BinGridModel(MainData &data, QObject *parent = nullptr);
    ~BinGridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    tCoinInfo *coinAt(int row) const;

private:
    MainData &m_data;
};
