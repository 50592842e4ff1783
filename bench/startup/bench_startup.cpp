// What the user waits for at start-up, offscreen: from the deferred start-up's tick to the main
// window painted with a realistic collection (100,000 coins unless asked) in its caption, its series tree and
// the first series shown. Each run is a fresh process, so fonts, plug-ins and libraries load as
// they do for the user; the median is printed. Then one process opens the collection three
// times, as a user re-opening it would, and its resident memory is printed after each; then it
// is saved.
// Usage: bench_startup [coins] [runs]
#include "../bench_figures.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 9;
constexpr int kOpens = 3;
// The deferred start-up is shortened from its six seconds: long enough for the window to be
// shown and painted before the tick, as it is for the user.
constexpr int kStartupDelay = 1000;
constexpr char kChildFlag[] = "--child";
constexpr char kReopenFlag[] = "--reopen";
constexpr char kProgramFolder[] = ORRINDEL_PROGRAM_FOLDER;

// Starts a clock when the start-up timer fires, before the window's handler runs.
class TickClock : public QObject
{
public:
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && !clock.isValid())
            clock.start();
        return QObject::eventFilter(watched, event);
    }
};

void pointFoldersAt(const QString &folder)
{
    Folders::setProgramFolder(QDir(folder).filePath(QStringLiteral("Program")));
    Folders::setDocumentsFolder(QDir(folder).filePath(QStringLiteral("Documents")));
    Folders::setSystemSideFolder(QDir(folder).filePath(QStringLiteral("System")));
    Folders::setSettingsFile(QDir(folder).filePath(QStringLiteral("Coins.ini")));
}

// The questions an opening may ask (coin types new in the country lists, an unsaved collection)
// are answered with the second button, No or Discard, as a user who only opens would.
void answerQuestions(EpicMessageScript &script)
{
    for (int i = 0; i < 20; ++i)
        script.answer(EpicButton2);
}

// One start-up; prints "<load ms> <paint ms> <resident MB>".
int child(int argc, char *argv[], const QString &folder, const QString &file)
{
    QApplication app(argc, argv);
    pointFoldersAt(folder);
    EpicMessageScript script;
    answerQuestions(script);
    TMainForm form;
    form.setCommandLine({file});
    form.setStartupDelay(kStartupDelay);
    TickClock tick;
    form.Timer1->installEventFilter(&tick);
    // Connected after the window's own handler, so this runs once the collection is in.
    QObject::connect(form.Timer1, &QTimer::timeout, &form, [&] {
        const double load = bench::milliseconds(tick.clock);
        bench::paintWindow(form);
        const double shown = bench::milliseconds(tick.clock);
        if (form.data().CoinList.empty() || !form.windowTitle().contains(QFileInfo(file).completeBaseName())) {
            std::fprintf(stderr, "the collection was not opened (caption \"%s\")\n", qPrintable(form.windowTitle()));
            QCoreApplication::exit(1);
            return;
        }
        std::printf("%.3f %.3f %.1f\n", load, shown - load, bench::statusMegabytes("VmRSS"));
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    form.show();
    return app.exec();
}

// The collection opened at start-up, then twice more through the Open command, then saved;
// prints the resident memory and the heap in use after each opening, the longest stretch
// without events of each later opening, of the save and of a new collection made after it.
int reopen(int argc, char *argv[], const QString &folder, const QString &file)
{
    QApplication app(argc, argv);
    pointFoldersAt(folder);
    EpicMessageScript script;
    answerQuestions(script);
    TMainForm form;
    form.setCommandLine({file});
    form.setStartupDelay(0);
    form.show();
    const auto report = [&](int opening) {
        bench::paintWindow(form);
        // The collection before is freed between event turns, its memory given back at the end,
        // and the heap then moved onto huge pages.
        while (form.freeingRetiredRecords() || form.movingHeap())
            QCoreApplication::processEvents();
        std::printf("after opening %d: resident %.1f MB, heap in use %.1f MB, %zu coins\n", opening,
                    bench::statusMegabytes("VmRSS"), bench::heapInUseMegabytes(), form.data().CoinList.size());
    };
    QObject::connect(form.Timer1, &QTimer::timeout, &form, [&] {
        report(1);
        bench::TurnWatch watch;
        for (int opening = 2; opening <= kOpens; ++opening) {
            FileDialogScript dialogs;
            dialogs.answer(file);
            watch.start();
            form.MA_OpenExecute();
            const double stretch = watch.stop();
            report(opening);
            std::printf("  longest stretch without events while opening: %.0f ms\n", stretch);
        }
        // A save of what was opened, as the user's Save: written in turns, with its backup.
        {
            FileDialogScript dialogs;
            dialogs.answer(file);
            QElapsedTimer timer;
            timer.start();
            watch.start();
            form.MA_SaveCoinsExecute();
            const double stretch = watch.stop();
            std::printf("save with backup: %.0f ms; longest stretch without events %.0f ms\n", bench::milliseconds(timer),
                        stretch);
        }
        // A new collection in its place, answered Discard should it ask.
        {
            QElapsedTimer timer;
            timer.start();
            watch.start();
            form.MA_NewExecute();
            const double stretch = watch.stop();
            std::printf("new collection: %.0f ms; longest stretch without events %.0f ms\n", bench::milliseconds(timer),
                        stretch);
        }
        std::printf("peak resident %.1f MB\n", bench::statusMegabytes("VmHWM"));
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 3 && qstrcmp(argv[1], kChildFlag) == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc > 3 && qstrcmp(argv[1], kReopenFlag) == 0)
        return reopen(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QCoreApplication app(argc, argv);
    const int runs = bench::runsAsked(argc, argv, kDefaultRuns);
    const int coins = bench::coinsAsked(argc, argv);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Realistic.QVD"));
    if (!bench::copyFolder(QString::fromUtf8(kProgramFolder), folder.filePath(QStringLiteral("Program"))) ||
        !bench::writeRealisticCollection(file, coins)) {
        std::fprintf(stderr, "the program folder or the collection could not be written\n");
        return 1;
    }

    const auto runChild = [&](const char *flag, QByteArray &output) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(flag), folder.path(), file});
        if (!process.waitForFinished(120000))
            process.kill();
        output = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };

    std::vector<double> loads, paints, totals, resident;
    for (int run = 0; run < runs; ++run) {
        QByteArray output;
        if (!runChild(kChildFlag, output)) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        const QList<QByteArray> figures = output.trimmed().split(' ');
        loads.push_back(figures.value(0).toDouble());
        paints.push_back(figures.value(1).toDouble());
        totals.push_back(loads.back() + paints.back());
        resident.push_back(figures.value(2).toDouble());
    }
    std::printf("collection: %d coins, file %.1f MB\n", coins, QFileInfo(file).size() / 1e6);
    std::printf("tick to collection shown:   median %.1f ms over %d runs (fastest %.1f, slowest %.1f)\n",
                bench::median(totals), runs, *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()));
    std::printf("  of which opening:         median %.1f ms\n", bench::median(loads));
    std::printf("  of which painting:        median %.1f ms\n", bench::median(paints));
    std::printf("resident after start-up:    median %.1f MB\n", bench::median(resident));

    QByteArray output;
    if (!runChild(kReopenFlag, output)) {
        std::fprintf(stderr, "re-opening failed\n");
        return 1;
    }
    std::fputs(output.constData(), stdout);
    return 0;
}
