/*
 * Computes the Stats tab's totals for the selected series and every series below it, then turns a
 * finished run into the tab's label texts. Execute zeroes the figures and collects the subtree's
 * series numbers into a SeriesSet. It counts unique-type price entries of those series, then walks
 * the coin list adding purchase price, value, metal content, weights and the four counts. One-byte
 * marks per price entry tell first pieces from duplicates. The run calls OnResultCalculated and
 * marks itself terminated. statisticsLabels reads only the public figures, the price-list data and
 * the translator.
 */
#include "output/statistics.h"

#include "catalogue/coin_valuation.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/price_lists.h"

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr double kGramsPerTroyOunce = 31.103;
constexpr int kOuncesPerTroyPound = 12;

// The series numbers of a subtree, the node before its children, children in tree order.
std::vector<qint32> subtreeSeries(const SeriesNode *top)
{
    // Depth first with an explicit stack, children pushed in reverse so row 0 comes out next. A
    // with children B and C, where B has D, gives A, B, D, C.
    std::vector<qint32> numbers;
    std::vector<const SeriesNode *> pending{top};
    while (!pending.empty()) {
        const SeriesNode *node = pending.back();
        pending.pop_back();
        numbers.push_back(node->info.CoinType);
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back(node->child(row));
    }
    return numbers;
}

// Series membership: most runs are for one series without sub-series, which needs no set.
class SeriesSet
{
public:
    explicit SeriesSet(const std::vector<qint32> &numbers)
        : m_single(numbers.size() == 1 ? numbers.front() : 0)
        , m_isSingle(numbers.size() == 1)
    {
        if (!m_isSingle)
            m_numbers.insert(numbers.begin(), numbers.end());
    }
    bool contains(qint32 number) const { return m_isSingle ? number == m_single : m_numbers.count(number) != 0; }

private:
    std::unordered_set<qint32> m_numbers;
    qint32 m_single;
    bool m_isSingle;
};

// One of the four counts of a run: its total, varieties, duplicate types and duplicates.
struct CountFields {
    // Pointers to members let one loop handle Have, Need, Sell and Sold alike.
    qint32 TCalculateThread::*total;
    qint32 TCalculateThread::*varieties;
    qint32 TCalculateThread::*dupeTypes;
    qint32 TCalculateThread::*dupes;
    qint32 tCoinInfo::*pieces;
};

const std::array<CountFields, 4> &countFields()
{
    // The order Have, Need, Sell, Sold fixes the bit pairs of EntryMarks: the loop in Execute
    // shifts the seen bit by 2 for each entry of this array.
    static const std::array<CountFields, 4> fields{{
        {&TCalculateThread::fTotalHave, &TCalculateThread::fVarietiesHave, &TCalculateThread::FDupetypesHave,
         &TCalculateThread::fDupesHave, &tCoinInfo::Have},
        {&TCalculateThread::fTotalNeed, &TCalculateThread::fVarietiesNeed, &TCalculateThread::FDupetypesNeed,
         &TCalculateThread::fDupesNeed, &tCoinInfo::Need},
        {&TCalculateThread::fTotalSell, &TCalculateThread::fVarietiesSell, &TCalculateThread::FDupetypesSell,
         &TCalculateThread::fDupesSell, &tCoinInfo::Sell},
        {&TCalculateThread::fTotalSold, &TCalculateThread::fVarietiesSold, &TCalculateThread::FDupetypesSold,
         &TCalculateThread::fDupesSold, &tCoinInfo::Sold},
    }};
    return fields;
}

// Per price entry and count, a seen bit and a duplicate bit: Have 1 and 2, Need 4 and 8, Sell
// 16 and 32, Sold 64 and 128.
using EntryMarks = std::unordered_map<const tPriceInfo *, quint8>;

QString money(Currency amount)
{
    return formatCurrency(QStringLiteral("0.00"), amount);
}

QString number(double value, const char *pattern)
{
    return formatNumber(QString::fromLatin1(pattern), value);
}

} // namespace

TCalculateThread::TCalculateThread(const MainData &data, const SeriesNode *selected)
    : m_data(data)
    , m_selected(selected)
{
}

