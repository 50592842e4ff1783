// The Prices pipeline's answers: one record per price entry of the report's record list, with
// the coins of the collection that match it.
#include "output/date_spans.h"
#include "output/report_pipelines.h"
#include "output/report_pipelines_texts.h"
#include "output/report_record_index.h"

#include "catalogue/coin_valuation.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/price_list_index.h"
#include "collection/price_lists.h"
#include "collection/series_tree.h"

#include <QStringList>

#include <algorithm>

namespace {

using T = ReportFieldType;

// Shape code that marks a series as paper money, as in the Folders pipeline.
constexpr int kPaperShape = 5;
// Coins graded above this index count as proof in the price facts; all others count as business
// strikes.
constexpr int kLastBusinessGrade = 22;
// Wildcard stored in an entry's Mint, Variety or GM: coinMatches treats it as matching anything,
// and text fields show it as empty.
const QString kAny = QStringLiteral("/any\\");

QString ReportMintText(const QString &text)
{
    return text == kAny ? QString() : text;
}

// Puts the coin type in the high 32 bits and the year, cast to unsigned, in the low 32 bits, so a
// negative year cannot sign-extend into the type; type 3 and year 1 give 0x0000000300000001.
qint64 seriesYearKey(qint32 coinType, qint32 year)
{
    return (qint64(coinType) << 32) | quint32(year);
}

// Builds the list of grade stems once per proof prefix and keeps it in a static cache: the twelve
// circulated labels, MS60 to MS70, then the prefix followed by 60 to 70.
const QStringList &gradeStems(const QString &proofStem)
{
    static QHash<QString, QStringList> cache;
    auto it = cache.find(proofStem);
    if (it == cache.end()) {
        QStringList stems = {QStringLiteral("G4"),   QStringLiteral("VG8"),  QStringLiteral("F12"),
                             QStringLiteral("F15"),  QStringLiteral("VF20"), QStringLiteral("VF30"),
                             QStringLiteral("EF40"), QStringLiteral("EF45"), QStringLiteral("AU50"),
                             QStringLiteral("AU53"), QStringLiteral("AU55"), QStringLiteral("AU58")};
        for (int n = 60; n <= 70; ++n)
            stems.append(QStringLiteral("MS%1").arg(n));
        for (int n = 60; n <= 70; ++n)
            stems.append(proofStem + QString::number(n));
        it = cache.insert(proofStem, stems);
    }
    return it.value();
}

// "G-4", "MS-60", "Proof-70": the grade index's label in field aliases.
QString gradeAlias(int g)
{
    // Uses the "Proof" prefix, so proof grades read as "Proof-60" whatever prefix the field names
    // use.
    const QString stem = gradeStems(QStringLiteral("Proof")).at(g);
    qsizetype digit = 0;
    while (digit < stem.size() && !stem.at(digit).isDigit())
        ++digit;
    return stem.left(digit) + QLatin1Char('-') + stem.mid(digit);
}

} // namespace

// ---- The index shared with the Folders pipeline ----

SeriesRecordIndex::SeriesRecordIndex(const MainData &data)
{
    // Groups coins by series and by series plus year, and groups price entries by series; then a
    // pre-order walk of the series tree numbers every node.
    for (const auto &coin : data.CoinList) {
        m_coinsBySeries[coin->CoinType].push_back(coin.get());
        m_coinsBySeriesYear[seriesYearKey(coin->CoinType, coin->Year)].push_back(coin.get());
    }
    for (const auto &entry : data.PriceList)
        m_entriesBySeries[entry->CoinType].push_back(entry.get());
    preOrder.reserve(static_cast<std::size_t>(data.Tree.nodeCount()));
    for (int row = 0; row < data.Tree.topLevelCount(); ++row)
        walk(data.Tree.topLevel(row));
}

// Pre-order numbering: a node's subtree fills positions [position, subtreeEnd), and because
// positions are appended in increasing order each series' position list stays sorted, as the
// lower_bound in firstNode requires.
void SeriesRecordIndex::walk(const SeriesNode *node)
{
    const int pos = static_cast<int>(preOrder.size());
    preOrder.push_back(node);
    position.insert(node, pos);
    m_positionsBySeries[node->info.CoinType].push_back(pos);
    for (int row = 0; row < node->childCount(); ++row)
        walk(node->child(row));
    subtreeEnd.insert(node, static_cast<int>(preOrder.size()));
}

