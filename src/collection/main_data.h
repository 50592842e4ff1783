// Every list and collection-wide value of the program, without widgets: the collection's
// coins and series tree, the loaded price lists, the reference lists and the undo lists.
#pragma once

#include "collection/price_index.h"
#include "collection/records.h"
#include "collection/report_bin_list.h"
#include "collection/series_numbers.h"
#include "collection/series_tree.h"

#include <QSet>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

constexpr int kPriceListCount = 501; // price-list indexes 0 to 500
constexpr int kThemeCount = 30;
constexpr int kMetalCount = 43;       // metal codes 1 to 43
constexpr int kGradeTitleLength = 10; // grade titles are cut to this many characters
constexpr int kColumnCount = 22;      // coin grid positions
constexpr int kCoinUndoLimit = 100;   // coin undo records kept, the newest
constexpr qint32 kLastItemNumber = 99999999; // past it, item numbers are reused

// Grade titles by kind (0 coins, 1 bank notes), scale (0 built in, 1 to 3 the user's) and
// grade -1 to 33, stored at grade + 1.
using GradeTitleTable = std::array<std::array<std::array<QString, kGradeCount + 1>, 4>, 2>;

// Built-in titles by kind and grade -1 to 33 (at grade + 1).
const std::array<std::array<QString, kGradeCount + 1>, 2> &DefaultGradeTitles();
// Metal names by code 1 to 43 (index 0 is the empty "none").
const std::array<QString, kMetalCount + 1> &MetalNames();

// Told when the series tree and the coins are about to be freed or replaced, and when the
// new ones are in place. Views over the collection let go of every node and coin on the
// first call and show nothing until the second. Also told, before it happens, that some
// series, coins or price entries are about to leave the collection: whoever keeps lookups
// into the collection drops them then.
class CollectionListener
{
public:
    virtual void collectionAboutToBeReplaced() = 0;
    virtual void collectionReplaced() = 0;
    virtual void recordsAboutToBeRemoved() {}

protected:
    ~CollectionListener() = default;
};

// The records of a collection that was emptied or replaced, which nothing points at any more.
// Freeing a million coins takes a noticeable while, so a window frees them a part at a time.
struct RetiredRecords {
    SeriesTree tree;
    std::vector<std::unique_ptr<tCoinInfo>> coins;

    // Frees up to `count` coins, the newest first, and the series with the last of them;
    // true once everything is freed.
    bool freeSome(std::size_t count);
};

class MainData
{
public:
    MainData();
    ~MainData();
    MainData(const MainData &) = delete;
    MainData &operator=(const MainData &) = delete;

    // The collection.
    SeriesTree Tree;
    std::vector<std::unique_ptr<tCoinInfo>> CoinList;
    QList<tCoinInfo *> CurrCoinList;

    // Price lists: every loaded entry, and the entries of the selected series.
    std::vector<std::unique_ptr<tPriceInfo>> PriceList;
    QList<tPriceInfo *> CurrPriceList;

