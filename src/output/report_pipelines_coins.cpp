// The Coins pipeline's answers: one record per coin of the report's record list.
#include "output/date_spans.h"
#include "output/report_pipelines.h"
#include "output/report_pipelines_texts.h"

#include "catalogue/coin_valuation.h"
#include "collection/comma_text.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/series_tree.h"
#include "foundation/clock.h"

#include <cmath>
#include <optional>
#include <limits>

namespace {

// The CoinShape value that marks a series as paper money: it picks the paper grade names in
// coinText and answers field 149.
constexpr int kPaperShape = 5;
// The highest grade counted as above a business-strike grade in the population fields; a proof
// grade counts up to kGradeCount - 1 instead.
constexpr int kLastBusinessGrade = 22;

// The largest amount money holds, in whole units; a result beyond it has no value.
constexpr double kMoneyLimit = double(std::numeric_limits<qint64>::max() / Currency::kScale);

// A real amount as money, or an empty text when it is NaN, infinite or at least kMoneyLimit in
// size, so an inflated or compounded result too large for Currency shows blank rather than a wrong
// amount.
ReportValue moneyOrEmpty(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= kMoneyLimit)
        return QString();
    return Currency::fromDouble(amount);
}

// An empty optional answers an empty text, as an out-of-range real does above.
ReportValue moneyOrEmpty(std::optional<Currency> amount)
{
    if (!amount)
        return QString();
    return *amount;
}

// The grade name as the coin's series scales it; a coin without a series is read as non-paper on
// scale 0.
QString coinText(const MainData &data, const tCoinInfo &coin, const SeriesNode *series)
{
    const bool paper = series && series->info.CoinShape == kPaperShape;
    const int scale = series ? series->info.GradeScale : 0;
    return ResolveGradeName(data, paper, coin.Grade, scale);
}

} // namespace

// A cursor on no coin, past the end or on another kind of record, answers integer 0. The code is
// up to three digits after the first underscore, so Interest1_74 gives 74; a name with no digits
// there gives 0 and is looked up as a user field.
ReportValue ReportPipelines::JITdataGetFieldValue(const QString &fieldName) const
{
    const tCoinInfo *coin = currentCoin();
    if (!coin)
        return qint64(0);
    const int code = reportFieldCode(fieldName, 3);
    if (code == 0)
        return userField(*coin, fieldName);
    return coinField(*coin, code);
}

