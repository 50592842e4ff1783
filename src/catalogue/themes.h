// Collection themes: the rows of the themes box, the finder of the next series with a theme,
// and renaming.
#pragma once

#include "collection/main_data.h"

#include <QList>
#include <QString>

class SeriesNode;
class SeriesTree;

// The sizes the rows are laid out from, measured by the box.
struct ThemeRowMetrics {
    int headerBottom = 0;    // the header panel's bottom edge
    int checkHeight = 0;     // a check box's height
    int labelHeight = 0;     // a label's height in the box's font
    int tabClientHeight = 0; // the information tab's client height
};

struct ThemeRow {
    int theme = 0;   // slot 0 to 29, the tag of the row's controls
    QString caption; // the name, or "Unused" for an empty slot shown while pinned
    int top = 0;
    int height = 0;
};

struct ThemeRowLayout {
    QList<ThemeRow> rows;
    int boxHeight = 0;
};

constexpr int kThemeButtonSize = 22;
constexpr int kThemeRowGap = 4;
constexpr int kThemeBoxBottomMargin = 16;
constexpr int kThemeLabelWidth = 158;
constexpr int kThemeNameLength = 40;

// A row per named theme; while pinned a row per slot, the empty ones captioned `unusedText`.
ThemeRowLayout layOutThemeRows(const std::array<QString, kThemeCount> &names, bool pinned,
                               const ThemeRowMetrics &metrics, const QString &unusedText);

// A theme's label: the name as typed, or `unusedText` when it is blank.
QString themeCaption(const QString &name, const QString &unusedText);

// Bit (tag mod 32) of a series' theme set.
bool hasTheme(qint32 themes, int tag);
qint32 withTheme(qint32 themes, int tag, bool on);

// The next series after `selected` in tree order, wrapping, that has the theme; nullptr when
// no other series has it.
SeriesNode *nextSeriesWithTheme(const SeriesTree &tree, const SeriesNode *selected, int tag);

// Stores the name as typed; true when it differs from the old one other than in blanks at
// either end (the collection is then modified).
bool renameTheme(std::array<QString, kThemeCount> &names, int theme, const QString &typed);