    // The report bin: changed only through its operations (catalogue/report_bin.h).
    ReportBinList BinList;
    QList<ReportRecord> ReportList;
    std::vector<std::unique_ptr<tCoinInfo>> FakeList;       // placeholder and merged coins
    std::vector<std::unique_ptr<tPriceInfo>> FakePriceList; // combined price entries
    QList<SeriesNode *> FavoriteList;
    // The special series the jumps and pictures of the Display menu go to; nullptr when the
    // tree has none. Found after each load and cleared when their series is deleted.
    SeriesNode *QuarterNode = nullptr;     // 345
    SeriesNode *DollarNode = nullptr;      // 356
    SeriesNode *ATBNode = nullptr;         // 375
    SeriesNode *ATBFiveOzNode = nullptr;   // 377
    SeriesNode *QuarterFDCNode = nullptr;  // 379
    SeriesNode *DollarFDCNode = nullptr;   // 380
    std::vector<tColOrderInfo> ColOrderList;
    std::vector<std::unique_ptr<tUDFfield>> UDFlist;
    std::vector<std::unique_ptr<tCountryInfo>> CountryList;
    std::vector<std::unique_ptr<tEbook>> eLibrary;
    std::vector<std::unique_ptr<tUndoCoinInfo>> UndoCoinList; // the newest last
    bool UndoCoinInProgress = false; // an undo runs: no coin undo record is pushed
    std::vector<std::unique_ptr<tUndoPriceInfo>> UndoPriceList;
    tPriceInfo UndoPriceObject;          // the copy of the entry under the price editor
    tPriceInfo *UndoPriceEntry = nullptr; // the entry UndoPriceObject copies; nullptr when none
    std::vector<std::unique_ptr<tReportUDFfield>> ReportUDFList;
    QStringList DeletePictureList;
    QList<GradeItem> CurrGradeList;
    QStringList SearchEbookHistory; // this run's eBook searches, the most recent first

    // The eBook library's run-time state: books are numbered from 1 in eLibrary, 0 is none.
    qint32 CurrentlyActiveBook = 0; // the book in the viewer
    qint32 IndicateEBook = 0;       // the book whose indexed series the tree marks
    qint32 EbookScrollPos = 0;      // the setup dialog's scroll position
    QString SearchEbooktext;
    bool SearchEbookBackwards = false;
    bool SearchEbookCase = false;

    // Collection-wide values.
    GradeTitleTable GradeTitles3D;
    std::array<QString, kThemeCount> ThemeNames;
    std::array<Currency, 4> MetalValues{}; // silver, gold, palladium, platinum per troy ounce
    double MetalValuesDate = 0;            // date-time value of when they were set
    bool DataModified = false;
    bool PricesModified = false;
    std::array<bool, kPriceListCount> PricesModifiedArray{};
    QString LastFileName;
    QString LastDir;
    qint32 MaxInventory = 0;
    qint32 CurrYear = 0;

    // Draws the numbers of the series the user makes; seeded at start-up.
    SeriesNumberGenerator SeriesNumbers;

    // Options the core needs (read from the settings at start-up).
    bool Alternate = true; // alternate series pictures in the tree

    // Empties the series tree and frees every coin, after clearing the lists that refer to them
    // (clearCollectionReferences). The listeners hear of it first, unless a replacement is
    // already under way.
    void ClearAllData();
    // Empties the collection as ClearAllData() does, but hands its records over instead of
    // freeing them: nothing points at them any more (see RetiredRecords).
    std::unique_ptr<RetiredRecords> retireAllData();

    void addCollectionListener(CollectionListener *listener);
    void removeCollectionListener(CollectionListener *listener);
    // Run by whatever takes series, coins or price entries out of the collection, before it
    // does: every listener hears of it.
    void recordsAboutToBeRemoved();

    // Brackets a change that frees or replaces the tree or the coins: the listeners hear
    // "about to be replaced" when the outermost one starts and "replaced" when it ends.
    class Replacement
    {
    public:
        explicit Replacement(MainData &data);
        ~Replacement();
        Replacement(const Replacement &) = delete;
        Replacement &operator=(const Replacement &) = delete;

    private:
        MainData &m_data;
    };
    // Drops every reference into the collection held by a referring list. Run right after the
    // collection was emptied or replaced, so nothing points at a freed coin or series.
    void clearCollectionReferences();

    // The six special-series references, for walking or clearing them together.
    std::array<SeriesNode **, 6> specialSeriesReferences();

    // Scale 0 of both kinds the built-in titles, the user scales empty.
    void resetGradeTitles();
    // The theme names of a new collection and of files older than themes.
    void SetDefaultThemes();

