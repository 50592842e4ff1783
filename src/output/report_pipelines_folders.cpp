// The Folders pipeline's answers: one record per series node of the report's record list, with
// what the series' coins and price entries add up to.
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

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

using T = ReportFieldType;

// Shape code that marks a series as paper money; case 88 reports it and case 63 passes it to the
// grade name lookup.
constexpr int kPaperShape = 5;
constexpr int kLastNextGradeStart = 18; // a "next grade" code moves up only below this index
// Threshold for seriesMintageText: sums below it are shown in full, and sums at or above it are
// shown as a count of billions.
constexpr qint64 kBillion = 1000000000;

// Joins the three parts with the 0x1f unit separator, so parts without that character cannot run
// together: (1909, "S", "VDB") becomes "1909\x1fS\x1fVDB", which differs from (1909, "SV", "DB").
QString entryKey(qint32 year, const QString &mint, const QString &variety)
{
    return QString::number(year) + QChar(0x1f) + mint + QChar(0x1f) + variety;
}

// Gives the "President/Vice President" text for one year, as used by cases 26 and 27.
QString presidents(qint32 year)
{
    return PresidentForYear(year, Office::President) + QLatin1Char('/') + PresidentForYear(year, Office::VicePresident);
}

// Makes three passes for one series: over its coins for quantities and money totals, over its
// price entries for varieties, years, mintage, population and set values, then over the coins
// again to count held varieties; folderField keeps the result per ReportPointer.
FolderRecordFacts gatherFacts(const MainData &data, const SeriesRecordIndex &index, const SeriesNode &node)
{
    FolderRecordFacts f;
    const qint32 series = node.info.CoinType;
    const auto &coins = index.coinsOf(series);
    const auto &entries = index.entriesOf(series);
    for (const tCoinInfo *coin : coins) {
        f.have += coin->Have;
        f.need += coin->Need;
        f.sell += coin->Sell;
        f.sold += coin->Sold;
        // Only a held coin without the MintError flag sets haveOne; bestGrade below looks at every
        // coin, held or not.
        if (coin->Have > 0 && !coin->MintError)
            f.haveOne = true;
        f.bestGrade = std::max(f.bestGrade, coin->Grade);
        // A value is looked up only for coins that are held or needed, and a failed GetCoinValue
        // adds to neither total nor count, so an average covers only valued coins: two held coins
        // at 5.00 plus one unvalued held coin give haveTotal 10.00, haveCount 2 and an average of
        // 5.00.
        if (coin->Have > 0 || coin->Need > 0) {
            Currency value;
            if (GetCoinValue(data, coin, value, false, false)) {
                if (coin->Have > 0) {
                    f.haveTotal += value * qint64(coin->Have);
                    f.haveCount += coin->Have;
                }
                if (coin->Need > 0) {
                    f.needTotal += value * qint64(coin->Need);
                    f.needCount += coin->Need;
                }
            }
        }
        // Sell and sold totals both multiply the coin's own SellPrice by the quantity, with no
        // valuation lookup.
        if (coin->Sell > 0) {
            f.sellTotal += coin->SellPrice * qint64(coin->Sell);
            f.sellCount += coin->Sell;
        }
        if (coin->Sold > 0) {
            f.soldTotal += coin->SellPrice * qint64(coin->Sold);
            f.soldCount += coin->Sold;
        }
    }

    // Varieties: entries kept once per year, mint and stored variety; the held counts of each
    // are kept here rather than in the entries.
    QHash<QString, int> kept;
    // Maps each year, mint and unpacked variety to every held slot whose stored variety unpacks to
    // it, so several stored varieties can share one shown variety and a matching coin adds to each
    // of them.
    QHash<QString, std::vector<int>> keptByShownVariety;
    // One held count per distinct stored triple; the index stored in kept and keptByShownVariety
    // points into this vector.
    std::vector<qint64> held;
    QSet<qint32> years;
    const Currency face = faceAmount(node.info.FaceValue);
    for (const tPriceInfo *entry : entries) {
        const QString key = entryKey(entry->Year, entry->Mint, entry->Variety);
        // Only the first entry for a triple creates a slot; later duplicates share it, yet they
        // still add years, mintage, population and set values below.
        if (!kept.contains(key)) {
            kept.insert(key, static_cast<int>(held.size()));
            keptByShownVariety[entryKey(entry->Year, entry->Mint, UnpackVariety(entry->Variety))].push_back(
                static_cast<int>(held.size()));
            held.push_back(0);
        }
        years.insert(entry->Year);
        // Comparing pointers with entries.front() lets the first entry seed both firstYear and
        // lastYear before min and max take over.
        const bool firstEntry = entry == entries.front();
        f.firstYear = firstEntry ? entry->Year : std::min(f.firstYear, entry->Year);
        f.lastYear = firstEntry ? entry->Year : std::max(f.lastYear, entry->Year);
        // Zero and negative years are skipped, so firstPositiveYear stays 0 when no year above
        // zero exists, which dateRangeText and case 80 both read as "none".
        if (entry->Year > 0 && (f.firstPositiveYear == 0 || entry->Year < f.firstPositiveYear))
            f.firstPositiveYear = entry->Year;
        // Only entries without the Included flag add mintage, and a negative Mintage is negated
        // and multiplied by 10,000,000, so -3 adds 30,000,000.
        if (!entry->Included)
            f.mintage += entry->Mintage >= 0 ? qint64(entry->Mintage) : -qint64(entry->Mintage) * 10000000;
        for (const qint32 n : entry->NGCpop)
            f.population += n;
        // Each grade's set value adds only resolved values above zero; grades that resolve to zero
        // or to an empty value contribute nothing.
        for (int g = 0; g < kGradeCount; ++g) {
            const Currency value = setValueAt(*entry, g, face);
            if (value.raw > 0)
                f.setValue[static_cast<std::size_t>(g)] += value;
        }
    }
    // Second coin pass: each held coin adds its Have count to every slot keyed by its year, mint
    // and Variety, and coins with no matching price entry are ignored.
    for (const tCoinInfo *coin : coins) {
        if (coin->Have <= 0)
            continue;
        const auto it = keptByShownVariety.constFind(entryKey(coin->Year, coin->Mint, coin->Variety));
        if (it == keptByShownVariety.constEnd())
            continue;
        for (const int k : it.value())
            held[static_cast<std::size_t>(k)] += coin->Have;
    }
    // The variety count is the number of distinct stored triples, not the number of years.
    f.varieties = static_cast<qint64>(held.size());
    // For slot counts 0, 1 and 3, heldVarieties becomes 2 and duplicates becomes 2, the copies
    // beyond the first held one.
    for (const qint64 count : held) {
        if (count > 0)
            ++f.heldVarieties;
        if (count > 1)
            f.duplicates += count - 1;
    }
    f.yearCount = years.size();
    return f;
}

