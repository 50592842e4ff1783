// The data of the seven built-in graphs: bars, slices, points and price lines for a series and
// the series below it, computed without a chart so that the chart only draws what is here.
#pragma once

#include "collection/subtree_coins.h"
#include "output/report_list.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class MainData;
class SeriesNode;
struct tCoinInfo;

inline constexpr int kGraphPriceChart = 6;
inline constexpr int kGraphSplatter = 5;

struct GraphRgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const GraphRgb &, const GraphRgb &) = default;
};

// Grade labels of grade indexes 0 to 22 and of the proof grades 23 to 33.
const std::array<QString, 23> &GraphGradeLabels();
const std::array<QString, 11> &GraphProofLabels();
const std::array<GraphRgb, 23> &GraphColors();

// A bar or a pie slice.
struct GraphItem {
    QString label;
    int count = 0;
    GraphRgb color;
    friend bool operator==(const GraphItem &, const GraphItem &) = default;
};

// A point of the splatter graph or of a price line; a null point leaves a gap in its line.
struct GraphPoint {
    double x = 0;
    double y = 0;
    bool null = false;
    friend bool operator==(const GraphPoint &, const GraphPoint &) = default;
};

struct GraphLine {
    QString title;
    int grade = 0;
    GraphRgb color;
    std::vector<GraphPoint> points;
};

// The six lines of the price chart: title, grade index and colour.
struct GraphPriceLine {
    const char *title;
    int grade;
    GraphRgb color;
};
const std::array<GraphPriceLine, 6> &GraphPriceLines();

enum class GraphKind { Bars, Pie, Points, Lines };

struct GraphData {
    int index = 0;
    GraphKind kind = GraphKind::Bars;
    QStringList title; // lines of the chart's title
    std::vector<GraphItem> items;   // bars or slices
    std::vector<GraphPoint> points; // splatter points, all in kSplatterColor
    std::vector<GraphLine> lines;   // price lines
    bool legendVisible = true;
    bool legendCheckBoxes = false;
    QString leftAxisFormat = QStringLiteral("#,##0");
};

inline constexpr GraphRgb kSplatterColor{255, 255, 0};

// Asked between parts of a graph's reading of the coins with how far it has come (percent),
// where the window may handle its events; false stops the reading, and nothing more of the
// collection is read.
using GraphTurn = std::function<bool(int percent)>;

// The coins of the subtree in one pass over CoinList (see SubtreeSeries); none without a
// selected node.
class GraphCoinWalk
{
public:
    GraphCoinWalk(const MainData &data, const SeriesNode *selected, GraphTurn turn = {});

    // visit(const tCoinInfo &coin, int group), each coin once; the turn is asked between parts.
    template <typename Visit> void forEachCoin(Visit visit) const;
    int timesWalked(int group) const { return m_series->timesWalked(group); }
    // take(item) for the gathered items in the walk's order.
    template <typename Item, typename Take> void inWalkOrder(const std::vector<Item> &gathered, Take take) const;
    // Asks the turn between parts of later work on what was gathered; false once stopped.
    bool turn(int percent) const;
    // Whether the turn stopped the walk: what was gathered is incomplete.
    bool stopped() const { return m_stopped; }

private:
    const MainData *m_data = nullptr;
    std::optional<SubtreeSeries> m_series;
    GraphTurn m_turn;
    mutable bool m_stopped = false;
};

// Coin records of the subtree by grade index 0 to 33; a coin without grade is not counted.
std::array<int, 34> CountGraphCategories(const GraphCoinWalk &walk);
// Categories by trimmed grading service (byService) or storage place, compared without regard
// to case, named as first met, an empty one named `emptyName`; in order of first appearance.
std::vector<GraphItem> CountGraphCategories(const GraphCoinWalk &walk, bool byService, const QString &emptyName);
// One point per coin graded 0 to 22 at (year, grade index).
std::vector<GraphPoint> AddGraphPoints(const GraphCoinWalk &walk);
// The six price lines over CurrPriceList for the selected series.
std::vector<GraphLine> GraphPriceLinePoints(const MainData &data, const SeriesNode *selected);

// The whole graph of graph index 0 to 6; with no selected node an empty chart with no title.
GraphData BuildGraphData(const MainData &data, const SeriesNode *selected, int graphIndex);
// The same with the coins read in parts, `turn` asked between them; nothing when it stopped.
std::optional<GraphData> BuildGraphData(const MainData &data, const SeriesNode *selected, int graphIndex,
                                        const GraphTurn &turn);

// The left axis of the splatter graph shows grade labels where the values 0 to 22 stand.
QString GraphAxisLabel(const QString &text, bool leftAxis, int graphIndex);
