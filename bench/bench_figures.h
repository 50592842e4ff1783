// What the window benches share: medians, the process's resident memory, and a realistic
// collection written to a file the window can open.
#pragma once

#include "collection/collection_file.h"
#include "collection/main_data.h"
#include "foundation/heap_pages.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "synthetic_collection.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The benches that walk the collection take its size first and the number of runs second:
// bench_x [coins] [runs].
inline constexpr int kRealisticCoins = 100000;

// The number of coins the command line's first argument asks, the realistic 100,000 without one.
inline int coinsAsked(int argc, char *argv[])
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : kRealisticCoins;
}

// The number of runs the command line's second argument asks, `fallback` without one; never
// fewer than `least`.
inline int runsAsked(int argc, char *argv[], int fallback, int least = 1)
{
    return argc > 2 ? std::max(least, std::atoi(argv[2])) : fallback;
}

inline double milliseconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The longest time between two turns of the event loop while it runs: a 1 ms timer can only
// fire when the window handles its events.
class TurnWatch
{
public:
    TurnWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, bench::milliseconds(m_since));
            m_since.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    // The longest stretch, the end of the operation counted as a turn.
    double stop()
    {
        m_timer.stop();
        return std::max(m_longest, bench::milliseconds(m_since));
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};

// A "Field: value kB" line of a file of /proc as megabytes; -1 when unreadable.
inline double procMegabytes(const QString &path, const char *field)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// A line of /proc/self/status ("VmRSS", "VmHWM") as megabytes; -1 when unreadable.
inline double statusMegabytes(const char *field)
{
    return procMegabytes(QStringLiteral("/proc/self/status"), field);
}

// The process's memory on huge pages, as megabytes; -1 when unreadable.
inline double anonymousHugeMegabytes()
{
    return procMegabytes(QStringLiteral("/proc/self/smaps_rollup"), "AnonHugePages");
}

// Bytes the allocator has handed out and not taken back, with the regions the price entries are
// kept in, as megabytes. Set beside the resident figure it tells memory still held
// from memory the allocator keeps in its free lists.
inline double heapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    const std::size_t regions = recordPool<tPriceInfo>().regionCount();
    return static_cast<double>(info.uordblks + info.hblkhd + regions * RecordPool::kRegionSize) / (1024.0 * 1024.0);
}

// Points the program's folders and settings file into `folder`, so a bench touches nothing of
// the user's.
inline void useBenchFolders(const QTemporaryDir &folder)
{
    Folders::setProgramFolder(folder.filePath(QStringLiteral("Program")));
    Folders::setDocumentsFolder(folder.filePath(QStringLiteral("Documents")));
    Folders::setSystemSideFolder(folder.filePath(QStringLiteral("System")));
    Folders::setSettingsFile(folder.filePath(QStringLiteral("Coins.ini")));
}

// The allocator's free memory given back and the heap moved onto huge pages at once, as the
// window does in the idle turns after an opening; the milliseconds the move took.
// anonymousHugeMegabytes() tells how much was moved.
inline double moveHeapOntoHugePages()
{
    malloc_trim(0);
    QElapsedTimer timer;
    timer.start();
    HeapOntoHugePages heap;
    heap.start();
    while (!heap.step(QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The realistic collection of `coins` coins written and read back into `data`, so its coins lie
// in memory as a loaded collection's do, the heap then moved as after an opening (the
// milliseconds that took in `heapMoved`). False when it could not be read.
inline bool loadRealisticCollection(MainData &data, int coins = kRealisticCoins, double *heapMoved = nullptr)
{
    bool read = false;
    {
        MainData source;
        makeSyntheticCollection(source, realisticCollectionShape(coins));
        read = readCollection(data, collectionBytes(source)).ok;
    }
    const double moved = moveHeapOntoHugePages();
    if (heapMoved)
        *heapMoved = moved;
    return read;
}

// The program folder's files (price lists, country structures) copied to `to`, so a bench reads
// what the program reads without writing into the build.
inline bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).path());
        ok = QFile::copy(source, target) && ok;
    }
    return ok;
}

// The realistic collection (100,000 coins, one series of 20,000, thousands of storage places,
// or the same grown to `coins`) written as a collection file; true when it was written.
inline bool writeRealisticCollection(const QString &path, int coins = kRealisticCoins)
{
    MainData data;
    makeSyntheticCollection(data, realisticCollectionShape(coins));
    QString error;
    return writeFileSafely(path, collectionBytes(data), &error);
}

// The realistic collection read into the main window's data, as a loaded collection lies in
// memory, the start-up's own collection held off; the tree is not built yet. False, said on
// the error output, when the collection could not be read. `Form` is TMainForm: these are templates, so the benches
// without a window need no widgets from this header.
template <typename Form>
bool loadRealisticWindow(Form &form, int coins = kRealisticCoins)
{
    form.setStartupDelay(24 * 60 * 60 * 1000);
    if (loadRealisticCollection(form.data(), coins))
        return true;
    std::fprintf(stderr, "collection not read\n");
    return false;
}

// The window on what its data holds now: the series tree built (and the series' prices taken
// in when `pricesAdded`), enabled, 1024 by 768 and shown.
template <typename Form>
void showLoadedWindow(Form &form, bool pricesAdded = false)
{
    form.resetSeriesTree();
    if (pricesAdded)
        form.seriesPricesChanged();
    form.setEnabled(true);
    form.resize(1024, 768);
    form.show();
}

// Both: the window shown on the realistic collection. False when it could not be read.
template <typename Form>
bool openRealisticWindow(Form &form, int coins = kRealisticCoins)
{
    if (!loadRealisticWindow(form, coins))
        return false;
    showLoadedWindow(form);
    return true;
}

// The window brought up to date and painted now, as the user would see it.
template <typename Form>
void paintWindow(Form &form)
{
    QCoreApplication::sendPostedEvents();
    form.repaint();
}

// `series` selected in the tree with its coins on the Coins page.
template <typename Form>
void showCoinsOf(Form &form, SeriesNode *series)
{
    form.selectTreeNode(series);
    form.PageControl1->setCurrentWidget(form.CoinsSheet);
}

} // namespace bench
