// The series tree of a realistic 2,000-series, 100,000-coin collection with 50,000 loaded price entries:
// the time from selecting a series to the tree repainted and the current lists filled, and the
// time to expand every branch from the root and repaint. Medians of several runs.
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/series_pictures.h"
#include "frame/main_form.h"
#include "platform/folders.h"
#include "synthetic_collection.h"
#include "synthetic_price_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSeries = 2000;
constexpr int kCoins = 100000;
constexpr int kPriceLists = 5;
constexpr int kEntriesPerList = 10000;
constexpr int kSelections = 200;
constexpr int kExpandRuns = 9;

// The value below which `share` of the values lie.
double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

double milliseconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir folder;
    Folders::setProgramFolder(folder.path());
    Folders::setSettingsFile(folder.filePath(QStringLiteral("Coins.ini")));

    TMainForm form;
    form.setStartupDelay(24 * 60 * 60 * 1000);
    MainData &data = form.data();
    SyntheticShape shape = realisticCollectionShape();
    shape.coinCount = kCoins;
    shape.seriesCount = kSeries;
    makeSyntheticCollection(data, shape);
    for (int list = 1; list <= kPriceLists; ++list) {
        for (auto &entry : makeSyntheticPriceList(kEntriesPerList, list, static_cast<unsigned>(list)))
            data.PriceList.push_back(std::move(entry));
    }
    data.pricesChanged();
    setAllSeriesPictures(data.Tree, data.Alternate);
    form.resetSeriesTree();
    form.setEnabled(true);
    form.resize(1024, 768);
    form.show();
    QApplication::processEvents();
    SeriesTreeView *view = form.TreeView1;
    SeriesTreeModel *model = form.seriesTreeModel();
    view->expandAll();
    QApplication::processEvents();

    // Selecting: the handler runs from the view's selection; the tree is painted before the
    // clock stops.
    const std::vector<SeriesNode *> nodes = data.Tree.preOrder();
    QRandomGenerator pick(7);
    std::vector<double> selections;
    qsizetype shownCoins = 0;
    for (int i = 0; i < kSelections; ++i) {
        SeriesNode *node = nodes[pick.bounded(static_cast<quint32>(nodes.size()))];
        QElapsedTimer timer;
        timer.start();
        view->setCurrentIndex(model->indexOf(node));
        view->scrollTo(model->indexOf(node));
        view->viewport()->repaint();
        selections.push_back(milliseconds(timer));
        shownCoins += data.CurrCoinList.size();
    }

    // Expanding every branch from the root, after collapsing them all.
    std::vector<double> expansions;
    form.selectTreeNode(nodes.front());
    for (int run = 0; run < kExpandRuns; ++run) {
        view->collapseBranch(model->indexOf(nodes.front()));
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        form.MA_ExpandAllExecute();
        view->viewport()->repaint();
        expansions.push_back(milliseconds(timer));
    }

    std::printf("series tree: %d series, %d coins, %zu price entries\n", kSeries, kCoins, data.PriceList.size());
    std::printf("select a series (lists filled, tree repainted): median %.2f ms, 95th percentile %.2f ms, slowest "
                "%.2f ms over %d selections (%lld coins shown in all)\n",
                percentile(selections, 0.5), percentile(selections, 0.95), percentile(selections, 1.0), kSelections,
                static_cast<long long>(shownCoins));
    std::printf("expand every branch from the root: median %.2f ms over %d runs\n", percentile(expansions, 0.5),
                kExpandRuns);
    return 0;
}
