// The two price grids' model over CurrPriceList: column c >= 1 is entry c-1, column 0 the row
// titles. The header grid has a row per field, the value grid a row per grade of CurrGradeList.
// Nothing is copied: every cell is read from the lists when it is drawn.
#pragma once

#include "catalogue/price_grids.h"

#include <QAbstractTableModel>

class MainData;

// What both grids draw from; the pricing page owns it.
struct PriceGridState {
    bool bankNotes = false;
    bool pricingView = true;
    int HotPrice = -1;
    PriceGridCursor cursor;
    QStringList codeWords;
    QList<MetalItem> metals;
    Translator translate;
};

class PriceGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Kind { Header, Value };
    enum Role { BoldRole = Qt::UserRole + 1, EntryRole, FieldRole };

    PriceGridModel(Kind kind, const MainData &data, const PriceGridState &state, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The lists or the series kind changed.
    void reset();
    // The texts changed (view, language, highlighted entry): everything is drawn again.
    void textsChanged();
    const tPriceInfo *entryAt(int column) const;

private:
    QString title(int row) const;

    Kind m_kind;
    const MainData &m_data;
    const PriceGridState &m_state;
};
