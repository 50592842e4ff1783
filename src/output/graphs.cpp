/*
 * Builds the data of the seven built-in graphs from the collection: grade counts for the bar
 * charts and the grade pie, category pies by grading service or storage place, a year-by-grade
 * splatter and price lines from the price list. Coins are read through GraphCoinWalk, which passes
 * over CoinList in parts and asks the turn callback between them; once the turn answers false the
 * walk stops and BuildGraphData returns nothing. Gathering functions first collect one small
 * record per coin with its group, then replay them through inWalkOrder so results follow the
 * walk's order. Labels, colours and price lines are function-local tables built once.
 */
#include "output/graphs.h"

#include "catalogue/coin_valuation.h"
#include "collection/main_data.h"
#include "collection/subtree_coins.h"

#include <QHash>

#include <algorithm>
#include <cstring>

// Index i is grade index i, so counts[i] from CountGraphCategories pairs directly with labels[i]
// for grades 0 to 22.
const std::array<QString, 23> &GraphGradeLabels()
{
    static const std::array<QString, 23> labels{
        QStringLiteral("G4"),   QStringLiteral("VG8"),  QStringLiteral("F12"),  QStringLiteral("F15"),
        QStringLiteral("VF20"), QStringLiteral("VF30"), QStringLiteral("EF40"), QStringLiteral("EF45"),
        QStringLiteral("AU50"), QStringLiteral("AU53"), QStringLiteral("AU55"), QStringLiteral("AU58"),
        QStringLiteral("MS60"), QStringLiteral("MS61"), QStringLiteral("MS62"), QStringLiteral("MS63"),
        QStringLiteral("MS64"), QStringLiteral("MS65"), QStringLiteral("MS66"), QStringLiteral("MS67"),
        QStringLiteral("MS68"), QStringLiteral("MS69"), QStringLiteral("MS70")};
    return labels;
}

const std::array<QString, 11> &GraphProofLabels()
{
    // Built once by the lambda: PF60 to PF70, standing for grade indexes 23 to 33.
    static const std::array<QString, 11> labels = [] {
        std::array<QString, 11> made;
        for (int i = 0; i < 11; ++i)
            made[static_cast<std::size_t>(i)] = QStringLiteral("PF%1").arg(60 + i);
        return made;
    }();
    return labels;
}

const std::array<GraphRgb, 23> &GraphColors()
{
    // Indexed by grade for the bars and the grade pie, and cycled modulo 23 for category slices.
    static constexpr std::array<GraphRgb, 23> colors{{
        {255, 0, 0},     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},
        {255, 255, 255}, {136, 239, 239}, {239, 136, 239}, {136, 136, 239}, {239, 239, 136}, {136, 239, 136},
        {239, 136, 136}, {136, 136, 136}, {187, 0, 0},     {0, 187, 0},     {187, 187, 0},   {0, 0, 187},
        {187, 0, 187},   {0, 187, 187},   {187, 187, 187}, {0, 136, 255},   {255, 136, 0},
    }};
    return colors;
}

const std::array<GraphPriceLine, 6> &GraphPriceLines()
{
    // The second field is the grade index into a price entry's Value array and into
    // GraphGradeLabels, e.g. EF40 at 6 matches labels[6].
    static constexpr std::array<GraphPriceLine, 6> lines{{
        {"F12", 2, {0, 0, 255}},
        {"EF40", 6, {255, 255, 0}},
        {"AU50", 8, {0, 255, 0}},
        {"MS60", 12, {255, 0, 0}},
        {"MS63", 15, {255, 0, 255}},
        {"MS65", 17, {0, 255, 255}},
    }};
    return lines;
}

namespace {

// Coins read, or category texts folded, between two turns.
constexpr std::size_t kCoinsPerTurn = 32768;
constexpr int kTextsPerTurn = 4096;

} // namespace

GraphCoinWalk::GraphCoinWalk(const MainData &data, const SeriesNode *selected, GraphTurn turn)
    : m_turn(std::move(turn))
{
    // With no selected node m_series stays empty, so forEachCoin visits nothing, inWalkOrder takes
    // nothing and the walk never stops.
    if (!selected)
        return;
    m_data = &data;
    m_series.emplace(*selected);
}

