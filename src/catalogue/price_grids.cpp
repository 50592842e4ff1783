#include "catalogue/price_grids.h"

#include "catalogue/coin_valuation.h"
#include "catalogue/price_value_codes.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"

#include <QCollator>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBankNoteTitles = 10; // the bank-note titles follow the ten coin titles
constexpr int kMeltCode = 3;
constexpr int kLargestHeaderPoints = 13;
constexpr int kLastShrinkPoints = 10; // a text still too wide at 10 points is drawn at 9

const QString kCR = QStringLiteral("\r");

QString quote(const Translator &tr, const char *key, const char *english)
{
    return tr(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromLatin1(english));
}

QString form(const Translator &tr, const char *key, const char *english)
{
    return tr(QStringLiteral("Form"), QString::fromLatin1(key), QString::fromLatin1(english));
}

// Content and weight: four decimals at most, none shown when they are zero.
QString measureText(float value)
{
    const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    return formatNumber(QStringLiteral("#.####"), rounded);
}

} // namespace

const std::array<QString, kPriceGridTitleCount> &PriceGridTitles()
{
    // Language keys "Grid": every text below
    static const std::array<QString, kPriceGridTitleCount> titles{
        QStringLiteral("Year"),    QStringLiteral("Mint"),    QStringLiteral("Variety"), QStringLiteral("GM"),
        QStringLiteral("Mintage"), QStringLiteral("Proofs"),  QStringLiteral("Metal"),   QStringLiteral("Content"),
        QStringLiteral("Weight"),  QStringLiteral("KM#"),     QStringLiteral("Year"),    QStringLiteral("Bank"),
        QStringLiteral("Variety"), QStringLiteral("GM"),      QStringLiteral("Printed"), QStringLiteral("Catalog"),
        QString(),                 QString(),                 QString(),                 QString(),
    };
    return titles;
}

int priceHeaderRowCount(bool bankNotes)
{
    return bankNotes ? kBankNoteHeaderRows : kCoinHeaderRows;
}

PriceHeaderField priceHeaderField(bool bankNotes, int row)
{
    if (row < 0 || row >= priceHeaderRowCount(bankNotes))
        return PriceHeaderField::None;
    // Bank notes share the coins' first five rows; their sixth is the catalogue number.
    if (bankNotes && row == kBankNoteHeaderRows - 1)
        return PriceHeaderField::Catalog;
    return static_cast<PriceHeaderField>(row);
}

QString priceHeaderTitle(bool bankNotes, int row)
{
    if (row < 0 || row >= priceHeaderRowCount(bankNotes))
        return {};
    return PriceGridTitles()[static_cast<std::size_t>(row + (bankNotes ? kBankNoteTitles : 0))];
}

QList<MetalItem> makeMetalBox()
{
    QList<MetalItem> box;
    const auto &names = MetalNames();
    for (int code = 1; code <= kMetalCount; ++code)
        box.append({names[static_cast<std::size_t>(code)], code});
    QCollator collator; // the user's locale
    std::stable_sort(box.begin(), box.end(),
                     [&](const MetalItem &a, const MetalItem &b) { return collator.compare(a.name, b.name) < 0; });
    return box;
}

int MetalToIndex(const QList<MetalItem> &box, int Inval)
{
    if (box.isEmpty() || Inval <= 0)
        return -1;
    for (qsizetype i = box.size() - 1; i >= 0; --i) {
        if (box.at(i).code == Inval)
            return static_cast<int>(i);
    }
    return -1;
}

int IndexToMetal(const QList<MetalItem> &box, int Inval)
{
    if (Inval < 0 || Inval >= box.size())
        return 0;
    return box.at(Inval).code;
}

QString priceMintageText(qint32 mintage, bool estimate, const Translator &tr)
{
    if (mintage == 0)
        return {};
    QString text;
    if (mintage > 0)
        text = formatNumber(QStringLiteral("#,##0"), mintage);
    else
        text = formatNumber(QStringLiteral("0.##"), -static_cast<double>(mintage) / 100.0) + QLatin1Char(' ') +
               quote(tr, "Billion", "Billion");
    return estimate ? QLatin1Char('~') + text : text;
}

QString priceHeaderText(const tPriceInfo &entry, PriceHeaderField field, const QList<MetalItem> &metals,
                        const Translator &tr)
{
    switch (field) {
    case PriceHeaderField::Year: return entry.Year > 0 ? QString::number(entry.Year) : QString();
    case PriceHeaderField::Mint: return entry.Mint;
    case PriceHeaderField::Variety: return UnpackVariety(entry.Variety);
    case PriceHeaderField::GM: return entry.GM;
    case PriceHeaderField::Mintage: return priceMintageText(entry.Mintage, entry.Included, tr);
    case PriceHeaderField::ProofMintage: return priceMintageText(entry.ProofMintage, entry.ProofIncluded, tr);
    case PriceHeaderField::Metal: {
        const int item = MetalToIndex(metals, entry.Metal);
        return item < 0 ? QString() : metals.at(item).name;
    }
    case PriceHeaderField::Content: return measureText(entry.Content);
    case PriceHeaderField::Weight: return measureText(entry.Weight);
    case PriceHeaderField::Catalog: return entry.Catalog;
    case PriceHeaderField::None: break;
    }
    return {};
}

