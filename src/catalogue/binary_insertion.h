// Sorting by binary insertion with a "goes before" test. The test may do more than compare (the
// price sort marks the entries it probes), so which items are probed, and in which order, is part
// of the result: no library sort can stand in for these steps.
#pragma once

#include <algorithm>
#include <iterator>
#include <utility>

// For each item i from the second on: lo := 0, hi := i; the middle item p between them is
// probed until lo = hi, and when `goesBefore(s, p)` holds for item i as s, hi := mid (lo when
// only two places are left), otherwise lo := mid (hi when only two places are left). Item i then
// moves to position lo and the items from lo on shift up by one. Items for which the test holds
// neither way keep their order. Returns whether any item moved.
template <typename RandomIt, typename GoesBefore>
bool BinaryInsertionSort(RandomIt first, RandomIt last, GoesBefore &&goesBefore)
{
    using Difference = typename std::iterator_traits<RandomIt>::difference_type;
    const Difference count = last - first;
    bool moved = false;
    for (Difference i = 1; i < count; ++i) {
        Difference lo = 0;
        Difference hi = i;
        auto &s = first[i];
        do {
            const Difference mid = lo + (hi - lo) / 2;
            if (goesBefore(s, first[mid]))
                hi = hi == lo + 1 ? lo : mid;
            else
                lo = hi == lo + 1 ? hi : mid;
        } while (lo != hi);
        if (lo == i)
            continue;
        // Pointers shift as one block move.
        auto held = std::move(first[i]);
        std::move_backward(first + lo, first + i, first + i + 1);
        first[lo] = std::move(held);
        moved = true;
    }
    return moved;
}