template <typename Visit> void GraphCoinWalk::forEachCoin(Visit visit) const
{
    if (!m_series || m_stopped)
        return;
    if (!m_turn) {
        // Without a turn the whole list is read in one call and the walk can never stop.
        m_series->forEachCoin(m_data->CoinList, visit);
        return;
    }
    // The turn is asked after the last part too: the graph is made only after it.
    const std::size_t total = m_data->CoinList.size();
    std::size_t next = 0;
    do {
        // For 100000 coins the parts end at 32768, 65536, 98304 and 100000, and the turn is asked
        // with 32, 65, 98 and 100. An empty list still runs once over an empty range and asks with
        // 100.
        const std::size_t end = std::min(total, next + kCoinsPerTurn);
        m_series->forEachCoin(m_data->CoinList, next, end, visit);
        next = end;
        if (!m_turn(total > 0 ? int(next * 100 / total) : 100)) {
            m_stopped = true;
            return;
        }
    } while (next < total);
}

bool GraphCoinWalk::turn(int percent) const
{
    // Once stopped the turn is not asked again; with no turn this always returns true.
    if (m_turn && !m_stopped && !m_turn(percent))
        m_stopped = true;
    return !m_stopped;
}

template <typename Item, typename Take>
void GraphCoinWalk::inWalkOrder(const std::vector<Item> &gathered, Take take) const
{
    // The walk's index argument is dropped; take sees only the item.
    if (m_series)
        m_series->inWalkOrder(gathered, [&](const Item &item, std::size_t) { take(item); });
}

std::array<int, 34> CountGraphCategories(const GraphCoinWalk &walk)
{
    std::array<int, 34> counts{};
    walk.forEachCoin([&](const tCoinInfo &coin, int group) {
        // Grades outside 0 to 33 are dropped; each coin adds timesWalked(group) rather than 1.
        if (coin.Grade >= 0 && coin.Grade < 34)
            counts[static_cast<std::size_t>(coin.Grade)] += walk.timesWalked(group);
    });
    return counts;
}

namespace {

// Numbers distinct texts in the order they are first met. Compared by their characters in a
// table of its own: a category pie looks up a text for each of a million coins.
class TextNumbers
{
public:
    // The text's number; a new text gets the next one.
    int number(const QString &text)
    {
        // Open addressing with linear probing; mask() works because the slot count starts at 64
        // and only doubles, staying a power of two.
        const std::size_t hash = qHash(text);
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            Slot &slot = m_slots[i];
            if (slot.text < 0) {
                const int added = int(m_texts.size());
                slot = {hash, added};
                m_texts.append(text);
                // Growing once more than half the slots are used keeps an empty slot, so the probe
                // loop always ends. The 33rd text in 64 slots makes 66 > 64 and grows to 128.
                if (2 * m_texts.size() > qsizetype(m_slots.size()))
                    grow();
                return added;
            }
            // The hash screens first; a match then needs the same length and the same UTF-16
            // units, so case and blanks still tell texts apart here.
            if (slot.hash == hash) {
                const QString &known = m_texts.at(slot.text);
                if (known.size() == text.size()
                    && std::memcmp(known.constData(), text.constData(), std::size_t(text.size()) * sizeof(QChar)) == 0)
                    return slot.text;
            }
        }
    }
    qsizetype count() const { return m_texts.size(); }
    const QString &text(int number) const { return m_texts.at(number); }

private:
    struct Slot {
        std::size_t hash = 0;
        int text = -1;
    };
    std::size_t mask() const { return m_slots.size() - 1; }
    void grow()
    {
        // The swap leaves m_slots empty at double size and old holding the entries, which are
        // placed again by their stored hash without hashing any text.
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot &slot : old) {
            if (slot.text < 0)
                continue;
            std::size_t i = slot.hash & mask();
            while (m_slots[i].text >= 0)
                i = (i + 1) & mask();
            m_slots[i] = slot;
        }
    }
    std::vector<Slot> m_slots = std::vector<Slot>(64);
    QStringList m_texts;
};

} // namespace