// A zero count gives an empty Currency instead of dividing by zero.
Currency average(Currency total, qint64 count)
{
    return count == 0 ? Currency{} : total / count;
}

} // namespace

// Resolves the value at grade g, following codes that point to the next grade up (7) or down (8);
// once the walk has moved one way it may not turn back, so it always ends. For example, Value[5]
// holding code 7 and Value[6] holding 12.00 gives 12.00, while Value[6] holding code 8 gives an
// empty value.
Currency setValueAt(const tPriceInfo &entry, int g, Currency face)
{
    int i = g;
    bool movedUp = false;
    bool movedDown = false;
    for (;;) {
        const Currency value = entry.Value[static_cast<std::size_t>(i)];
        // A non-negative raw amount is a real price and ends the walk; only negative raws carry
        // codes.
        if (value.raw >= 0)
            return value;
        switch (valueCodeOf(value)) {
        case 1:
        case 3:
            return face;
        case 7:
            // Stepping up is refused after a step down, or once i has reached kLastNextGradeStart.
            if (movedDown || i >= kLastNextGradeStart)
                return {};
            ++i;
            movedUp = true;
            break;
        case 8:
            // Stepping down is refused after a step up, or from grade 0.
            if (movedUp || i <= 0)
                return {};
            --i;
            movedDown = true;
            break;
        default:
            return {};
        }
    }
}

