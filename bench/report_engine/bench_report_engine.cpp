// A synthetic Coins report of about 1,000 pages (50,000 records of a dozen fields, a group per
// series with subtotals, "page N of M"): both passes, the memory its pages hold, the time to
// show a page, and each export. Usage: bench_report_engine [PDF|HTML|RTF|XLSX]
#include "fake_pipeline.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_pages.h"
#include "sample_report.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRecords = 50'000;
// The series number is i / 37 + 1, so records 0 to 36 fall in series 1 and record 37 starts series
// 2; the 50,000 records give 49,999 / 37 + 1 = 1,352 series.
constexpr int kPerSeries = 37;

// Reads the Linux /proc/self/status file and takes the first space-separated token after the
// six-character "VmRSS:" prefix, which is the number without its unit; returns 0 when the file
// cannot be opened or has no such line, so the held figure then prints as 0.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Sorts its own copy and returns the element at size / 2, the upper middle for an even count (six
// values give the fourth smallest); v must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    static const char *grades[] = {"G-4", "VG-8", "F-12", "VF-20", "EF-40", "AU-50", "MS-60", "MS-63", "MS-65", "PR-65"};
    static const char *mints[] = {"", "D", "S", "O", "CC", "P", "W"};
    std::vector<FakePipeline::Row> rows;
    rows.reserve(kRecords);
    // Years cycle through 230 values from 1793, mints through seven entries (one empty), grades
    // through ten; Graded is PCGS for two records in three and Notes is set only when i is a
    // multiple of 5.
    for (int i = 0; i < kRecords; ++i) {
        rows.push_back({{QStringLiteral("Series"), QStringLiteral("Series %1 of the realm").arg(i / kPerSeries + 1)},
                        {QStringLiteral("Year"), qint64(1793 + i % 230)},
                        {QStringLiteral("Name"), QStringLiteral("%1-%2 coin %3").arg(1793 + i % 230).arg(QLatin1String(mints[i % 7])).arg(i)},
                        {QStringLiteral("Value"), Currency::fromRaw(qint64(i % 9973) * 1250)},
                        {QStringLiteral("Mint"), QString::fromLatin1(mints[i % 7])},
                        {QStringLiteral("Grade"), QString::fromLatin1(grades[i % 10])},
                        {QStringLiteral("Have"), qint64(i % 4)},
                        {QStringLiteral("Purchased"), ReportDay{40000 + i % 5000}},
                        {QStringLiteral("Price"), Currency::fromRaw(qint64(i % 777) * 10000)},
                        {QStringLiteral("Stored"), QStringLiteral("Album %1, page %2").arg(i % 41).arg(i % 17)},
                        {QStringLiteral("Graded"), i % 3 ? QStringLiteral("PCGS") : QStringLiteral("NGC")},
                        {QStringLiteral("Notes"), i % 5 ? QString() : QStringLiteral("Toned, from the estate sale")}});
    }
    ReportTemplate t = coinsTemplate(5);
    // bands[3] is the band whose objects are narrowed and widened into a dozen columns below.
    ReportBand &detail = t.bands[3];
    const QStringList more = {"Mint", "Grade", "Have", "Purchased", "Price", "Stored", "Graded", "Notes"};
    // The dozen fields side by side in a narrow type.
    for (ReportObject &o : detail.objects)
        o.font.pointSize = 7;
    detail.objects[1].width = 40;
    // The eight added columns start at 62 and step by their width of 11, so they sit at 62, 73,
    // ..., 139 and the last ends at 150.
    double left = 62;
    for (const QString &field : more) {
        detail.objects.push_back(textObject(ObjectKind::DBText, field, left, 0, 11, 4.5, field));
        detail.objects.back().font.pointSize = 7;
        left += 11;
    }
    // Object 2 is moved past the added columns, to 152 through 172, so it does not overlap them.
    detail.objects[2].left = 152;
    detail.objects[2].width = 20;

    FakePipeline coins(QStringLiteral("Coins"), {}, rows);
    GenerationOptions options;
    // The lambda returns the same pipeline for any name and captures coins by reference, so coins
    // must stay alive while generateReport runs.
    options.pipeline = [&coins](const QString &) { return &coins; };
    options.printMoment = QDateTime::currentDateTime();

    std::vector<double> passes;
    const long before = residentKilobytes();
    GeneratedReport report;
    long held = 0;
    // Only the first run's report is kept; the reports of later runs are destroyed at the end of
    // their iteration, and a failed generation ends the program with 1.
    for (int run = 0; run < 3; ++run) {
        GeneratedReport fresh;
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!generateReport(t, options, fresh, error)) {
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
            return 1;
        }
        passes.push_back(timer.nsecsElapsed() / 1e6);
        if (run == 0) {
            report = std::move(fresh);
            held = residentKilobytes() - before; // before later runs leave freed memory behind
        }
    }
    std::printf("pages: %d, records: %d\n", report.pageCount(), kRecords);
    std::printf("both passes: %.1f ms (median of 3)\n", median(passes));
    std::printf("pages held: about %.1f MB resident\n", held / 1024.0);

    // Showing a page: drawn at page width on a 1280-pixel-wide view, as the viewer does.
    QImage view(1280, 1656, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> shows;
    // Indexes past the end are clamped to the last page at the call below: on a five-page report,
    // 7 and 500 both show page 4.
    for (int p : {0, 1, report.pageCount() / 2, report.pageCount() - 1, 7, 500}) {
        QElapsedTimer timer;
        timer.start();
        // The clear, painting and end of the painter all fall inside the timed span.
        view.fill(Qt::white);
        QPainter painter(&view);
        // The scale is 1280 / 215.9, about 5.93 pixels per template unit, so a page 215.9 units
        // wide fills the 1280-pixel view.
        paintPage(painter, report, std::min(p, report.pageCount() - 1), 1280 / 215.9);
        painter.end();
        shows.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("page shown: %.1f ms (median of %zu)\n", median(shows), shows.size());

    QTemporaryDir dir;
    struct Export { const char *name; bool (*write)(const GeneratedReport &, const QString &, QString &); const char *file; };
    const Export exports[] = {
        {"PDF", ReportExport::writePdf, "bench.PDF"},
        {"HTML", ReportExport::writeHtml, "bench.HTM"},
        {"RTF", ReportExport::writeRtf, "bench.RTF"},
        {"XLSX", ReportExport::writeWorkbook, "bench.XLSX"},
    };
    // An export named on the command line runs alone.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const Export &e : exports) {
        // The match ignores case, so "pdf" selects PDF; a name that matches none runs no export
        // and the program still returns 0.
        if (!only.isEmpty() && only.compare(QLatin1String(e.name), Qt::CaseInsensitive) != 0)
            continue;
        QElapsedTimer timer;
        timer.start();
        QString error;
        // The file is written inside the temporary folder, which is removed with its files when
        // dir is destroyed; a failed writer stops the program with 1 and its message.
        if (!e.write(report, dir.filePath(QLatin1String(e.file)), error)) {
            std::fprintf(stderr, "%s export failed: %s\n", e.name, qPrintable(error));
            return 1;
        }
        std::printf("%s export: %.2f s\n", e.name, timer.nsecsElapsed() / 1e9);
    }
    return 0;
}
