/*
 * Carries out the tracking commands over a series node and its subtree: setting or clearing every
 * coin's User1 track flag, counting tracked and untracked coins, putting the tracked coins in the
 * report bin and listing them as clipboard text. It also finds the next tracked coin across the
 * series tree and builds the commands' messages. WalkTrackedCoins does the work in one call;
 * TrackedBinPlanner and TrackedListWriter split the bin and clipboard work into phases run in
 * slices under a deadline, with a progress percentage. Coins are tied to the subtree's nodes
 * through SubtreeSeries or forEachSubtreeNode, and the clipboard order comes from sortTrackedCoins
 * before appendTrackedLine writes the lines.
 */
#include "catalogue/coin_tracking.h"

#include "catalogue/binary_insertion.h"
#include "catalogue/coin_list.h"
#include "catalogue/report_bin.h"
#include "collection/subtree_coins.h"
#include "collection/main_data.h"
#include "collection/report_bin_list.h"
#include "collection/series_tree.h"

#include <QSet>

#include <algorithm>

TrackWalk WalkTrackedCoins(MainData &data, SeriesNode &node, bool Set, bool Value, bool Collect, bool ToBin)
{
    // The planner runs to the end here: with a deadline that never expires it still returns false
    // at the end of reading and of ordering, so the loop calls it until it reports Ready.
    if (ToBin) {
        TrackedBinPlanner planner(data, node);
        while (!planner.planUntil(QDeadlineTimer(QDeadlineTimer::Forever))) {
        }
        return planner.apply(data);
    }
    TrackWalk walk;
    const SubtreeSeries series(node);
    if (!Collect) {
        // Order plays no part: one pass over the list, each coin counted once for every node
        // that carries its series number.
        series.forEachCoin(data.CoinList, [&](tCoinInfo &coin, int group) {
            if (Set) {
                if (coin.User1 != Value) // a coin already so is left untouched
                    coin.User1 = Value;
            } else if (coin.User1) {
                // T counts tracked coins and U untracked ones, for Set false only; with Set true
                // both stay 0.
                walk.T += series.timesWalked(group);
            } else {
                walk.U += series.timesWalked(group);
            }
        });
        return walk;
    }
    // Carries the group with the coin so inWalkOrder can put each coin under its node.
    struct Tracked {
        int group;
        tCoinInfo *coin;
    };
    std::vector<Tracked> tracked;
    series.forEachCoin(data.CoinList, [&](tCoinInfo &coin, int group) {
        if (coin.User1)
            tracked.push_back({group, &coin});
    });
    walk.collected.reserve(qsizetype(tracked.size()));
    series.inWalkOrder(tracked, [&](const Tracked &each, std::size_t step) {
        // Each entry names the node of the walk step it was met at.
        walk.collected.append(TrackedCoin{series.nodes()[step], each.coin});
    });
    // With Collect, T is the number of entries collected and U stays 0.
    walk.T = walk.collected.size();
    return walk;
}

// --- Into the bin in turns

namespace {

// Coins between two looks at the clock.
constexpr std::size_t kBinCoinsPerStep = 8192;

} // namespace

struct TrackedBinPlanner::Tracked {
    int group;
    tCoinInfo *coin;
};

// The planner keeps a reference to the collection and, across turns, raw pointers to its coins, so
// CoinList must keep its coins until apply.
TrackedBinPlanner::TrackedBinPlanner(const MainData &data, SeriesNode &node)
    : m_data(data)
    , m_series(std::make_unique<SubtreeSeries>(node))
    , m_append(std::make_unique<ReportBinAppend>(data.BinList))
{
}

TrackedBinPlanner::~TrackedBinPlanner() = default;

