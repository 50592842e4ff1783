// The pricing page of a series with 5,000 price entries in the main window offscreen, in a
// realistic 100,000-coin collection: the series selected in the tree while the Pricing page is
// shown and the window painted; then single steps of the value grid's scroll bars, each followed
// by a repaint of both grids. Every entry has its own variety, the mints are many and varied.
// Medians of several runs.
// Usage: bench_pricing [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/ui/price_grid_view.h"
#include "frame/main_form.h"
#include "platform/folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kEntries = 5000;
constexpr int kDefaultRuns = 9;
constexpr int kScrollSteps = 200;

const char *const kVarietyWords[] = {"Large date", "Small date", "Doubled die obverse", "Repunched mint mark",
                                     "Type 2", "Closed 3", "Open 3", "Overdate", "Wide AM", "Close AM",
                                     "Proof-like", "Satin finish", "Reverse of 1879", "Clashed dies"};
const char *const kMints[] = {"",   "P",  "D",   "S",   "CC", "O",       "W",      "A",     "F",  "J",
                              "H",  "KN", "Bombay", "Calcutta", "Ottawa", "Perth", "Sydney", "Melbourne",
                              "Pretoria", "Denver", "San Francisco", "Carson City", "New Orleans", "Dahlonega"};

// Every entry of the series has a variety text of its own and a mint from a wide pool; prices
// rise with the grade, some grades coded, population counts here and there.
void addSeriesEntries(MainData &data, qint32 seriesNumber, QRandomGenerator &rng)
{
    for (int i = 0; i < kEntries; ++i) {
        auto made = std::make_unique<tPriceInfo>();
        made->CoinType = seriesNumber;
        made->Year = 1793 + i / 24;
        made->Mint = QString::fromLatin1(kMints[rng.bounded(static_cast<quint32>(std::size(kMints)))]);
        made->Variety = QStringLiteral("%1 no. %2")
                            .arg(QString::fromLatin1(
                                     kVarietyWords[rng.bounded(static_cast<quint32>(std::size(kVarietyWords)))]))
                            .arg(i + 1);
        made->GM = rng.bounded(4) == 0 ? QStringLiteral("RD") : QString();
        made->Mintage = rng.bounded(10) == 0 ? -static_cast<qint32>(rng.bounded(300)) - 1
                                             : static_cast<qint32>(rng.bounded(900000000));
        made->Included = rng.bounded(8) == 0;
        made->ProofMintage = rng.bounded(4) == 0 ? static_cast<qint32>(rng.bounded(4000000)) : 0;
        made->Metal = static_cast<quint8>(1 + rng.bounded(43));
        made->Content = made->Metal <= 4 ? static_cast<float>(rng.bounded(10000)) / 10000.0f : 0.0f;
        made->Weight = static_cast<float>(rng.bounded(40000)) / 1000.0f;
        made->Catalog = QStringLiteral("KM# %1").arg(rng.bounded(900));
        made->UniqueType = rng.bounded(3) != 0;
        qint64 price = static_cast<qint64>(rng.bounded(5000)) * 100;
        for (std::size_t grade = 0; grade < made->Value.size(); ++grade) {
            price += static_cast<qint64>(rng.bounded(2000)) * 100;
            const quint32 kind = rng.bounded(10);
            made->Value[grade] = kind < 8 ? Currency::fromRaw(price)
                                          : Currency::fromUnits(kind == 8 ? -1 - rng.bounded(18) : -5);
            if (rng.bounded(4) == 0)
                made->NGCpop[grade] = static_cast<qint32>(rng.bounded(5000));
        }
        data.PriceList.push_back(std::move(made));
    }
    data.pricesChanged();
}

// Both grids drawn whole, as after a step that moves every column or row.
struct GridPainter {
    PriceGridView *values;
    PriceGridView *header;
    QImage valueImage;
    QImage headerImage;
    QImage titleImage;

    GridPainter(PriceGridView *v, PriceGridView *h)
        : values(v), header(h), valueImage(v->viewport()->size(), QImage::Format_ARGB32_Premultiplied),
          headerImage(h->viewport()->size(), QImage::Format_ARGB32_Premultiplied),
          titleImage(v->verticalHeader()->viewport()->size(), QImage::Format_ARGB32_Premultiplied)
    {
    }
    void paint(bool postedEvents = true)
    {
        if (postedEvents)
            QCoreApplication::sendPostedEvents();
        values->viewport()->render(&valueImage);
        values->verticalHeader()->viewport()->render(&titleImage);
        header->viewport()->render(&headerImage);
    }
};

