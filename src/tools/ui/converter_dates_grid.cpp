#include "tools/ui/converter_dates_grid.h"

#include "tools/ui/converter_glyph_pictures.h"

#include <QPainter>

KeypadDatesModel::KeypadDatesModel(const KeypadConverter &converter, const QList<int> &DateList, QObject *parent)
    : QAbstractTableModel(parent)
    , m_converter(converter)
    , m_years(DateList)
{
}

int KeypadDatesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_years.size());
}

int KeypadDatesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_converter.columnCount;
}

QVariant KeypadDatesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_years.size())
        return {};
    const int year = m_years.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return datesCellText(m_converter, index.column(), year);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case YearRole:
        return year;
    default:
        return {};
    }
}

QVariant KeypadDatesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return datesTitle(m_converter, section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void KeypadDatesModel::reload()
{
    beginResetModel();
    endResetModel();
}

KeypadDatesDelegate::KeypadDatesDelegate(const KeypadConverter &converter, std::function<bool()> alternateStyles,
                                         QObject *parent)
    : QStyledItemDelegate(parent)
    , m_converter(converter)
    , m_alternateStyles(std::move(alternateStyles))
{
}

void KeypadDatesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != 0) {
        QStyleOptionViewItem plain = option;
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    painter->fillRect(option.rect, option.palette.base());
    const int year = index.data(KeypadDatesModel::YearRole).toInt();
    const QImage picture = composedDigitsPicture(
        m_converter, SplitDigits(datesScriptYear(m_converter, year)), m_alternateStyles && m_alternateStyles());
    const int height = option.rect.height();
    const int width = datesPictureWidth(m_converter, height);
    const QRect target(option.rect.left() + (option.rect.width() - width) / 2, option.rect.top(), width, height);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(option.rect);
    painter->drawImage(target, picture);
    painter->restore();
}
