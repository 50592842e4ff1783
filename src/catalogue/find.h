// Finding in the collection: a coin by its item number, and a text among the series names or
// the coins' descriptions, walking the tree in its order from the selected series round once.
#pragma once

#include "collection/records.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

class MainData;
class SeriesNode;

// Held for the length of a search. A search asked while another one runs is refused (messages
// pumped while the pages are rebuilt can bring one in), and the flag drops however the search
// that took it ends.
class SearchInProgressGuard
{
public:
    explicit SearchInProgressGuard(bool &SearchTextInProgress);
    ~SearchInProgressGuard();
    SearchInProgressGuard(const SearchInProgressGuard &) = delete;
    SearchInProgressGuard &operator=(const SearchInProgressGuard &) = delete;

    // Another search holds the flag: this one must not run.
    bool refused() const { return !m_held; }

private:
    bool &m_flag;
    bool m_held;
};

// The first coin of CoinList with item number N; nullptr when none. Item number 0 means the
// coin has none, so 0 finds nothing.
tCoinInfo *findCoinByItemNumber(const MainData &data, qint32 N);

// "Contains, ignoring case": a text matches when its upper-cased form under `locale` contains
// the search text upper-cased the same way. An empty search text matches nothing.
class UpperCaseMatcher
{
public:
    UpperCaseMatcher(const QString &searchText, const QLocale &locale);
    bool matches(QStringView text) const;
    const QString &upperSearchText() const { return m_upper; }

private:
    QLocale m_locale;
    QString m_upper;
    bool m_empty;
    // Where the locale upper-cases plain ASCII as a to z to A to Z and nothing else, an ASCII
    // text is compared without being upper-cased by the locale.
    bool m_plainAscii;
    // The upper-cased search text is ASCII without small letters: an ASCII text can hold it.
    bool m_asciiNeedle;
    // Other Latin-1 texts are upper-cased a character at a time from a table of the locale's
    // upper case of each, where the locale upper-cases a run of them just so. Made when first
    // needed: 0 not yet, 1 in use, -1 not usable for this locale.
    bool upperLatin1(QStringView text, QString &upper) const;
    mutable int m_latin1State = 0;
    mutable std::vector<QString> m_latin1Upper;
    mutable QString m_upperText; // reused for each text
};

// A coin's description for the text search: graded by, stored in, notes and comment.
bool coinDescriptionMatches(const UpperCaseMatcher &matcher, const tCoinInfo &coin);

enum TextFindType : int {
    FindSeriesNames = 0,
    FindCoinDescriptions = 1,
};

// "Empty price list" in any letter case: the search looks for a series without sub-series that
// has no loaded price entry, whatever the type.
bool isEmptyPriceListSearch(const QString &text);

struct TextFindRequest {
    QString text;
    int type = FindSeriesNames;
    // Start at the selected series (the dialog's search and every repeat), else at the root.
    bool fromSelection = false;
    const SeriesNode *selected = nullptr;
    // The coin on the grid's current row while the grid shows coins; the selected series'
    // coins after it are searched first, those up to it last.
    const tCoinInfo *shownCoin = nullptr;
    QLocale locale;
    // Told of every series the walk visits, in order.
    std::function<void(const SeriesNode *)> visited;
};

struct TextFindResult {
    SeriesNode *node = nullptr; // nullptr: nothing found
    tCoinInfo *coin = nullptr;  // the coin found by a description search
};

// The index in `nodes` (the tree in pre-order) where the walk starts. From the selection it is
// the selected series, or the one after it for names and for "Empty price list", which would
// otherwise find the selected series again on every repeat; past the last series, the root.
int textFindStart(const std::vector<SeriesNode *> &nodes, const TextFindRequest &request);

// The walk: from the start round the tree in pre-order back to the start, which is visited
// first and last; the first series or coin that matches ends it.
TextFindResult FindTextMatch(const MainData &data, const TextFindRequest &request);

// The same walk a piece at a time, so that a search through a large collection can show how far
// it has come and be stopped. Nothing may change the tree or the coins between two pieces.
class TextFinder
{
public:
    TextFinder(const MainData &data, TextFindRequest request);
    ~TextFinder();
    TextFinder(const TextFinder &) = delete;
    TextFinder &operator=(const TextFinder &) = delete;

    // Walks on until the deadline has passed (a piece is at least one series, or a few hundred
    // coins of a large one); true once the walk has ended, found or not.
    bool searchUntil(const QDeadlineTimer &deadline);
    bool finished() const { return m_finished; }
    const TextFindResult &result() const { return m_result; }
    // How far the walk has come, 0 to 100.
    int percentDone() const;

private:
    // Starts the series of this visit; true when the visit is over with it (names, "Empty price
    // list", or a match).
    bool beginVisit(SeriesNode *node);
    // The coins by series number, gathered a piece at a time before the walk; true once whole.
    bool groupCoinsUntil(const QDeadlineTimer &deadline);

    const MainData &m_data;
    TextFindRequest m_request;
    std::vector<SeriesNode *> m_nodes;
    int m_start = 0;
    int m_visit = 0; // visits made, 0 to the node count (the start is visited twice)
    bool m_emptyList = false;
    std::vector<qint32> m_priced; // series numbers with a price entry, sorted
    std::unique_ptr<UpperCaseMatcher> m_matcher;
    bool m_byDescription = false;
    QHash<qint32, QList<tCoinInfo *>> m_coins; // each series' coins in CoinList order
    std::size_t m_grouped = 0;                  // coins of CoinList gathered so far
    const QList<tCoinInfo *> *m_group = nullptr; // the coins of the series being searched
    qsizetype m_next = -1;                       // the next of them; -1 between series
    bool m_selectedVisited = false;
    bool m_finished = false;
    TextFindResult m_result;
};
