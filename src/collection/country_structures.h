// Country structure files (".QVC" in the program folder's "Countries"): their headers fill
// CountryList at start-up, their series records are merged into the series tree.
#pragma once

#include "collection/file_notice.h"
#include "collection/main_data.h"

#include <QByteArrayView>
#include <QHash>

#include <functional>
#include <vector>

// Codes that stand for every structure of a kind instead of one country number.
constexpr qint32 kAllCoinStructures = 9999;
constexpr qint32 kAllCoinStructuresToo = 9997;
constexpr qint32 kAllPaperStructures = 9998;

// Which structures of a country number LoadStructureFile takes.
enum StructureKind : int { AnyStructure = 0, CoinStructure = 1, PaperStructure = 2 };

// The folder of the structure files in the program folder.
QString countriesFolder();

// Reads the header of every structure file in `folder` into a new CountryList, which replaces
// the one in `data`. A file whose header cannot be read is skipped and reported.
FileNotices LoadCountryList(MainData &data, const QString &folder);

// The header of one structure file. False with a reason (and where) when it cannot be read.
bool readCountryHeader(QByteArrayView bytes, tCountryInfo &country, QString *error);
// The series records of one structure file, up to its end marker.
bool readStructureRecords(QByteArrayView bytes, std::vector<tloadinfo> &records, QString *error);

// Texts and progress of a merge that the window provides in the user's language.
struct StructureTexts {
    QString rootName = QStringLiteral("Entire Collection");
    // Told the name of each series about to be merged directly below the root.
    std::function<void(const QString &seriesName)> adding;
};

// One run of merging structures into the tree, with its working lists.
class StructureMerge
{
public:
    StructureMerge(MainData &data, bool countOnly, StructureTexts texts = {});

    // Merges the records of the first CountryList entry with that number and kind. A file that
    // cannot be opened or read is reported and merges nothing.
    void LoadStructureFile(qint32 country, int kind);
    // Merges one record and returns the new node, or nullptr when none was made.
    SeriesNode *AddStructureNode(const tloadinfo &record);

    int count() const { return m_count; }
    // The node of the last record merged directly below the root, new or already present.
    SeriesNode *lastRootChild() const { return m_lastRootChild; }
    const FileNotices &notices() const { return m_notices; }

private:
    void enterSeries(qint32 number, SeriesNode *node);

    MainData &m_data;
    bool m_countOnly;
    StructureTexts m_texts;
    std::vector<tBlankInfo> m_blank;      // every series of the tree and of this run
    QHash<qint32, std::size_t> m_blankAt; // series number -> its first entry in m_blank
    int m_count = 0;
    SeriesNode *m_lastRootChild = nullptr;
    FileNotices m_notices;
};

struct StructureMergeResult {
    int count = 0;                  // series records met
    SeriesNode *lastNode = nullptr; // the last record merged directly below the root
    FileNotices notices;
};

// Merges the structures of one country, of every coin structure (9997, 9999) or of every
// bank-note structure (9998) into the tree. With `countOnly` nothing changes; the records
// are only counted.
StructureMergeResult LoadDefaultStructures(MainData &data, qint32 country, bool countOnly,
                                           const StructureTexts &texts = {});