void TCalculateThread::reset()
{
    // Every figure is zeroed so a second Execute starts fresh; the terminated flag is not touched.
    FCountryNo = fTotalFolders = fTotalEntries = ftotalVarieties = 0;
    fTotalPrice = fTotalValue = Currency{};
    fTotalWeight = 0;
    fTotalSilver = fTotalGold = fTotalPalladium = fTotalPlatinum = 0;
    fTotalSilverWeight = fTotalGoldWeight = fTotalPalladiumWeight = fTotalPlatinumWeight = 0;
    for (const CountFields &count : countFields())
        this->*count.total = this->*count.varieties = this->*count.dupeTypes = this->*count.dupes = 0;
}

void TCalculateThread::Execute()
{
    reset();
    if (!m_selected) {
        // Marked terminated without calling OnResultCalculated, so no figures are reported.
        Terminate(); // nothing selected: nothing to count and no result to show
        return;
    }
    FCountryNo = m_selected->info.CoinType;

    const std::vector<qint32> numbers = subtreeSeries(m_selected);
    // The list includes the selected series itself, which is not a folder below it.
    fTotalFolders = static_cast<qint32>(numbers.size()) - 1;
    const SeriesSet series(numbers);

    for (const auto &entry : m_data.PriceList) {
        // Only unique-type entries count here; this is the denominator of every variety
        // percentage.
        if (entry->UniqueType && series.contains(entry->CoinType))
            ++ftotalVarieties;
    }

    // Without any price entry loaded the coins are not counted at all, their purchase
    // prices and counts included.
    if (!m_data.CoinList.empty() && !m_data.PriceList.empty()) {
        EntryMarks marks;
        for (const auto &owned : m_data.CoinList) {
            const tCoinInfo &coin = *owned;
            if (!series.contains(coin.CoinType))
                continue;
            // Only pieces had are priced; Need, Sell and Sold pieces add nothing to price or
            // value.
            fTotalPrice += coin.PurchasePrice * qint64(coin.Have);
            // Each coin record of the subtree counts once as an entry, whatever its counts.
            ++fTotalEntries;
            for (const CountFields &count : countFields())
                this->*count.total += coin.*count.pieces;

            Currency value;
            const tPriceInfo *entry = GetCoinValue(m_data, &coin, value, false, false);
            if (!entry)
                continue; // a locked price without an entry is not counted as value either
            // Value, weight and content are all multiplied by Have only.
            fTotalValue += value * qint64(coin.Have);
            const double weight = double(coin.Have) * double(entry->Weight);
            const double content = double(coin.Have) * double(entry->Content);
            fTotalWeight += weight;
            // Metal codes 1 to 4 match rows 0 to 3 of the metal table in statisticsLabels and the
            // indexes of MetalValues.
            switch (entry->Metal) {
            case 1: fTotalSilver += content; fTotalSilverWeight += weight; break;
            case 2: fTotalGold += content; fTotalGoldWeight += weight; break;
            case 3: fTotalPalladium += content; fTotalPalladiumWeight += weight; break;
            case 4: fTotalPlatinum += content; fTotalPlatinumWeight += weight; break;
            default: break; // other metals count in the gross weight only
            }

            quint8 *mark = nullptr;
            quint8 seenBit = 1;
            for (const CountFields &count : countFields()) {
                const qint32 pieces = coin.*count.pieces;
                const quint8 dupeBit = quint8(seenBit << 1);
                if (pieces > 0) {
                    // The map slot is made only once some count is above zero, so entries reached
                    // only by empty records get none.
                    if (!mark)
                        mark = &marks[entry];
                    // First record of this entry in this count: one more variety, and any pieces
                    // beyond the first are duplicates.
                    if (!(*mark & seenBit)) {
                        ++(this->*count.varieties);
                        *mark |= seenBit;
                        if (pieces > 1) {
                            ++(this->*count.dupeTypes);
                            this->*count.dupes += pieces - 1;
                            *mark |= dupeBit;
                        }
                    } else {
                        // Later records of the same entry add every piece as a duplicate, and make
                        // the entry a duplicate type at most once. Records of Have 1 and 3 for one
                        // entry give 1 variety, 1 duplicate type and 3 duplicates out of 4.
                        if (!(*mark & dupeBit)) {
                            ++(this->*count.dupeTypes);
                            *mark |= dupeBit;
                        }
                        this->*count.dupes += pieces;
                    }
                }
                seenBit = quint8(seenBit << 2);
            }
        }
    }

    if (OnResultCalculated)
        OnResultCalculated(*this);
    // Marked only after the callback returns, so the callback still sees Terminated() as false.
    Terminate();
}

