// The bullion calculator's list of the user's bullion items: the lines, their values at the
// spot prices, the sort by a column and the file "Bullion.QVB" of the program folder.
#pragma once

#include "foundation/currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <vector>

struct tBullionInfo {
    QString Country;
    QString Description;
    qint32 Metal = 0;   // 0 silver, 1 gold, 2 palladium, 3 platinum
    double weight = 0;  // metal weight in troy ounces
    bool Changed = false; // added or edited since the file was read; not stored
};

using BullionList = std::vector<std::unique_ptr<tBullionInfo>>;
using SpotPrices = std::array<Currency, 4>; // per troy ounce, indexed by the metal code

inline constexpr char kBullionFileName[] = "Bullion.QVB";
inline constexpr int kBullionMetals = 4;

// The metal names of the list, by metal code; empty for a code outside 0 to 3.
QString bullionMetalName(qint32 metal);

// price x weight to the nearest ten-thousandth; false when the product is no amount of money
// (beyond 64 bits of ten-thousandths, or not a number).
bool metalAmount(Currency price, double weight, Currency &value);

// A line's value: weight times the spot price of its metal, to the nearest ten-thousandth.
// False when the metal code has no price or the product is no amount of money.
bool bullionValue(const tBullionInfo &line, const SpotPrices &prices, Currency &value);

// The Value column's text: "0.00", or two blanks for a line without a value.
QString bullionValueText(const tBullionInfo &line, const SpotPrices &prices);

// The Weight column's text, "0.#####".
QString bullionWeightText(double weight);

// Sort key of a description: its leading number (digits 0 to 9) widened to 15 digits, keeping
// the last 15, then the rest of the text; so "9 ..." sorts before "10 ..." and a text without
// a leading number before both.
QString PadLeadingNumber(const QString &text);

// The column of the last sort and its direction. The list opens sorted ascending by country.
struct BullionSortState {
    int Currsort = 1;
    bool ReverseSort = false;
};

// Sorts by a column 0 to 4: the same column again turns the direction round, another one sorts
// ascending. Lines equal on every key of the column keep their order. True when the order
// changed.
bool SortBullionList(BullionList &list, int column, BullionSortState &state, const SpotPrices &prices);

// True when a line was added or edited, or one was erased (`someDeleted`).
bool bullionListChanged(const BullionList &list, bool someDeleted);

// The file's bytes: the list of lines in their order.
QByteArray bullionFileBytes(const BullionList &list);

// Reads the file's bytes into `lines` (appended, each unchanged). On failure `lines` keeps the
// lines read whole before the fault and `error` says what failed and where.
bool readBullionFile(QByteArrayView bytes, BullionList &lines, QString *error);

// The file of the program folder.
QString bullionFilePath();
// Reads the program folder's file; on failure the lines read so far are kept, as above.
bool LoadBullionFile(BullionList &lines, QString *error);
// Writes the whole list through a temporary file renamed over the old one, only when something
// changed (see bullionListChanged). False with a reason when it could not be written.
bool SaveBullionFile(const BullionList &list, bool someDeleted, QString *error);
