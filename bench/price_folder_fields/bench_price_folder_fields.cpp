// Answering fields only, as a report asks for them: every declared Folders field of every series
// from the root, and every declared Prices field of every price entry. The index is built
// inside the timed run, as the first field of a report builds it.
// Usage: bench_price_folder_fields [coins] [series] [entries]
#include "bench_figures.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/report_pipelines.h"
#include "synthetic_collection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace {

// Price entries for the synthetic collection's series: the years and mints of its coins
// first, then more dates of the same series, with values and populations at every grade.
void addEntries(MainData &data, int count)
{
    QRandomGenerator random(11);
    for (const auto &coin : data.CoinList) {
        if (int(data.PriceList.size()) >= count)
            break;
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = coin->CoinType;
        entry->Year = coin->Year;
        entry->Mint = coin->Mint;
        entry->Variety = coin->Variety;
        entry->Mintage = int(random.bounded(1, 900000000));
        for (int g = 0; g < kGradeCount; ++g) {
            entry->Value[std::size_t(g)] = g % 9 == 0 ? Currency::fromUnits(-7) : Currency::fromUnits(g * 3 + 1);
            entry->NGCpop[std::size_t(g)] = int(random.bounded(0, 500));
        }
        data.PriceList.push_back(std::move(entry));
    }
    data.pricesChanged();
}

double timeFields(ReportPipelines &pipelines, ReportPipeline &pipeline, MainData &data, const ReportContext &context)
{
    QElapsedTimer timer;
    timer.start();
    pipelines.prepare(context);
    pipelines.JITdataGotoFirstRecord();
    qint64 answered = 0;
    for (; !pipelines.JITdataCheckEOF(); pipelines.JITdataTraverseBy(1)) {
        for (const ReportField &field : pipeline.fields()) {
            if (field.type == ReportFieldType::Picture)
                continue;
            const ReportValue value = pipeline.OnGetFieldValue(field.name);
            answered += value.index();
        }
    }
    Q_UNUSED(data);
    if (answered < 0)
        std::printf("?\n");
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int coins = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int series = args.size() > 2 ? args.at(2).toInt() : 2000;
    const int entries = args.size() > 3 ? args.at(3).toInt() : 50000;

    MainData data;
    makeSyntheticCollection(data, coins, series, 7);
    addEntries(data, entries);
    ReportPipelines pipelines;
    ReportContext context;
    context.data = &data;
    context.translate = [](const QString &, const QString &, const QString &text) { return text; };
    context.selectedSeries = data.Tree.firstNode();

    data.ReportList.clear();
    data.Tree.forEachPreOrder([&](SeriesNode *node) { data.ReportList.append(node); });
    std::vector<double> folderRuns;
    for (int run = 0; run < 5; ++run)
        folderRuns.push_back(timeFields(pipelines, pipelines.Folders, data, context));
    std::printf("Folders: every declared field of %lld series from the root (%d coins, %lld entries): median %.1f ms\n",
                static_cast<long long>(data.ReportList.size()), coins, static_cast<long long>(data.PriceList.size()),
                bench::median(folderRuns));

    data.ReportList.clear();
    for (const auto &entry : data.PriceList)
        data.ReportList.append(entry.get());
    std::vector<double> priceRuns;
    for (int run = 0; run < 5; ++run)
        priceRuns.push_back(timeFields(pipelines, pipelines.Prices, data, context));
    std::printf("Prices: every declared field of %lld entries (%d coins): median %.1f ms\n",
                static_cast<long long>(data.ReportList.size()), coins, bench::median(priceRuns));
    data.ReportList.clear();
    return 0;
}