// One slice of work per pass of the loop, then a look at the clock; false asks for another call,
// true means Ready. Each phase change also returns false at once.
bool TrackedBinPlanner::planUntil(const QDeadlineTimer &deadline)
{
    for (;;) {
        switch (m_phase) {
        case Phase::Read: {
            // Read each turn, so progress and the end of reading follow the list as it is now.
            const std::size_t total = m_data.CoinList.size();
            const std::size_t end = std::min(total, m_next + kBinCoinsPerStep);
            m_series->forEachCoin(m_data.CoinList, m_next, end, [this](tCoinInfo &coin, int group) {
                if (coin.User1)
                    m_tracked.push_back({group, &coin});
            });
            m_next = end;
            if (m_next == total) {
                m_phase = Phase::Order;
                return false; // the ordering gets a turn of its own
            }
            break;
        }
        case Phase::Order:
            // The ordering runs in one turn; `= {}` then frees the memory of the read-phase list,
            // not only its entries.
            m_met.reserve(m_tracked.size());
            m_series->inWalkOrder(m_tracked, [this](const Tracked &each, std::size_t) { m_met.push_back(each.coin); });
            m_tracked = {};
            m_next = 0;
            m_phase = Phase::Place;
            return false;
        case Phase::Place: {
            const std::size_t end = std::min(m_met.size(), m_next + kBinCoinsPerStep);
            // A coin in the bin already, or met a second time under another node of its series
            // number, counts as in the bin already.
            for (std::size_t i = m_next; i < end; ++i) {
                // True for a coin newly added to the plan; anything else counts as in the bin
                // already.
                if (m_append->add(m_met[i]))
                    ++m_walk.T;
                else
                    ++m_walk.U;
            }
            m_next = end;
            if (m_next == m_met.size()) {
                // Freed, as the placed coins now live in the append plan.
                m_met = {};
                m_phase = Phase::Ready;
                return true;
            }
            break;
        }
        case Phase::Ready:
            return true;
        }
        // Checked only after a whole slice, so a slice of 8192 coins always finishes even when the
        // deadline has passed.
        if (deadline.hasExpired())
            return false;
    }
}

int TrackedBinPlanner::percentDone() const
{
    // An empty list counts as done: share(0, 0) gives 100.
    const auto share = [](std::size_t done, std::size_t total) { return total > 0 ? int(done * 100 / total) : 100; };
    switch (m_phase) {
    // Reading fills 0 to 50, ordering shows 50 and placing 60 to 100: 300 of 1200 placed gives 60
    // + 25 * 40 / 100 = 70.
    case Phase::Read: return share(m_next, m_data.CoinList.size()) * 50 / 100;
    case Phase::Order: return 50;
    case Phase::Place: return 60 + share(m_next, m_met.size()) * 40 / 100;
    case Phase::Ready: return 100;
    }
    return 100;
}

TrackWalk TrackedBinPlanner::apply(MainData &data)
{
    // Only after planUntil returned true; the append plan is moved into PutCoinsInBin, so a
    // planner is applied once.
    Q_ASSERT(m_phase == Phase::Ready);
    PutCoinsInBin(data, std::move(*m_append));
    return m_walk;
}

bool IsInReportBin(const MainData &data, const tCoinInfo *coin)
{
    return data.BinList.contains(coin);
}

// --- Texts

namespace {

QString number(qsizetype n)
{
    return QString::number(n);
}

} // namespace

QString trackAllQuestion(qsizetype T, qsizetype U, const Translator &tr)
{
    // With the English defaults, U 1 and T 3 give "There is 1 untracked coin which will now be
    // tracked in addition to the 3 coins already being tracked." then '\r' and "Continue?"; T 0
    // leaves out the addition.
    const QString A = U == 1 ? tr("Tracking", "Is 1 untracked", "There is 1 untracked coin")
                             : tr("Tracking", "Are many untracked 1", "There are") + u' ' + number(U) + u' '
                                   + tr("Tracking", "Are manu untracked 2", "untracked coins");
    QString B;
    if (T == 1)
        B = u' ' + tr("Tracking", "Add 1", "in addition to the 1 coin already being tracked");
    else if (T > 1)
        B = u' ' + tr("Tracking", "Add many 1", "in addition to the") + u' ' + number(T) + u' '
            + tr("Tracking", "Add many 2", "coins already being tracked");
    return A + u' ' + tr("Tracking", "Will track", "which will now be tracked") + B + u'.' + u'\r'
           + tr("Form", "Continue", "Continue?");
}

