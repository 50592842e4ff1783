#include "tools/ui/japanese_dates_grid.h"

#include "tools/converters_glyphs.h"
#include "tools/ui/converter_glyph_pictures.h"

#include <QPainter>

JapaneseDatesModel::JapaneseDatesModel(const QList<int> &DateList, QObject *parent)
    : QAbstractTableModel(parent)
    , m_years(DateList)
{
}

int JapaneseDatesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_years.size());
}

int JapaneseDatesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kJapaneseDatesColumns;
}

QVariant JapaneseDatesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_years.size())
        return {};
    const int year = m_years.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 1 ? QVariant(QString::number(year)) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case YearRole:
        return year;
    default:
        return {};
    }
}

QVariant JapaneseDatesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return QStringLiteral("Japanese");
        if (section == 1)
            return QStringLiteral("Western");
        return {};
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void JapaneseDatesModel::reload()
{
    beginResetModel();
    endResetModel();
}

QImage eraDatesCellPicture(int western, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const EraYear era = eraOfYear(western);
    const EraSequence sequence = EraYearGlyphs(era.period, era.year);
    const int side = size.height();
    const int left = (size.width() - int(sequence.size()) * side) / 2;
    for (std::size_t square = 0; square < sequence.size(); ++square) {
        if (sequence[square] == kNoGlyph)
            continue;
        const QImage glyph = letterGlyph(kJapaneseGlyphList, sequence[square])
                                 .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        blendGlyph(picture, QPoint(left + int(square) * side, 0), glyph, GlyphBlend::And);
    }
    return picture;
}

void JapaneseDatesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (index.column() != 0) {
        QStyleOptionViewItem plain = option;
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    const int year = index.data(JapaneseDatesModel::YearRole).toInt();
    painter->drawImage(option.rect.topLeft(), eraDatesCellPicture(year, option.rect.size()));
}
