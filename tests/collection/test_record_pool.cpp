// The pool price entries are allocated from, and the heap moved onto huge pages.
#include "collection/records.h"
#include "foundation/heap_pages.h"
#include "foundation/record_pool.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRecordPool : public QObject
{
    Q_OBJECT

private slots:
    // Blocks never overlap and keep what was written into them while others come and go.
    void blocksAreDistinctAndKeepTheirContents()
    {
        RecordPool pool(1000);
        std::vector<void *> blocks;
        for (int i = 0; i < 30000; ++i) {
            blocks.push_back(pool.allocate());
            std::memset(blocks.back(), i & 0xff, 1000);
        }
        // Every third block released and taken again: reused blocks are written anew.
        for (std::size_t i = 0; i < blocks.size(); i += 3)
            pool.release(blocks[i]);
        for (std::size_t i = 0; i < blocks.size(); i += 3) {
            blocks[i] = pool.allocate();
            std::memset(blocks[i], int(i & 0xff), 1000);
        }
        std::vector<std::uintptr_t> starts;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const auto *bytes = static_cast<const unsigned char *>(blocks[i]);
            QVERIFY2(bytes[0] == (i & 0xff) && bytes[999] == (i & 0xff), qPrintable(QString::number(i)));
            starts.push_back(reinterpret_cast<std::uintptr_t>(blocks[i]));
            if (RecordPool::pooling())
                QCOMPARE(starts.back() % 64, 0u);
        }
        std::sort(starts.begin(), starts.end());
        for (std::size_t i = 1; i < starts.size(); ++i)
            QVERIFY(starts[i] - starts[i - 1] >= 1000);
        for (void *block : blocks)
            pool.release(block);
    }

    // A region whose every block is released goes back to the system; its neighbours stay.
    void emptiedRegionsAreReturned()
    {
        if (!RecordPool::pooling())
            QSKIP("blocks come from the general allocator under a memory checker");
        constexpr std::size_t kBlock = 1 << 20; // seven to a region
        RecordPool pool(kBlock);
        std::vector<void *> blocks;
        for (int i = 0; i < 21; ++i)
            blocks.push_back(pool.allocate());
        QCOMPARE(pool.regionCount(), 3u);
        // The first region's blocks, released in an order of their own.
        for (int i : {3, 0, 6, 1, 5, 2})
            pool.release(blocks[std::size_t(i)]);
        QCOMPARE(pool.regionCount(), 3u);
        pool.release(blocks[4]);
        QCOMPARE(pool.regionCount(), 2u);
        // A block released in a full region is handed out again before a region is added.
        pool.release(blocks[9]);
        blocks[9] = pool.allocate();
        QCOMPARE(pool.regionCount(), 2u);
        blocks[0] = pool.allocate();
        QCOMPARE(pool.regionCount(), 3u);
        pool.release(blocks[0]);
        for (std::size_t i = 7; i < blocks.size(); ++i)
            pool.release(blocks[i]);
        QCOMPARE(pool.regionCount(), 1u); // the one blocks are handed out from stays
    }

    // Price entries are made and freed through their pool, and a type of another size (a
    // derived record) still gets memory of its own size.
    void entriesComeFromTheirPool()
    {
        struct Marked : tPriceInfo {
            char mark[100];
        };
        std::vector<std::unique_ptr<tPriceInfo>> entries;
        for (int i = 0; i < 1000; ++i) {
            entries.push_back(std::make_unique<tPriceInfo>());
            entries.back()->Mint = QString::number(i);
            entries.back()->Value[33] = Currency::fromUnits(i);
        }
        auto marked = std::make_unique<Marked>();
        std::memset(marked->mark, 7, sizeof marked->mark);
        for (int i = 0; i < 1000; ++i) {
            QCOMPARE(entries[std::size_t(i)]->Mint, QString::number(i));
            QCOMPARE(entries[std::size_t(i)]->Value[33], Currency::fromUnits(i));
        }
        QCOMPARE(marked->mark[99], 7);
        if (RecordPool::pooling())
            QVERIFY(recordPool<tPriceInfo>().regionCount() >= 1);
    }

    // Moving the heap keeps every block as it was, the blocks around freed ones too, and each
    // step moves on even when its turn is over before it begins.
    void heapMovedKeepsItsContents()
    {
        constexpr std::size_t kBlock = 6000; // from the heap, not mapped apart
        std::vector<unsigned char *> blocks;
        for (int i = 0; i < 8000; ++i) {
            blocks.push_back(static_cast<unsigned char *>(std::malloc(kBlock)));
            std::memset(blocks.back(), i & 0xff, kBlock);
        }
        for (std::size_t i = 0; i < blocks.size(); i += 7) {
            std::free(blocks[i]);
            blocks[i] = nullptr;
        }
        HeapOntoHugePages heap;
        heap.start();
        QCOMPARE(heap.done(), !RecordPool::pooling()); // a memory checker keeps a heap of its own
        // Some 40 MB were just taken from the heap: measured at the first step, it needs more
        // than one, unless huge pages are not to be asked for here.
        const bool allowed = !readFile(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")).contains("[never]");
        QCOMPARE(heap.step(QDeadlineTimer(0)), !RecordPool::pooling() || !allowed);
        int steps = 0;
        while (!heap.step(QDeadlineTimer(0)) && steps < 100000)
            ++steps;
        QVERIFY(heap.done());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (!blocks[i])
                continue;
            QVERIFY2(blocks[i][0] == (i & 0xff) && blocks[i][kBlock - 1] == (i & 0xff), qPrintable(QString::number(i)));
            std::free(blocks[i]);
        }
        // Once done it stays done until started again.
        QVERIFY(heap.step(QDeadlineTimer(QDeadlineTimer::Forever)));
    }
};

QTEST_GUILESS_MAIN(TestRecordPool)
#include "test_record_pool.moc"
