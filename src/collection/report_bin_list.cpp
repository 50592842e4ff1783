/*
 * Keeps the report bin's coin list and its membership set in step, wrapping each change in a
 * Change that raises the version and calls the listener before and after. A ReportBinAppend copies
 * the bin's set and version and gathers new coins without touching the bin.
 * append(ReportBinAppend&&) then takes that set whole when the version still matches, and
 * otherwise falls back to appendAll. Every change returns early, with no notice to the listener,
 * when it would alter nothing.
 */
#include "collection/report_bin_list.h"

#include <algorithm>

// Brackets one change for the listener.
class ReportBinList::Change
{
public:
    explicit Change(ReportBinList &list) : m_list(list)
    {
        // The version rises before aboutToChange, so any plan begun earlier no longer matches the
        // bin once this change starts.
        ++list.m_version;
        if (m_list.m_listener.aboutToChange)
            m_list.m_listener.aboutToChange();
    }
    ~Change()
    {
        if (m_list.m_listener.changed)
            m_list.m_listener.changed();
    }
    Change(const Change &) = delete;
    Change &operator=(const Change &) = delete;

private:
    const ReportBinList &m_list;
};

// The set is copied so the plan can check each coin against the bin as it is now plus the coins
// already planned.
ReportBinAppend::ReportBinAppend(const ReportBinList &bin)
    : m_version(bin.m_version)
    , m_members(bin.m_members)
{
}

bool ReportBinAppend::add(tCoinInfo *coin)
{
    if (!coin)
        return false;
    // One look-up: the set grows only by a coin not in it yet.
    const qsizetype members = m_members.size();
    m_members.insert(coin);
    // The size did not move, so the coin was in the bin or planned already: a set of 5 still of 5
    // after the insert.
    if (m_members.size() == members)
        return false;
    m_coins.append(coin);
    return true;
}

qsizetype ReportBinList::lastIndexOf(const tCoinInfo *coin) const
{
    // The set is checked first so a coin not in the bin costs no linear search of the list.
    if (!contains(coin))
        return -1;
    return m_coins.lastIndexOf(const_cast<tCoinInfo *>(coin));
}

bool ReportBinList::append(tCoinInfo *coin)
{
    if (!coin || contains(coin))
        return false;
    const Change change(*this);
    m_coins.append(coin);
    m_members.insert(coin);
    return true;
}

qsizetype ReportBinList::appendAll(const QList<tCoinInfo *> &coins)
{
    const bool anyNew = std::any_of(coins.cbegin(), coins.cend(), [this](const tCoinInfo *coin) {
        return coin && !contains(coin);
    });
    if (!anyNew)
        return 0;
    const Change change(*this);
    // Room made once: a million tracked coins would otherwise grow the set many times over.
    // (The set's room still grows by doubling when many short lists come one after another.)
    m_members.reserve(m_members.size() + coins.size());
    qsizetype added = 0;
    for (tCoinInfo *coin : coins) {
        if (!coin)
            continue;
        // One look-up: the set grows only by a coin not in it yet.
        const qsizetype members = m_members.size();
        m_members.insert(coin);
        if (m_members.size() == members)
            continue;
        m_coins.append(coin);
        ++added;
    }
    return added;
}

qsizetype ReportBinList::removeIf(const std::function<bool(const tCoinInfo *)> &leaves)
{
    // The first leaving coin is found before any Change, so a call that removes nothing sends no
    // notice.
    const auto firstLeaving = std::find_if(m_coins.cbegin(), m_coins.cend(), leaves);
    if (firstLeaving == m_coins.cend())
        return 0;
    const Change change(*this);
    qsizetype removed = 0;
    m_coins.removeIf([&](tCoinInfo *coin) {
        if (!leaves(coin))
            return false;
        m_members.remove(coin);
        ++removed;
        return true;
    });
    return removed;
}

qsizetype ReportBinList::append(ReportBinAppend &&planned)
{
    // The copied set belongs to an older bin and may keep coins since removed or miss coins since
    // added, so each coin is checked again against the current set.
    if (planned.m_version != m_version)
        return appendAll(planned.m_coins);
    if (planned.m_coins.isEmpty())
        return 0;
    const Change change(*this);
    const qsizetype added = planned.m_coins.size();
    m_coins.append(planned.m_coins);
    // At a matching version the plan's set is exactly the bin's set plus the planned coins.
    // Clearing the plan afterwards means a second append of it adds nothing.
    m_members = std::move(planned.m_members);
    planned.m_coins.clear();
    planned.m_members.clear();
    return added;
}

bool ReportBinList::remove(const tCoinInfo *coin)
{
    const qsizetype row = lastIndexOf(coin);
    if (row < 0)
        return false;
    removeRows(row, row);
    return true;
}

void ReportBinList::removeRows(qsizetype first, qsizetype last)
{
    // Example: removeRows(-2, 10) on a list of 4 coins takes rows 0 to 3.
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, m_coins.size() - 1);
    if (first > last)
        return;
    const Change change(*this);
    // From the bottom up, as the rows were chosen.
    for (qsizetype row = last; row >= first; --row)
        m_members.remove(m_coins.takeAt(row));
}

void ReportBinList::move(qsizetype from, qsizetype to)
{
    Q_ASSERT(from >= 0 && from < m_coins.size() && to >= 0 && to < m_coins.size());
    if (from == to)
        return;
    const Change change(*this);
    m_coins.move(from, to);
}

void ReportBinList::clear()
{
    if (m_coins.isEmpty())
        return;
    const Change change(*this);
    m_coins.clear();
    m_members.clear();
}
