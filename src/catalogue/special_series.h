// The special series of United States coins that the picture menus, the jumps and the
// thumbnails look for, kept as references of MainData.
#pragma once

#include <QtGlobal>

class MainData;
class SeriesNode;

constexpr qint32 kStateQuarterSeries = 345;
constexpr qint32 kPresidentialDollarSeries = 356;
constexpr qint32 kBeautifulQuarterSeries = 375;
constexpr qint32 kBeautifulFiveOunceSeries = 377;
constexpr qint32 kQuarterFDCSeries = 379;
constexpr qint32 kDollarFDCSeries = 380;

// Walks the tree in pre-order and keeps each special series met, a later one of the same
// number in place of an earlier; the walk stops once all six are found.
void FindQuarterNode(MainData &data);

// Which of the three picture menus have their series.
struct SpecialMenus {
    bool stateQuarters = false;
    bool beautifulQuarters = false;
    bool presidentialDollars = false;
};
SpecialMenus specialMenusEnabled(const MainData &data);

// Where each jump goes, given the selected series; nullptr when it does nothing.
SeriesNode *quarterJumpTarget(const MainData &data, const SeriesNode *selected);
SeriesNode *beautifulJumpTarget(const MainData &data, const SeriesNode *selected);
SeriesNode *dollarJumpTarget(const MainData &data);
