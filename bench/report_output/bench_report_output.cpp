// A long report through the main window offscreen, as the user makes it: "Inventory with
// values" of the whole collection previewed, then saved as PDF and as HTML, and the
// "Comma-delimited export" printed to its file. The collection is the realistic one at the
// size asked (a fifth of the coins in one series, thousands of storage places). Timed: the
// first page shown from the click on the Preview tab, each whole export from the click on its
// button; beside each, the longest stretch the window went without handling its events and
// the peak resident memory. The dialogs and questions are answered by their scripts.
// Usage: bench_report_output [coins [exports]], exports a comma list of pdf, html and csv (all by
// default), so that one export can be profiled alone.
#include "../bench_figures.h"
#include "collection/series_tree.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "output/ui/report_box.h"
#include "output/ui/reports_page.h"
#include "platform/report/ui/report_engine.h"
#include "platform/report/ui/report_viewer.h"
#include "platform/widgets/file_dialog_seam.h"

#include <QApplication>
#include <QDirIterator>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

// The kernel forgets the process's peak resident set, so the next figure is this step's own.
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

bool chooseReport(ReportsPage &page, const QString &text)
{
    const int index = page.reportBox()->findText(text);
    if (index < 0) {
        std::fprintf(stderr, "no report \"%s\"\n", qPrintable(text));
        return false;
    }
    page.reportBox()->setCurrentIndex(index);
    return true;
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int coins = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const QStringList exports = QString::fromLocal8Bit(argc > 2 ? argv[2] : "pdf,html,csv").split(QLatin1Char(','));
    QTemporaryDir folder;
    bench::useBenchFolders(folder);
    if (!bench::copyFolder(QString::fromUtf8(ORRINDEL_PROGRAM_FOLDER), folder.filePath(QStringLiteral("Program")))) {
        std::fprintf(stderr, "the program folder could not be copied\n");
        return 1;
    }
    EpicMessageScript messages;

    TMainForm form;
    form.setStartupDelay(24 * 60 * 60 * 1000);
    {
        SyntheticShape shape = realisticCollectionShape();
        shape.coinCount = coins;
        shape.largestSeriesCoins = coins / 5;
        MainData source;
        makeSyntheticCollection(source, shape);
        if (!readCollection(form.data(), collectionBytes(source)).ok) {
            std::fprintf(stderr, "collection not read\n");
            return 1;
        }
    }
    bench::moveHeapOntoHugePages();
    bench::showLoadedWindow(form);
    form.BuildReportBox();
    form.selectTreeNode(form.data().Tree.firstNode());
    form.PageControl1->setCurrentWidget(form.ReportsSheet);
    auto *page = qobject_cast<ReportsPage *>(form.reportChoice());
    page->PageControl3->setCurrentWidget(page->TabSheet11);
    bench::paintWindow(form);
    if (!chooseReport(*page, QStringLiteral("Inventory with values")))
        return 1;
    std::printf("collection: %zu coins, one series of %d\n", form.data().CoinList.size(), coins / 5);

    bench::TurnWatch watch;
    // The collection alone, as the program holds it after an opening, which gives the memory of
    // what it read back to the system; the peaks below include it.
    malloc_trim(0);
    std::printf("resident with the collection loaded: %.0f MB\n", bench::statusMegabytes("VmRSS"));
    resetPeakMemory();
    watch.start();
    QElapsedTimer timer;
    timer.start();
    page->PageControl3->setCurrentWidget(page->TabSheet10);
    bench::paintWindow(form);
    const double firstPage = bench::milliseconds(timer);
    const double previewStretch = watch.stop();
    std::printf("Inventory with values, first page shown: %.0f ms (%d records, %d pages); longest stretch without "
                "events %.0f ms; peak %.0f MB\n",
                firstPage, int(form.data().ReportList.size()), page->ppViewer1->pageCount(), previewStretch,
                bench::statusMegabytes("VmHWM"));
    timer.restart();
    page->spbPreviewLast->click();
    bench::paintWindow(form);
    std::printf("  last page shown: %.0f ms\n", bench::milliseconds(timer));

    const auto save = [&](const char *what, const QString &file, int filter, QToolButton *button, const QString &kept) {
        FileDialogScript dialogs;
        dialogs.answer(file, filter);
        resetPeakMemory();
        watch.start();
        timer.restart();
        button->click();
        const double whole = bench::milliseconds(timer);
        const double stretch = watch.stop();
        const bool written = QFileInfo::exists(kept);
        std::printf("%s: whole export %.2f s, %.0f MB written; longest stretch without events %.0f ms; peak %.0f MB%s\n",
                    what, whole / 1000, folderBytes(QFileInfo(kept).absolutePath()) / 1e6, stretch,
                    bench::statusMegabytes("VmHWM"), written ? "" : " (NOT WRITTEN)");
        return written;
    };
    QDir out(folder.path());
    bool ok = true;
    for (const char *name : {"pdf", "html", "csv"})
        out.mkpath(QString::fromLatin1(name));
    if (exports.contains(QLatin1String("pdf")))
        ok = save("PDF", out.filePath(QStringLiteral("pdf/Inventory.PDF")), 2, page->SpeedButton1,
                  out.filePath(QStringLiteral("pdf/Inventory.PDF"))) && ok;
    if (exports.contains(QLatin1String("html")))
        ok = save("HTML", out.filePath(QStringLiteral("html/Inventory.HTM")), 1, page->SpeedButton1,
                  out.filePath(QStringLiteral("html/Inventory.HTM"))) && ok;
    QDirIterator cleanup(out.filePath(QStringLiteral("html")), QDir::Files);
    while (cleanup.hasNext())
        QFile::remove(cleanup.next());

    if (!exports.contains(QLatin1String("csv")))
        return ok ? 0 : 1;
    if (!chooseReport(*page, QStringLiteral("Comma-delimited export")))
        return 1;
    ok = save("Comma-delimited export", out.filePath(QStringLiteral("csv/Coins.csv")), 1, page->spbPreviewPrint,
              out.filePath(QStringLiteral("csv/Coins.csv"))) && ok;
    if (messages.asked().size() > 0)
        std::printf("messages shown: %lld, first: %s\n", static_cast<long long>(messages.asked().size()),
                    qPrintable(messages.asked().first().Messagetext));
    return ok ? 0 : 1;
}