std::vector<GraphItem> CountGraphCategories(const GraphCoinWalk &walk, bool byService, const QString &emptyName)
{
    // Each distinct text as stored gets a number in the pass over the coins; the categories,
    // their names and their order come from the walk's order afterwards.
    struct Met {
        int group;
        int text;
    };
    std::vector<Met> met;
    TextNumbers texts;
    // Texts read from a file share one copy per distinct text, so a small table of the copies
    // met knows most coins' texts without reading them. Two texts at one address and of one
    // length are the same text while the coins stay as they are.
    struct Copy {
        const QChar *at = nullptr;
        qint32 size = -1;
        qint32 text = -1;
    };
    constexpr std::size_t kCopies = 1 << 16;
    std::vector<Copy> copies(kCopies);
    walk.forEachCoin([&](const tCoinInfo &coin, int group) {
        const QString &stored = byService ? coin.Gradedby : coin.Stored;
        // The table is indexed by the copy's address bits above the lowest four; a different copy
        // or size in the slot only replaces it after one TextNumbers lookup.
        Copy &copy = copies[(quintptr(stored.constData()) >> 4) & (kCopies - 1)];
        if (copy.at != stored.constData() || copy.size != stored.size())
            copy = {stored.constData(), qint32(stored.size()), texts.number(stored)};
        met.push_back({group, copy.text});
    });

    // Texts that differ only in case or in blanks at their ends are one category. Each text is
    // folded once (thousands of places), in parts between turns; the categories are then
    // placed and named by the text met first in the walk.
    TextNumbers folded;
    // Maps each raw text number to the number of its trimmed, case-folded form.
    std::vector<int> foldedOf(std::size_t(texts.count()));
    for (int text = 0; text < texts.count(); ++text) {
        foldedOf[std::size_t(text)] = folded.number(texts.text(text).trimmed().toCaseFolded());
        // Every 4096 texts the turn is asked with 100; a stop returns nothing, and BuildGraphData
        // then sees the walk stopped.
        if ((text + 1) % kTextsPerTurn == 0 && !walk.turn(100))
            return {};
    }
    std::vector<GraphItem> categories;
    // -1 marks a folded text whose category is not yet placed.
    std::vector<int> categoryOf(std::size_t(folded.count()), -1);
    const auto &colors = GraphColors();
    walk.inWalkOrder(met, [&](const Met &each) {
        int &category = categoryOf[std::size_t(foldedOf[std::size_t(each.text)])];
        if (category < 0) {
            category = int(categories.size());
            const QString text = texts.text(each.text).trimmed();
            // The name keeps the case of the first raw text met, trimmed; colours wrap, so the
            // 24th category takes colour 0 again.
            categories.push_back({text.isEmpty() ? emptyName : text, 0, colors[categories.size() % colors.size()]});
        }
        ++categories[std::size_t(category)].count;
    });
    return categories;
}

std::vector<GraphPoint> AddGraphPoints(const GraphCoinWalk &walk)
{
    struct Graded {
        int group;
        qint32 year;
        qint32 grade;
    };
    std::vector<Graded> graded;
    walk.forEachCoin([&](const tCoinInfo &coin, int group) {
        // Proof grades 23 to 33 are left out, so every point lies within the grade labels the axis
        // can show.
        if (coin.Grade >= 0 && coin.Grade <= 22)
            graded.push_back({group, coin.Year, coin.Grade});
    });
    std::vector<GraphPoint> points;
    points.reserve(graded.size());
    walk.inWalkOrder(graded, [&](const Graded &coin) {
        points.push_back({static_cast<double>(coin.year), static_cast<double>(coin.grade), false});
    });
    return points;
}

std::vector<GraphLine> GraphPriceLinePoints(const MainData &data, const SeriesNode *selected)
{
    std::vector<GraphLine> lines;
    for (const auto &line : GraphPriceLines())
        lines.push_back({QString::fromLatin1(line.title), line.grade, line.color, {}});
    // Without a selection the six lines are still returned, each with no points.
    if (!selected)
        return lines;
    const Currency face = faceAmount(selected->info.FaceValue);
    // A stored value of exactly -1 unit takes the face amount; values from -17 to -7 units go to
    // EstimateSplitPrice.
    const Currency faceCode = Currency::fromUnits(-1);
    const Currency split0 = Currency::fromUnits(-7);
    const Currency split100 = Currency::fromUnits(-17);
    for (const tPriceInfo *entry : data.CurrPriceList) {
        for (GraphLine &line : lines) {
            Currency value = entry->Value[static_cast<std::size_t>(line.grade)];
            if (value == faceCode)
                value = face;
            else if (value >= split100 && value <= split0)
                value = EstimateSplitPrice(entry->Value, line.grade, face);
            // A value still negative becomes a null point at its year, so every line keeps one
            // point per price entry.
            if (value >= Currency{})
                line.points.push_back({static_cast<double>(entry->Year), value.toDouble(), false});
            else
                line.points.push_back({static_cast<double>(entry->Year), 0, true});
        }
    }
    return lines;
}

