// Blocks of one size for records kept by the hundred thousand and read at random, as price
// entries are by a valuation: carved from large regions of their own, each block starting on a
// cache line, and the regions backed by huge pages. On small pages nearly each such read
// also walks the page tables, which under a virtual machine costs more than the read itself.
// Coins are not kept here: they are made by the million at every opening, where a huge page's
// first touch costs more than it saves, and on small pages a coin apart from its texts costs a
// report walking coins in its own order a second page per coin.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

class RecordPool
{
public:
    explicit RecordPool(std::size_t blockSize);
    RecordPool(const RecordPool &) = delete;
    RecordPool &operator=(const RecordPool &) = delete;

    void *allocate();
    void release(void *block) noexcept;

    // Regions are aligned to their size, so a block tells its region by its address.
    static constexpr std::size_t kRegionSize = std::size_t(8) << 20;
    // False under a memory checker (AddressSanitizer, Valgrind): blocks then come from the
    // general allocator, which the checker watches for reads after a release.
    static bool pooling();
    // The regions mapped now.
    std::size_t regionCount();

private:
    struct Region;
    Region *mapRegion();
    void markPartial(Region *region);
    void unmarkPartial(Region *region) noexcept;

    const std::size_t m_blockSize;
    const std::size_t m_capacity; // blocks per region
    std::mutex m_mutex;
    Region *m_current = nullptr;     // blocks are handed out from here
    std::vector<Region *> m_partial; // other regions with released blocks
    std::size_t m_regions = 0;
};

inline constexpr std::size_t kHugePageSize = std::size_t(2) << 20;

// Memory of its own for a table of at least one huge page read at random places: mapped on
// whole huge pages and advised before it is first written, so the kernel backs it with huge
// pages, which memory the general allocator hands back from its heap seldom gets.
void *mapHugePages(std::size_t bytes);
void unmapHugePages(void *data, std::size_t bytes) noexcept;
// Allocates such tables for a container; smaller ones, and all under a memory checker, come
// from the general allocator.
template <typename T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U> &) noexcept
    {
    }
    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T *>(mapped(bytes) ? mapHugePages(bytes) : ::operator new(bytes));
    }
    void deallocate(T *data, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (!mapped(bytes))
            ::operator delete(data);
        else
            unmapHugePages(data, bytes);
    }
    friend bool operator==(const HugePageAllocator &, const HugePageAllocator &) { return true; }

private:
    static bool mapped(std::size_t bytes) { return bytes >= kHugePageSize && RecordPool::pooling(); }
};

// A record type's own operator new and delete hand its blocks to these. The pool is never
// destroyed: a record may be freed after static destruction has begun.
template <typename Record>
RecordPool &recordPool()
{
    static RecordPool *pool = new RecordPool(sizeof(Record));
    return *pool;
}
template <typename Record>
void *allocateRecord(std::size_t size)
{
    return size == sizeof(Record) ? recordPool<Record>().allocate() : ::operator new(size);
}
template <typename Record>
void releaseRecord(void *block, std::size_t size) noexcept
{
    if (size == sizeof(Record))
        recordPool<Record>().release(block);
    else
        ::operator delete(block);
}
