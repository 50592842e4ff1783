#include "frame/memory_release.h"

#include <cstddef>
#include <cstdlib> // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void mergeFreedBlocks()
{
#if defined(__GLIBC__)
    // Every change of an allocator setting merges the set-aside blocks first; this one sets the
    // size of those blocks to the allocator's own default, so nothing else changes.
    constexpr int kDefaultSetAsideBytes = 64 * int(sizeof(std::size_t)) / 4;
    mallopt(M_MXFAST, kDefaultSetAsideBytes);
#endif
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    // A collection is read whole while the one before is still open, so the old coins are freed
    // between the new ones' blocks, where the allocator keeps the pages for itself: without this
    // every re-open adds most of a collection's size to the process.
    malloc_trim(0);
#endif
}