QStringList priceValueCodeWords(const Translator &tr)
{
    QStringList words;
    const auto &english = PriceValueCodes();
    for (int code = 1; code <= kPriceValueCodeCount; ++code)
        words.append(tr(QString::fromLatin1(kPriceValueCodeSection), priceValueCodeKey(code),
                        english[static_cast<std::size_t>(code - 1)]));
    return words;
}

PriceCell PriceCellText(const MainData &data, Currency amount, const tPriceInfo &entry, const QStringList &codeWords)
{
    if (amount.raw >= 0)
        return {formatCurrency(QStringLiteral("0.00"), amount), true};
    // Price files written by other programs may hold any negative amount; only whole codes
    // of the list have a word.
    if (amount.raw % Currency::kScale != 0)
        return {};
    const qint64 code = -amount.raw / Currency::kScale;
    if (code < 1 || code > codeWords.size())
        return {};
    QString text = codeWords.at(static_cast<qsizetype>(code - 1));
    if (code == kMeltCode) {
        const Currency melt = meltAmount(data, entry);
        if (melt.raw > 0)
            text += QLatin1String(" (") + formatCurrency(QStringLiteral("0.00"), melt) + QLatin1Char(')');
    }
    return {text, false};
}

QString populationText(qint32 count)
{
    return count >= 1 ? QString::number(count) : QString();
}

PriceHeaderColor priceHeaderColor(int column, int HotPrice, bool uniqueType)
{
    if (column == HotPrice)
        return PriceHeaderColor::Navy;
    return uniqueType ? PriceHeaderColor::Black : PriceHeaderColor::Grey;
}

int priceHeaderPointSize(int cellWidth, const std::function<int(int points)> &textWidth)
{
    int points = kLargestHeaderPoints;
    while (textWidth(points) > cellWidth && points >= kLastShrinkPoints)
        --points;
    return points;
}

bool valueTitleHighlighted(const PriceGridCursor &cursor, int row)
{
    return cursor.editorVisible && row == cursor.row;
}

bool valueCellHighlighted(const PriceGridCursor &cursor, int col, int row)
{
    if (!cursor.editorVisible)
        return false;
    return (col == cursor.col && row < cursor.row) || (row == cursor.row && col < cursor.col);
}

bool headerCellHighlighted(const PriceGridCursor &cursor, int col)
{
    return cursor.editorVisible && col == cursor.col;
}

PriceGridGeometry LayoutPriceGrids(const PriceGridMetrics &m)
{
    PriceGridGeometry g;
    g.headerHeight = m.headerHeight + m.headerRows * (m.rowHeight + m.gridLineWidth) - m.headerClientHeight;
    g.valueWidth = m.pageClientWidth;
    const int valueClientWidth = g.valueWidth - m.valueFrameWidth;
    g.headerWidth = m.headerWidth + valueClientWidth - m.headerClientWidth;
    g.valueTop = g.headerHeight;
    g.valueHeight = std::max(0, m.pageClientHeight - g.headerHeight - m.buttonBarHeight);
    return g;
}

int keepInVisibleRange(int current, int first, int last)
{
    if (current < first)
        return first;
    if (current > last)
        return std::max(first, last);
    return current;
}

int matchingPriceColumn(const QList<tPriceInfo *> &entries, const tCoinInfo &coin)
{
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const tPriceInfo *entry = entries.at(i);
        if (entry->Year == coin.Year && entry->Mint.compare(coin.Mint, Qt::CaseInsensitive) == 0 &&
            entry->GM.compare(coin.GM, Qt::CaseInsensitive) == 0 && packedVarietyMatches(entry->Variety, coin.Variety))
            return static_cast<int>(i) + 1;
    }
    return -1;
}

QString noPricesMessage(bool hasEntries, bool hasSubSeries, const QString &seriesName, const Translator &tr)
{
    if (hasEntries)
        return {};
    if (hasSubSeries)
        return quote(tr, "Price in series 1", "The selected folder has other folders in it.") + kCR + kCR +
               quote(tr, "Price in series 2", "You can place priceing information in this folder,") + kCR +
               quote(tr, "Price in series 3", "but please verify that you have selected") + kCR +
               quote(tr, "Price in series 4", "the correct folder before proceeding.");
    return quote(tr, "No prices", "There are currently no prices defined for") + kCR + QLatin1Char('"') + seriesName +
           QLatin1Char('"');
}

QString disclaimerText(const Translator &tr)
{
    const QString gap = kCR + kCR;
    return form(tr, "Disclaim", "Disclaimer") + gap +
           form(tr, "Disclaim text 1",
                "The prices and population counts shown here are estimates, given for reference only.") +
           gap +
           form(tr, "Disclaim text 2",
                "They come without any warranty of accuracy or completeness, and no offer to buy or sell "
                "is made at these prices.") +
           gap +
           form(tr, "Disclaim text 3",
                "Real prices vary with the market, the dealer and the coin itself; check current sources "
                "before you buy or sell.");
}