GraphData BuildGraphData(const MainData &data, const SeriesNode *selected, int graphIndex)
{
    // Without a turn the walk never stops, so the optional always holds a graph.
    return *BuildGraphData(data, selected, graphIndex, GraphTurn());
}

std::optional<GraphData> BuildGraphData(const MainData &data, const SeriesNode *selected, int graphIndex,
                                        const GraphTurn &turn)
{
    GraphData graph;
    graph.index = graphIndex;
    if (selected)
        graph.title = QStringList{selected->text};
    // The price chart reads CurrPriceList directly; giving its walk no node keeps it from reading
    // any coin.
    const GraphCoinWalk walk(data, graphIndex == kGraphPriceChart ? nullptr : selected, turn);
    const auto &labels = GraphGradeLabels();
    const auto &proofs = GraphProofLabels();
    const auto &colors = GraphColors();
    switch (graphIndex) {
    case 0:
    case 1: {
        graph.kind = GraphKind::Bars;
        const auto counts = CountGraphCategories(walk);
        if (graphIndex == 0) {
            // All 23 bars are shown, zero counts too; the proof bars take colours 0 to 10.
            for (std::size_t i = 0; i < 23; ++i)
                graph.items.push_back({labels[i], counts[i], colors[i]});
        } else {
            for (std::size_t i = 23; i < 34; ++i)
                graph.items.push_back({proofs[i - 23], counts[i], colors[i - 23]});
        }
        if (selected)
            graph.title.append(graphIndex == 0 ? QStringLiteral("Circulation coinage") : QStringLiteral("Proof coinage"));
        break;
    }
    case 2: {
        graph.kind = GraphKind::Pie;
        const auto counts = CountGraphCategories(walk);
        // Unlike the bars, grades with no coins get no slice.
        for (std::size_t i = 0; i < 23; ++i)
            if (counts[i] > 0)
                graph.items.push_back({labels[i], counts[i], colors[i]});
        // The proof slices start at colour 12, so PF60 shares the colour of MS60.
        for (std::size_t i = 23; i < 34; ++i)
            if (counts[i] > 0)
                graph.items.push_back({proofs[i - 23], counts[i], colors[12 + i - 23]});
        break;
    }
    case 3:
    case 4:
        graph.kind = GraphKind::Pie;
        // Index 3 groups by grading service, index 4 by storage place.
        graph.items = CountGraphCategories(walk, graphIndex == 3,
                                           graphIndex == 3 ? QStringLiteral("Uncertified") : QStringLiteral("Unspecified"));
        break;
    case kGraphSplatter:
        graph.kind = GraphKind::Points;
        graph.points = AddGraphPoints(walk);
        graph.legendVisible = false;
        break;
    case kGraphPriceChart:
        graph.kind = GraphKind::Lines;
        graph.lines = GraphPriceLinePoints(data, selected);
        graph.leftAxisFormat = QStringLiteral("$#,##0.##");
        graph.legendCheckBoxes = true;
        break;
    default:
        break;
    }
    // Checked after the switch, since any gathering step may have stopped the walk and left its
    // result incomplete.
    if (walk.stopped())
        return std::nullopt;
    return graph;
}

QString GraphAxisLabel(const QString &text, bool leftAxis, int graphIndex)
{
    if (!leftAxis || graphIndex != kGraphSplatter)
        return text;
    bool whole = false;
    // E.g. " 12" trims to 12 and shows MS60, while "12.5" is not whole and is returned unchanged.
    const int value = text.trimmed().toInt(&whole);
    if (!whole || value < 0 || value > 22)
        return text;
    return GraphGradeLabels()[static_cast<std::size_t>(value)];
}