    // The item number for a coin being added: the highest given so far plus one; with
    // `ReuseItems`, or once that reaches kLastItemNumber, the lowest number that no coin and no
    // coin undo record holds among the blocks of 500 up to MaxInventory's (0 when none is free).
    qint32 AssignInventory(bool ReuseItems);
    // Drops the oldest coin undo records past kCoinUndoLimit with what they own: an edit's copy
    // or a deleted coin. A new-coin record owns nothing, so its coin stays in the collection.
    void TrimCoinUndo();
    // Run before coins or series are freed: drops every coin undo record whose coin or OrgCoin
    // is among `removedCoins` or lies in a series at or below one of `removedBranches`. A dropped
    // delete record frees its coin.
    void dropCoinUndoRecords(const QSet<const tCoinInfo *> &removedCoins,
                             const QList<const SeriesNode *> &removedBranches);

    // The owned coin behind a pointer, or nullptr.
    std::vector<std::unique_ptr<tCoinInfo>>::iterator findOwnedCoin(const tCoinInfo *coin);

    // Every change to PriceList but to what no lookup compares (amounts, mintages, catalogue
    // number, metal) must call this: entries added, removed or reordered, a series number,
    // year, mint, variety or grade modifier edited. The index of PriceList is then rebuilt on
    // its next use.
    void pricesChanged() { ++m_priceGeneration; }
    // The first entry of PriceList, in list order, with this series number, year and mint (as
    // mints compare: only A to Z ignore case) and `details` (see PriceIndex::Details) for which
    // `accept(const tPriceInfo &)` holds; nullptr when none. Found through the index;
    // `accept` must test the mint as well, as the index may offer entries of another mint.
    template <typename Accept>
    tPriceInfo *firstPriceEntry(qint32 coinType, qint32 year, const QString &mint, PriceIndex::Details details,
                                Accept &&accept) const
    {
        return m_priceIndex.first(PriceList, m_priceGeneration, coinType, year, mint, details, accept);
    }
    // Asks for what firstPriceEntry() of these keys will read at `step` (see PriceIndex::warm).
    void warmPriceEntry(PriceIndex::Step step, qint32 coinType, qint32 year, const QString &mint,
                        PriceIndex::Details details, std::size_t entryOffset) const
    {
        m_priceIndex.warm(step, PriceList, m_priceGeneration, coinType, year, mint, details, entryOffset);
    }
    // Frees the entries of PriceList for which `drop` holds, after taking them out of every
    // list, coin and undo record that refers to them.
    void dropPriceEntries(const std::function<bool(const tPriceInfo &)> &drop);
    // Takes the entries out of every list and coin that refers to them, without freeing them:
    // CurrPriceList, the coins' entries, the report's records and the price editor's snapshot.
    // Undo records are left to their owner.
    void forgetPriceEntries(const QSet<const tPriceInfo *> &entries);

private:
    std::vector<CollectionListener *> m_listeners;
    int m_replacementDepth = 0;
    quint64 m_priceGeneration = 0;
    mutable PriceIndex m_priceIndex; // a cache of PriceList, filled on demand
};

// A variety that reads as a date is kept in price entries as "\d/" and its day number.
QString PackVariety(const QString &InStr);
QString UnpackVariety(const QString &InStr);
// The size a stored variety must have to match `shown` as packedVarietyMatches() compares;
// -1 when `shown` may be a date, which a packed variety of another size unpacks to.
qsizetype storedVarietySize(QStringView shown);
// Whether two texts are equal without regard to case; texts of other lengths are not compared.
inline bool sameTextIgnoringCase(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
// Whether a packed variety, unpacked, equals `shown` without regard to case. A date is only
// formatted when `shown` is not empty, so the common case costs no formatting.
bool packedVarietyMatches(const QString &packed, const QString &shown);

// A stored path whose first character is "~" lies in the program folder.
QString fullpath(const QString &InPath);

// A grade title as kept: in the ANSI code page (a character it has no form for becomes "?"),
// cut to its first 10 characters there.
QString cutGradeTitle(const QString &title);
