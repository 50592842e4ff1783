// Graphs of the realistic collection from its root: each graph's data, and the splatter graph
// (one point per graded coin) built into the chart and painted.
#include "../bench_figures.h"
#include "output/graphs.h"
#include "output/ui/graph_chart.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainData data;
    makeSyntheticCollection(data, realisticCollectionShape());
    const SeriesNode *root = data.Tree.firstNode();
    // The price chart reads the selected series' entries: give it those of the largest series.
    if (const SeriesNode *largest = largestSyntheticSeries(data))
        for (const auto &entry : data.PriceList)
            if (entry->CoinType == largest->info.CoinType)
                data.CurrPriceList.append(entry.get());
    std::printf("%zu coins, %d series, %lld price entries in the price chart\n", data.CoinList.size(),
                data.Tree.nodeCount(), static_cast<long long>(data.CurrPriceList.size()));

    constexpr int kRuns = 7;
    for (int index = 0; index < kGraphCount; ++index) {
        std::vector<double> times;
        std::size_t size = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            const GraphData graph = BuildGraphData(data, root, index);
            times.push_back(bench::milliseconds(timer));
            size = graph.items.size() + graph.points.size() + graph.lines.size();
        }
        std::printf("graph %d data: %.2f ms median of %d (%zu items)\n", index, bench::median(times), kRuns, size);
    }

    GraphChart chart;
    chart.resize(1024, 700);
    chart.show();
    std::vector<double> shown;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        chart.BuildGraph(BuildGraphData(data, root, kGraphSplatter));
        const QPixmap painted = chart.grab();
        shown.push_back(bench::milliseconds(timer));
        if (painted.isNull())
            return 1;
    }
    std::printf("splatter graph built and painted: %.1f ms median of 5\n", bench::median(shown));
    return 0;
}
