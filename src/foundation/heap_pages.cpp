#include "foundation/heap_pages.h"

#include "foundation/record_pool.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <utility>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25 // Linux 6.1; the C library's headers may not have it yet
#endif

namespace {

constexpr std::uintptr_t kStretch = kHugePageSize;
// A move that takes longer means the kernel had to make room for the huge page: memory is short,
// and the rest of the heap stays on small pages.
constexpr qint64 kSlowMoveMilliseconds = 100;

// The first and the end address of the heap's mapping; {0, 0} when it cannot be read.
std::pair<std::uintptr_t, std::uintptr_t> heapRange()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    // Each line: "first-end permissions offset device inode name". The file tells no size, so
    // it is read whole rather than line by line up to its end.
    const QByteArray text = maps.readAll();
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (!line.endsWith("[heap]"))
            continue;
        const QByteArray range = line.left(line.indexOf(' '));
        const qsizetype dash = range.indexOf('-');
        bool firstRead = false;
        bool endRead = false;
        const qulonglong first = range.left(dash).toULongLong(&firstRead, 16);
        const qulonglong end = range.mid(dash + 1).toULongLong(&endRead, 16);
        if (dash < 0 || !firstRead || !endRead || end < first)
            return {};
        return {static_cast<std::uintptr_t>(first), static_cast<std::uintptr_t>(end)};
    }
    return {};
}

// Whether the system lets programs ask for huge pages: its setting reads "[never]" where not.
bool hugePagesAllowed()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

// Whether at most an eighth of the stretch's small pages are missing. Moving a stretch takes in
// its missing pages again, memory the allocator may have given back to the system.
bool mostlyResident(std::uintptr_t stretch)
{
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (pageSize == 0 || kStretch % pageSize != 0 || kStretch / pageSize > 4096)
        return false;
    std::array<unsigned char, 4096> resident{};
    const std::size_t pages = kStretch / pageSize;
    if (mincore(reinterpret_cast<void *>(stretch), kStretch, resident.data()) != 0)
        return false;
    const auto present = static_cast<std::size_t>(
        std::count_if(resident.begin(), resident.begin() + static_cast<std::ptrdiff_t>(pages),
                      [](unsigned char page) { return (page & 1) != 0; }));
    return pages - present <= pages / 8;
}

} // namespace

void HeapOntoHugePages::start()
{
    m_started = RecordPool::pooling();
    m_next = m_end = 0;
}

bool HeapOntoHugePages::step(const QDeadlineTimer &turn)
{
    if (m_started) {
        m_started = false;
        if (!hugePagesAllowed())
            return true;
        const auto [first, end] = heapRange();
        // Only whole, aligned huge pages can be moved.
        m_next = (first + kStretch - 1) & ~(kStretch - 1);
        m_end = std::max(m_next, end & ~(kStretch - 1));
    }
    while (m_next < m_end) {
        const std::uintptr_t stretch = m_next;
        m_next += kStretch;
        QElapsedTimer move;
        move.start();
        // A stretch the kernel cannot move (nor measure) is left as it is.
        if (mostlyResident(stretch))
            madvise(reinterpret_cast<void *>(stretch), kStretch, MADV_COLLAPSE);
        if (move.elapsed() > kSlowMoveMilliseconds)
            m_next = m_end;
        if (turn.hasExpired())
            break;
    }
    return done();
}