QString untrackAllQuestion(qsizetype T, const Translator &tr)
{
    const QString A = T == 1 ? tr("Tracking", "Is 1 tracked", "There is 1 tracked coin")
                             : tr("Tracking", "Are many untracked 1", "There are") + u' ' + number(T) + u' '
                                   + tr("Tracking", "Are many tracked 2", "tracked coins");
    return A + u' ' + tr("Tracking", "Will untrack", "which will now be untracked.") + u'\r'
           + tr("Form", "Continue", "Continue?");
}

QString trackToBinNotice(qsizetype A, qsizetype B, const Translator &tr)
{
    // A is the number placed now, B the number already there; B below 1 leaves out the second
    // sentence, which follows after two blanks.
    QString text = (A == 1 ? tr("Tracking", "1 coin", "1 tracked coin has")
                           : number(A) + u' ' + tr("Tracking", "Many coins", "tracked coins have"))
                   + u' ' + tr("Tracking", "In bin", "been placed into the report bin.");
    if (B >= 1)
        text += QStringLiteral("  ")
                + (B == 1 ? tr("Tracking", "1 tracked", "1 tracked coin was")
                          : number(B) + u' ' + tr("Tracking", "Many tracked", "tracked coins were"))
                + u' ' + tr("Tracking", "Already", "already in the report bin.");
    return text;
}

QString trackToClipboardNotice(qsizetype C, const Translator &tr)
{
    // Below 2, zero included, takes the one-coin wording.
    return (C < 2 ? tr("Tracking", "1 clipboard", "1 coin has")
                  : number(C) + u' ' + tr("Tracking", "Many clipboard", "coins have"))
           + u' ' + tr("Tracking", "Been copied", "been listed on the clipboard.");
}

QString trackNothingNotice(int command, const Translator &tr)
{
    switch (command) {
    case TrackCommand::TrackAll:
        return tr("Tracking", "Track none",
                  "There are no untracked coins in the selected folder, so there's nothing more to be tracked.");
    case TrackCommand::UntrackAll:
        return tr("Tracking", "None unmarked",
                  "There are no tracked coins in the selected folder, so there's nothing to be marked as "
                  "untracked.");
    case TrackCommand::ToBin:
        return tr("Tracking", "No coins",
                  "There are no tracked coins in the selected folder, so no coins have been placed in the "
                  "report bin.");
    // Any command code other than the three named gets the clipboard text.
    default:
        return tr("Tracking", "Clipboard none",
                  "There are no tracked coins in the selected folder, so nothing has been listed on the "
                  "clipboard.");
    }
}

QString noTrackedCoinsNotice(const Translator &tr)
{
    return tr("Find", "FindTracked", "There are no tracked coins in this collection");
}

// --- The clipboard list

bool TrackedCoinBefore(const tCoinInfo &s, const tCoinInfo &p)
{
    // True only for two coins of one series number: when s has the later year, or the same year
    // and a mint that compares greater, or both the same and a variety that compares greater. 1921
    // against 1909 gives true.
    if (s.CoinType != p.CoinType)
        return false;
    if (s.Year != p.Year)
        return s.Year > p.Year;
    if (const int mint = QString::compare(s.Mint, p.Mint, Qt::CaseSensitive); mint != 0)
        return mint > 0;
    return QString::compare(s.Variety, p.Variety, Qt::CaseSensitive) > 0;
}

void insertionSortTrackedCoins(QList<TrackedCoin> &coins)
{
    // The binary insertion sort over the whole list, comparing through the coins the entries point
    // to.
    BinaryInsertionSort(coins.begin(), coins.end(), [](const TrackedCoin &s, const TrackedCoin &p) {
        return TrackedCoinBefore(*s.coin, *p.coin);
    });
}

