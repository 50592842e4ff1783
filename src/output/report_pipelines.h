// The four data pipelines the report engine reads the collection through, their shared cursor
// and the answers of the General and Coins pipelines. Everything a field needs comes through
// one report context, so each field is answered without a window.
#pragma once

#include "catalogue/coin_list.h" // Translator
#include "collection/main_data.h" // CollectionListener
#include "collection/records.h"
#include "output/average_grades.h"
#include "platform/report/report_pipeline.h"

#include <QHash>
#include <QImage>

#include <array>
#include <functional>
#include <memory>

class MainData;
class SeriesNode;
struct tCoinInfo;
struct tPriceInfo;
struct tReportUDFfield;
struct SeriesRecordIndex;
struct PriceRecordFacts;
struct FolderRecordFacts;

// What the handlers read: the collection's lists, and the window's facts read once when the
// report is prepared.
struct ReportContext {
    const MainData *data = nullptr; // ReportList, CoinList, PriceList, UDFlist, ReportUDFList, ...
    Translator translate;
    bool binHasCoins = false;
    bool binOnly = false; // "Include only the coins in the report bin in any reports"
    const SeriesNode *selectedSeries = nullptr;
    QString reportName; // the text of the report list
    bool colorCheck = true;
    // Reads a picture file; a null image when it cannot be read. Unset: the program's picture readers.
    std::function<QImage(const QString &path)> loadImage;
};

// The code of a requested field: the digits after the first "_" (from the start when there is
// none), at most `width` characters, leading blanks skipped; 0 without digits.
int reportFieldCode(const QString &fieldName, int width);
// The same reading of a number: leading blanks skipped, the digits up to the first other
// character; 0 without digits.
int leadingNumber(QStringView text);

// A user field's report type code as the engine's type; an unknown code is a string.
ReportFieldType UDFTypeToReportType(qint32 reportTypeCode);

class ReportPipelines : private CollectionListener
{
public:
    ReportPipelines();
    ~ReportPipelines();
    ReportPipelines(const ReportPipelines &) = delete;
    ReportPipelines &operator=(const ReportPipelines &) = delete;

    // The collection whose changes the pipelines hear of (nullptr: none). When series, coins
    // or price entries are about to leave it, or it is replaced, the context and every lookup
    // are dropped: until the next prepare the pipelines answer as for an empty report.
    void watch(MainData *data);

    ReportPipeline General{QStringLiteral("General")};
    ReportPipeline Coins{QStringLiteral("Coins")};
    ReportPipeline Prices{QStringLiteral("Prices")};
    ReportPipeline Folders{QStringLiteral("Folders")};

    int ReportPointer = 0;
    int MainPointer = 0;
    int OldPointer = -1;

    // Takes the context for the next report; the lookups and averages of the last one are dropped.
    void prepare(ReportContext context);
    // Drops the context and every lookup, as a change of the collection does.
    void forget();
    const ReportContext &context() const { return m_context; }
    ReportPipeline *pipelineByName(const QString &userName);

    // Navigation of the Coins, Prices and Folders pipelines over ReportList.
    bool JITdataCheckBOF() const;
    bool JITdataCheckEOF() const;
    bool JITdataGetActive() const { return true; }
    int JITdataGetBookmark() const { return ReportPointer; }
    void JITdataGotoBookmark(int bookmark) { ReportPointer = bookmark; }
    void JITdataGotoFirstRecord();
    void JITdataGotoLastRecord();
    void JITdataTraverseBy(int increment) { ReportPointer += increment; }
    // The General pipeline's one record.
    bool JITMainCheckBOF() const { return MainPointer < 1; }
    bool JITMainCheckEOF() const { return MainPointer > 0; }
    void JITMainGotoFirstRecord() { MainPointer = 0; }
    void JITMainTraverseBy(int increment) { MainPointer += increment; }

