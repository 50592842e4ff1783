// Turns a template and its pipelines into pages in two passes. The first pass reads every
// record once for what decides the layout and for the totals shown ahead of or after their
// records, and learns the page count; it runs a slice of records at a time, so a window stays
// responsive while it reads a large collection. The second pass makes a page when it is asked
// for, reading that page's records again through the pipeline's bookmarks: no page is made
// before it is wanted and none is kept longer than its user needs it.
#pragma once

#include "platform/report/report_pages.h"
#include "platform/report/report_template.h"
#include "platform/report/report_value.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <limits>
#include <vector>

class ReportPipeline;

struct GenerationOptions {
    std::function<ReportPipeline *(const QString &userName)> pipeline;
    std::function<void(int pageNumber)> pageStarted; // generateReport: 1-based, while building
    std::function<bool()> stopRequested;             // generateReport: looked at after each page
    QDateTime printMoment;                           // for the print date and time
    int maxRecords = 10'000'000;
};

// A running total of one calculation over the values it is given.
struct ReportAggregate {
    qint64 count = 0;
    qint64 numbers = 0;
    double sum = 0;
    Currency moneySum;
    qint64 integerSum = 0;
    bool allMoney = true;
    bool allInteger = true;
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    ReportValue minimumValue, maximumValue;

    void add(const ReportValue &v);
    ReportValue result(CalcFunction function) const;
};

class ReportRun
{
public:
    ReportRun(ReportTemplate report, GenerationOptions options);
    ~ReportRun();
    ReportRun(const ReportRun &) = delete;
    ReportRun &operator=(const ReportRun &) = delete;

    // Finds the pipelines and reads the one record the other pipelines show; false with the
    // reason when a pipeline the template names is not there.
    bool start(QString &error);
    // The first pass over up to `records` more records; true once every record is laid out.
    bool layOut(int records);
    bool laidOut() const { return m_laidOut; }
    int recordsRead() const { return m_recordCount; }
    // The pages laid out so far; the page count once laid out.
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // The report's name, page and styles; its pages are made one at a time below.
    const GeneratedReport &report() const { return m_out; }
    // The second pass for one page (counted from 0), read afresh from the pipelines.
    GeneratedPage makePage(int index);
    // The same, the last few pages asked for kept, as a viewer pages back and forth. The page
    // stays valid until the next call.
    const GeneratedPage &page(int index);

private:
    struct Column {
        QString field;
        bool picture = false;
    };
    // What the engine knows of each template object, by band and object.
    struct ObjectInfo {
        int column = -1; // main pipeline column, -1 for none
        int style = 0;
        bool main = true;
        QString otherKey; // the value of another pipeline's record
    };
    struct Instance {
        qint32 record = -1;
        qint16 band = 0;
        float top = 0;
        float height = 0;
    };
    struct PageStart {
        int instance = 0; // the first band instance of the page
        int record = -1;  // the first record the page shows, -1 for none
        int bookmark = -1;
    };
    struct Variable {
        const ReportObject *object = nullptr;
        int column = -1;
        bool main = true;
        QString otherKey;
    };

    ReportTemplate m_report;
    GenerationOptions m_options;
    GeneratedReport m_out;
    ReportPipeline *m_main = nullptr;
    bool m_started = false;
    bool m_opened = false;
    bool m_laidOut = false;

    std::vector<Column> m_columns;
    QHash<QString, int> m_columnOfField;
    std::vector<std::vector<ObjectInfo>> m_objects; // [band][object]
    std::vector<int> m_groupColumn;
    std::vector<int> m_layoutColumns;  // read in the first pass
    std::vector<int> m_displayColumns; // read when a page is made
    QHash<QString, ReportValue> m_otherValues;
    std::vector<int> m_groupHeaderBand, m_groupFooterBand;
    int m_titleBand = -1, m_pageHeaderBand = -1, m_detailBand = -1, m_summaryBand = -1, m_pageFooterBand = -1;

    // First pass.
    int m_recordCount = 0;
    std::vector<ReportValue> m_row, m_previousRow;
    int m_bookmark = -1, m_previousBookmark = -1;
    double m_y = 0;
    bool m_pageEmpty = true;
    std::vector<Instance> m_instances;
    std::vector<PageStart> m_pages;
    std::vector<std::vector<int>> m_groupOf; // [group][record]: the group's ordinal
    // Group and report totals of the calculations, by band and object.
    struct Total {
        int band = 0, object = 0;
        ReportAggregate running;
        std::vector<ReportValue> groupResults; // group scope: one per group ordinal
        ReportValue result;                    // report scope
        bool group = false;
    };
    std::vector<Total> m_totals;
    QHash<const ReportObject *, int> m_totalOf;
    std::vector<Variable> m_variables;
    std::vector<ReportAggregate> m_running;                   // the variables, first pass
    std::vector<std::vector<ReportAggregate>> m_pageRunning;  // the variables as each page starts

    std::deque<std::pair<int, GeneratedPage>> m_recentPages;

    int addColumn(const QString &field, bool picture);
    void readRow(const std::vector<int> &columns, std::vector<ReportValue> &row);
    bool groupStarts(int group, int record) const;
    ReportValue valueFor(int band, int object, const std::vector<ReportValue> *row) const;
    double instanceHeight(int band, const std::vector<ReportValue> *row) const;
    void place(int band, int record, const std::vector<ReportValue> *row);
    void followVariables(const Instance &instance, const std::vector<ReportValue> *row);
    void closeGroups(int fromGroup);
    void finishLayout();
    ReportValue calcValue(int band, int object, int record, const std::vector<int> &pageRecords,
                          const std::vector<std::vector<ReportValue>> &rows, int firstRecord) const;
    QString systemText(const ReportObject &o, int page) const;
};

// The whole report in memory at once, for small reports and tests: every page made, the
// pipelines asked nothing afterwards.
bool generateReport(const ReportTemplate &report, const GenerationOptions &options,
                    GeneratedReport &out, QString &error);
