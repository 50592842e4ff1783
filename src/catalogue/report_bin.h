// The report bin's operations: the only ways BinList changes (besides the reset when a collection
// is replaced). Coins go in from the coins page by a drop or a click on the bin symbol, and are
// taken out, reordered and emptied on the reports page's bin tab; every removal of a coin from
// the collection takes it out of the bin first. After each change the window runs its one bin
// display update, whose state binDisplay gives.
#pragma once

#include "catalogue/coin_list.h" // Translator

#include <QList>
#include <QSet>
#include <QString>

#include <array>

class MainData;
class ReportBinAppend;
struct tCoinInfo;

// The main image list's pictures of the bin symbol.
inline constexpr int kBinFullPicture = 17;
inline constexpr int kBinEmptyPicture = 18;

// A drop of the coin on the bin symbol: out of the bin when it is in it, else appended. Returns
// whether the coin is in the bin afterwards.
bool ToggleBinCoin(MainData &data, tCoinInfo *coin);

// A click on the bin symbol. The chosen coins are the visible coins marked selected and the
// current one. With the current coin in the bin every chosen coin leaves it; otherwise the chosen
// coins leave it and all go in again at its end in visible order, each once. Nothing without a
// current coin.
void BinSymbolClick(MainData &data, const QList<tCoinInfo *> &visible, tCoinInfo *current);

// Coins added by other commands (new coins with the automatic bin, imports, tracked coins): those
// not yet in the bin go to its end in the given order. Returns how many went in.
qsizetype PutCoinsInBin(MainData &data, const QList<tCoinInfo *> &coins);
// The same for coins planned beforehand (a long list planned in turns of the event loop).
qsizetype PutCoinsInBin(MainData &data, ReportBinAppend &&planned);
// Coins about to leave the collection: out of the bin, before they are freed.
void TakeCoinsOutOfBin(MainData &data, const QList<tCoinInfo *> &coins);
void TakeCoinsOutOfBin(MainData &data, const QSet<const tCoinInfo *> &coins);

void EmptyBin(MainData &data);
// Rows first to last of the bin taken out (the bin grid's selection), from the bottom up.
void RemoveBinRows(MainData &data, int first, int last);
// The coin of row `from` moves to row `to`, the others closing up. Refused (false) when either
// row lies outside the bin or they are the same.
bool MoveBinRow(MainData &data, int from, int to);

// What the bin symbol, its labels and the reports page show for the bin as it is.
struct BinDisplay {
    int picture = kBinEmptyPicture; // of the main image list
    QString BinLabel;               // the count
    QString BinCountLabel;          // "Coins in Bin: " and the count
    bool binTabShown = false;       // the bin tab while the bin holds coins, else "Preview"
};
BinDisplay binDisplay(const MainData &data, const Translator &translate);

// The two lines of a bin row: the series name, then the item number, year, mint and variety and
// the grade title in the coin's series kind and scale (left out without a grade).
struct BinRowTexts {
    QString seriesName;
    QString details;
};
BinRowTexts binRowTexts(const MainData &data, const tCoinInfo &coin);

// The picture a bin row shows: the obverse, else the reverse, else the receipt picture, the first
// not blank, as stored; empty when all are blank.
QString binPicturePath(const tCoinInfo &coin);

// The lefts of the bin tab's three buttons, each `buttonWidth` wide and 8 pixels apart, the
// middle one centred in a panel `panelWidth` wide.
std::array<int, 3> binButtonLefts(int panelWidth, int buttonWidth);
