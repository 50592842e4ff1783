// The bank-note title tool's grid: a model over the window's list of banks, and the delegate
// and title row that hand every cell to the window's one drawing step.
#pragma once

#include "tools/bank_list.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>

class BankGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit BankGridModel(const BankList &banks, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // A bank's cell text, asked for only while its row is shown.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The list is replaced or emptied only between these calls.
    void beginReplaceBanks() { beginResetModel(); }
    void endReplaceBanks() { endResetModel(); }
    // The banks were put into another order: every shown cell is drawn again.
    void banksReordered();

private:
    const BankList &m_banks;
};

// Draws a cell: column, grid row (0 the title row, bank k in row k + 1), rectangle, selected.
using DrawBankCell = std::function<void(QPainter &, int column, int row, const QRect &, bool selected)>;

class BankCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BankCellDelegate(DrawBankCell draw, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    DrawBankCell m_draw;
};

class BankTitleRow : public QHeaderView
{
    Q_OBJECT
public:
    explicit BankTitleRow(DrawBankCell draw, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    DrawBankCell m_draw;
};