// 999,999,999 becomes "999,999,999", while 2,500,000,000 becomes "2.5" plus the billion word,
// because "0.##" drops trailing zeros.
QString seriesMintageText(qint64 sum, const QString &billionWord)
{
    if (sum < kBillion)
        return formatNumber(QStringLiteral("#,##0"), double(sum));
    return formatNumber(QStringLiteral("0.##"), double(sum) / double(kBillion)) + QLatin1Char(' ') + billionWord;
}

// A first year of 0 or less gives empty text; otherwise 1909 to 1958 gives "1909-1958", equal
// years give "1909", and a last year equal to currentYear leaves the range open as "1909-".
QString dateRangeText(qint32 firstPositiveYear, qint32 lastYear, qint32 currentYear)
{
    if (firstPositiveYear <= 0)
        return {};
    const QString first = QString::number(firstPositiveYear);
    if (firstPositiveYear == lastYear)
        return first;
    if (lastYear == currentYear)
        return first + QLatin1Char('-');
    return first + QLatin1Char('-') + QString::number(lastYear);
}

// The field code is read from the name by reportFieldCode(fieldName, 2); with no current series
// node the value is empty.
ReportValue ReportPipelines::JITFoldersGetFieldValue(const QString &fieldName)
{
    const SeriesNode *node = currentNode();
    if (!node)
        return {};
    return folderField(*node, reportFieldCode(fieldName, 2));
}

QImage ReportPipelines::JITFoldersGetFieldAsPicture(const QString &fieldName)
{
    const SeriesNode *node = currentNode();
    if (!node)
        return {};
    // Picture code 8 (declared "Obverse") loads image 0; any other code, such as 9 for "Reverse",
    // loads image 1.
    return LoadReportPicture(node->info.CoinType, true, nullptr, reportFieldCode(fieldName, 2) == 8 ? 0 : 1);
}

