// The coins page's grid without widgets: which coins of the selected series it shows and in what
// order, the text of each cell, the run-time selection marks and their totals, and the one-line
// text of a year, mint and variety that several lists share.
#pragma once

#include "catalogue/series_selection.h"
#include "foundation/currency.h"
#include "collection/records.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class MainData;

// A text in the user's language by section, key and English default, as the window's Translate.
using Translator = std::function<QString(const QString &section, const QString &key, const QString &defaultText)>;

// The grid's data columns. A column's code is also its sort key.
namespace CoinColumn {
enum : int {
    Image = 0,
    Bin,
    Year,
    Mint,
    Variety,
    GM,
    Grade,
    Have,
    Need,
    Sell,
    Sold,
    Price,
    Value,
    Change,
    Item,
    Graded,
    Comment,
    Error,
    Track,
    Stored,
    Catalog, // "KM#"
    Extended,
    Count
};
} // namespace CoinColumn

inline constexpr int kNoSortKey = -1;
// The three sort keys, first key first; each a data column or kNoSortKey.
using CoinSortKeys = std::array<int, 3>;

// The English title of a data column, which is also its key in the language files' "Grid"
// section. A series of bank notes titles Mint and Comment its own way.
QString coinColumnTitle(int column, bool paperMoney);
// Counts, prices and values sit at the right of their cells, texts at the left.
bool isRightAlignedColumn(int column);
// Columns that draw a mark rather than a text.
bool isMarkColumn(int column);

// Obverse, reverse or receipt named, or further pictures listed.
bool hasPicture(const tCoinInfo &coin);

// The view label under the grid: empty, "1 item hidden" or "n items hidden".
QString hiddenItemsText(int hidden, const Translator &tr);
// The panel shown instead of an empty grid: the series has no coins, or the view boxes hide
// all of them.
QString noCoinsMessage(const MainData &data, qint32 coinType, const QString &seriesName, const Translator &tr);

// --- Sorting

// Values are worked out before sorting by Price, Value, Change or Extended.
bool sortKeysUseValues(const CoinSortKeys &keys);

// Sorts the series' coins by the keys, each first given its value (every loaded price list) in
// TempValue when a key needs it, the purchase price for a negative value. They move to the
// front of CoinList in their new order (so a save writes them so), and CurrCoinList is rebuilt
// from them through the view boxes, `IncludeCoin` shown whatever the boxes say. Equal coins
// keep their order; numbers and texts go up, coins with pictures, binned, with errors and
// tracked come first.
void SortFolderCoins(MainData &data, qint32 coinType, const CoinSortKeys &keys, const CoinViewBoxes &boxes,
                     const tCoinInfo *IncludeCoin);

// A click on the title of data column `column`: the first click starts a new set of keys,
// the second adds the second key, the third the third key or, on the first key's title,
// swaps the first two. True when the keys changed and the coins are to be sorted again.
bool sortTitleClick(CoinSortKeys &keys, int &NextCoinSort, int column);

// --- The run-time `selected` mark of the visible coins (rows are positions in the list)

// Every coin from one row to the other; nothing unless both are rows of the list.
void markCoinRange(const QList<tCoinInfo *> &coins, int fromRow, int toRow);
// The control click: the anchor row's coin is marked first when nothing is marked yet, then
// the clicked row's mark flips.
void toggleCoinMark(const QList<tCoinInfo *> &coins, int anchorRow, int row);
void clearCoinMarks(const QList<tCoinInfo *> &coins);
QList<tCoinInfo *> markedCoins(const QList<tCoinInfo *> &coins);

// --- Cells

// "1921-D (Doubled die)": the year when above 0, a dash before a mint, the variety in brackets.
// A mint written "[D]..." shows its letter and the rest after a blank.
QString CompoundVariety(qint32 Year, const QString &Mint, const QString &Variety);
// The same text added to the end of `out`, for lists of many coins.
void appendCompoundVariety(QString &out, qint32 Year, const QString &Mint, const QString &Variety);

// The title of a grade among the current series' grade titles; empty for none.
QString coinGradeTitle(const MainData &data, qint32 grade);

// A coin's value as the grid shows it: from its entry in the current price list.
struct CoinValueCell {
    bool found = false; // a price entry matches, the grade modifier compared
    Currency value;
};
CoinValueCell coinValueCell(const MainData &data, const tCoinInfo &coin);
// An amount of the Value or Extended column: "0.00" above 0, nothing for 0, and a value code
// -1 to -18 as its word. Any other negative amount shows as the amount it is.
QString coinValueText(Currency value, const Translator &tr);

// The text of a cell; empty for the columns that draw a mark.
QString coinCellText(const MainData &data, const tCoinInfo &coin, int column, const Translator &tr);
// The mark of the Image, Bin, Error and Track columns.
bool coinHasMark(const MainData &data, const tCoinInfo &coin, int column);

// --- Totals of the marked coins

struct SelectionTotals {
    int count = 0;
    qint64 have = 0;
    qint64 need = 0;
    qint64 sell = 0;
    qint64 sold = 0;
    Currency cost;  // Have times the purchase price
    Currency value; // Have times the value, over the coins whose price entry is found
    std::array<double, 4> ounces{}; // Have times the entry's content: silver, gold, palladium, platinum
};
SelectionTotals selectionTotals(const MainData &data);

// The metal line of the totals: the first of platinum, palladium, gold and silver above a
// hundredth of an ounce, with its ounces ("1.25 oz."); none when no metal reaches that.
struct MetalLine {
    QString caption;
    QString ounces;
};
std::optional<MetalLine> selectionMetalLine(const SelectionTotals &totals);
