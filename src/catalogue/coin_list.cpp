/*
 * Builds the coins grid's content without widgets: the order of a series' coins in CoinList, which
 * of them CurrCoinList shows, the text or mark of each cell, the run-time `selected` marks and the
 * totals of the marked coins. SortFolderCoins moves the series' coins out of CoinList into
 * SortItem records carrying keys worked out once, orders them with sortsAfter and compareByKey,
 * and moves them back to the front of CoinList. When a key needs values it first writes each
 * coin's TempValue, which the Change and Extended keys then read. Cell texts and totals look
 * values up through GetCoinValue on each call, and titles come from kTitles indexed by column
 * code.
 */
#include "catalogue/coin_list.h"

#include "catalogue/coin_valuation.h"
#include "catalogue/price_value_codes.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"

#include <QSet>

#include <algorithm>
#include <span>
#include <vector>

namespace {

// One row of kTitles: `coin` is the title for coin series, `note` the one coinColumnTitle picks
// for a series of bank notes.
struct ColumnTitles {
    const char *coin;
    const char *note;
};

// Language keys "Grid": text 1 of each row below
// Language keys "Grid": text 2 of each row below
constexpr std::array<ColumnTitles, CoinColumn::Count> kTitles{{
    {"Image", "Image"},
    {"Bin", "Bin"},
    {"Year", "Year"},
    {"Mint", "Bank"},
    {"Variety", "Variety"},
    {"GM", "GM"},
    {"Grade", "Grade"},
    {"Have", "Have"},
    {"Need", "Need"},
    {"Sell", "Sell"},
    {"Sold", "Sold"},
    {"Price", "Price"},
    {"Value", "Value"},
    {"Change", "Change"},
    {"Item", "Item"},
    {"Graded", "Graded"},
    {"Comment", "Serial No."},
    {"Error", "Error"},
    {"Track", "Track"},
    {"Stored-in", "Stored-in"},
    {"KM#", "KM#"},
    {"Extended", "Extended"},
}};

// The one pattern that every money text and the ounces text of this file are formatted with.
const QString kMoneyPattern = QStringLiteral("0.00");

// kTitles has exactly CoinColumn::Count rows, so this check keeps every index into it in range.
bool isColumn(int column)
{
    return column >= 0 && column < CoinColumn::Count;
}

// Every message of this file is looked up in the "Quote" section; the key and the English default
// are Latin-1 literals.
QString quoteText(const Translator &tr, const char *key, const char *english)
{
    return tr(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromLatin1(english));
}

qint64 countSum(const tCoinInfo &coin)
{
    // The sum starts from a qint64, so the four counts are added in 64 bits.
    return qint64(coin.Have) + coin.Need + coin.Sell + coin.Sold;
}

// Only the letters a to z are raised; every other character compares as it is.
int compareAsciiUpper(const QString &a, const QString &b)
{
    // Subtracting 32 turns 'a' to 'z' into 'A' to 'Z': "abc" against "ABD" compares as "ABC"
    // against "ABD" and gives -1.
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = upper(a.at(i).unicode());
        const char16_t y = upper(b.at(i).unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // After a common prefix that matches, the shorter text comes first: "AB" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int sign(qint64 difference)
{
    // Callers subtract in qint64, so the difference of two 32-bit fields cannot wrap before it is
    // reduced to -1, 0 or 1 here.
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
}

// What the sort knows of a coin beyond its fields: worked out once, not at every comparison.
struct SortItem {
    // Owns the coin during the sort: SortFolderCoins moves each coin out of CoinList into here and
    // back afterwards, so the series' slots of CoinList are empty in between.
    std::unique_ptr<tCoinInfo> coin;
    // Set only when Bin is among the keys; otherwise false for every coin, which is enough because
    // the Bin key is then never compared.
    bool inBin = false;
    QString catalog; // the catalogue number of its plain-lookup entry
    // The keys sorted by most, copied beside the coin: a sort of 200,000 coins compares millions
    // of times and would otherwise visit both coins' records at each comparison.
    Currency value;
    // Copied from the coin even when no key needs it; cheap, unlike the value and bin lookups.
    qint32 year = 0;
    // A view into the coin's own Mint text; the record stays where it is while its owning pointer
    // moves, so the view holds for the whole sort.
    QStringView mint;
    bool shown = false; // passes the view boxes, or is the coin to show in any case
};

// One key: 1 when a sorts after b, 0 when they are equal under it, -1 when a comes first. A
// code outside the columns never puts a after b.
int compareByKey(int key, const SortItem &a, const SortItem &b)
{
    const tCoinInfo &x = *a.coin;
    const tCoinInfo &y = *b.coin;
    // Marks come first: a sorts after b when b has the mark and a has not.
    const auto marksFirst = [](bool markA, bool markB) { return markA == markB ? 0 : (markB ? 1 : -1); };
    switch (key) {
    case CoinColumn::Image: return marksFirst(hasPicture(x), hasPicture(y));
    case CoinColumn::Bin: return marksFirst(a.inBin, b.inBin);
    // Later years sort after earlier ones: 1921 against 1909 gives 1.
    case CoinColumn::Year: return sign(qint64(a.year) - b.year);
    // Case-sensitive Qt comparison, so an upper-case letter and its lower-case form are different
    // keys.
    case CoinColumn::Mint: return sign(a.mint.compare(b.mint, Qt::CaseSensitive));
    case CoinColumn::Variety: return sign(x.Variety.compare(y.Variety, Qt::CaseSensitive));
    case CoinColumn::GM: return sign(x.GM.compare(y.GM, Qt::CaseSensitive));
    case CoinColumn::Grade: return sign(qint64(x.Grade) - y.Grade);
    case CoinColumn::Have: return sign(qint64(x.Have) - y.Have);
    case CoinColumn::Need: return sign(qint64(x.Need) - y.Need);
    case CoinColumn::Sell: return sign(qint64(x.Sell) - y.Sell);
    case CoinColumn::Sold: return sign(qint64(x.Sold) - y.Sold);
    // The purchase price itself, not TempValue, so this key works without a valuation;
    // sortKeysUseValues still asks for one.
    case CoinColumn::Price: return x.PurchasePrice == y.PurchasePrice ? 0 : (x.PurchasePrice > y.PurchasePrice ? 1 : -1);
    case CoinColumn::Value: return a.value == b.value ? 0 : (a.value > b.value ? 1 : -1);
    case CoinColumn::Change: {
        // The gain reads TempValue, which SortFolderCoins fills only when a value key is present.
        const Currency gainA = x.TempValue - x.PurchasePrice;
        const Currency gainB = y.TempValue - y.PurchasePrice;
        return gainA == gainB ? 0 : (gainA > gainB ? 1 : -1);
    }
    case CoinColumn::Item: return sign(qint64(x.Inventory) - y.Inventory);
    case CoinColumn::Graded: return sign(x.Gradedby.compare(y.Gradedby, Qt::CaseSensitive));
    // Comment, Stored and Catalog ignore the case of a to z, unlike Mint, Variety, GM and Graded.
    case CoinColumn::Comment: return sign(compareAsciiUpper(x.Comment, y.Comment));
    case CoinColumn::Error: return marksFirst(x.MintError, y.MintError);
    case CoinColumn::Track: return marksFirst(x.User1, y.User1);
    case CoinColumn::Stored: return sign(compareAsciiUpper(x.Stored, y.Stored));
    case CoinColumn::Catalog: return sign(compareAsciiUpper(a.catalog, b.catalog));
    case CoinColumn::Extended: {
        // TempValue times all four counts: 2.50 with Have 3 and Need 1 gives 10.00.
        const Currency extendedA = x.TempValue * countSum(x);
        const Currency extendedB = y.TempValue * countSum(y);
        return extendedA == extendedB ? 0 : (extendedA > extendedB ? 1 : -1);
    }
    default: return -1;
    }
}

// The keys in turn: the first that tells the coins apart decides; none after a missing key.
bool sortsAfter(const CoinSortKeys &keys, const SortItem &a, const SortItem &b)
{
    // With keys {Year, Mint, kNoSortKey}, two coins of one year fall through to Mint; if the mints
    // also match, the missing key ends the loop with false, and the stable sort keeps their order.
    for (const int key : keys) {
        if (key == kNoSortKey)
            return false;
        const int order = compareByKey(key, a, b);
        if (order != 0)
            return order > 0;
    }
    return false;
}

// The entry found with both flags set, which gives the Catalog column and the catalogue key; the
// value GetCoinValue writes is thrown away.
tPriceInfo *plainCurrentEntry(const MainData &data, const tCoinInfo &coin)
{
    Currency ignored;
    return GetCoinValue(data, &coin, ignored, true, true);
}

// A locked price below zero reads as a value code only when it is one of the list's whole codes.
int valueCode(Currency value)
{
    // Only a whole negative amount is a code: a raw value of minus 3 times kScale gives 3, -2.50
    // gives 0, and a whole amount beyond kPriceValueCodeCount also gives 0, which callers read as
    // no code.
    if (value.raw >= 0 || value.raw % Currency::kScale != 0)
        return 0;
    const qint64 code = -value.raw / Currency::kScale;
    return code <= kPriceValueCodeCount ? static_cast<int>(code) : 0;
}

bool isRow(const QList<tCoinInfo *> &coins, int row)
{
    return row >= 0 && row < coins.size();
}

} // namespace

QString coinColumnTitle(int column, bool paperMoney)
{
    // A code outside the columns, kNoSortKey included, gets an empty title.
    if (!isColumn(column))
        return {};
    const ColumnTitles &titles = kTitles[static_cast<std::size_t>(column)];
    return QString::fromLatin1(paperMoney ? titles.note : titles.coin);
}

bool isRightAlignedColumn(int column)
{
    // Relies on the order of CoinColumn: Have, Need, Sell, Sold, Price, Value, Change and Item lie
    // in one range.
    return (column >= CoinColumn::Have && column <= CoinColumn::Item) || column == CoinColumn::Extended;
}

bool isMarkColumn(int column)
{
    return column == CoinColumn::Image || column == CoinColumn::Bin || column == CoinColumn::Error ||
           column == CoinColumn::Track;
}

bool hasPicture(const tCoinInfo &coin)
{
    // The three named pictures count when not empty at all; a list of further pictures that is
    // only blanks counts as none.
    return !coin.Obverse.isEmpty() || !coin.Reverse.isEmpty() || !coin.Receipt.isEmpty() ||
           !coin.OtherImages.trimmed().isEmpty();
}

QString hiddenItemsText(int hidden, const Translator &tr)
{
    // Zero or fewer hidden gives no text; 1 has its own phrase; 5 gives "5 items hidden".
    if (hidden <= 0)
        return {};
    if (hidden == 1)
        return quoteText(tr, "View 1 item", "1 item hidden");
    return QString::number(hidden) + QLatin1Char(' ') + quoteText(tr, "items hidden", "items hidden");
}

QString noCoinsMessage(const MainData &data, qint32 coinType, const QString &seriesName, const Translator &tr)
{
    // Counts the series' coins over the whole CoinList, whatever the view boxes show.
    int inSeries = 0;
    for (const auto &coin : data.CoinList)
        inSeries += coin->CoinType == coinType;
    const QString quotedName = QLatin1Char('"') + seriesName + QLatin1Char('"');
    // With none the message names the empty folder; with 3 it reads "There are 3 entries in the
    // folder", the quoted name, a blank line and "These entries are hidden from view by the view
    // filter."
    if (inSeries == 0)
        return quoteText(tr, "No coins in folder", "There are currently no coins in the folder") + QLatin1Char('\n') +
               quotedName;
    const QString count = inSeries == 1 ? quoteText(tr, "1 entry", "There is 1 entry")
                                        : quoteText(tr, "There are", "There are") + QLatin1Char(' ') +
                                              QString::number(inSeries) + QLatin1Char(' ') +
                                              quoteText(tr, "Entries", "entries");
    const QString these = inSeries == 1 ? quoteText(tr, "This entry is", "This entry is")
                                        : quoteText(tr, "These entries are", "These entries are");
    return count + QLatin1Char(' ') + quoteText(tr, "In the folder", "in the folder") + QLatin1Char('\n') +
           quotedName + QStringLiteral("\n\n") + these + QLatin1Char(' ') +
           quoteText(tr, "Hidden", "hidden from view by the view filter.");
}

// --- Sorting

bool sortKeysUseValues(const CoinSortKeys &keys)
{
    // TempValue is not stored with the collection: Change and Extended need it as much as Value.
    return std::any_of(keys.begin(), keys.end(), [](int key) {
        // Price is listed too, so a Price sort also refreshes TempValue.
        return key == CoinColumn::Price || key == CoinColumn::Value || key == CoinColumn::Change ||
               key == CoinColumn::Extended;
    });
}

void SortFolderCoins(MainData &data, qint32 coinType, const CoinSortKeys &keys, const CoinViewBoxes &boxes,
                     const tCoinInfo *IncludeCoin)
{
    auto &coins = data.CoinList;
    // The series' coins move to the front of CoinList; being stable, it keeps both the series'
    // coins and all other coins in their order.
    const auto seriesEnd = std::stable_partition(coins.begin(), coins.end(),
                                                 [coinType](const auto &coin) { return coin->CoinType == coinType; });
    const std::span series(coins.begin(), seriesEnd);

    // Worked out once, so the valuation, the bin lookup and the catalogue lookup are skipped for
    // every coin when no key uses them.
    const bool byValue = sortKeysUseValues(keys);
    const bool byBin = std::find(keys.begin(), keys.end(), CoinColumn::Bin) != keys.end();
    const bool byCatalog = std::find(keys.begin(), keys.end(), CoinColumn::Catalog) != keys.end();
    std::vector<SortItem> items;
    items.reserve(series.size());
    // A large series does not fit in the processor's caches: each coin is read once, in batches
    // whose price lookups are warmed together, and valued, keyed and looked at for the view
    // boxes while its record is at hand.
    constexpr std::size_t kBatch = 16;
    for (std::size_t first = 0; first < series.size(); first += kBatch) {
        // The last batch is shorter: 40 coins give batches of 16, 16 and 8.
        const auto batch = series.subspan(first, std::min(kBatch, series.size() - first));
        if (byValue)
            warmCoinValues(data, batch, [](const std::unique_ptr<tCoinInfo> &coin) -> const tCoinInfo & { return *coin; });
        for (std::unique_ptr<tCoinInfo> &coin : batch) {
            if (byValue) {
                Currency value;
                GetCoinValue(data, coin.get(), value, false, false);
                // Compared against a zero Currency, so a value code counts as negative here.
                coin->TempValue = value < Currency{} ? coin->PurchasePrice : value;
            }
            SortItem item;
            item.inBin = byBin && data.BinList.contains(coin.get());
            if (byCatalog) {
                if (const tPriceInfo *entry = plainCurrentEntry(data, *coin))
                    item.catalog = entry->Catalog;
            }
            // Taken even when no value key is present, so it then holds what an earlier valuation
            // left in TempValue; only the value keys read it.
            item.value = coin->TempValue;
            item.year = coin->Year;
            item.mint = coin->Mint;
            // Decided here, before the coin leaves its slot, so CurrCoinList can be rebuilt in
            // sorted order without a second pass over the coins.
            item.shown = passesViewBoxes(*coin, boxes) || coin.get() == IncludeCoin;
            // The slot in CoinList is left empty until the copy-back loop fills it.
            item.coin = std::move(coin);
            items.push_back(std::move(item));
        }
    }
    // A stable sort that puts b before a exactly when a sorts after b gives the order that
    // exchanging neighbours until none sorts after the next would give. The series is mostly in
    // order already (sorted before, a coin added, returned or edited since): the ordered run at
    // the front is kept, the rest sorted and merged into it, which is the order a stable sort of
    // the whole gives.
    const auto comesBefore = [&keys](const SortItem &x, const SortItem &y) { return sortsAfter(keys, y, x); };
    // After one coin added at the end of a sorted series, `ordered` points at that coin; the
    // stable sort then sees one item and the merge puts it in its place.
    const auto ordered = std::is_sorted_until(items.begin(), items.end(), comesBefore);
    std::stable_sort(ordered, items.end(), comesBefore);
    std::inplace_merge(items.begin(), ordered, items.end(), comesBefore);

    // CurrCoinList gets only shown coins, in sorted order; items has one entry per series coin, so
    // `place` refills exactly the series' front slots.
    data.CurrCoinList.clear();
    auto place = coins.begin();
    for (SortItem &item : items) {
        if (item.shown)
            data.CurrCoinList.append(item.coin.get());
        *place++ = std::move(item.coin);
    }
}

bool sortTitleClick(CoinSortKeys &keys, int &NextCoinSort, int column)
{
    // NextCoinSort tells which key the next click sets. Year, then Mint, gives {Year, Mint, none};
    // Year again gives {Mint, Year, none} and stays in state 2; Grade then gives {Mint, Year,
    // Grade} and starts over.
    switch (NextCoinSort) {
    case 0:
        keys = {column, kNoSortKey, kNoSortKey};
        NextCoinSort = 1;
        return true;
    case 1:
        // Clicking the only key again changes nothing.
        if (column == keys[0])
            return false;
        keys[1] = column;
        NextCoinSort = 2;
        return true;
    case 2:
        if (column == keys[0]) {
            keys[0] = keys[1];
            keys[1] = column;
            return true;
        }
        if (column == keys[1])
            return false;
        keys[2] = column;
        NextCoinSort = 0;
        return true;
    // A state outside 0 to 2 is reset and the click is ignored.
    default:
        NextCoinSort = 0;
        return false;
    }
}

// --- Marks

void markCoinRange(const QList<tCoinInfo *> &coins, int fromRow, int toRow)
{
    // Rows 5 and 2 mark rows 2, 3, 4 and 5: the range is inclusive in either direction.
    if (!isRow(coins, fromRow) || !isRow(coins, toRow))
        return;
    for (int row = std::min(fromRow, toRow); row <= std::max(fromRow, toRow); ++row)
        coins[row]->selected = true;
}

void toggleCoinMark(const QList<tCoinInfo *> &coins, int anchorRow, int row)
{
    if (!isRow(coins, row))
        return;
    // Looks at every coin of the list. With nothing marked, anchor 3 and a click on row 7, rows 3
    // and 7 end up marked; a click on the anchor row itself marks it and flips it back.
    const bool anyMarked = std::any_of(coins.begin(), coins.end(), [](const tCoinInfo *coin) { return coin->selected; });
    if (!anyMarked && isRow(coins, anchorRow))
        coins[anchorRow]->selected = true;
    coins[row]->selected = !coins[row]->selected;
}

void clearCoinMarks(const QList<tCoinInfo *> &coins)
{
    for (tCoinInfo *coin : coins)
        coin->selected = false;
}

QList<tCoinInfo *> markedCoins(const QList<tCoinInfo *> &coins)
{
    // Keeps the order of the list.
    QList<tCoinInfo *> marked;
    for (tCoinInfo *coin : coins) {
        if (coin->selected)
            marked.append(coin);
    }
    return marked;
}

// --- Cells

QString CompoundVariety(qint32 Year, const QString &Mint, const QString &Variety)
{
    QString result;
    appendCompoundVariety(result, Year, Mint, Variety);
    return result;
}

void appendCompoundVariety(QString &out, qint32 Year, const QString &Mint, const QString &Variety)
{
    // Written straight into `out`, so a long list makes no text per coin.
    const auto blank = [](QStringView text) { return text.trimmed().isEmpty(); };
    // A mint "[D]Denver" is bracketed: letter 'D', rest "Denver", at most 20 characters of it,
    // giving "1921-D Denver".
    const bool bracketed = Mint.size() >= 3 && Mint.at(0) == QLatin1Char('[') && Mint.at(2) == QLatin1Char(']');
    const QStringView rest = bracketed ? QStringView(Mint).sliced(3).first(std::min<qsizetype>(20, Mint.size() - 3))
                                       : QStringView();
    // A bracketed mint is blank only when both its letter is a space and its rest is blank.
    const bool mintBlank = bracketed ? Mint.at(1).isSpace() && blank(rest) : blank(Mint);
    // Without year and mint the Variety is written as given, untrimmed and without brackets.
    if (Year <= 0 && mintBlank) {
        out += Variety;
        return;
    }
    if (Year > 0) {
        // Digits are collected last first and written back in reverse: 1921 gives '1', '2', '9',
        // '1' and then "1921". Twelve places hold any positive qint32.
        char digits[12];
        int count = 0;
        for (qint32 y = Year; y > 0; y /= 10)
            digits[count++] = char('0' + y % 10);
        while (count > 0)
            out += QLatin1Char(digits[--count]);
        // A year with a blank mint gives "1921" with no dash.
        if (!mintBlank)
            out += QLatin1Char('-');
    }
    if (bracketed) {
        out += Mint.at(1);
        out += QLatin1Char(' ');
        out += rest;
    } else {
        out += Mint;
    }
    // A blank variety adds nothing; otherwise its trimmed text goes in brackets after a blank.
    const QStringView variety = QStringView(Variety).trimmed();
    if (!variety.isEmpty()) {
        out += QLatin1StringView(" (");
        out += variety;
        out += QLatin1Char(')');
    }
}

QString coinGradeTitle(const MainData &data, qint32 grade)
{
    // A negative grade has no title; otherwise the first item of the list with that grade wins.
    if (grade < 0)
        return {};
    for (const GradeItem &item : data.CurrGradeList) {
        if (item.grade == grade)
            return item.title;
    }
    return {};
}

CoinValueCell coinValueCell(const MainData &data, const tCoinInfo &coin)
{
    CoinValueCell cell;
    // Found means GetCoinValue returned an entry; the flags differ from those plainCurrentEntry
    // passes.
    cell.found = GetCoinValue(data, &coin, cell.value, true, false) != nullptr;
    return cell;
}

QString coinValueText(Currency value, const Translator &tr)
{
    if (value > Currency{})
        return formatCurrency(kMoneyPattern, value);
    // Zero shows as an empty cell.
    if (value == Currency{})
        return {};
    if (const int code = valueCode(value))
        return tr(QString::fromLatin1(kPriceValueCodeSection), priceValueCodeKey(code),
                  PriceValueCodes()[static_cast<std::size_t>(code - 1)]);
    return formatCurrency(kMoneyPattern, value);
}

QString coinCellText(const MainData &data, const tCoinInfo &coin, int column, const Translator &tr)
{
    switch (column) {
    // A year below 1 shows as an empty cell.
    case CoinColumn::Year: return coin.Year < 1 ? QString() : QString::number(coin.Year);
    case CoinColumn::Mint: return coin.Mint;
    case CoinColumn::Variety: return coin.Variety;
    case CoinColumn::GM: return coin.GM;
    case CoinColumn::Grade: return coinGradeTitle(data, coin.Grade);
    case CoinColumn::Have: return QString::number(coin.Have);
    case CoinColumn::Need: return QString::number(coin.Need);
    case CoinColumn::Sell: return QString::number(coin.Sell);
    case CoinColumn::Sold: return QString::number(coin.Sold);
    case CoinColumn::Price: return formatCurrency(kMoneyPattern, coin.PurchasePrice);
    case CoinColumn::Value: {
        const CoinValueCell cell = coinValueCell(data, coin);
        return cell.found ? coinValueText(cell.value, tr) : quoteText(tr, "Unknown", "Unknown");
    }
    case CoinColumn::Change: {
        const CoinValueCell cell = coinValueCell(data, coin);
        // Shown only for a found, positive value: 12.00 against a purchase price of 10.00 gives
        // "2.00".
        return cell.found && cell.value > Currency{} ? formatCurrency(kMoneyPattern, cell.value - coin.PurchasePrice)
                                                     : QString();
    }
    case CoinColumn::Item: return QString::number(coin.Inventory);
    case CoinColumn::Graded: return coin.Gradedby;
    case CoinColumn::Comment: return coin.Comment;
    case CoinColumn::Stored: return coin.Stored;
    case CoinColumn::Catalog: {
        const tPriceInfo *entry = plainCurrentEntry(data, coin);
        return entry ? entry->Catalog : QString();
    }
    case CoinColumn::Extended: {
        const CoinValueCell cell = coinValueCell(data, coin);
        if (!cell.found)
            return quoteText(tr, "Unknown", "Unknown");
        // A code shows as its word; an amount is multiplied by the coin's counts.
        if (valueCode(cell.value))
            return coinValueText(cell.value, tr);
        // Zero shows empty; any other amount, negative ones included, is multiplied by the sum of
        // the four counts.
        return cell.value == Currency{} ? QString() : formatCurrency(kMoneyPattern, cell.value * countSum(coin));
    }
    default: return {};
    }
}

bool coinHasMark(const MainData &data, const tCoinInfo &coin, int column)
{
    switch (column) {
    case CoinColumn::Image: return hasPicture(coin);
    case CoinColumn::Bin: return data.BinList.contains(&coin);
    case CoinColumn::Error: return coin.MintError;
    case CoinColumn::Track: return coin.User1;
    default: return false;
    }
}

// --- Totals

SelectionTotals selectionTotals(const MainData &data)
{
    SelectionTotals totals;
    // Only coins of CurrCoinList count, so marked coins hidden by the view boxes are left out.
    for (const tCoinInfo *coin : data.CurrCoinList) {
        if (!coin->selected)
            continue;
        ++totals.count;
        totals.have += coin->Have;
        totals.need += coin->Need;
        totals.sell += coin->Sell;
        totals.sold += coin->Sold;
        // Cost counts every marked coin; value and ounces only those whose entry is found.
        totals.cost += coin->PurchasePrice * qint64(coin->Have);
        Currency value;
        const tPriceInfo *entry = GetCoinValue(data, coin, value, true, false);
        if (!entry)
            continue;
        totals.value += value * qint64(coin->Have);
        // Metal codes 1 to 4 fill ounces 0 to 3, in silver, gold, palladium, platinum order.
        if (entry->Metal >= 1 && entry->Metal <= 4)
            totals.ounces[entry->Metal - 1u] += double(coin->Have) * double(entry->Content);
    }
    return totals;
}

std::optional<MetalLine> selectionMetalLine(const SelectionTotals &totals)
{
    constexpr double kLeastOunces = 0.01;
    static const std::array<const char *, 4> names{"Silver", "Gold", "Palladium", "Platinum"};
    // Walks from platinum down, so with 0.5 oz of gold and 2 oz of silver the line is the gold
    // one, "0.50 oz.".
    for (int metal = 3; metal >= 0; --metal) {
        const double ounces = totals.ounces[static_cast<std::size_t>(metal)];
        if (ounces > kLeastOunces)
            return MetalLine{QString::fromLatin1(names[static_cast<std::size_t>(metal)]),
                             formatNumber(kMoneyPattern, ounces) + QStringLiteral(" oz.")};
    }
    return std::nullopt;
}
