// Turns a template and its pipelines into pages in two passes: the first lays every band out
// to learn the page count and the totals shown ahead of their records, the second builds the
// drawing items. Every record is read from the pipelines once, before the first pass, so
// nothing is asked of them after generation.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class ReportPipeline;
struct GeneratedReport;
struct ReportTemplate;

struct GenerationOptions {
    std::function<ReportPipeline *(const QString &userName)> pipeline;
    std::function<void(int pageNumber)> pageStarted; // 1-based, while building
    std::function<bool()> stopRequested;             // looked at after each page
    QDateTime printMoment;                           // for the print date and time
    int maxRecords = 10'000'000;
};

bool generateReport(const ReportTemplate &report, const GenerationOptions &options,
                    GeneratedReport &out, QString &error);