// What the order within a series looks at, copied out of the coin so a sort of a million coins
// does not visit each coin's record at every comparison.
struct TrackedSortKey {
    qint32 year;
    QStringView mint;
    QStringView variety;
    // Lets sortRun find the entry again after the keys are sorted.
    qsizetype at; // the coin's place in the list before the sort
};

namespace {

bool keyBefore(const TrackedSortKey &s, const TrackedSortKey &p)
{
    // As TrackedCoinBefore within one series.
    if (s.year != p.year)
        return s.year > p.year;
    if (const int mint = s.mint.compare(p.mint, Qt::CaseSensitive); mint != 0)
        return mint > 0;
    return s.variety.compare(p.variety, Qt::CaseSensitive) > 0;
}

} // namespace

namespace {

using Runs = QList<std::pair<qsizetype, qsizetype>>;

// The runs of one series number; false when a number comes back after its run ended.
bool seriesRuns(const QList<TrackedCoin> &coins, Runs &runs)
{
    // Runs are half-open index pairs. Series numbers A, A, B give runs (0, 2) and (2, 3); A, A, B,
    // A gives false when A returns.
    QSet<qint32> ended;
    for (qsizetype i = 0; i < coins.size();) {
        const qint32 type = coins.at(i).coin->CoinType;
        if (ended.contains(type))
            return false;
        qsizetype end = i + 1;
        while (end < coins.size() && coins.at(end).coin->CoinType == type)
            ++end;
        runs.append({i, end});
        ended.insert(type);
        i = end;
    }
    return true;
}

// Each coin's probes then meet coins of other series first (never before them) and then its
// own run, already in order: the insertion lands after the last coin it does not go before.
void sortRun(QList<TrackedCoin> &coins, qsizetype first, qsizetype last, std::vector<TrackedSortKey> &keys)
{
    // A run of fewer than two coins is already in order.
    if (last - first < 2)
        return;
    keys.clear();
    keys.reserve(std::size_t(last - first));
    for (qsizetype i = first; i < last; ++i) {
        const tCoinInfo &coin = *coins.at(i).coin;
        // Mint and variety are views into the coin's own texts, which stay put while only the list
        // entries move.
        keys.push_back({coin.Year, coin.Mint, coin.Variety, i});
    }
    // Stable, so coins with equal keys keep their order in the list.
    std::stable_sort(keys.begin(), keys.end(), keyBefore);
    // A copy of the run before it is overwritten, so each entry is read from its place before the
    // sort.
    const QList<TrackedCoin> before(coins.begin() + first, coins.begin() + last);
    for (std::size_t k = 0; k < keys.size(); ++k)
        coins[first + qsizetype(k)] = before.at(keys[k].at - first);
}

// Adds one coin's line to the text, with its series' name first when a series begins.
void appendTrackedLine(QString &text, const TrackedCoin &entry, bool &first, qint32 &series)
{
    // Between series the text gets "\r\n\r\r\n" before the node's name; each coin line starts with
    // "\r\n" and five blanks, so the text never begins with a break.
    const QLatin1StringView lineBreak("\r\n");
    const tCoinInfo &coin = *entry.coin;
    if (first || coin.CoinType != series) {
        if (!first) {
            text += lineBreak;
            text += u'\r';
            text += lineBreak;
        }
        // Without a node only the breaks mark the start of a series.
        if (entry.node)
            text += entry.node->text;
        series = coin.CoinType;
        first = false;
    }
    text += lineBreak;
    text += QLatin1StringView("     ");
    appendCompoundVariety(text, coin.Year, coin.Mint, coin.Variety);
}

} // namespace

void sortTrackedCoins(QList<TrackedCoin> &coins)
{
    Runs runs;
    // A series number met in two places falls back to the insertion sort over the whole list;
    // otherwise each run is sorted on its own with one key buffer used again.
    if (!seriesRuns(coins, runs)) {
        insertionSortTrackedCoins(coins);
        return;
    }
    std::vector<TrackedSortKey> keys;
    for (const auto &[first, last] : std::as_const(runs))
        sortRun(coins, first, last, keys);
}