const std::vector<const tCoinInfo *> &SeriesRecordIndex::coinsOf(qint32 coinType) const
{
    // An unknown series gets a static empty vector, so callers always receive a reference they can
    // loop over.
    static const std::vector<const tCoinInfo *> none;
    const auto it = m_coinsBySeries.constFind(coinType);
    return it == m_coinsBySeries.constEnd() ? none : it.value();
}

const std::vector<const tCoinInfo *> &SeriesRecordIndex::coinsOf(qint32 coinType, qint32 year) const
{
    static const std::vector<const tCoinInfo *> none;
    const auto it = m_coinsBySeriesYear.constFind(seriesYearKey(coinType, year));
    return it == m_coinsBySeriesYear.constEnd() ? none : it.value();
}

const std::vector<const tPriceInfo *> &SeriesRecordIndex::entriesOf(qint32 coinType) const
{
    static const std::vector<const tPriceInfo *> none;
    const auto it = m_entriesBySeries.constFind(coinType);
    return it == m_entriesBySeries.constEnd() ? none : it.value();
}

// Binary-searches the sorted positions of a series for the first one within [from, end), giving
// the earliest node of that series in pre-order inside the range, or null.
const SeriesNode *SeriesRecordIndex::firstNode(qint32 coinType, int from, int end) const
{
    const auto it = m_positionsBySeries.constFind(coinType);
    if (it == m_positionsBySeries.constEnd())
        return nullptr;
    const auto &positions = it.value();
    const auto found = std::lower_bound(positions.begin(), positions.end(), from);
    if (found == positions.end() || *found >= end)
        return nullptr;
    return preOrder[static_cast<std::size_t>(*found)];
}

// The index is built on first use from the context's data and reused after that.
const SeriesRecordIndex &ReportPipelines::recordIndex() const
{
    if (!m_recordIndex)
        m_recordIndex = std::make_shared<SeriesRecordIndex>(*m_context.data);
    return *m_recordIndex;
}

// Looks only inside the selected series' subtree; without a selection, or when the selected node
// is not in the index, the result is null.
const SeriesNode *ReportPipelines::FindSeriesNode(qint32 coinType) const
{
    const SeriesNode *selected = m_context.selectedSeries;
    if (!selected)
        return nullptr;
    const SeriesRecordIndex &index = recordIndex();
    const auto pos = index.position.constFind(selected);
    if (pos == index.position.constEnd())
        return nullptr;
    return index.firstNode(coinType, pos.value(), index.subtreeEnd.value(selected));
}

// ---- The Prices pipeline ----

ReportValue ReportPipelines::JITPricesGetFieldValue(const QString &fieldName)
{
    // The price field code is read by reportFieldCode(fieldName, 3); without a current entry the
    // value is empty.
    const tPriceInfo *entry = currentEntry();
    if (!entry)
        return {};
    return priceField(*entry, reportFieldCode(fieldName, 3));
}

QImage ReportPipelines::JITPricesGetFieldAsPicture(const QString &fieldName)
{
    const tPriceInfo *entry = currentEntry();
    if (!entry)
        return {};
    // Picture code 3 (declared "Obverse") loads image 0; any other code loads image 1.
    return LoadReportPicture(entry->CoinType, true, nullptr, reportFieldCode(fieldName, 2) == 3 ? 0 : 1);
}

namespace {

// An entry's wildcard Mint or Variety matches any coin; otherwise the coin's Variety is compared
// with the entry's unpacked variety, and the GM is checked only when withGM is set.
bool coinMatches(const tCoinInfo &coin, const tPriceInfo &entry, const QString &variety, bool withGM)
{
    if (entry.Mint != kAny && coin.Mint != entry.Mint)
        return false;
    if (entry.Variety != kAny && coin.Variety != variety)
        return false;
    return !withGM || entry.GM == kAny || coin.GM == entry.GM;
}

// The grade title in the kind and scale of the series; the built-in coin titles without one.
QString gradeTitle(const MainData &data, const SeriesNode *series, int grade)
{
    // A grade outside the table gives empty text, and a null series is treated as non-paper with
    // scale 0.
    if (grade < 0 || grade >= kGradeCount)
        return {};
    const bool paper = series && series->info.CoinShape == kPaperShape;
    return ResolveGradeName(data, paper, grade, series ? series->info.GradeScale : 0).trimmed();
}

} // namespace

