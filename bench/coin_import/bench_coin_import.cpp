// A 20,000-line import file into the realistic 100,000-coin collection, with the series of 20,000
// coins on the Coins page:
// - through the main window as the user goes: from the Open command until the import dialog has
//   read every line (OK enabled), then the OK click with the window's steps;
// - the core alone: the lines read into coins, and the coins accepted.
// Medians of several runs, each on a freshly read collection. Usage: bench_coin_import [coins] [runs]
#include "../bench_figures.h"
#include "catalogue/coin_import.h"
#include "catalogue/ui/coin_import_form.h"
#include "collection/coin_import_file.h"
#include "foundation/day_number.h"
#include "frame/main_form.h"
#include "platform/widgets/file_dialog_seam.h"

#include <QApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 5;
constexpr int kLines = 20000;

// Lines as a collector's spreadsheet gives them: most series of the collection, a few unknown;
// most coins without a number, some with one in use or a new one; quoted texts and prices;
// one line in fifty with an empty date.
QByteArray importFile(const MainData &data)
{
    std::vector<qint32> series;
    data.Tree.forEachPreOrder([&series](SeriesNode *node) { series.push_back(node->info.CoinType); });
    QRandomGenerator random(20000);
    const char *mints[] = {"", "D", "S", "P", "\"S D\"", "CC", "O"};
    const char *statuses[] = {"have", "Need", "\" sell \"", "SOLD", ""};
    QByteArray out;
    for (int i = 0; i < kLines; ++i) {
        const qint32 type = random.bounded(100) == 0 ? 99999999 : series[random.bounded(qsizetype(series.size()))];
        const int pick = int(random.bounded(10));
        const qint32 item = pick < 8 ? 0 : pick == 8 ? qint32(random.bounded(1, 100000)) : qint32(200000 + i);
        const QString line =
            QStringLiteral("%1,%2,%3,%4,\"Variety %5\",%6,PCGS,%7/%8/%9,\"$%10,%11.50\",%12,\"Comment %13\",%14,%15,"
                           "\"Bought at the show, table %16\",Box %17,%18,/pictures/%19o.jpg,/pictures/%19r.jpg\r\n")
                .arg(type)
                .arg(item)
                .arg(1800 + random.bounded(225))
                .arg(QString::fromLatin1(mints[random.bounded(7)]))
                .arg(random.bounded(40))
                .arg(random.bounded(-1, 34))
                .arg(random.bounded(1, 13))
                .arg(random.bounded(1, 29))
                .arg(i % 50 == 0 ? QString() : QString::number(1990 + random.bounded(35)))
                .arg(random.bounded(1, 10))
                .arg(random.bounded(100, 1000))
                .arg(random.bounded(500))
                .arg(i)
                .arg(random.bounded(1, 5))
                .arg(QString::fromLatin1(statuses[random.bounded(5)]))
                .arg(random.bounded(300))
                .arg(random.bounded(7000))
                .arg(random.bounded(2) ? "T" : "F")
                .arg(i);
        out += line.toUtf8();
    }
    return out;
}

bool openCollection(TMainForm &form, const QByteArray &bytes)
{
    if (!readCollection(form.data(), bytes).ok)
        return false;
    form.resetSeriesTree();
    bench::showCoinsOf(form, largestSyntheticSeries(form.data()));
    bench::paintWindow(form);
    return true;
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
    setShortDateFormat(QStringLiteral("M/d/yyyy"));

    MainData source;
    makeSyntheticCollection(source, realisticCollectionShape(coins));
    const QByteArray bytes = collectionBytes(source);
    const QByteArray file = importFile(source);
    const QString path = folder.filePath(QStringLiteral("coins.QVI"));
    QString error;
    if (!writeFileSafely(path, file, &error)) {
        std::fprintf(stderr, "import file not written\n");
        return 1;
    }

    TMainForm form;
    form.setStartupDelay(24 * 60 * 60 * 1000);
    form.setEnabled(true);
    form.resize(1024, 768);
    form.show();
    form.settings().Autobin = true;
    MainData &data = form.data();

    std::vector<double> reads, accepts, coreReads, coreAccepts;
    int imported = 0;
    int rejected = 0;
    for (int run = 0; run < runs; ++run) {
        if (!openCollection(form, bytes)) {
            std::fprintf(stderr, "collection not read\n");
            return 1;
        }
        data.DataModified = false;
        FileDialogScript dialogs;
        dialogs.answer(path);
        QElapsedTimer timer;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TImportForm *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->BitBtn2->isEnabled())
                return;
            poll.stop();
            reads.push_back(bench::milliseconds(timer));
            imported = int(dialog->ImportList.size());
            QElapsedTimer ok;
            ok.start();
            dialog->BitBtn2->click();
            accepts.push_back(bench::milliseconds(ok));
        });
        poll.start();
        timer.start();
        form.MA_OpenExecute();
        if (reads.size() != std::size_t(run + 1) || !data.DataModified) {
            std::fprintf(stderr, "the import did not run\n");
            return 1;
        }
    }

    // The core alone, on a collection as read from its file.
    for (int run = 0; run < runs; ++run) {
        MainData core;
        if (!readCollection(core, bytes).ok)
            return 1;
        QElapsedTimer timer;
        timer.start();
        CoinImportReader reader(core, decodeImportText(file), todayDayNumber());
        std::vector<std::unique_ptr<tCoinInfo>> coins;
        while (!reader.atEnd()) {
            CoinImportReader::Line line = reader.readNextLine();
            if (line.coin)
                coins.push_back(std::move(line.coin));
        }
        coreReads.push_back(bench::milliseconds(timer));
        rejected = reader.rejectedCount();
        timer.restart();
        acceptImportedCoins(core, coins, run % 2 == 1, true);
        coreAccepts.push_back(bench::milliseconds(timer));
    }

    std::printf("collection: %zu coins before the import; file of %d lines (%lld bytes): %d coins, %d rejected\n",
                source.CoinList.size(), kLines, static_cast<long long>(file.size()), imported, rejected);
    std::printf("window: Open until every line is read:  median %.0f ms over %d runs\n", bench::median(reads), runs);
    std::printf("window: OK with the window's steps:     median %.1f ms\n", bench::median(accepts));
    std::printf("core: reading the lines:                median %.0f ms\n", bench::median(coreReads));
    std::printf("core: accepting the coins:              median %.1f ms\n", bench::median(coreAccepts));
    return 0;
}
