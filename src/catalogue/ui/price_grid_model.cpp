#include "catalogue/ui/price_grid_model.h"

#include "collection/main_data.h"

PriceGridModel::PriceGridModel(Kind kind, const MainData &data, const PriceGridState &state, QObject *parent)
    : QAbstractTableModel(parent), m_kind(kind), m_data(data), m_state(state)
{
}

int PriceGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_kind == Kind::Header ? priceHeaderRowCount(m_state.bankNotes) : int(m_data.CurrGradeList.size());
}

int PriceGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_data.CurrPriceList.size()) + 1;
}

const tPriceInfo *PriceGridModel::entryAt(int column) const
{
    if (column < 1 || column > m_data.CurrPriceList.size())
        return nullptr;
    return m_data.CurrPriceList.at(column - 1);
}

QString PriceGridModel::title(int row) const
{
    if (m_kind == Kind::Value)
        return row >= 0 && row < m_data.CurrGradeList.size() ? m_data.CurrGradeList.at(row).title : QString();
    const QString english = priceHeaderTitle(m_state.bankNotes, row);
    return m_state.translate && !english.isEmpty() ? m_state.translate(QStringLiteral("Grid"), english, english)
                                                   : english;
}

QVariant PriceGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(title(index.row())) : QVariant();
    const tPriceInfo *entry = entryAt(index.column());
    if (!entry)
        return {};
    if (m_kind == Kind::Header) {
        const PriceHeaderField field = priceHeaderField(m_state.bankNotes, index.row());
        switch (role) {
        case Qt::DisplayRole: return priceHeaderText(*entry, field, m_state.metals, m_state.translate);
        case FieldRole: return int(field);
        default: return {};
        }
    }
    // Every value row is read through its grade, never its row number.
    const int grade = m_data.CurrGradeList.at(index.row()).grade;
    if (grade < 0 || grade >= kGradeCount)
        return {};
    if (!m_state.pricingView)
        return role == Qt::DisplayRole ? QVariant(populationText(entry->NGCpop[std::size_t(grade)])) : QVariant();
    if (role != Qt::DisplayRole && role != BoldRole)
        return {};
    const PriceCell cell = PriceCellText(m_data, entry->Value[std::size_t(grade)], *entry, m_state.codeWords);
    return role == BoldRole ? QVariant(cell.bold) : QVariant(cell.text);
}

QVariant PriceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return title(section);
    return {};
}

void PriceGridModel::reset()
{
    beginResetModel();
    endResetModel();
}

void PriceGridModel::textsChanged()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
}
