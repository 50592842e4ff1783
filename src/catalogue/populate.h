// Populating a series from its price list, without widgets: the varieties offered (one per year,
// mint and variety), which of them the series has no coin for yet, and the coins made with zero
// counts for the chosen ones.
#pragma once

#include "collection/records.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class MainData;
class SeriesNode;

struct PopulateItem {
    tPriceInfo *entry = nullptr; // the first entry of its year, mint and variety
    QString caption;             // "1921-D (Doubled die)", the variety unpacked
    bool ticked = false;         // no visible coin has its year, mint and variety yet
};

// A mint or variety as the listing compares it: without the blanks and control characters
// around it, the letters a to z upper-cased and every other character as it is.
QString populateKey(const QString &text);

// The entries of `prices` in their order, one item per run of entries with the same year, mint
// and variety (as populateKey has them): entries differing only in the grade modifier give one
// item, the first one's. An item is ticked when none of `visibleCoins` has its year, mint and
// unpacked variety.
QList<PopulateItem> populateItems(const QList<tPriceInfo *> &prices, const QList<tCoinInfo *> &visibleCoins);

// A populated coin's user-field values: one item per field, "-1" for a pick list, "F" for a check
// box, "$0.00" for a dollar amount, `today` for a date, "0" for a number, empty for the others.
// Empty without fields.
QString populatedUserValues(const std::vector<std::unique_ptr<tUDFfield>> &fields, qint32 today);

// The item numbers of `count` coins added one after another, each numbered by AssignInventory
// and appended to CoinList before the next: the same numbers and the same MaxInventory, found
// in one pass over the numbers held.
QList<qint32> assignInventoryNumbers(MainData &data, int count, bool ReuseItems);

// Makes a coin of `series` with zero counts for each entry, in order: the entry's year, mint,
// unpacked variety and grade modifier, grade `grade`, bought today, the next item number and the
// populated user-field values. The coins join CoinList and CurrCoinList; the entry counts of the
// series and of those above it rise once by their number; the collection is marked modified
// when any was made. No undo record is kept. Returns the coins made.
QList<tCoinInfo *> populateSeries(MainData &data, SeriesNode &series, const QList<tPriceInfo *> &entries,
                                  qint32 grade, bool ReuseItems);
