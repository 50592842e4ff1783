// The report figures the user waits for: every declared field of the Coins pipeline asked for
// each of 10,000 coins while 50,000 price entries are loaded, and the report list built from a
// folder of 200 templates. Medians of several runs.
// Usage: bench_reports [coins [entries [templates]]]
#include "catalogue/coin_valuation.h"
#include "collection/main_data.h"
#include "output/report_list.h"
#include "output/report_pipelines.h"
#include "synthetic_collection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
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

// Elapsed time of t in milliseconds, as a fraction.
double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Entries for the kinds the coins are of, several per series and year (mints, varieties,
// modifiers), with population counts and prices, as a loaded price list has them.
void addPriceEntries(MainData &data, int count, unsigned seed)
{
    // Half of the modifier choices are empty, since two of the four entries are empty strings.
    const char *const mints[] = {"", "P", "D", "S"};
    const char *const modifiers[] = {"", "", "RD", "BN"};
    QRandomGenerator rng(seed);
    while (count-- > 0) {
        // Each entry copies the type and year of a randomly picked coin, so it matches some coin's
        // kind; CoinList must hold at least one coin.
        const tCoinInfo &coin = *data.CoinList[rng.bounded(quint32(data.CoinList.size()))];
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = coin.CoinType;
        entry->Year = coin.Year;
        // One entry in three takes the coin's own mint, variety and modifier; the others get a
        // random mint and modifier and no variety.
        const bool same = rng.bounded(3) == 0;
        entry->Mint = same ? coin.Mint : QString::fromLatin1(mints[rng.bounded(4)]);
        entry->Variety = same ? PackVariety(coin.Variety) : QString();
        entry->GM = same ? coin.GM : QString::fromLatin1(modifiers[rng.bounded(4)]);
        entry->Mintage = qint32(rng.bounded(5000000));
        // One entry in four has a proof mintage below 50,000; the rest have 0.
        entry->ProofMintage = rng.bounded(4) == 0 ? qint32(rng.bounded(50000)) : 0;
        entry->Metal = quint8(rng.bounded(5));
        // Content lies between 0 and 0.9999 in steps of 1 / 10,000.
        entry->Content = float(rng.bounded(10000)) / 10000.0f;
        entry->Catalog = QStringLiteral("KM-%1").arg(rng.bounded(2000));
        for (int g = 0; g < kGradeCount; ++g) {
            // Grade g is worth 3g plus 0 to 99 units, so grade 10 falls between 30 and 129.
            entry->Value[std::size_t(g)] = Currency::fromUnits(qint64(g) * 3 + rng.bounded(100));
            entry->NGCpop[std::size_t(g)] = qint32(rng.bounded(400));
        }
        data.PriceList.push_back(std::move(entry));
    }
    // Called once after all entries are added rather than once for each.
    data.pricesChanged();
}

void writeTemplates(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        tReportInfo header;
        header.Pipeline = PipelineCoins;
        header.CoinFilter = 1;
        header.Have = true;
        header.CoinSortMask = {255, 1, 2, 3, 0, 0};
        header.Description = QStringLiteral("Report %1: every coin held, with its value, grouped by series.").arg(i);
        // Template i gets i % 4 user fields, from none to three.
        for (int f = 0; f < i % 4; ++f) {
            auto field = std::make_unique<tReportUDFfield>();
            field->FieldName = QStringLiteral("Field%1").arg(f);
            field->FieldLabel = QStringLiteral("Label %1").arg(f);
            header.UDFlist.push_back(std::move(field));
        }
        // A layout of realistic size, never read while the list is built.
        const QByteArray layout(40000, ' ');
        // The number is padded to three digits, so template 7 is "Report 007.RTM"; every twentieth
        // (0, 20, ..., 180) ends in " [THEME]", ten of 200.
        QFile file(QStringLiteral("%1/Report %2%3.RTM").arg(folder).arg(i, 3, 10, QLatin1Char('0'))
                       .arg(i % 20 == 0 ? QStringLiteral(" [THEME]") : QString()));
        // A file that cannot be written is reported and the loop goes on to the next template.
        if (!file.open(QIODevice::WriteOnly) || file.write(reportTemplateBytes(header, layout)) < 0)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A missing argument takes the default; an argument that is not a number gives 0 through
    // toInt.
    const int coins = args.size() > 1 ? args.at(1).toInt() : 10000;
    const int entries = args.size() > 2 ? args.at(2).toInt() : 50000;
    const int templates = args.size() > 3 ? args.at(3).toInt() : 200;

    MainData data;
    makeSyntheticCollection(data, coins, 200, 7);
    addPriceEntries(data, entries, 11);
    data.MetalValues = {Currency::fromUnits(25), Currency::fromUnits(1900), Currency::fromUnits(1000),
                        Currency::fromUnits(950)};
    // Every coin is linked to its price object and put in ReportList, so the pipeline walks the
    // whole collection.
    for (const auto &coin : data.CoinList) {
        coin->PriceInfo = GetPriceObject(data, coin.get());
        data.ReportList.append(coin.get());
    }
    ReportPipelines pipelines;
    std::vector<QString> fields;
    // Field names are gathered once, before and outside the timed runs.
    for (const ReportField &field : pipelines.Coins.fields())
        fields.push_back(field.name);

    std::vector<double> fieldRuns;
    qint64 answered = 0;
    for (int run = 0; run < 5; ++run) {
        ReportContext context;
        context.data = &data;
        context.translate = [](const QString &, const QString &, const QString &text) { return text; };
        QElapsedTimer timer;
        timer.start();
        pipelines.prepare(context); // the lookups are built within the timed report
        pipelines.Coins.open();
        while (!pipelines.Coins.atEnd()) {
            for (const QString &name : fields)
                answered += pipelines.Coins.fieldValue(name).index() != 0;
            pipelines.Coins.next();
        }
        fieldRuns.push_back(ms(timer));
    }
    std::printf("Coins fields: %zu fields x %d coins, %d price entries loaded: median %.1f ms (min %.1f, max %.1f)\n",
                fields.size(), coins, entries, median(fieldRuns), *std::min_element(fieldRuns.begin(), fieldRuns.end()),
                *std::max_element(fieldRuns.begin(), fieldRuns.end()));

    QTemporaryDir program;
    writeTemplates(program.filePath(QStringLiteral("Reports")), templates);
    std::array<QString, 30> themes;
    data.SetDefaultThemes();
    // The themes are copied out of the data once, so every timed list build gets the same 30
    // names.
    themes = data.ThemeNames;
    std::vector<double> listRuns;
    std::size_t listed = 0;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The folder is passed with a trailing slash and with a translator that returns the
        // English text unchanged.
        const auto list = buildReportEntries(program.path() + QLatin1Char('/'), themes,
                                             [](const QString &, const QString &, const QString &t) { return t; });
        listRuns.push_back(ms(timer));
        listed = list.size();
    }
    std::printf("Report list: %d templates (%zu entries with graphs and themes): median %.2f ms (min %.2f, max %.2f)\n",
                templates, listed, median(listRuns), *std::min_element(listRuns.begin(), listRuns.end()),
                *std::max_element(listRuns.begin(), listRuns.end()));
    // The program fails when no field of any coin in any run gave a value with a nonzero index().
    return answered > 0 ? 0 : 1;
}