double stepTimes(QScrollBar *bar, GridPainter &painter, QAbstractSlider::SliderAction action, int steps)
{
    std::vector<double> times;
    for (int i = 0; i < steps && bar->value() < bar->maximum(); ++i) {
        QElapsedTimer timer;
        timer.start();
        bar->triggerAction(action);
        painter.paint();
        times.push_back(bench::milliseconds(timer));
    }
    return bench::median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = bench::runsAsked(argc, argv, kDefaultRuns);
    const int coins = bench::coinsAsked(argc, argv);
    QTemporaryDir folder;
    bench::useBenchFolders(folder);

    TMainForm form;
    if (!bench::loadRealisticWindow(form, coins))
        return 1;
    MainData &data = form.data();
    // The priced series is an ordinary one of the collection; another series with a few
    // entries is where each run starts, with the Pricing page shown.
    SeriesNode *root = data.Tree.firstNode();
    SeriesNode *series = nullptr;
    SeriesNode *start = nullptr;
    const SeriesNode *largest = largestSyntheticSeries(data);
    for (SeriesNode *node : data.Tree.preOrder()) {
        if (node == root || node->hasChildren() || node == largest || node->info.CoinType <= 0)
            continue;
        if (!start)
            start = node;
        else if (!series && node->info.CoinType != start->info.CoinType)
            series = node;
    }
    if (!series || !start) {
        std::fprintf(stderr, "no series to price\n");
        return 1;
    }
    QRandomGenerator rng(27);
    addSeriesEntries(data, series->info.CoinType, rng);
    for (int i = 0; i < 30; ++i) {
        auto made = std::make_unique<tPriceInfo>();
        made->CoinType = start->info.CoinType;
        made->Year = 1900 + i;
        made->Value[5] = Currency::fromUnits(i + 1);
        data.PriceList.push_back(std::move(made));
    }
    data.pricesChanged();
    bench::showLoadedWindow(form, true);
    form.selectTreeNode(start);
    form.PageControl1->setCurrentWidget(form.PricingSheet);
    bench::paintWindow(form);

    auto *values = static_cast<PriceGridView *>(form.PriceGrid);
    auto *header = static_cast<PriceGridView *>(form.PriceGrid2);
    GridPainter painter(values, header);
    std::vector<double> selects, gridPaints, totals, windowRests;
    for (int run = 0; run < runs; ++run) {
        form.selectTreeNode(start);
        bench::paintWindow(form);

        QElapsedTimer step;
        step.start();
        form.selectTreeNode(series);
        selects.push_back(bench::milliseconds(step));
        step.restart();
        painter.paint(false);
        gridPaints.push_back(bench::milliseconds(step));
        totals.push_back(selects.back() + gridPaints.back());
        // What else the window does for a new series once the event loop runs (the coin
        // editor's deferred refresh among it), and the rest of the window painted.
        step.restart();
        bench::paintWindow(form);
        windowRests.push_back(bench::milliseconds(step));
    }
    const qsizetype entries = data.CurrPriceList.size();

    std::vector<double> columnSteps, rowSteps, pageSteps;
    for (int run = 0; run < runs; ++run) {
        values->horizontalScrollBar()->setValue(0);
        values->verticalScrollBar()->setValue(0);
        columnSteps.push_back(stepTimes(values->horizontalScrollBar(), painter, QAbstractSlider::SliderSingleStepAdd,
                                        kScrollSteps));
        rowSteps.push_back(stepTimes(values->verticalScrollBar(), painter, QAbstractSlider::SliderSingleStepAdd,
                                     kScrollSteps));
        pageSteps.push_back(stepTimes(values->horizontalScrollBar(), painter, QAbstractSlider::SliderPageStepAdd,
                                      kScrollSteps));
    }
    // The thumb dragged to the far end in one move.
    std::vector<double> jumps;
    for (int run = 0; run < runs; ++run) {
        values->horizontalScrollBar()->setValue(0);
        painter.paint();
        QElapsedTimer timer;
        timer.start();
        values->horizontalScrollBar()->setValue(values->horizontalScrollBar()->maximum());
        painter.paint();
        jumps.push_back(bench::milliseconds(timer));
    }

    std::printf("collection: %zu coins, %zu price entries; series shown with %lld entries, %lld grade rows\n",
                data.CoinList.size(), data.PriceList.size(), static_cast<long long>(entries),
                static_cast<long long>(data.CurrGradeList.size()));
    std::printf("window %dx%d, value grid %dx%d, columns %d wide\n", form.width(), form.height(),
                values->viewport()->width(), values->viewport()->height(), values->columnWidth());
    std::printf("series selected in the tree (Pricing page): median %.2f ms over %d runs\n", bench::median(selects),
                runs);
    std::printf("both grids painted:                         median %.2f ms\n", bench::median(gridPaints));
    std::printf("select and paint the grids, in all:         median %.2f ms (fastest %.2f, slowest %.2f)\n",
                bench::median(totals), *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()));
    std::printf("then posted events and the whole window:    median %.2f ms\n", bench::median(windowRests));
    std::printf("one column step, both grids repainted:      median %.2f ms\n", bench::median(columnSteps));
    std::printf("one row step, both grids repainted:         median %.2f ms\n", bench::median(rowSteps));
    std::printf("one page step, both grids repainted:        median %.2f ms\n", bench::median(pageSteps));
    std::printf("thumb to the last column, repainted:        median %.2f ms\n", bench::median(jumps));
    return 0;
}
