// The rows of the three picture menus of the special US series (the display menu's state
// quarter, America the Beautiful and Presidential dollar pictures), and where their columns
// break.
#pragma once

#include <QList>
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
