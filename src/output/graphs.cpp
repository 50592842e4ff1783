#include "output/graphs.h"

#include "catalogue/coin_valuation.h"
#include "collection/main_data.h"

#include <QHash>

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

GraphCoinWalk::GraphCoinWalk(const MainData &data, const SeriesNode *selected)
{
    if (!selected)
        return;
    QHash<qint32, std::vector<const tCoinInfo *>> bySeries;
    for (const auto &coin : data.CoinList)
        bySeries[coin->CoinType].push_back(coin.get());
    // A series number that stands on two nodes is counted at each, as the walk meets it.
    std::vector<const SeriesNode *> pending{selected};
    while (!pending.empty()) {
        const SeriesNode *node = pending.back();
        pending.pop_back();
        const auto found = bySeries.constFind(node->info.CoinType);
        if (found != bySeries.cend())
            m_coins.insert(m_coins.end(), found->begin(), found->end());
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back(node->child(row));
    }
}

std::array<int, 34> CountGraphCategories(const GraphCoinWalk &walk)
{
    std::array<int, 34> counts{};
    walk.forEach([&](const tCoinInfo &coin) {
        if (coin.Grade >= 0 && coin.Grade < 34)
            ++counts[static_cast<std::size_t>(coin.Grade)];
    });
    return counts;
}

std::vector<GraphItem> CountGraphCategories(const GraphCoinWalk &walk, bool byService, const QString &emptyName)
{
    std::vector<GraphItem> categories;
    QHash<QString, std::size_t> positions; // folded text -> position in categories
    QHash<QString, std::size_t> typed;     // text as stored -> position, to fold each text once
    walk.forEach([&](const tCoinInfo &coin) {
        const QString &stored = byService ? coin.Gradedby : coin.Stored;
        if (const auto known = typed.constFind(stored); known != typed.cend()) {
            ++categories[*known].count;
            return;
        }
        const QString text = stored.trimmed();
        const QString folded = text.toCaseFolded();
        const auto found = positions.constFind(folded);
        if (found != positions.cend()) {
            typed.insert(stored, *found);
            ++categories[*found].count;
            return;
        }
        typed.insert(stored, categories.size());
        positions.insert(folded, categories.size());
        const auto &colors = GraphColors();
        categories.push_back({text.isEmpty() ? emptyName : text, 1, colors[categories.size() % colors.size()]});
    });
    return categories;
}

std::vector<GraphPoint> AddGraphPoints(const GraphCoinWalk &walk)
{
    std::vector<GraphPoint> points;
    walk.forEach([&](const tCoinInfo &coin) {
        if (coin.Grade >= 0 && coin.Grade <= 22)
            points.push_back({static_cast<double>(coin.Year), static_cast<double>(coin.Grade), false});
    });
    return points;
}

std::vector<GraphLine> GraphPriceLinePoints(const MainData &data, const SeriesNode *selected)
{
    std::vector<GraphLine> lines;
    for (const auto &line : GraphPriceLines())
        lines.push_back({QString::fromLatin1(line.title), line.grade, line.color, {}});
    if (!selected)
        return lines;
    const Currency face = faceAmount(selected->info.FaceValue);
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
    GraphData graph;
    graph.index = graphIndex;
    if (selected)
        graph.title = QStringList{selected->text};
    const GraphCoinWalk walk(data, graphIndex == kGraphPriceChart ? nullptr : selected);
    const auto &labels = GraphGradeLabels();
    const auto &proofs = GraphProofLabels();
    const auto &colors = GraphColors();
    switch (graphIndex) {
    case 0:
    case 1: {
        graph.kind = GraphKind::Bars;
        const auto counts = CountGraphCategories(walk);
        if (graphIndex == 0) {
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
    return graph;
}

QString GraphAxisLabel(const QString &text, bool leftAxis, int graphIndex)
{
    if (!leftAxis || graphIndex != kGraphSplatter)
        return text;
    bool whole = false;
    const int value = text.trimmed().toInt(&whole);
    if (!whole || value < 0 || value > 22)
        return text;
    return GraphGradeLabels()[static_cast<std::size_t>(value)];
}
