// Moving the allocator's heap onto huge pages once a collection is open.
//
// A million coins with their texts lie on some 180,000 small pages, and every walk over them (a
// search's recount, a sort, a report) waits for a page-table walk every few coins. Asking for
// huge pages while the coins are made costs the opening more than it saves, as a fresh huge page
// is slow to fault in. So once the collection is open, the kernel is asked to move the heap onto
// huge pages a stretch of 2 MiB at a time, in idle turns; the contents stay as they are. Nothing
// is moved where the system's setting for huge pages is "never". A stretch the kernel cannot
// move (an older kernel, no huge page free) stays on small pages, and so does one with many
// pages given back to the system, which moving would take in again.
#pragma once

#include <QDeadlineTimer>

#include <cstdint>

class HeapOntoHugePages
{
public:
    // Starts over; the heap is measured at the first step, once the memory given back before it
    // is gone. Nothing to do under a memory checker, which keeps a heap of its own.
    void start();
    // Moves stretches until `turn` has expired, at least one; true once the heap is done.
    bool step(const QDeadlineTimer &turn);
    bool done() const { return !m_started && m_next >= m_end; }

private:
    bool m_started = false; // and the heap not yet measured
    std::uintptr_t m_next = 0;
    std::uintptr_t m_end = 0;
};
