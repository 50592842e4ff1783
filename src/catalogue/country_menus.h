// The "Add countries" menu and the offer of new coin types, apart from their widgets: the order
// of the countries, the columns of a long submenu, the questions and notices, and which
// structure sets have series the collection lacks.
#pragma once

#include "collection/records.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class MainData;

constexpr int kContinentCount = 8;
constexpr int kCountryMenuColumnLength = 15; // items per column at most, before balancing

// The continents' names for their submenus, 1 North America to 8 Oceania; empty otherwise.
QString continentName(int continent);

// Orders the country list by continent, coin structures before bank-note ones, then description
// compared by character codes with the letters a to z taken as capitals. Equal ones keep their order.
void sortCountryList(std::vector<std::unique_ptr<tCountryInfo>> &countries);

// The positions of the items that start a menu column, the first always 0; empty for no items.
// A long menu is split into as few columns of at most 15 as possible, of balanced lengths.
QList<int> countryMenuColumnStarts(int itemCount);

// How many series below the root take their prices from this list (a country's number).
int CountryIsLoaded(const MainData &data, qint32 country);

// What adding a structure set asks or says.
struct CountryAddPrompt {
    enum Kind { Nothing, Question, Notice } kind = Nothing;
    QString text;
};
// T: the set's series records; H: those already in the collection; `caption` the menu item's.
CountryAddPrompt countryAddPrompt(int T, int H, const QString &caption);
// The message box's picture: the country's for numbers 1 to 499, else none.
int countryMessagePicture(qint32 country);

// The structure sets with series the collection lacks, and how many series that is.
struct NewCoinTypes {
    int total = 0;       // the sum of the sets' positive differences
    QList<int> sets;     // the sets whose structures hold more series than the tree uses
};
// `structureCount(set)` counts the series records of a structure set without merging.
NewCoinTypes findNewCoinTypes(const MainData &data, const std::function<int(int set)> &structureCount);
// The question offering them; empty when there are none.
QString newCoinTypesQuestion(int total);