ReportValue ReportPipelines::priceField(const tPriceInfo &entry, int code)
{
    const MainData &data = *m_context.data;
    const Translator &translate = m_context.translate;
    const SeriesRecordIndex &index = recordIndex();
    // Candidates are the coins of the entry's series and year; coinMatches then narrows them by
    // mint, variety and grade modifier.
    const auto matchingCoins = [&]() -> const std::vector<const tCoinInfo *> & { return index.coinsOf(entry.CoinType, entry.Year); };
    // These facts are computed once per ReportPointer and kept in m_priceFacts; only held coins
    // that match mint and variety count, with the grade modifier ignored.
    const auto facts = [&]() -> const PriceRecordFacts & {
        if (!m_priceFacts || m_priceFacts->pointer != ReportPointer) {
            PriceRecordFacts f;
            f.pointer = ReportPointer;
            const QString variety = UnpackVariety(entry.Variety);
            for (const tCoinInfo *coin : matchingCoins()) {
                if (coin->Have <= 0 || !coinMatches(*coin, entry, variety, false))
                    continue;
                const bool proof = coin->Grade > kLastBusinessGrade;
                // Coins flagged MintError set none of the have flags, yet they still raise the
                // best grades below.
                if (!coin->MintError) {
                    f.haveIt = true;
                    (proof ? f.haveProof : f.haveBusiness) = true;
                }
                f.bestGrade = std::max(f.bestGrade, coin->Grade);
                (proof ? f.bestProof : f.bestBusiness) = std::max(proof ? f.bestProof : f.bestBusiness, coin->Grade);
            }
            m_priceFacts = std::make_shared<PriceRecordFacts>(f);
        }
        return *m_priceFacts;
    };
    // The face value comes from the series' last node as found by lastSeriesNode, and is 0 when
    // there is none.
    const SeriesNode *last = lastSeriesNode(entry.CoinType);
    const qint32 faceCode = last ? last->info.FaceValue : 0;

    switch (code) {
    case 1: return yearMintText(entry.Year, ReportMintText(entry.Mint));
    case 50:
        return yearMintVarietyText(entry.Year, ReportMintText(entry.Mint),
                                   entry.Variety == kAny ? QString() : ReportMintText(UnpackVariety(entry.Variety)));
    case 2: return facts().haveIt;
    case 88: return facts().haveBusiness;
    case 89: return facts().haveProof;
    // Fields 3 and 4 are pictures, so they have no text value; their images come from
    // JITPricesGetFieldAsPicture.
    case 3: case 4: return QString();
    case 5: return qint64(entry.CoinType);
    case 6: return last ? last->text : QString();
    case 41: return PresidentForYear(entry.Year, Office::President);
    case 42: return PresidentForYear(entry.Year, Office::VicePresident);
    case 43:
        return PresidentForYear(entry.Year, Office::President) + QLatin1Char('/') +
               PresidentForYear(entry.Year, Office::VicePresident);
    // A leading "~" is added when the entry's Included flag is set; case 45 does the same with
    // ProofIncluded.
    case 44: return (entry.Included ? QStringLiteral("~") : QString()) + mintageText(entry.Mintage, translate);
    case 45:
        return (entry.ProofIncluded ? QStringLiteral("~") : QString()) + mintageText(entry.ProofMintage, translate);
    case 46: return mintageSetText(entry, translate);
    case 47: return gradeTitle(data, last, facts().bestGrade);
    case 86: return gradeTitle(data, last, facts().bestBusiness);
    case 87: return gradeTitle(data, last, facts().bestProof);
    case 48: return faceAmount(faceCode).toDouble();
    case 49: return faceValueItemText(faceCode);
    case 51: return ReportMintText(entry.GM);
    case 90: return GetCountryFileName(data, PriceListIndex(entry.CoinType));
    case 91: return qint64(CountStatesInUnion(entry.Year));
    // Codes 92 to 95 match Metal values 1 to 4, in the order the fields are declared (Silver,
    // Gold, Palladium, Platinum); any other metal gives 0.
    case 92: case 93: case 94: case 95: return entry.Metal == code - 91 ? double(entry.Content) : 0.0;
    case 96: return entry.Metal != 0 ? double(entry.Content) : 0.0;
    case 97: return metalName(entry.Metal);
    case 132: return entry.Catalog;
    case 137: return qint64(entry.Year);
    case 141: return QString();
    case 142: {
        // Searches the whole pre-order range, so the first node of the series anywhere in the tree
        // decides whether it is paper.
        const SeriesNode *first = index.firstNode(entry.CoinType, 0, static_cast<int>(index.preOrder.size()));
        if (!first)
            return {};
        return first->info.CoinShape == kPaperShape;
    }
    default: break;
    }
    // Codes 7 to 40 map onto grade indexes 0 to 33; a negative raw value, which is a code rather
    // than a price, is shown as an empty Currency.
    if (code >= 7 && code <= 40) {
        const Currency value = entry.Value[static_cast<std::size_t>(code - 7)];
        return value.raw >= 0 ? value : Currency{};
    }
    if (code >= 52 && code <= 85)
        return qint64(entry.NGCpop[static_cast<std::size_t>(code - 52)]);
    // Have counts per grade are refilled once per ReportPointer, tracked by OldPointer separately
    // from m_priceFacts; unlike the facts, this matching includes the grade modifier, and coins
    // whose grade falls outside the table are skipped.
    if (code >= 98 && code <= 131) {
        if (OldPointer != ReportPointer) {
            HaveArray.fill(0);
            const QString variety = UnpackVariety(entry.Variety);
            for (const tCoinInfo *coin : matchingCoins()) {
                if (coin->Have > 0 && coin->Grade >= 0 && coin->Grade < kGradeCount &&
                    coinMatches(*coin, entry, variety, true))
                    HaveArray[static_cast<std::size_t>(coin->Grade)] += coin->Have;
            }
            OldPointer = ReportPointer;
        }
        return HaveArray[static_cast<std::size_t>(code - 98)];
    }
    if (code >= 133 && code <= 140) {
        // The series fields use the node found inside the selected subtree; when there is none,
        // they give empty text or 0.
        const SeriesNode *node = FindSeriesNode(entry.CoinType);
        switch (code) {
        case 133: return node ? fullSeriesPath(node->info.Obverse) : QString();
        case 134: return node ? fullSeriesPath(node->info.Reverse) : QString();
        case 135: return node ? fileNamePart(fullSeriesPath(node->info.Obverse)) : QString();
        case 136: return node ? fileNamePart(fullSeriesPath(node->info.Reverse)) : QString();
        case 138: return qint64(node ? index.position.value(node) : 0);
        case 139: return parentListText(node);
        case 140: return node ? seriesInfoReportText(node->info.Bio) : QString();
        default: break;
        }
    }
    return QString(); // code 0 and codes above 142
}

