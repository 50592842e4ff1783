// Series number -> a small number (how often a subtree holds it, a group), for walks that look
// a number up for each coin of a million: one flat table, so a lookup is one probe into memory
// that stays in the cache, where a QHash reads its spans and then their entries.
#pragma once

#include <QtGlobal>

#include <vector>

class SeriesNumberMap
{
public:
    // The number kept for `key`, added as 0 when new.
    int &operator[](qint32 key)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        Slot &slot = m_slots[place(key)];
        if (!slot.used) {
            slot = {key, 0, true};
            ++m_count;
        }
        return slot.value;
    }
    // The number kept for `key`, or nullptr.
    const int *find(qint32 key) const
    {
        if (m_slots.empty())
            return nullptr;
        const Slot &slot = m_slots[place(key)];
        return slot.used ? &slot.value : nullptr;
    }
    int value(qint32 key, int absent) const
    {
        const int *found = find(key);
        return found ? *found : absent;
    }

private:
    struct Slot {
        qint32 key = 0;
        int value = 0;
        bool used = false;
    };

    // The slot of `key`, or the empty slot where it would go; the table is at most half full.
    std::size_t place(qint32 key) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = (quint32(key) * 0x9E3779B1u) >> m_shift;; at = (at + 1) & mask) {
            const Slot &slot = m_slots[at];
            if (!slot.used || slot.key == key)
                return at;
        }
    }
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        const std::size_t size = old.empty() ? 16 : 2 * old.size();
        m_slots.assign(size, Slot{});
        m_shift = 32;
        for (std::size_t s = size; s > 1; s /= 2)
            --m_shift;
        for (const Slot &slot : old) {
            if (slot.used)
                m_slots[place(slot.key)] = slot;
        }
    }

    std::vector<Slot> m_slots;
    int m_shift = 32;
    std::size_t m_count = 0;
};
