// The rows of the three picture menus of the special US series (the display menu's state
// quarter, America the Beautiful and Presidential dollar pictures), and where their columns
// break.
#pragma once

#include <QList>
#include <QSize>
#include <QStringList>

enum class PictureMenu { StateQuarters, BeautifulQuarters, PresidentialDollars };

struct PictureMenuTable {
    QStringList rows;       // the captions; an item's tag is its row number, counted from 1
    QList<int> columnStarts; // the rows that begin a column, the first row among them
    int widest = 0;          // no caption is longer
};

const PictureMenuTable &pictureMenuTable(PictureMenu menu);

// The rows of each column, in order: the column starts cut the rows into runs.
QList<QStringList> pictureMenuColumns(const PictureMenuTable &table);

// The menus draw their own items: an item is its caption with 8 pixels more each way, and the
// caption is drawn 4 pixels in from the item's corner.
inline constexpr int PictureMenuItemMargin = 8;
inline constexpr int PictureMenuTextInset = 4;
inline QSize pictureMenuItemSize(QSize caption)
{
    return caption + QSize(PictureMenuItemMargin, PictureMenuItemMargin);
}