QString trackedCoinsText(const QList<TrackedCoin> &coins)
{
    // Written into one text: a million lines are not made one by one.
    QString text;
    // About 24 characters per line, reserved up front so the text is not grown again and again.
    text.reserve(coins.size() * 24);
    bool first = true;
    // The starting series number is never compared: `first` forces the first header.
    qint32 series = 0;
    for (qsizetype i = 0; i < coins.size(); ++i) {
        // Asks the processor to load the record 16 entries ahead; a GCC and Clang builtin that
        // only affects speed.
        if (i + 16 < coins.size())
            __builtin_prefetch(coins.at(i + 16).coin);
        appendTrackedLine(text, coins.at(i), first, series);
    }
    return text;
}

// --- The clipboard list in turns

namespace {

// Coins between two looks at the clock.
constexpr qsizetype kCoinsPerStep = 4096;

} // namespace

TrackedListWriter::TrackedListWriter(const MainData &data, SeriesNode &node)
    : m_data(data)
    , m_node(node)
{
    // Every series number of the subtree, so the scan keeps only tracked coins that some node of
    // it lists.
    forEachSubtreeNode(m_node, [this](SeriesNode &at) { m_types.insert(at.info.CoinType); });
}

TrackedListWriter::~TrackedListWriter() = default;

// Scan reads CoinList in slices of 4096 and gathers tracked coins by series number; they are then
// ordered by the walk over the subtree. Sort orders one run per pass, Write adds lines in slices,
// and true comes at Done.
bool TrackedListWriter::writeUntil(const QDeadlineTimer &deadline)
{
    for (;;) {
        switch (m_phase) {
        case Phase::Scan: {
            const qsizetype total = qsizetype(m_data.CoinList.size());
            const qsizetype end = std::min(total, m_next + kCoinsPerStep);
            for (qsizetype c = m_next; c < end; ++c) {
                if (c + 16 < total)
                    __builtin_prefetch(m_data.CoinList[std::size_t(c + 16)].get());
                tCoinInfo *coin = m_data.CoinList[std::size_t(c)].get();
                if (coin->User1 && m_types.contains(coin->CoinType))
                    m_tracked[coin->CoinType].append(coin);
            }
            m_next = end;
            if (m_next < total)
                break;
            // As the walk over the subtree meets them: node by node, each node's coins in
            // CoinList order (a series number two nodes share lists its coins under both).
            forEachSubtreeNode(m_node, [this](SeriesNode &at) {
                const auto found = m_tracked.constFind(at.info.CoinType);
                if (found != m_tracked.constEnd())
                    for (tCoinInfo *coin : *found)
                        m_coins.append(TrackedCoin{&at, coin});
            });
            m_tracked.clear();
            m_next = 0;
            // On failure m_runs is cleared, so the Sort phase finds no run and moves straight on
            // to Write.
            if (!seriesRuns(m_coins, m_runs)) {
                // Two nodes of one series: the insertion over the whole list, in one step.
                m_runs.clear();
                insertionSortTrackedCoins(m_coins);
            }
            m_phase = Phase::Sort;
            break;
        }
        case Phase::Sort:
            // One whole run per pass before the clock is looked at, so a large run can outlast the
            // deadline.
            if (m_next < m_runs.size()) {
                sortRun(m_coins, m_runs.at(m_next).first, m_runs.at(m_next).second, m_keys);
                ++m_next;
                break;
            }
            m_keys = {};
            m_next = 0;
            m_text.reserve(m_coins.size() * 24);
            m_phase = Phase::Write;
            break;
        case Phase::Write: {
            const qsizetype end = std::min(m_coins.size(), m_next + kCoinsPerStep);
            for (qsizetype i = m_next; i < end; ++i) {
                if (i + 16 < m_coins.size())
                    __builtin_prefetch(m_coins.at(i + 16).coin);
                appendTrackedLine(m_text, m_coins.at(i), m_firstLine, m_series);
            }
            m_next = end;
            if (m_next < m_coins.size())
                break;
            m_phase = Phase::Done;
            return true;
        }
        case Phase::Done:
            return true;
        }
        // Checked after each slice or step, never inside one.
        if (deadline.hasExpired())
            return false;
    }
}