ReportValue ReportPipelines::folderField(const SeriesNode &node, int code)
{
    const MainData &data = *m_context.data;
    const Translator &translate = m_context.translate;
    const qint32 series = node.info.CoinType;
    // The facts are gathered at most once per ReportPointer and kept in m_folderFacts, so all
    // fields of one record share one gatherFacts pass, and fields that never call facts(), such as
    // case 1, skip it.
    const auto facts = [&]() -> const FolderRecordFacts & {
        if (!m_folderFacts || m_folderFacts->pointer != ReportPointer) {
            m_folderFacts = std::make_shared<FolderRecordFacts>(gatherFacts(data, recordIndex(), node));
            m_folderFacts->pointer = ReportPointer;
        }
        return *m_folderFacts;
    };
    // Returns the full path only when it is non-empty and the file exists, so cases 75–78 give
    // empty text and case 82 gives false for images that are missing.
    const auto existingPath = [&](const QString &stored) {
        const QString path = fullSeriesPath(stored);
        return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
    };
    const qint32 faceCode = node.info.FaceValue;
    const auto index = [&]() -> const SeriesRecordIndex & { return recordIndex(); };

    switch (code) {
    case 1: return node.text;
    case 2: return facts().have;
    case 3: return facts().need;
    case 4: return facts().sell;
    case 5: return facts().sold;
    case 6: return average(facts().haveTotal, facts().haveCount);
    case 7: return facts().haveTotal;
    case 10: return average(facts().needTotal, facts().needCount);
    case 11: return facts().needTotal;
    case 12: return average(facts().sellTotal, facts().sellCount);
    case 13: return facts().sellTotal;
    case 14: return average(facts().soldTotal, facts().soldCount);
    case 15: return facts().soldTotal;
    case 16:
        return translate("Stats", "Have", "Have") + QLatin1Char(' ') + QString::number(facts().heldVarieties) +
               QLatin1Char(' ') + translate("Stats", "Of", "of") + QLatin1Char(' ') +
               QString::number(facts().varieties) + QLatin1Char(' ') + translate("Stats", "Varieties", "varieties");
    case 17: return facts().haveOne;
    case 18: return facts().heldVarieties;
    case 19: return facts().varieties;
    case 66: return facts().duplicates;
    case 68: return facts().yearCount;
    // A top-level node has no parents and reports its own text.
    case 20: return node.parent() ? parentListText(&node) : node.text;
    case 21: return storedTextForReport(node.info.Bio);
    case 22: return PresidentForYear(facts().firstYear, Office::President);
    case 23: return PresidentForYear(facts().firstYear, Office::VicePresident);
    case 24: return PresidentForYear(facts().lastYear, Office::President);
    case 25: return PresidentForYear(facts().lastYear, Office::VicePresident);
    case 26: return presidents(facts().firstYear);
    case 27: return presidents(facts().lastYear);
    case 67:
        // The span counts both end years, so 1909 to 1958 gives 50, and it is 0 when either year
        // is below 1.
        return facts().firstYear >= 1 && facts().lastYear >= 1 ? qint64(facts().lastYear) - facts().firstYear + 1
                                                               : qint64(0);
    case 28: return seriesMintageText(facts().mintage, translate("Quote", "Billion", "Billion"));
    case 63: {
        const int grade = facts().bestGrade;
        // A best grade outside the grade table gives empty text instead of a name lookup.
        if (grade < 0 || grade >= kGradeCount)
            return QString();
        return ResolveGradeName(data, node.info.CoinShape == kPaperShape, grade, node.info.GradeScale).trimmed();
    }
    case 64: return faceAmount(faceCode).toDouble();
    case 65: return faceValueItemText(faceCode);
    case 69: return facts().population;
    case 70: return averageGrade(series, false, false);
    case 73: return averageGrade(series, true, false);
    case 71: return averageGrade(series, false, true);
    case 72: return averageGrade(series, true, true);
    case 74: return GetCountryFileName(data, PriceListIndex(series));
    case 75: return existingPath(node.info.Obverse);
    case 76: return existingPath(node.info.Reverse);
    case 77: return fileNamePart(existingPath(node.info.Obverse));
    case 78: return fileNamePart(existingPath(node.info.Reverse));
    case 79: return dateRangeText(facts().firstPositiveYear, facts().lastYear, data.CurrYear);
    case 80: return qint64(facts().firstPositiveYear);
    // Reports 0 for a series with no price entries instead of whatever lastYear holds.
    case 81: return qint64(index().entriesOf(series).empty() ? 0 : facts().lastYear);
    case 82: return !existingPath(node.info.Obverse).isEmpty();
    case 83: {
        // Five spaces per level: by default the node's level plus one, or, when the selected
        // series is an ancestor, the depth below it; a node at level 3 under a selection at level
        // 1 gets 10 spaces.
        int levels = node.level() + 1;
        if (const SeriesNode *selected = m_context.selectedSeries; selected && selected->isAncestorOf(&node))
            levels = node.level() - selected->level();
        return QString(5 * levels, QLatin1Char(' ')) + node.text;
    }
    case 84: return qint64(series);
    case 85: return qint64(absoluteIndex(&node));
    case 86: return seriesInfoReportText(node.info.Bio);
    // ReportPointer is shown one-based.
    case 87: return qint64(ReportPointer) + 1;
    case 88: return node.info.CoinShape == kPaperShape;
    default: break;
    }
    // Codes 29 to 62 map in order onto grade indexes, with code 29 being grade 0, matching the
    // loop in declareFoldersFields.
    if (code >= 29 && code <= 62)
        return facts().setValue[static_cast<std::size_t>(code - 29)];
    return {}; // codes 0, 8, 9 and above 88
}

