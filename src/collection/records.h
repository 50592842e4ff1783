// The in-memory records of a collection and of the reference data loaded beside it.
// Plain data: every record is created empty and has exactly one owner.
#pragma once

#include "foundation/currency.h"
#include "foundation/record_pool.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <variant>

class SeriesNode;
class QObject;
struct tPriceInfo;

// Grades run from -1 (none) to 33; arrays indexed by grade hold 34 entries.
constexpr int kGradeCount = 34;

struct tCoinInfo {
    // The numbers and marks first, then the user-field text and the keys of the coin's price
    // entry: a search or a valuation over a large collection reads these for every coin, and
    // kept together they take two or three cache lines of the record rather than six.
    qint32 CoinType = 0;
    qint32 Year = 0;
    qint32 Grade = 0;
    qint32 Have = 0;
    qint32 Need = 0;
    qint32 Sell = 0;
    qint32 Sold = 0;
    qint32 Purchased = 0; // day number
    Currency PurchasePrice;
    Currency SellPrice;
    bool BuyLock = false;
    bool SellLock = false;
    bool MintError = false;
    bool User1 = false; // tracked
    qint32 Inventory = 0;
    QString UDFstring; // comma text, one item per user-defined field
    QString Mint;
    QString Variety; // as shown, never packed
    QString GM;
    QString Gradedby;
    QString Stored;
    Currency TempValue; // run time
    QString Notes;
    QString Obverse;
    QString Reverse;
    QString Receipt;
    QString OtherImages; // comma text of path and label pairs
    QString Comment;
    SeriesNode *Folder = nullptr;    // run time
    bool selected = false;           // run time
    tPriceInfo *PriceInfo = nullptr; // run time
    qint32 tag = 0;                  // run time
};

struct tPriceInfo {
    qint32 CoinType = 0;
    qint32 Year = 0;
    QString Mint;
    qint32 Mintage = 0; // above one billion: a negative count of ten-millions
    qint32 ProofMintage = 0;
    bool Included = false;
    bool ProofIncluded = false;
    QString Variety; // packed
    QString GM;
    QString Catalog;
    quint8 Metal = 0; // 1 to 43, 0 for none
    float Content = 0; // troy ounces
    float Weight = 0;  // grams
    std::array<Currency, kGradeCount> Value{}; // negative: a value code
    std::array<qint32, kGradeCount> NGCpop{};
    bool UniqueType = false;
    qint32 tag = 0; // run time

    // Price lists are kept by the hundred thousand entries and read at random: see RecordPool.
    static void *operator new(std::size_t size) { return allocateRecord<tPriceInfo>(size); }
    static void operator delete(void *block, std::size_t size) noexcept { releaseRecord<tPriceInfo>(block, size); }
    static void *operator new(std::size_t, void *place) noexcept { return place; } // records held by value
};

struct tnodeinfo {
    qint32 CoinType = 0;
    qint32 FaceValue = 0;
    QString Obverse;
    QString Reverse;
    QString Bio;
    bool Favorite = false;
    quint8 CoinShape = 0;
    quint8 CoinSubShape = 0;
    float Measure1 = 0;
    float Measure2 = 0;
    qint32 Themes = 0;
    qint32 EntryCount = 0; // run time
    quint8 GradeScale = 0;
};

// One series record while a collection file is read.
struct tloadinfo {
    qint32 CoinType = 0;
    qint32 FaceValue = 0;
    QString text;
    qint32 ParentFolder = 0;
    QString Obverse;
    QString Reverse;
    QString Bio;
    bool Favorite = false;
    quint8 CoinShape = 0;
    quint8 CoinSubShape = 0;
    float Measure1 = 0;
    float Measure2 = 0;
    qint32 Themes = 0;
    qint32 GradeScale = 0;
};

struct tBlankInfo {
    qint32 CoinType = 0;
    SeriesNode *Node = nullptr;
};

struct tCountryInfo {
    QString Name;
    QString Description;
    qint32 CountryID = 0;
    qint32 Continent = 0; // 1 to 8
    bool IsPaper = false;
    QString Path;
    QImage Glyph;
    quint8 UpdateStatus = 0;
};

struct tUDFfield {
    qint32 ID = 0;
    qint32 FieldType = 0; // 0 to 11
    QString FieldLabel;
    qint32 Length = 0;
    QString Options; // comma text of pick-list items
    quint8 BitByte = 0;
    QObject *Control = nullptr; // run time: its editor, owned by the window
};

struct tColOrderInfo {
    qint32 ColIndex = 0;
    qint32 Width = 0;
};

struct tEbook {
    QString FileName;    // the index file: the PDF's path with the extension ".eBook"
    QString PdfFileName; // the PDF itself, as found (its extension in its own letter case)
    bool Modified = false;
    quint8 Status = 0;
    QList<qint32> SeriesNumbers;
    QList<qint32> PageNumbers;
    qint32 Tag = 0;
};

struct tUndoCoinInfo {
    // Edit: a copy owned here; new coin: the live coin; delete: the removed coin, owned here.
    tCoinInfo *CoinInfo = nullptr;
    std::unique_ptr<tCoinInfo> ownedCoin;
    tCoinInfo *OrgCoin = nullptr;
    QObject *ChangedField = nullptr;
};

struct tUndoPriceInfo {
    qint32 CoinType = 0;
    SeriesNode *Folder = nullptr;
    tPriceInfo *SourcePriceInfo = nullptr;
    std::unique_ptr<tPriceInfo> DestPriceInfo;
    qint32 TopRow = 0;
    qint32 LeftCol = 0;
    qint32 Column = 0;
    qint32 Row = 0;
};

struct tReportUDFfield {
    qint32 FieldType = 0; // 0 string, 1 Boolean, 2 double, 3 date, 4 integer
    QString FieldLabel;
    QString FieldName;
    QObject *FieldObject = nullptr;
};

// A record of the report being produced: a coin, a price entry or a series.
using ReportRecord = std::variant<tCoinInfo *, tPriceInfo *, SeriesNode *>;

// A grade title offered for the current series, with its grade index.
struct GradeItem {
    QString title;
    qint32 grade = 0;
};
