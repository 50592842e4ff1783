// The bullion calculator's grid: a model over the calculator's list, and the delegate and title
// row that hand every cell to the calculator's one drawing step.
#pragma once

#include "tools/bullion_list.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>

class BullionGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = 5;

    BullionGridModel(const BullionList &list, const SpotPrices &prices, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The Value column cannot be chosen.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The list changes only between these calls.
    void beginInsertLine(int row) { beginInsertRows({}, row, row); }
    void endInsertLine() { endInsertRows(); }
    void beginRemoveLine(int row) { beginRemoveRows({}, row, row); }
    void endRemoveLine() { endRemoveRows(); }
    void beginReplaceLines() { beginResetModel(); }
    void endReplaceLines() { endResetModel(); }
    // Every cell is drawn again: a sort, or new spot prices.
    void refreshAll();

private:
    const BullionList &m_list;
    const SpotPrices &m_prices;
};

// Draws a cell: column, grid row (0 the title row, line k in row k), rectangle, cell text.
using DrawBullionCell = std::function<void(QPainter &, int column, int row, const QRect &, const QString &)>;

class BullionCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    BullionCellDelegate(DrawBullionCell draw, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    DrawBullionCell m_draw;
};

class BullionTitleRow : public QHeaderView
{
    Q_OBJECT
public:
    BullionTitleRow(DrawBullionCell draw, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    DrawBullionCell m_draw;
};