void declarePricesFields(ReportPipeline &pipeline)
{
    const auto add = [&](const QString &name, int code, const QString &alias, T type = T::String, int width = 10) {
        pipeline.addField({name + QLatin1Char('_') + QString::number(code), alias, type, 10, width});
    };
    add(QStringLiteral("YearMint"), 1, QStringLiteral("Year and mint"), T::String, 30);
    add(QStringLiteral("YearMintVar"), 50, QStringLiteral("Year, Mint & Variety"));
    add(QStringLiteral("HaveIt"), 2, QStringLiteral("Have it"), T::Boolean);
    add(QStringLiteral("HaveMint"), 88, QStringLiteral("Have business"), T::Boolean);
    add(QStringLiteral("HaveProof"), 89, QStringLiteral("Have proof"), T::Boolean);
    add(QStringLiteral("Obverse"), 3, QStringLiteral("Obverse image"), T::Picture);
    add(QStringLiteral("Reverse"), 4, QStringLiteral("Reverse image"), T::Picture);
    add(QStringLiteral("CoinName"), 6, QStringLiteral("Coin name"), T::String, 30);
    add(QStringLiteral("CoinType"), 5, QStringLiteral("Series number"), T::Integer);
    // Value fields use the "PR" prefix and codes from 7, so grade 0 is "pG4_7" and grade 23 is
    // "pPR60_30".
    const QStringList &values = gradeStems(QStringLiteral("PR"));
    for (int g = 0; g < kGradeCount; ++g)
        add(QLatin1Char('p') + values.at(g), 7 + g, QStringLiteral("Value ") + gradeAlias(g), T::Money);
    add(QStringLiteral("President"), 41, QStringLiteral("President"));
    add(QStringLiteral("VP"), 42, QStringLiteral("Vice President"));
    add(QStringLiteral("Admin"), 43, QStringLiteral("Administration"));
    add(QStringLiteral("Mintage"), 44, QStringLiteral("Mintage"));
    add(QStringLiteral("ProofMintage"), 45, QStringLiteral("Proof mintage"));
    add(QStringLiteral("MintageSet"), 46, QStringLiteral("Mintage set"));
    add(QStringLiteral("BestGrade"), 47, QStringLiteral("Best grade"));
    add(QStringLiteral("BestMint"), 86, QStringLiteral("Best buisiness"));
    add(QStringLiteral("BestProof"), 87, QStringLiteral("Best proof"));
    add(QStringLiteral("FaceValue"), 48, QStringLiteral("Face value"), T::Money);
    add(QStringLiteral("FaceValueText"), 49, QStringLiteral("Face value text"));
    add(QStringLiteral("GM"), 51, QStringLiteral("Grade modifier"));
    // Population and have fields use the "PF" prefix, for example "PopPF60_75" and "HavePF60_121".
    const QStringList &pops = gradeStems(QStringLiteral("PF"));
    for (int g = 0; g < kGradeCount; ++g)
        add(QStringLiteral("Pop") + pops.at(g), 52 + g, QStringLiteral("Population ") + gradeAlias(g), T::Integer);
    add(QStringLiteral("Country"), 90, QStringLiteral("Country"));
    add(QStringLiteral("StatesInUnion"), 91, QStringLiteral("States in union"), T::Integer);
    add(QStringLiteral("Silver"), 92, QStringLiteral("Silver content"), T::Real);
    add(QStringLiteral("Gold"), 93, QStringLiteral("Gold content"), T::Real);
    add(QStringLiteral("Palladium"), 94, QStringLiteral("Palladium content"), T::Real);
    add(QStringLiteral("Platinum"), 95, QStringLiteral("Platinum content"), T::Real);
    add(QStringLiteral("MetalContent"), 96, QStringLiteral("Metal content"), T::Real);
    add(QStringLiteral("MetalType"), 97, QStringLiteral("Metal type"));
    for (int g = 0; g < kGradeCount; ++g)
        add(QStringLiteral("Have") + pops.at(g), 98 + g, QStringLiteral("Have ") + gradeAlias(g), T::Integer);
    add(QStringLiteral("Catalog"), 132, QStringLiteral("Catalog number"));
    add(QStringLiteral("SeriesObvPath"), 133, QStringLiteral("Series obv path"));
    add(QStringLiteral("SeriesRevPath"), 134, QStringLiteral("Series rev path"));
    add(QStringLiteral("SeriesObvFile"), 135, QStringLiteral("Series obv file"));
    add(QStringLiteral("SeriesRevFile"), 136, QStringLiteral("Series rev file"));
    add(QStringLiteral("Year"), 137, QStringLiteral("Year"), T::Integer);
    add(QStringLiteral("PriceSeriesAbsIndex"), 138, QStringLiteral("Series absolute index"), T::Integer);
    add(QStringLiteral("PriceParentList"), 139, QStringLiteral("Series parent list"));
    add(QStringLiteral("PriceSeriesInfo"), 140, QStringLiteral("Series info"));
    add(QStringLiteral("PriceWeight"), 141, QStringLiteral("Weight"), T::Real);
    add(QStringLiteral("PriceIsPaper"), 142, QStringLiteral("Is paper money"), T::Boolean);
}