    ReportValue JITMainGetFieldValue(const QString &fieldName) const;
    ReportValue JITdataGetFieldValue(const QString &fieldName) const;
    QImage JITdataGetFieldAsPicture(const QString &fieldName);
    ReportValue JITPricesGetFieldValue(const QString &fieldName);
    QImage JITPricesGetFieldAsPicture(const QString &fieldName);
    ReportValue JITFoldersGetFieldValue(const QString &fieldName);
    QImage JITFoldersGetFieldAsPicture(const QString &fieldName);

    // Held counts per grade of the Prices record at OldPointer.
    std::array<qint64, kGradeCount> HaveArray{};

    // The shared picture every picture field is delivered in. `kind` 0 obverse, 1 reverse,
    // 2 receipt; from the series: the last node in tree order with that series number.
    const QImage &LoadReportPicture(qint32 seriesNumber, bool fromSeries, const tCoinInfo *coin, int kind);

    // Takes the report fields of the user fields out of the Coins pipeline, last first, and
    // empties the list.
    void RemoveReportUDFFields(std::vector<std::unique_ptr<tReportUDFfield>> &ReportUDFList);

private:
    void collectionAboutToBeReplaced() override { forget(); }
    void collectionReplaced() override {}
    void recordsAboutToBeRemoved() override { forget(); }
    void dropLookups();

    // The record at ReportPointer when it is of the kind; a record of another kind is answered
    // as no record: nothing is reinterpreted.
    const tCoinInfo *currentCoin() const;
    const tPriceInfo *currentEntry() const;
    const SeriesNode *currentNode() const;
    ReportValue priceField(const tPriceInfo &entry, int code);
    ReportValue folderField(const SeriesNode &node, int code);
    const SeriesRecordIndex &recordIndex() const;
    const SeriesNode *FindSeriesNode(qint32 coinType) const;
    ReportValue coinField(const tCoinInfo &coin, int code) const;
    ReportValue userField(const tCoinInfo &coin, const QString &fieldName) const;
    ReportValue population(const tCoinInfo &coin, int code) const;
    QString LoadedPriceListCountries() const;
    // Lookups built on first use for one report.
    void buildTreeIndex() const;
    const SeriesNode *lastSeriesNode(qint32 coinType) const;
    int absoluteIndex(const SeriesNode *node) const;
    const std::array<qint64, kGradeCount> *seriesPopulation(qint32 coinType) const;
    // Each series' averages and each stored path made full once per report: the collection
    // does not change while a report is made.
    double averageGrade(qint32 coinType, bool proof, bool top) const;
    QString fullSeriesPath(const QString &path) const;

    MainData *m_watched = nullptr;
    ReportContext m_context;
    mutable AverageGradeCache m_averages;
    mutable QHash<qint64, double> m_averageBySeries;
    mutable QHash<QString, QString> m_fullPaths;
    QImage ReportImage;
    mutable bool m_treeIndexed = false;
    mutable QHash<qint32, const SeriesNode *> m_lastNodeBySeries;
    mutable QHash<const SeriesNode *, int> m_treePosition;
    mutable bool m_populationIndexed = false;
    mutable QHash<qint32, std::array<qint64, kGradeCount>> m_populationBySeries;
    // Coins, entries and the tree indexed once per report, and the answers of the current
    // Prices and Folders record: nothing changes while a report is made.
    mutable std::shared_ptr<SeriesRecordIndex> m_recordIndex;
    std::shared_ptr<PriceRecordFacts> m_priceFacts;
    std::shared_ptr<FolderRecordFacts> m_folderFacts;
};

// The fields the General (11) and Coins (149) pipelines declare, in the designer's order.
void declareGeneralFields(ReportPipeline &pipeline);
void declareCoinsFields(ReportPipeline &pipeline);
// The fields of the Prices (142) and Folders (88) pipelines, in the designer's order.
void declarePricesFields(ReportPipeline &pipeline);
void declareFoldersFields(ReportPipeline &pipeline);