QString troyWeightText(double grams)
{
    // 400 g is 12.86 oz: 1 whole pound and 0.86 oz left, giving "1 pounds, 0.86 oz.". Under 12 oz
    // there is no pounds part.
    double ounces = grams / kGramsPerTroyOunce;
    const auto pounds = static_cast<qint64>(ounces / kOuncesPerTroyPound);
    QString text;
    if (pounds > 0) {
        text = QString::number(pounds) + QStringLiteral(" pounds, ");
        ounces -= double(pounds * kOuncesPerTroyPound);
    }
    return text + number(ounces, "0.00") + QStringLiteral(" oz.");
}

QString purityText(double content, double grams)
{
    // The negated test also sends NaN weights or contents to "No purity data".
    if (!(grams > 0 && content > 0))
        return QStringLiteral("No purity data");
    // Content over gross weight in ounces: 0.5 oz of metal in 31.103 g gives "50.0% pure".
    return number(content / (grams / kGramsPerTroyOunce) * 100, "0.0") + QStringLiteral("% pure");
}

QList<StatisticsLabel> statisticsLabels(const TCalculateThread &run, const MainData &data, const Translator &translate)
{
    const auto stats = [&translate](const char *key, const char *english) {
        return translate(QStringLiteral("Stats"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    QList<StatisticsLabel> labels;
    const auto add = [&labels](const char *name, const QString &text) {
        labels.append({QString::fromLatin1(name), text});
    };

    // The selected series picks the price list whose file name and modified flag are shown.
    const int listIndex = PriceListIndex(run.FCountryNo);
    add("Label49", stats("Calculating", "Calculating..."));
    add("Label45", stats("Contents", "Contents"));
    add("Label27", stats("Price list", "Price list") + QLatin1Char(':'));
    add("Label25", GetCountryFileName(data, listIndex));
    add("Label97", data.PricesModifiedArray[static_cast<std::size_t>(listIndex)]
                       ? QStringLiteral("Price list is modified")
                       : QStringLiteral("Price list not modified"));
    add("Label46", stats("Series num", "Series #") + QString::number(run.FCountryNo));
    add("Label35", stats("Entries", "Entries") + QStringLiteral(": ") + QString::number(run.fTotalEntries));
    add("Label36", stats("Folders", "Folders") + QStringLiteral(": ") + QString::number(run.fTotalFolders));
    add("Label74", QStringLiteral("Price: ") + money(run.fTotalPrice));
    add("Label72", QStringLiteral("Value: ") + money(run.fTotalValue));
    const Currency change = run.fTotalValue - run.fTotalPrice;
    add("Label76", QStringLiteral("Change: ") + money(change));
    // "#.#" shows no digit for a change of 0: the label then reads "Change: %".
    add("Label77", run.fTotalPrice.raw != 0 ? QStringLiteral("Change: ")
                                                  + number(double(change.raw) / double(run.fTotalPrice.raw) * 100, "#.#")
                                                  + QLatin1Char('%')
                                            : QString());
    add("Label101", number(run.fTotalWeight, "#.00") + QStringLiteral(" grams"));
    add("Label102", troyWeightText(run.fTotalWeight));

    struct MetalRow {
        const char *content, *value, *purity, *weight, *prefix;
        double ounces, grams;
    };
    // Rows in the order silver, gold, palladium, platinum, matching metal codes 1 to 4 and
    // MetalValues indexes 0 to 3.
    const MetalRow metals[] = {
        {"Label37", "Label67", "Label73", "Label106", "Silver: ", run.fTotalSilver, run.fTotalSilverWeight},
        {"Label64", "Label68", "Label75", "Label108", "Gold: ", run.fTotalGold, run.fTotalGoldWeight},
        {"Label65", "Label69", "Label103", "Label111", "Palladium: ", run.fTotalPalladium, run.fTotalPalladiumWeight},
        {"Label66", "Label70", "Label104", "Label112", "Platinum: ", run.fTotalPlatinum, run.fTotalPlatinumWeight},
    };
    double meltTenThousandths = 0;
    for (std::size_t i = 0; i < std::size(metals); ++i) {
        const MetalRow &metal = metals[i];
        const Currency spot = data.MetalValues[i];
        add(metal.content, QString::fromLatin1(metal.prefix) + number(metal.ounces, "0.00") + QStringLiteral(" oz."));
        add(metal.value, QLatin1Char('$') + money(spot * metal.ounces) + QStringLiteral(" @ ") + money(spot)
                             + QStringLiteral("/oz."));
        add(metal.purity, purityText(metal.ounces, metal.grams));
        add(metal.weight, troyWeightText(metal.grams));
        // The melt total is summed in raw currency units as a double. It becomes a Currency once,
        // at the end, rather than adding the per-metal value texts.
        meltTenThousandths += metal.ounces * double(spot.raw);
    }
    add("Label71", QStringLiteral("Total melt value: ") + money(Currency::fromRaw(1) * meltTenThousandths));

    struct CountBlock {
        const char *key, *title, *varieties, *percentage, *dupeCoins, *dupeVarieties;
        qint32 total, covered, dupeTypes, dupes;
    };
    // Language keys "Stats": text 1 of each row below
    const CountBlock blocks[] = {
        {"Have", "Label11", "Label22", "Label43", "Label14", "Label15", run.fTotalHave, run.fVarietiesHave,
         run.FDupetypesHave, run.fDupesHave},
        {"Need", "Label10", "Label12", "Label13", "Label18", "Label19", run.fTotalNeed, run.fVarietiesNeed,
         run.FDupetypesNeed, run.fDupesNeed},
        {"Sell", "Label20", "Label21", "Label23", "Label32", "Label33", run.fTotalSell, run.fVarietiesSell,
         run.FDupetypesSell, run.fDupesSell},
        {"Sold", "Label34", "Label42", "Label44", "Label62", "Label63", run.fTotalSold, run.fVarietiesSold,
         run.FDupetypesSold, run.fDupesSold},
    };
    // The unique-type entry count is the denominator of both variety percentages, and a zero
    // selects the fallback texts.
    const qint32 all = run.ftotalVarieties;
    const QString coins = translate(QStringLiteral("Form"), QStringLiteral("Coins"), QStringLiteral("Coins"));
    const QString varieties = translate(QStringLiteral("Form"), QStringLiteral("Varieties"), QStringLiteral("Varieties"));
    const QString ofVarieties = stats("Of varieties", "of varieties");
    for (const CountBlock &block : blocks) {
        const QString key = QString::fromLatin1(block.key);
        add(block.title, translate(QStringLiteral("Stats"), key, key) + QStringLiteral(": ") + QString::number(block.total)
                             + QStringLiteral(" coins"));
        add(block.varieties, QString::number(block.covered) + QLatin1Char(' ') + stats("Of", "of") + QLatin1Char(' ')
                                 + QString::number(all) + QLatin1Char(' ') + stats("Varieties", "varieties"));
        // Covered varieties as a share of unique-type entries, with a plain "0% " when there are
        // none.
        add(block.percentage, all != 0 ? number(double(block.covered) / all * 100, "0.00") + QStringLiteral("% ") + ofVarieties
                                       : QStringLiteral("0% ") + ofVarieties);
        // Duplicates as a share of the count's own pieces; with no pieces the text is fixed at "0
        // (0%)".
        add(block.dupeCoins, block.total != 0 ? coins + QStringLiteral(": ") + QString::number(block.dupes) + QStringLiteral(" (")
                                                    + number(double(block.dupes) / block.total * 100, "0.00")
                                                    + QStringLiteral("%)")
                                              : coins + QStringLiteral(": 0 (0%)"));
        // Without varieties the line has no colon.
        add(block.dupeVarieties, all != 0 ? varieties + QStringLiteral(": ") + QString::number(block.dupeTypes)
                                                + QStringLiteral(" (") + number(double(block.dupeTypes) / all * 100, "0.00")
                                                + QStringLiteral("%)")
                                          : varieties + QStringLiteral(" 0 (0%)"));
    }
    return labels;
}
