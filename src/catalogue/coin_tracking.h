// The tracking commands of the coin tracking menu: track or untrack every coin of the selected
// series and its sub-series, put the tracked ones into the report bin, list them on the clipboard,
// and find the next tracked coin anywhere in the collection. A coin is tracked when its User1
// mark is set.
#pragma once

#include "catalogue/coin_list.h" // Translator
#include "collection/records.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class MainData;
class SeriesNode;
class SeriesTree;
class SubtreeSeries;
class ReportBinAppend;

// The commands' numbers, kept as their actions' data.
namespace TrackCommand {
enum : int { TrackAll = 1, UntrackAll = 2, ToBin = 3, ToClipboard = 4 };
} // namespace TrackCommand

// A coin met by the walk, with the node it was met under (whose text heads its series in the list).
struct TrackedCoin {
    const SeriesNode *node = nullptr;
    tCoinInfo *coin = nullptr;
};

// What one walk over a subtree found.
struct TrackWalk {
    qsizetype T = 0; // counting: tracked coins; to the bin: coins put in; collecting: coins collected
    qsizetype U = 0; // counting: untracked coins; to the bin: tracked coins that were in it already
    QList<TrackedCoin> collected;
};

// Visits the coins of the subtree of `node` (node by node in pre-order, each node's coins in
// CoinList order). With ToBin the tracked coins not yet in the bin go to its end, in that order,
// as one change of the bin; otherwise with Collect the tracked coins are collected; otherwise
// with Set every coin's mark becomes Value; otherwise the coins are only counted.
TrackWalk WalkTrackedCoins(MainData &data, SeriesNode &node, bool Set, bool Value, bool Collect, bool ToBin);

// Tracked coins into the report bin in two parts, so a large collection can be walked in turns
// of the event loop: the plan reads the coins and changes nothing; apply then puts them in as
// one short change of the bin. The collection must not change from the plan's start until apply.
class TrackedBinPlanner
{
public:
    TrackedBinPlanner(const MainData &data, SeriesNode &node);
    ~TrackedBinPlanner();

    // Works until the deadline passes (after at least one step); true once the plan is ready.
    bool planUntil(const QDeadlineTimer &deadline);
    int percentDone() const;
    // With the plan ready: the coins go to the bin's end in the walk's order; T of the result
    // is how many went in, U how many tracked coins were in it already.
    TrackWalk apply(MainData &data);

private:
    enum class Phase { Read, Order, Place, Ready };
    struct Tracked;
    const MainData &m_data;
    std::unique_ptr<SubtreeSeries> m_series;
    std::unique_ptr<ReportBinAppend> m_append;
    Phase m_phase = Phase::Read;
    std::size_t m_next = 0; // the next coin of CoinList, or of m_met
    std::vector<Tracked> m_tracked;
    std::vector<tCoinInfo *> m_met; // the tracked coins in the walk's order
    TrackWalk m_walk;
};

bool IsInReportBin(const MainData &data, const tCoinInfo *coin);

// --- The texts of the questions and notices

// Track all, with U untracked and T tracked coins in the series (U above 0).
QString trackAllQuestion(qsizetype T, qsizetype U, const Translator &tr);
// Untrack all, with T tracked coins (T above 0).
QString untrackAllQuestion(qsizetype T, const Translator &tr);
// A coins put into the bin, B tracked coins there already.
QString trackToBinNotice(qsizetype A, qsizetype B, const Translator &tr);
// C coins listed.
QString trackToClipboardNotice(qsizetype C, const Translator &tr);
// The notice when a command finds nothing to do.
QString trackNothingNotice(int command, const Translator &tr);
QString noTrackedCoinsNotice(const Translator &tr);

// --- The clipboard list

// The list's order within a series: the latest year first, then by mint, then by variety, each
// from the greatest down (texts compared by their character codes). Coins of different series
// never go before one another, so each series keeps its place.
bool TrackedCoinBefore(const tCoinInfo &s, const tCoinInfo &p);

// Sorts the collected coins by binary insertion with TrackedCoinBefore. While every series number
// stays in one run of the list, that comes to a stable sort of each run, which is what is done;
// a number that recurs in a later run (two nodes of one series) gets the insertion itself.
void sortTrackedCoins(QList<TrackedCoin> &coins);
// The binary insertion itself, whatever the list.
void insertionSortTrackedCoins(QList<TrackedCoin> &coins);

// The text: each series' name before its first coin, a line holding one carriage return before
// every name but the first, each coin as five blanks and its year, mint and variety; lines
// joined by CR LF, without a final line break.
QString trackedCoinsText(const QList<TrackedCoin> &coins);

// The clipboard list of the tracked coins of `node`'s subtree, made in steps so a large
// collection can be listed in turns of the event loop: the coins that WalkTrackedCoins would
// collect, sorted by sortTrackedCoins, written as trackedCoinsText writes them.
struct TrackedSortKey;

class TrackedListWriter
{
public:
    // The collection must not change until the writer is done or dropped.
    TrackedListWriter(const MainData &data, SeriesNode &node);
    ~TrackedListWriter();

    // Works until the deadline passes (after at least one step); true once the text is ready.
    bool writeUntil(const QDeadlineTimer &deadline);
    int percentDone() const;
    // The coins listed (known once the text is ready).
    qsizetype count() const { return m_coins.size(); }
    QString takeText();

private:
    enum class Phase { Scan, Sort, Write, Done };
    const MainData &m_data;
    SeriesNode &m_node;
    Phase m_phase = Phase::Scan;
    qsizetype m_next = 0; // the next coin of CoinList, run or listed coin
    QSet<qint32> m_types; // the series numbers of the subtree
    QHash<qint32, QList<tCoinInfo *>> m_tracked; // by series number, in CoinList order
    QList<TrackedCoin> m_coins;
    QList<std::pair<qsizetype, qsizetype>> m_runs;
    std::vector<TrackedSortKey> m_keys;
    QString m_text;
    bool m_firstLine = true;
    qint32 m_series = 0;
};

// --- Find next tracked coin

struct FoundTrackedCoin {
    SeriesNode *node = nullptr;
    tCoinInfo *coin = nullptr;
};

// The nodes in pre-order from `selected` on, wrapping round, and `selected` a second time; in
// each the first tracked coin of its series in CoinList order. On the first visit of `selected`
// the scan starts after `current` (the coin shown, when there is one), on the second at its
// start. Nothing found: both nullptr.
FoundTrackedCoin findNextTrackedCoin(const MainData &data, SeriesNode *selected, const tCoinInfo *current);
