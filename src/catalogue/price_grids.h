// What the two price grids show, without widgets: the header rows of an entry, the text and
// style of a price or population cell, colours and highlights, the metal box's order, the
// grids' layout arithmetic and the pricing page's messages.
#pragma once

#include "catalogue/coin_list.h"
#include "foundation/currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class MainData;
struct tCoinInfo;
struct tPriceInfo;

inline constexpr int kPriceGridTitleCount = 20;
// English titles: the ten coin rows, the six bank-note rows, four empty.
const std::array<QString, kPriceGridTitleCount> &PriceGridTitles();

inline constexpr int kCoinHeaderRows = 10;
inline constexpr int kBankNoteHeaderRows = 6;
inline constexpr quint8 kBankNoteShape = 5;

enum class PriceHeaderField { Year, Mint, Variety, GM, Mintage, ProofMintage, Metal, Content, Weight, Catalog, None };

int priceHeaderRowCount(bool bankNotes);
PriceHeaderField priceHeaderField(bool bankNotes, int row);
// The English title of a header row (the key and default of section "Grid").
QString priceHeaderTitle(bool bankNotes, int row);

// The metal box: every metal name with its code, sorted by name in the user's locale.
struct MetalItem {
    QString name;
    int code = 0;
};
QList<MetalItem> makeMetalBox();
// The item of the last entry with this code; -1 for 0 or less, an empty box or an unknown code.
int MetalToIndex(const QList<MetalItem> &box, int Inval);
// The code of an item; 0 outside the items.
int IndexToMetal(const QList<MetalItem> &box, int Inval);

// The text of a header cell. The metal name comes from the box through MetalToIndex.
QString priceHeaderText(const tPriceInfo &entry, PriceHeaderField field, const QList<MetalItem> &metals,
                        const Translator &tr);
// A mintage: thousands separators; a negative count of ten-millions in billions; "~" in front of
// an estimate; 0 empty.
QString priceMintageText(qint32 mintage, bool estimate, const Translator &tr);

// The 18 translated value-code words (section "Fixed").
QStringList priceValueCodeWords(const Translator &tr);

struct PriceCell {
    QString text;
    bool bold = false;
};
// An amount of 0 or more in bold "0.00"; a whole code -1 to -18 as its word, melt with the
// metal's worth at the spot price; anything else stored below 0 shows nothing.
PriceCell PriceCellText(const MainData &data, Currency amount, const tPriceInfo &entry, const QStringList &codeWords);
// A population count from 1, else nothing.
QString populationText(qint32 count);

enum class PriceHeaderColor { Navy, Black, Grey };
PriceHeaderColor priceHeaderColor(int column, int HotPrice, bool uniqueType);

// The header data font: from 13 points one smaller while the text is wider than the cell and the
// size is still 10 or more. `textWidth` measures the text at a point size.
int priceHeaderPointSize(int cellWidth, const std::function<int(int points)> &textWidth);

// Light yellow while the value editor is open, per cell kind.
struct PriceGridCursor {
    bool editorVisible = false;
    int col = 1; // the value grid's current cell
    int row = 0;
};
bool valueTitleHighlighted(const PriceGridCursor &cursor, int row);
bool valueCellHighlighted(const PriceGridCursor &cursor, int col, int row);
bool headerCellHighlighted(const PriceGridCursor &cursor, int col);

// Sizes of the two grids on the pricing page; every header row shows, both grids have the same
// client width and the value grid fills the page down to the button bar.
struct PriceGridMetrics {
    int pageClientWidth = 0;
    int pageClientHeight = 0;
    int buttonBarHeight = 0;
    int headerHeight = 0;       // current outer height of the header grid
    int headerClientHeight = 0;
    int headerWidth = 0;
    int headerClientWidth = 0;
    int headerRows = 0;
    int rowHeight = 0;
    int gridLineWidth = 0;
    int valueFrameWidth = 0; // the value grid's width less its client width (frame, scroll bar)
};
struct PriceGridGeometry {
    int headerWidth = 0;
    int headerHeight = 0;
    int valueTop = 0;
    int valueWidth = 0;
    int valueHeight = 0;
};
PriceGridGeometry LayoutPriceGrids(const PriceGridMetrics &m);

// The first visible and the last fully visible item kept around `current`.
int keepInVisibleRange(int current, int first, int last);

// Column of the last entry matching the coin (year, mint, unpacked variety and grade modifier
// without regard to case); -1 when none does.
int matchingPriceColumn(const QList<tPriceInfo *> &entries, const tCoinInfo &coin);

// The warning panel's caption: empty with entries; four lines for a series with sub-series;
// otherwise two lines naming the series.
QString noPricesMessage(bool hasEntries, bool hasSubSeries, const QString &seriesName, const Translator &tr);
// Title and three paragraphs, each joined to the next by two carriage returns.
QString disclaimerText(const Translator &tr);