void declareFoldersFields(ReportPipeline &pipeline)
{
    // Every field name ends with an underscore and its code, for example "Have_2".
    const auto add = [&](const QString &name, int code, const QString &alias, T type = T::String, int width = 10) {
        pipeline.addField({name + QLatin1Char('_') + QString::number(code), alias, type, 10, width});
    };
    add(QStringLiteral("Name"), 1, QStringLiteral("Folder name"), T::String, 30);
    add(QStringLiteral("Have"), 2, QStringLiteral("Have quantity"), T::Integer, 4);
    add(QStringLiteral("Need"), 3, QStringLiteral("Need quantity"), T::Integer, 4);
    add(QStringLiteral("Sell"), 4, QStringLiteral("Sell quantity"), T::Integer, 4);
    add(QStringLiteral("Sold"), 5, QStringLiteral("Sold quantity"), T::Integer, 4);
    add(QStringLiteral("AvHaveValue"), 6, QStringLiteral("Average have value"), T::Money);
    add(QStringLiteral("TotalHaveValue"), 7, QStringLiteral("Total have value"), T::Money);
    add(QStringLiteral("AvNeedValue"), 10, QStringLiteral("Average need value"), T::Money);
    add(QStringLiteral("TotalNeedValue"), 11, QStringLiteral("Total need value"), T::Money);
    add(QStringLiteral("AvSellPrice"), 12, QStringLiteral("Average sell price"), T::Money);
    add(QStringLiteral("TotalSellPrice"), 13, QStringLiteral("Total sell price"), T::Money);
    add(QStringLiteral("AvSoldPrice"), 14, QStringLiteral("Average sold price"), T::Money);
    add(QStringLiteral("TotalSoldPrice"), 15, QStringLiteral("Total sold price"), T::Money);
    add(QStringLiteral("Varieties"), 16, QStringLiteral("X of Y varieties"));
    add(QStringLiteral("HaveOne"), 17, QStringLiteral("Have one"), T::Boolean);
    add(QStringLiteral("HaveVarieties"), 18, QStringLiteral("Have varieties"), T::Integer);
    add(QStringLiteral("TotalVarieties"), 19, QStringLiteral("Total varieties"), T::Integer);
    add(QStringLiteral("Duplicates"), 66, QStringLiteral("Duplicates"), T::Integer);
    add(QStringLiteral("YearCount"), 68, QStringLiteral("Year count"), T::Integer);
    add(QStringLiteral("ParentFolders"), 20, QStringLiteral("Parent folders"));
    add(QStringLiteral("FolderText"), 21, QStringLiteral("Folder text"));
    add(QStringLiteral("StartPres"), 22, QStringLiteral("Starting President"));
    add(QStringLiteral("StartVP"), 23, QStringLiteral("Starting Vice President"));
    add(QStringLiteral("EndPres"), 24, QStringLiteral("Ending President"));
    add(QStringLiteral("EndVP"), 25, QStringLiteral("Ending Vice President"));
    add(QStringLiteral("StartAdmin"), 26, QStringLiteral("Starting Administration"));
    add(QStringLiteral("EndAdmin"), 27, QStringLiteral("Ending Administration"));
    add(QStringLiteral("Durration"), 67, QStringLiteral("Durration"), T::Integer);
    add(QStringLiteral("Mintage"), 28, QStringLiteral("Mintage for series"));
    const QStringList labels = {QStringLiteral("G4"),   QStringLiteral("VG8"),  QStringLiteral("F12"),
                                QStringLiteral("F15"),  QStringLiteral("VF20"), QStringLiteral("VF30"),
                                QStringLiteral("EF40"), QStringLiteral("EF45"), QStringLiteral("AU50"),
                                QStringLiteral("AU53"), QStringLiteral("AU55"), QStringLiteral("AU58")};
    // Grades below 12 take a label with a hyphen inserted before its first digit, so "VG8" becomes
    // "VG-8"; grades 12 to 22 become MS60 to MS70, and grade 23 onward becomes PR60 and up.
    for (int g = 0; g < kGradeCount; ++g) {
        QString stem, alias;
        if (g < 12) {
            stem = labels.at(g);
            qsizetype digit = 0;
            while (!stem.at(digit).isDigit())
                ++digit;
            alias = stem.left(digit) + QLatin1Char('-') + stem.mid(digit);
        } else if (g < 23) {
            stem = QStringLiteral("MS%1").arg(g + 48);
            alias = QStringLiteral("MS-%1").arg(g + 48);
        } else {
            stem = QStringLiteral("PR%1").arg(g + 37);
            alias = QStringLiteral("Proof-%1").arg(g + 37);
        }
        add(QLatin1Char('v') + stem, 29 + g, QStringLiteral("Set value ") + alias, T::Money);
    }
    add(QStringLiteral("BestGrade"), 63, QStringLiteral("Best grade"));
    add(QStringLiteral("FaceValue"), 64, QStringLiteral("Face value"), T::Money);
    add(QStringLiteral("FaceValueText"), 65, QStringLiteral("Face value text"));
    add(QStringLiteral("TotPop"), 69, QStringLiteral("Total population"), T::Integer);
    add(QStringLiteral("AvBSGrade"), 70, QStringLiteral("Average business grade"), T::Real);
    add(QStringLiteral("AvTopBSGrade"), 71, QStringLiteral("Average top business grade"), T::Real);
    add(QStringLiteral("AvTopPFGrade"), 72, QStringLiteral("Average top proof grade"), T::Real);
    add(QStringLiteral("AvPFGrade"), 73, QStringLiteral("Average proof grade"), T::Real);
    add(QStringLiteral("Country"), 74, QStringLiteral("Country"));
    add(QStringLiteral("ObversePath"), 75, QStringLiteral("Obverse path"));
    add(QStringLiteral("ReversePath"), 76, QStringLiteral("Reverse path"));
    add(QStringLiteral("ObverseFile"), 77, QStringLiteral("Obverse file name"));
    add(QStringLiteral("ReverseFile"), 78, QStringLiteral("Reverse file name"));
    add(QStringLiteral("Daterange"), 79, QStringLiteral("Date range"));
    add(QStringLiteral("DateStart"), 80, QStringLiteral("Date start"), T::Integer);
    add(QStringLiteral("DateStop"), 81, QStringLiteral("Date stop"), T::Integer);
    add(QStringLiteral("HasImage"), 82, QStringLiteral("Has image"), T::Boolean);
    add(QStringLiteral("IndentedName"), 83, QStringLiteral("Indented name"));
    add(QStringLiteral("SeriesNo"), 84, QStringLiteral("Series number"), T::Integer);
    add(QStringLiteral("FolderSeriesAbsIndex"), 85, QStringLiteral("Series absolute index"), T::Integer);
    add(QStringLiteral("FolderSeriesInfo"), 86, QStringLiteral("Series info"));
    add(QStringLiteral("FolderSeriesAbsIndex"), 87, QStringLiteral("Series relative index"), T::Integer);
    add(QStringLiteral("FolderIsPaper"), 88, QStringLiteral("Is paper money"), T::Boolean);
    add(QStringLiteral("Obverse"), 8, QStringLiteral("Obverse image"), T::Picture);
    add(QStringLiteral("Reverse"), 9, QStringLiteral("Reverse image"), T::Picture);
}
