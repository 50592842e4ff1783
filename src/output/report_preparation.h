// Turning the chosen report entry into the records its pipelines walk: coins collected, sorted
// and merged, price entries filtered and combined, series chosen; placeholder, merged and
// combined records owned by the collection's FakeList for one preparation. Also what the
// preview shows when there is nothing to generate, and the black-and-white layout.
#pragma once

#include "catalogue/coin_list.h" // Translator
#include "collection/records.h"
#include "output/report_list.h"

#include <QString>

#include <functional>

class MainData;
class SeriesNode;
struct ReportTemplate;

// The placeholder a combined price entry shows for any mint, variety or grade modifier.
inline const QString kAnyPlaceholder = QStringLiteral("/any\\");

// The window's facts a preparation reads.
struct ReportSource {
    const SeriesNode *selectedSeries = nullptr;
    bool binOnly = false; // "Include only the coins in the report bin in any reports"
    int gridRow = -1;     // the coin grid's current row; the first coin is row 1
    QString templateFileName; // full path of the loaded template
    qint32 today = 0;         // day number, for the placeholders' purchase date
};

// Asked between the steps of a long preparation, where the window may handle its events. False
// stops the preparation at once: what it made so far stays for the caller to clear, and
// nothing more of the collection is read (it may be gone).
using PreparationTurn = std::function<bool()>;

// Step by step; each works on data.ReportList and owns what it makes in data.FakeList and
// data.FakePriceList.
// False when `turn` stopped it.
bool CollectReportCoins(MainData &data, const tReportInfo &info, const SeriesNode *node, qint32 today,
                        const PreparationTurn &turn = {});
// Sorted by the entry's keys, ties in collected order; with MergeSearch each run of records
// equal on every key becomes one (the first one's fields, the four counts summed).
bool SortReportCoins(MainData &data, const tReportInfo &info, const PreparationTurn &turn = {});
void CollectReportPrices(MainData &data, const tReportInfo &info, const SeriesNode *node, int heldFilter, int kindFilter);
void CombineReportPrices(MainData &data, const tReportInfo &info);
void CollectReportFolders(MainData &data, const tReportInfo &info, const SeriesNode *node, int restriction,
                          const QString &templateFileName);

// -1, 0 or 1 as coin a sorts before, with or after coin b on one key code; `ended` is set for a
// code that ends the key list. Key 255 reads the run-time tag.
int compareReportCoins(const tCoinInfo &a, const tCoinInfo &b, qint32 key, bool &ended);

// Two mintages added as stored (a negative one counts ten-millions), without overflow.
qint32 addMintages(qint32 a, qint32 b);
// The pieces a stored mintage stands for.
qint64 mintagePieces(qint32 stored);

// Empties ReportList and frees every record made for the last report.
void clearReportRecords(MainData &data);

// Collects the records of a template entry by its pipeline. True when the records are the
// report bin's coins (the page says so). A coin report of many records turns between its
// steps (see PreparationTurn).
bool collectReportRecords(MainData &data, const tReportInfo &info, const ReportSource &source,
                          const PreparationTurn &turn = {});

// What the preview tab shows once the records are collected.
enum class PreviewOutcome { TextFile, Blank, Generate };
PreviewOutcome previewOutcome(const tReportInfo &info, const QString &textFileName, qsizetype recordCount);

// The preview tab's message: for a comma-delimited report (`textFile`) or a blank one. Lines
// are separated by single carriage returns.
QString previewMessage(bool textFile, const QString &textFileName, const Translator &translate);

// Every object of every band in black on white.
void recolourBlackAndWhite(ReportTemplate &report);
