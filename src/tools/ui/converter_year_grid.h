// The dates page of a converter: a view over the window's DateList, one row per year, the titles
// as the grid's title row, texts centred, and the first column optionally a picture of the year.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class QTabWidget;
class QTableView;
struct tPriceInfo;

class ConverterDatesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { YearRole = Qt::UserRole + 1 }; // the A.D. year behind a row

    using CellText = std::function<QString(int column, int year)>;
    ConverterDatesModel(const QStringList &titles, CellText text, const QList<int> &DateList,
                        QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The window refilled DateList.
    void reload();

private:
    QStringList m_titles;
    CellText m_text;
    const QList<int> &m_years;
};

// Draws column 0 on the window colour by `draw` (given the cell and the row's A.D. year), the
// other columns as plain centred text; with no `draw`, column 0 is text as well.
class YearPictureDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Draw = std::function<void(QPainter &painter, const QRect &cell, int year)>;
    YearPictureDelegate(Draw draw, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Draw m_draw;
};

// The grid's look shared by the dates pages: rows of `rowHeight`, fixed columns, no selection,
// a title row of the row height and the vertical scroll bar always shown.
void setUpDatesGrid(QTableView &grid, int rowHeight);
// Sets the columns to their percentages of the grid's client width (the scroll bar left out).
void setDatesColumnWidths(QTableView &grid, const QList<int> &percents);

// CollectSeriesYears of a window with a dates page (page 1 of `pages`): DateList refilled from the
// selected series, the grid reloaded and the page's tab shown only when there is a year.
void collectDatesPage(QList<int> &DateList, const QList<tPriceInfo *> &CurrPriceList, ConverterDatesModel &model,
                      QTabWidget &pages, QTableView &grid);
