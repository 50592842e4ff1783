#include "tools/ui/converter_year_grid.h"

#include "tools/converters.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

ConverterDatesModel::ConverterDatesModel(const QStringList &titles, CellText text, const QList<int> &DateList,
                                         QObject *parent)
    : QAbstractTableModel(parent)
    , m_titles(titles)
    , m_text(std::move(text))
    , m_years(DateList)
{
}

int ConverterDatesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_years.size());
}

int ConverterDatesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant ConverterDatesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_years.size())
        return {};
    const int year = m_years.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m_text(index.column(), year);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case YearRole:
        return year;
    default:
        return {};
    }
}

QVariant ConverterDatesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_titles.at(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void ConverterDatesModel::reload()
{
    beginResetModel();
    endResetModel();
}

YearPictureDelegate::YearPictureDelegate(Draw draw, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_draw(std::move(draw))
{
}

void YearPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != 0 || !m_draw) {
        QStyleOptionViewItem plain = option;
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    painter->fillRect(option.rect, option.palette.base());
    painter->save();
    painter->setClipRect(option.rect);
    m_draw(*painter, option.rect, index.data(ConverterDatesModel::YearRole).toInt());
    painter->restore();
}

void setUpDatesGrid(QTableView &grid, int rowHeight)
{
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setMinimumSectionSize(1);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(rowHeight);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.horizontalHeader()->setSectionsClickable(false);
    grid.horizontalHeader()->setHighlightSections(false);
    grid.horizontalHeader()->setFixedHeight(rowHeight);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setFocusPolicy(Qt::NoFocus);
}

void setDatesColumnWidths(QTableView &grid, const QList<int> &percents)
{
    const int clientWidth = grid.width() - 2 * grid.frameWidth()
                            - grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    for (qsizetype column = 0; column < percents.size(); ++column)
        grid.setColumnWidth(int(column), datesColumnWidth(clientWidth, percents.at(column)));
}

void collectDatesPage(QList<int> &DateList, const QList<tPriceInfo *> &CurrPriceList, ConverterDatesModel &model,
                      QTabWidget &pages, QTableView &grid)
{
    DateList = CollectSeriesYears(CurrPriceList);
    model.reload();
    if (DateList.isEmpty()) {
        pages.setCurrentIndex(0);
        pages.setTabVisible(1, false);
    } else {
        pages.setTabVisible(1, true);
        grid.viewport()->update();
    }
}
