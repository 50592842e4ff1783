// The Search & Track dialog over the realistic collection (100,000 coins unless asked) with the root
// selected: opening it (and the turns that finish its counts and lists), and a recount with every fixed criterion but the value ticked and two
// user-field criteria, then with a value limit as well. The criteria are chosen so that nearly
// every coin passes every test, so each recount runs all of them. Medians of several runs.
// Usage: bench_search_filter [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/search_filter.h"
#include "catalogue/ui/search_filter_form.h"
#include "catalogue/user_fields.h"
#include "collection/main_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

using bench::median;
using bench::milliseconds;

namespace {

// Four coins in five get a price entry of their own keys (a few entries of a year share it),
// with prices rising by grade.
void addPriceEntries(MainData &data, unsigned seed)
{
    QRandomGenerator rng(seed);
    for (const auto &coin : data.CoinList) {
        if (rng.bounded(5) == 0)
            continue;
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = coin->CoinType;
        entry->Year = coin->Year;
        entry->Mint = coin->Mint;
        entry->Variety = PackVariety(coin->Variety);
        entry->GM = coin->GM;
        qint64 price = qint64(rng.bounded(5000)) * 100;
        for (Currency &value : entry->Value) {
            price += qint64(rng.bounded(2000)) * 100;
            value = Currency::fromRaw(price);
        }
        data.PriceList.push_back(std::move(entry));
    }
    data.pricesChanged();
}

void type(QWidget *editor, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(text);
    else if (auto *box = qobject_cast<QComboBox *>(editor); box && box->isEditable())
        box->setEditText(text);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int kRuns = bench::runsAsked(argc, argv, 9);

    MainData data;
    double heapMoved = 0;
    if (!bench::loadRealisticCollection(data, bench::coinsAsked(argc, argv), &heapMoved)) {
        std::fprintf(stderr, "collection not read\n");
        return 1;
    }
    // The first field holds certificate numbers.
    data.UDFlist[0]->FieldType = UserFieldType::Number;
    data.UDFlist[0]->Length = 10;
    addPriceEntries(data, 7);
    SeriesNode *root = data.Tree.firstNode();
    const auto translate = [](const char *, const char *, const char *english) { return QString::fromUtf8(english); };

    // The window is made at once; its counts and lists follow in turns of the event loop.
    std::vector<double> opens, readies;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        TSortForm form(data, *root, translate, 1.0, {});
        opens.push_back(milliseconds(timer));
        while (form.counting() || form.gathering())
            QCoreApplication::processEvents();
        readies.push_back(milliseconds(timer));
    }

    TSortForm form(data, *root, translate, 1.0, {});
    const auto tick = [&form](int tag, const QString &text = QString()) {
        form.criterionBox(tag)->setChecked(true);
        if (!text.isNull())
            type(form.criterionEditor(tag), text);
    };
    tick(0, QStringLiteral("1800"));
    tick(1, QStringLiteral("2100"));
    tick(2); // a blank text: every coin passes, the test still runs
    tick(3);
    tick(4, QStringLiteral("0.00"));
    tick(5, QStringLiteral("99999"));
    tick(6);
    tick(7);
    tick(8);
    qobject_cast<QDateEdit *>(form.criterionEditor(8))->setDate(QDate(1899, 12, 30));
    tick(9);
    for (int tag : {10, 11, 12, 13})
        tick(tag, QStringLiteral("0"));
    tick(14);
    qobject_cast<QComboBox *>(form.criterionEditor(14))->setCurrentIndex(1); // "Is not checked"
    // "Certificate" minimum and "Bought from contains".
    tick(TSortForm::kFirstUserTag, QStringLiteral("0"));
    tick(TSortForm::kFirstUserTag + 3, QStringLiteral("smith"));

    const auto recount = [&form, kRuns] {
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            form.ApplyFilter(false, false);
            times.push_back(milliseconds(timer));
        }
        return times;
    };
    const std::vector<double> plain = recount();
    const FilterCounts plainCounts = form.counts();
    tick(15, QStringLiteral("0.00"));
    tick(16, QStringLiteral("99999"));
    const std::vector<double> valued = recount();
    const FilterCounts valuedCounts = form.counts();
    // Track (OK) once the count that follows a change has finished between event turns: only
    // the marks change.
    std::vector<double> tracks;
    for (int run = 0; run < kRuns; ++run) {
        form.Recount();
        while (form.counting())
            QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        form.ApplyFilter(true, false);
        tracks.push_back(milliseconds(timer));
        form.ApplyFilter(false, true); // the marks as they were, for the next run
    }

    std::printf("coins %zu, price entries %zu, series %d\n", data.CoinList.size(), data.PriceList.size(),
                data.Tree.nodeCount());
    // The window moves the heap in idle turns after an opening; here it was moved at once.
    std::printf("heap moved onto huge pages after the opening: %.1f ms (%.0f MB on huge pages)\n", heapMoved,
                bench::anonymousHugeMegabytes());
    std::printf("open the dialog (root selected): median %.1f ms (limit 100); counts and lists done after %.1f ms\n",
                median(opens), median(readies));
    std::printf("recount, fixed criteria but value + two user fields: median %.1f ms (limit 30), min %.1f, max %.1f;"
                " %lld of %lld match\n",
                median(plain), *std::min_element(plain.begin(), plain.end()),
                *std::max_element(plain.begin(), plain.end()), plainCounts.matching(), plainCounts.total());
    std::printf("recount with a value limit as well: median %.1f ms (limit 80), min %.1f, max %.1f; %lld match\n",
                median(valued), *std::min_element(valued.begin(), valued.end()),
                *std::max_element(valued.begin(), valued.end()), valuedCounts.matching());
    std::printf("track after the count: median %.1f ms\n", median(tracks));
    return 0;
}