// Finds the report field named fieldName in any case, then the user field whose label matches it;
// that field's position in UDFlist is the position of its value in the coin's comma text. Only the
// first report field with the name is tried; no match answers an empty value.
ReportValue ReportPipelines::userField(const tCoinInfo &coin, const QString &fieldName) const
{
    const MainData &data = *m_context.data;
    for (const auto &item : data.ReportUDFList) {
        if (item->FieldName.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        for (std::size_t p = 0; p < data.UDFlist.size(); ++p) {
            const tUDFfield &field = *data.UDFlist[p];
            if (field.FieldLabel.compare(item->FieldLabel, Qt::CaseInsensitive) != 0)
                continue;
            const QStringList values = fromCommaText(coin.UDFstring);
            // A coin saved with fewer values than the field's position has no value for it.
            if (p >= static_cast<std::size_t>(values.size()))
                return {};
            const QString &value = values.at(static_cast<qsizetype>(p));
            // The field type picks the form: 4 is true only for the text T, 5 a real with 0.0 when
            // the text does not parse, 6 and 7 the leading integer, any other type the text as
            // stored.
            switch (field.FieldType) {
            case 4:
                return value.trimmed() == QLatin1String("T");
            case 5: {
                bool ok = false;
                const double amount = value.trimmed().toDouble(&ok);
                return ok ? amount : 0.0;
            }
            case 6:
            case 7:
                return qint64(leadingNumber(value));
            default:
                return value;
            }
        }
        return {};
    }
    return {};
}

// Codes 104 and 105 read the per-grade sums of the coin's series; 100 to 103 read the counts of
// its first matching price entry. Above sums grades from grade + 1 to the top of the coin's kind:
// business grade 20 adds grades 21 and 22. A grade outside 0 to kGradeCount - 1 counts 0.
ReportValue ReportPipelines::population(const tCoinInfo &coin, int code) const
{
    const int grade = coin.Grade;
    const int top = grade < kFirstProofGrade ? kLastBusinessGrade : kGradeCount - 1;
    qint64 count = 0;
    qint64 above = 0;
    if (code >= 104) {
        if (const auto *sums = seriesPopulation(coin.CoinType); sums && grade >= 0 && grade < kGradeCount) {
            count = (*sums)[static_cast<std::size_t>(grade)];
            for (int g = grade + 1; g <= top; ++g)
                above += (*sums)[static_cast<std::size_t>(g)];
        }
        // Text count/above: 3 at the grade and 5 above reads 3/5.
        if (code == 105)
            return QString::number(count) + QLatin1Char('/') + QString::number(above);
        return count;
    }
    // Beyond what the search is given, the entry must match mint, grade modifier and unpacked
    // variety exactly.
    const PriceIndex::Details details{&coin.GM, &coin.Variety};
    const tPriceInfo *entry =
        m_context.data->firstPriceEntry(coin.CoinType, coin.Year, coin.Mint, details, [&](const tPriceInfo &e) {
            return e.Mint == coin.Mint && e.GM == coin.GM && UnpackVariety(e.Variety) == coin.Variety;
        });
    if (entry && code == 103) {
        for (const qint32 n : entry->NGCpop)
            count += n;
        return count;
    }
    if (entry && grade >= 0 && grade < kGradeCount) {
        count = entry->NGCpop[static_cast<std::size_t>(grade)];
        for (int g = grade + 1; g <= top; ++g)
            above += entry->NGCpop[static_cast<std::size_t>(g)];
    }
    // Code 103 gets here only without an entry, so its total is 0.
    if (code == 103)
        return qint64(0);
    if (code == 101)
        return QString::number(count) + QLatin1Char('/') + QString::number(above);
    return count;
}

// Answers one Coins field by code from the coin, its series (Folder) and its price entry
// (PriceInfo); either may be null, and a field needing one then answers empty text, zero or zero
// money. A negative raw value is not an amount: valued() is false for it and valueText names it as
// a word.
ReportValue ReportPipelines::coinField(const tCoinInfo &coin, int code) const
{
    const MainData &data = *m_context.data;
    const Translator &translate = m_context.translate;
    const SeriesNode *series = coin.Folder;
    const tPriceInfo *entry = coin.PriceInfo;
    // The value, the face amount and this year are worked out only for the fields that use them.
    std::optional<Currency> valueCache;
    const auto valueOf = [&] {
        if (!valueCache)
            valueCache = CoinAndPriceToVaue(data, entry, &coin);
        return *valueCache;
    };
    const auto valued = [&] { return entry && valueOf().raw >= 0; };
    const auto thisYear = [] { return Clock::today().year(); };
    const qint32 faceCode = series ? series->info.FaceValue : 0;
    // Only face codes 1 to 19 have an amount; any other code leaves face at zero and the
    // face-based fields answer zero.
    const bool hasFace = faceCode >= 1 && faceCode <= 19;
    const Currency face = hasFace ? faceAmount(faceCode) : Currency{};
    // The value times factor with two decimals: 2.50 with a Have of 3 gives 7.50.
    const auto valueText = [&](qint64 factor) -> QString {
        if (!entry)
            return translate("Quote", "Unknown", "Unknown");
        const Currency value = valueOf();
        if (value.raw >= 0)
            return formatCurrency(QStringLiteral("0.00"), value * factor);
        return valueWord(translate, valueCodeOf(value));
    };
    // A metal's content only when the entry holds that metal; codes 118-121 and 125-128 map onto
    // metals 1 to 4.
    const auto metalOf = [&](int metal) { return entry && entry->Metal == metal ? double(entry->Content) : 0.0; };

    switch (code) {
    case 1: return qint64(coin.Year);
    case 2: return coin.Mint;
    case 3: return coin.Variety;
    case 4: return coinText(data, coin, series);
    case 5: return qint64(coin.Have);
    case 6: return qint64(coin.Need);
    case 7: return qint64(coin.Sell);
    case 28: return qint64(coin.Sold);
    case 8: return coin.Gradedby;
    case 9: return ReportDay{coin.Purchased};
    case 10: return coin.PurchasePrice;
    case 11: return coin.SellPrice;
    case 12: return coin.Notes;
    case 13: return valueText(1);
    case 26: return valueText(coin.Have);
    case 14: return valued() ? valueOf() - coin.PurchasePrice : Currency{};
    case 27: return valued() ? (valueOf() - coin.PurchasePrice) * qint64(coin.Have) : Currency{};
    case 15: return series ? series->text : QString();
    case 16: return yearMintText(coin.Year, coin.Mint);
    case 92: return yearMintVarietyText(coin.Year, coin.Mint, coin.Variety);
    case 20:
    case 95: {
        // The title of the coin's own series and scale, whatever series the coin page shows.
        QString text = yearMintVarietyText(coin.Year, coin.Mint, coin.Variety);
        if (coin.Grade >= 0)
            text += QLatin1Char(' ') + coinText(data, coin, series).trimmed();
        return code == 95 ? text + coin.GM : text;
    }
    case 17: return qint64(coin.CoinType);
    // The picture fields answer empty text.
    case 18: case 19: case 23: case 24: case 89: return QString();
    case 21:
        if (!entry)
            return QString();
        return (entry->Included ? QStringLiteral("~") : QString()) + mintageText(entry->Mintage, translate);
    case 70:
        if (!entry)
            return QString();
        return (entry->ProofIncluded ? QStringLiteral("~") : QString()) + mintageText(entry->ProofMintage, translate);
    case 71: return entry ? mintageSetText(*entry, translate) : QString();
    case 22: return qint64(coin.Inventory);
    case 25: return coin.PurchasePrice * qint64(coin.Have);
    // Field 63 passes the coin's year, then 2000, with the face; field 64 passes 2000, then the
    // year, with the value. A result out of money's range is empty text.
    case 63: return hasFace ? moneyOrEmpty(AdjustForInflation(coin.Year, 2000, face)) : ReportValue(Currency{});
    case 64: return valued() ? moneyOrEmpty(AdjustForInflation(2000, coin.Year, valueOf())) : ReportValue(Currency{});
    case 65: return hasFace ? face.toDouble() : 0.0;
    case 66: return PresidentForYear(coin.Year, Office::President);
    case 67: return PresidentForYear(coin.Year, Office::VicePresident);
    case 68:
        return PresidentForYear(coin.Year, Office::President) + QLatin1Char('/') +
               PresidentForYear(coin.Year, Office::VicePresident);
    case 69: return qint64(thisYear()) - coin.Year;
    case 72: return faceValueItemText(faceCode);
    case 73: {
        const qint64 years = qint64(thisYear()) - coin.Year;
        // A rate in percent, delivered as a real.
        if (!entry || valueOf().raw <= 0 || !hasFace || years < 1 || face.raw <= 0)
            return 0.0;
        // The daily compounded yearly rate that grows face into value over the coin's age: value
        // 2.00 on face 1.00 after one year gives (2^(1/365) - 1) * 36500, about 69.4.
        const double ratio = valueOf().toDouble() / face.toDouble();
        const double rate = (std::pow(ratio, 1.0 / (365.0 * double(years))) - 1.0) * 365.0 * 100.0;
        return std::isfinite(rate) ? rate : 0.0;
    }
    case 90: return coin.Stored;
    // Whole years, months and days from the purchase day to today, as in 2y/3m/5d.
    case 91: {
        const DateSpan span = DateSpanYMD(coin.Purchased, dayNumberFromDate(Clock::today()));
        return QStringLiteral("%1y/%2m/%3d").arg(span.years).arg(span.months).arg(span.days);
    }
    case 93: return coin.GM;
    case 94: return coinText(data, coin, series) + coin.GM;
    case 98: return coin.Comment;
    case 99: return QStringLiteral("QV") + QString::number(coin.Inventory);
    case 100: case 101: case 102: case 103: case 104: case 105: return population(coin, code);
    case 106:
    case 107: {
        // The grade number less the series' average for the coin's strike kind; 106 asks for the
        // top average, 107 the plain one.
        const bool proof = coin.Grade >= kFirstProofGrade;
        const double mean = averageGrade(coin.CoinType, proof, code == 106);
        return double(gradeNumber(coin.Grade)) - mean;
    }
    case 108: return coin.SellPrice - coin.PurchasePrice;
    case 109: return (coin.SellPrice - coin.PurchasePrice) * qint64(coin.Sold);
    case 110:
        // A purchase price of zero or less answers 0.0 instead of dividing by it; bought at 10.00
        // and priced to sell at 15.00 gives 50.
        if (coin.PurchasePrice.raw <= 0)
            return 0.0;
        return (coin.SellPrice - coin.PurchasePrice).toDouble() / coin.PurchasePrice.toDouble() * 100.0;
    case 111: return CoinCountryName(series);
    case 112: return series ? fullSeriesPath(series->info.Obverse) : QString();
    case 113: return series ? fullSeriesPath(series->info.Reverse) : QString();
    case 114: return series ? fileNamePart(fullSeriesPath(series->info.Obverse)) : QString();
    case 115: return series ? fileNamePart(fullSeriesPath(series->info.Reverse)) : QString();
    case 116: return qint64(CountStatesInUnion(coin.Year));
    case 117: return series ? sizeText(series->info) : QString();
    case 118: case 119: case 120: case 121: return metalOf(code - 117);
    case 122: return entry && entry->Metal != 0 ? double(entry->Content) : 0.0;
    case 123: return entry ? metalName(entry->Metal) : QString();
    case 124: return entry ? entry->Catalog : QString();
    case 125: case 126: case 127: case 128: return coin.Have * metalOf(code - 124);
    case 129: return entry && entry->Metal != 0 ? coin.Have * double(entry->Content) : 0.0;
    case 130: return coin.Obverse;
    case 131: return coin.Reverse;
    case 132: return fileNamePart(coin.Obverse);
    case 133: return fileNamePart(coin.Reverse);
    case 134: return coin.Receipt;
    case 135: return fileNamePart(coin.Receipt);
    case 136: return coin.BuyLock;
    case 137: return coin.SellLock;
    case 138: return coin.MintError;
    case 139: return coin.User1;
    case 140: return coin.selected;
    case 141: return qint64(coin.Grade);
    case 142: return qint64(absoluteIndex(series));
    case 143: return parentListText(series);
    case 144: return valued() ? valueOf() : Currency{};
    case 145: return valued() ? valueOf() * qint64(coin.Have) : Currency{};
    case 146: return series ? seriesInfoReportText(series->info.Bio) : QString();
    case 147: case 148: return QString();
    case 149: return series && series->info.CoinShape == kPaperShape;
    // The spot value in MetalValues for metal 1 to 4 times the content, and for 151 times Have;
    // any other metal or no entry gives zero money.
    case 150:
    case 151: {
        if (!entry || entry->Metal < 1 || entry->Metal > 4)
            return Currency{};
        const Currency melt = data.MetalValues[entry->Metal - 1u] * double(entry->Content);
        return code == 151 ? melt * qint64(coin.Have) : melt;
    }
    default:
        // Codes 29 to 62 are the 34 grade columns, G4 at 29 to Proof70 at 62, each read from Value
        // at code - 29.
        if (code >= 29 && code <= 62) {
            if (!entry)
                return QString();
            return FormatReportGradeValue(data, translate, *entry, entry->Value[static_cast<std::size_t>(code - 29)]);
        }
        // The face compounded daily at code - 73 percent a year over the coin's age: code 78 on
        // face 1.00 over 10 years gives (1 + 0.05/365)^3650, about 1.65. Under a year old or
        // without face answers zero money.
        if (code >= 74 && code <= 88) {
            const qint64 years = qint64(thisYear()) - coin.Year;
            if (years < 1 || !hasFace)
                return Currency{};
            const double rate = double(code - 73) / 100.0 / 365.0;
            return moneyOrEmpty(face.toDouble() * std::pow(1.0 + rate, 365.0 * double(years)));
        }
        // Any other code, 96 and 97 among them, answers empty text.
        return QString();
    }
}
