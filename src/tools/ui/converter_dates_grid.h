// The dates page of a keypad converter: a view over the window's DateList, one row per year,
// the titles as the grid's title row, the script year drawn from the glyphs.
#pragma once

#include "tools/converters.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>

class KeypadDatesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { YearRole = Qt::UserRole + 1 }; // the A.D. year behind a row

    KeypadDatesModel(const KeypadConverter &converter, const QList<int> &DateList, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The window refilled DateList.
    void reload();

private:
    const KeypadConverter &m_converter;
    const QList<int> &m_years;
};

// DrawGrid1DrawCell: column 0 the script year's glyphs, the others their text, centred.
class KeypadDatesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    KeypadDatesDelegate(const KeypadConverter &converter, std::function<bool()> alternateStyles, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const KeypadConverter &m_converter;
    std::function<bool()> m_alternateStyles;
};
