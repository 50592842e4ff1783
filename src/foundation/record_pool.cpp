#include "foundation/record_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define ORRINDEL_ADDRESS_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORRINDEL_ADDRESS_CHECKER 1
#endif
#endif

struct RecordPool::Region {
    void *freeList = nullptr; // released blocks, each holding the next
    std::size_t bumped = 0;   // blocks below this one have been handed out at least once
    std::size_t live = 0;
    std::ptrdiff_t partialAt = -1; // place in m_partial; -1 when not there
};

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kFirstBlock = kLine; // a region's own header comes first

struct FreeBlock {
    void *next;
};

std::size_t wholeHugePages(std::size_t bytes) { return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize; }

// Maps `bytes` (whole huge pages) starting on a multiple of `alignment`.
void *mapAligned(std::size_t bytes, std::size_t alignment)
{
    const std::size_t span = bytes + alignment;
    void *mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + alignment - 1) & ~(std::uintptr_t(alignment) - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + span; end > aligned + bytes)
        munmap(reinterpret_cast<void *>(aligned + bytes), end - aligned - bytes);
#ifdef MADV_HUGEPAGE
    // Asked before the memory is first written, so its first touch brings huge pages.
    madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(aligned);
}

} // namespace

void *mapHugePages(std::size_t bytes)
{
    return mapAligned(wholeHugePages(bytes), kHugePageSize);
}

void unmapHugePages(void *data, std::size_t bytes) noexcept
{
    munmap(data, wholeHugePages(bytes));
}

bool RecordPool::pooling()
{
#ifdef ORRINDEL_ADDRESS_CHECKER
    return false;
#else
    static const bool pooled = [] {
        const char *preloads = std::getenv("LD_PRELOAD");
        return !preloads || !std::strstr(preloads, "vgpreload");
    }();
    return pooled;
#endif
}

// Blocks start on cache lines, so the fields a record's readers need first take as few lines as
// they can.
RecordPool::RecordPool(std::size_t blockSize)
    : m_blockSize((std::max(blockSize, sizeof(FreeBlock)) + kLine - 1) / kLine * kLine)
    , m_capacity(m_blockSize <= kRegionSize - kFirstBlock ? (kRegionSize - kFirstBlock) / m_blockSize : 0)
{
    static_assert(sizeof(Region) <= kFirstBlock);
}

std::size_t RecordPool::regionCount()
{
    const std::lock_guard lock(m_mutex);
    return m_regions;
}

RecordPool::Region *RecordPool::mapRegion()
{
    void *aligned = mapAligned(kRegionSize, kRegionSize);
    ++m_regions;
    return new (aligned) Region;
}

void RecordPool::markPartial(Region *region)
{
    region->partialAt = static_cast<std::ptrdiff_t>(m_partial.size());
    m_partial.push_back(region);
}

void RecordPool::unmarkPartial(Region *region) noexcept
{
    Region *last = m_partial.back();
    m_partial[static_cast<std::size_t>(region->partialAt)] = last;
    last->partialAt = region->partialAt;
    m_partial.pop_back();
    region->partialAt = -1;
}

void *RecordPool::allocate()
{
    if (!pooling() || m_capacity == 0)
        return ::operator new(m_blockSize);
    const std::lock_guard lock(m_mutex);
    for (;;) {
        if (Region *region = m_current) {
            if (void *block = region->freeList) {
                region->freeList = static_cast<FreeBlock *>(block)->next;
                ++region->live;
                return block;
            }
            if (region->bumped < m_capacity) {
                ++region->live;
                return reinterpret_cast<char *>(region) + kFirstBlock + region->bumped++ * m_blockSize;
            }
        }
        // The current region is full: on to one with released blocks, or a new one. Reserving
        // the place in m_partial first keeps a release from ever having to allocate.
        m_partial.reserve(m_regions + 1);
        if (!m_partial.empty()) {
            m_current = m_partial.back();
            unmarkPartial(m_current);
        } else {
            m_current = mapRegion();
        }
    }
}

void RecordPool::release(void *block) noexcept
{
    if (!block)
        return;
    if (!pooling() || m_capacity == 0) {
        ::operator delete(block);
        return;
    }
    const std::lock_guard lock(m_mutex);
    auto *region = reinterpret_cast<Region *>(reinterpret_cast<std::uintptr_t>(block)
                                              & ~(std::uintptr_t(kRegionSize) - 1));
    const bool wasFull = !region->freeList && region->bumped == m_capacity;
    static_cast<FreeBlock *>(block)->next = region->freeList;
    region->freeList = block;
    --region->live;
    if (region == m_current)
        return;
    if (region->live == 0) {
        // Its memory goes back to the system at once.
        if (region->partialAt >= 0)
            unmarkPartial(region);
        region->~Region();
        munmap(region, kRegionSize);
        --m_regions;
        return;
    }
    if (wasFull)
        markPartial(region);
}
