// Loading one large price list for the tree, and saving it again: 50,000 entries.
#include "collection/collection_file.h"
#include "collection/price_lists.h"
#include "platform/folders.h"
#include "synthetic_price_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 50000;
    constexpr int kRuns = 9;
    constexpr int kList = 1;

    QTemporaryDir dir;
    Folders::setProgramFolder(dir.filePath(QStringLiteral("Program")));
    QDir().mkpath(dir.filePath(QStringLiteral("Program/Prices")));

    MainData data;
    auto country = std::make_unique<tCountryInfo>();
    country->Name = QStringLiteral("United States");
    country->CountryID = kList;
    data.CountryList.push_back(std::move(country));
    // A tree that uses ten lists, only one of which has a file: the others cost a look each.
    SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
    root->info.CoinType = 1;
    for (int list = 1; list <= 10; ++list)
        data.Tree.addNode(root, QStringLiteral("Country %1").arg(list))->info.CoinType = list * 1000;

    {
        const PriceEntries source = makeSyntheticPriceList(entries, kList, 42);
        std::vector<const tPriceInfo *> pointers;
        for (const auto &e : source)
            pointers.push_back(e.get());
        QString error;
        if (!writeFileSafely(priceListFile(data, kList), priceFileBytes(kList, pointers), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const qint64 fileSize = QFileInfo(priceListFile(data, kList)).size();

    std::vector<double> loads;
    std::vector<double> saves;
    for (int run = 0; run < kRuns; ++run) {
        data.PriceList.clear();
        data.PricesModifiedArray.fill(false);
        QElapsedTimer timer;
        timer.start();
        const FileNotices notices = LoadPricesFromFile(data);
        loads.push_back(timer.nsecsElapsed() / 1e6);
        if (!notices.isEmpty() || data.PriceList.size() != std::size_t(entries)) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        data.PricesModifiedArray[kList] = true;
        timer.restart();
        if (!SavePricesToFile(data).isEmpty()) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }

    std::printf("price list: %d entries, file %.1f MB\n", entries, fileSize / 1e6);
    std::printf("load: median %.1f ms over %d runs\n", median(loads), kRuns);
    std::printf("save: median %.1f ms over %d runs\n", median(saves), kRuns);
    return 0;
}
