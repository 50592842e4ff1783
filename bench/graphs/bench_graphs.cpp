// Graphs of the realistic collection (100,000 coins unless asked) from its root: each graph's
// data in one step and the longest part of it read in turns, and the splatter graph (one point per graded coin) and the pie of the storage places
// (thousands of slices) built into the chart and painted, and each replaced by the next graph.
// Usage: bench_graphs [coins] [runs]
#include "../bench_figures.h"
#include "output/graphs.h"
#include "output/ui/graph_chart.h"

#include <QApplication>

#include <cstdio>
#include <tuple>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int coins = bench::coinsAsked(argc, argv);
    const int kRuns = bench::runsAsked(argc, argv, 7);
    MainData data;
    makeSyntheticCollection(data, realisticCollectionShape(coins));
    const SeriesNode *root = data.Tree.firstNode();
    // The price chart reads the selected series' entries: give it those of the largest series.
    if (const SeriesNode *largest = largestSyntheticSeries(data))
        for (const auto &entry : data.PriceList)
            if (entry->CoinType == largest->info.CoinType)
                data.CurrPriceList.append(entry.get());
    std::printf("%zu coins, %d series, %lld price entries in the price chart\n", data.CoinList.size(),
                data.Tree.nodeCount(), static_cast<long long>(data.CurrPriceList.size()));

    // Each graph's data in one step, and read in parts as the reports page reads it: the
    // longest part, from one turn to the next or to the end, is what the window waits for.
    for (int index = 0; index < kGraphCount; ++index) {
        std::vector<double> times, parts;
        std::size_t size = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            const GraphData graph = BuildGraphData(data, root, index);
            times.push_back(bench::milliseconds(timer));
            size = graph.items.size() + graph.points.size() + graph.lines.size();
            double longest = 0;
            timer.restart();
            const GraphTurn turn = [&](int) {
                longest = std::max(longest, bench::milliseconds(timer));
                timer.restart();
                return true;
            };
            BuildGraphData(data, root, index, turn);
            parts.push_back(std::max(longest, bench::milliseconds(timer)));
        }
        static const char *const names[kGraphCount] = {"circulation bars", "proof bars", "grade pie",
                                                       "certification pie", "storage pie", "splatter", "price chart"};
        std::printf("%s data, %zu items: %.2f ms, longest part read in turns %.2f ms\n", names[index], size,
                    bench::median(times), bench::median(parts));
    }

    GraphChart chart;
    chart.resize(1024, 700);
    chart.show();
    // Each run builds and paints the graph, then puts the circulation bars in its place (what
    // the user waits for on choosing the next graph); the two are timed apart.
    const auto shown = [&](int index) {
        std::vector<double> times, drawn, replaced;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            const GraphData graph = BuildGraphData(data, root, index);
            QElapsedTimer drawing;
            drawing.start();
            chart.BuildGraph(graph);
            const QPixmap painted = chart.grab();
            times.push_back(bench::milliseconds(timer));
            drawn.push_back(bench::milliseconds(drawing));
            if (painted.isNull())
                std::fprintf(stderr, "graph %d not painted\n", index);
            const GraphData bars = BuildGraphData(data, root, 0);
            timer.restart();
            chart.BuildGraph(bars);
            replaced.push_back(bench::milliseconds(timer));
        }
        return std::tuple(bench::median(times), bench::median(replaced), bench::median(drawn));
    };
    const auto [splatter, splatterReplaced, splatterDrawn] = shown(kGraphSplatter);
    std::printf("splatter graph built and painted: %.1f ms (the chart alone %.1f ms), replaced by the next graph: "
                "%.1f ms\n",
                splatter, splatterDrawn, splatterReplaced);
    const std::size_t places = BuildGraphData(data, root, 4).items.size();
    const auto [pie, pieReplaced, pieDrawn] = shown(4);
    std::printf("storage pie of %zu places built and painted: %.1f ms (the chart alone %.1f ms), replaced by the next "
                "graph: %.1f ms\n",
                places, pie, pieDrawn, pieReplaced);
    return 0;
}