int TrackedListWriter::percentDone() const
{
    const auto share = [](qsizetype done, qsizetype total) { return total > 0 ? int(done * 100 / total) : 100; };
    switch (m_phase) {
    // Scan fills 0 to 40, Sort 40 to 60 and Write 60 to 100; with no runs, share gives 100 and
    // Sort shows 60.
    case Phase::Scan: return share(m_next, qsizetype(m_data.CoinList.size())) * 40 / 100;
    case Phase::Sort: return 40 + share(m_next, m_runs.size()) * 20 / 100;
    case Phase::Write: return 60 + share(m_next, m_coins.size()) * 40 / 100;
    case Phase::Done: return 100;
    }
    return 100;
}

QString TrackedListWriter::takeText()
{
    // Meant for after writeUntil returned true; the text moves out, so a second call gets the
    // moved-from string.
    return std::move(m_text);
}

// --- Find next tracked coin

FoundTrackedCoin findNextTrackedCoin(const MainData &data, SeriesNode *selected, const tCoinInfo *current)
{
    const std::vector<SeriesNode *> nodes = data.Tree.preOrder();
    if (nodes.empty())
        return {};
    const auto at = std::find(nodes.begin(), nodes.end(), selected);
    // Without a selection every node is visited once, from the first.
    const bool fromSelected = at != nodes.end();
    // Without a selection the type is not used: every check of it also tests fromSelected.
    const qint32 selectedType = fromSelected ? selected->info.CoinType : 0;

    // One walk over the coins instead of grouping them all by series: the first tracked coin of
    // each series, and of the selected series the first after the coin shown (the first of all
    // when the coin shown is not of that series).
    QHash<qint32, tCoinInfo *> firstTracked;
    tCoinInfo *afterCurrent = nullptr;
    bool currentPassed = false;
    const bool currentInSelected = fromSelected && current && current->CoinType == selectedType;
    const std::size_t count = data.CoinList.size();
    for (std::size_t c = 0; c < count; ++c) {
        if (c + 16 < count)
            __builtin_prefetch(data.CoinList[c + 16].get());
        tCoinInfo *coin = data.CoinList[c].get();
        // Passed is set at the coin shown even when it is untracked, so the next tracked coin
        // after it can be found.
        if (coin == current)
            currentPassed = true;
        if (!coin->User1)
            continue;
        if (!firstTracked.contains(coin->CoinType))
            firstTracked.insert(coin->CoinType, coin);
        // The first tracked coin of the selected series after the coin shown in CoinList order, or
        // the series' first tracked coin when the coin shown is of another series.
        if (fromSelected && coin->CoinType == selectedType && !afterCurrent
            && (!currentInSelected || (currentPassed && coin != current)))
            afterCurrent = coin;
    }
    if (firstTracked.isEmpty())
        return {};
    if (currentInSelected && !currentPassed) // a coin no longer in the list
        afterCurrent = firstTracked.value(selectedType, nullptr);

    const std::size_t start = fromSelected ? std::size_t(at - nodes.begin()) : 0;
    // With nodes A, B, C and B selected, the visits are B with the coin after the shown one, then
    // C, A and B again with its first tracked coin; without a selection A, B and C once each.
    const std::size_t visits = nodes.size() + (fromSelected ? 1 : 0);
    for (std::size_t step = 0; step < visits; ++step) {
        SeriesNode *node = nodes[(start + step) % nodes.size()];
        // Only the first visit of the selected node uses afterCurrent; every other visit takes the
        // node's first tracked coin.
        tCoinInfo *coin = step == 0 && fromSelected ? afterCurrent : firstTracked.value(node->info.CoinType, nullptr);
        if (coin)
            return {node, coin};
    }
    return {};
}
