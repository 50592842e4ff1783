// The Japanese converter's dates page: a view over the window's DateList, one row per year, the
// era inscription drawn from the glyphs beside the western year.
#pragma once

#include "tools/japanese_eras.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QStyledItemDelegate>

constexpr int kJapaneseDatesColumns = 2;
constexpr int kJapaneseColumnPercents[kJapaneseDatesColumns] = {70, 30};

class JapaneseDatesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { YearRole = Qt::UserRole + 1 }; // the western year behind a row

    explicit JapaneseDatesModel(const QList<int> &DateList, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The window refilled DateList.
    void reload();

private:
    const QList<int> &m_years;
};

// A dates cell of column 0 for `western`, `size` large: white, the six entries of the year's
// inscription in six squares of the cell's height, centred; an empty entry leaves its square
// empty, so years read from right to left stand to the right.
QImage eraDatesCellPicture(int western, QSize size);

// DrawGrid1DrawCell: column 0 the inscription, column 1 the western year, centred.
class JapaneseDatesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
