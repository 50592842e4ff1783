// The dates page's years, collected on every activation of some converters: a series of
// 20,000 price entries with realistic repeats (several mints and varieties per year).
#include "collection/records.h"
#include "tools/converters.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <vector>

int main()
{
    constexpr int kEntries = 20000;
    constexpr int kRuns = 51;
    QRandomGenerator random(44);
    std::vector<tPriceInfo> prices(kEntries);
    QList<tPriceInfo *> CurrPriceList;
    for (tPriceInfo &entry : prices) {
        // Mostly years of the range, some outside it (undated pieces, far-off eras).
        entry.Year = random.bounded(100) < 90 ? 1401 + int(random.bounded(1099)) : int(random.bounded(3000));
        CurrPriceList.append(&entry);
    }
    std::vector<double> times;
    qsizetype years = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        years = CollectSeriesYears(CurrPriceList).size();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    QTextStream(stdout) << "CollectSeriesYears, " << kEntries << " entries, " << years
                        << " years: median " << times[times.size() / 2] << " ms over " << kRuns << " runs\n";
    return 0;
}
