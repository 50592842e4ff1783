// Generation: pages, groups, totals ahead of their records, stretching memos, the events the
// pipelines are asked, and that nothing is asked of them once the report is generated.
#include "fake_pipeline.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_pages.h"
#include "sample_report.h"

#include <QTest>

// Registering ReportValue with the meta-type system lets QTest::addColumn<ReportValue> and QFETCH
// carry it through the data-driven format test at the end.
Q_DECLARE_METATYPE(ReportValue)

namespace {

// Rows are split into series by integer division: with perSeries 30, rows 0 to 29 are "Series 1"
// and rows 30 to 59 are "Series 2". Row i has year 1900 + i, name "Coin i+1" and value i + 1
// units. perSeries must not be zero, because it divides i; the empty case still passes 1.
std::vector<FakePipeline::Row> coinRows(int count, int perSeries)
{
    std::vector<FakePipeline::Row> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({{QStringLiteral("Series"), QStringLiteral("Series %1").arg(i / perSeries + 1)},
                        {QStringLiteral("Year"), qint64(1900 + i)},
                        {QStringLiteral("Name"), QStringLiteral("Coin %1").arg(i + 1)},
                        {QStringLiteral("Value"), Currency::fromUnits(i + 1)}});
    }
    return rows;
}

// ok holds generateReport's return value; error is read only when ok is false.
struct Run {
    GeneratedReport report;
    QString error;
    bool ok = false;
};

// Pipelines are looked up by UserName in list order, and the first match wins. An unknown name
// yields nullptr, which generateReport reports as an error (see the missing "General" case). A
// fixed print moment keeps any printed date or time off the clock. An empty stop callback is the
// default.
Run generate(const ReportTemplate &t, std::vector<ReportPipeline *> pipelines, std::function<bool()> stop = {})
{
    GenerationOptions options;
    options.pipeline = [pipelines](const QString &name) -> ReportPipeline * {
        for (ReportPipeline *p : pipelines) {
            if (p->UserName() == name)
                return p;
        }
        return nullptr;
    };
    options.stopRequested = std::move(stop);
    options.printMoment = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    Run run;
    run.ok = generateReport(t, options, run.report, run.error);
    return run;
}

// The nth match is counted by post-decrement, so nth 0 returns the first item of that band at that
// left edge, and nth 1 skips one. Left edges match within 0.01 mm to absorb float rounding.
// Returns nullptr when there are fewer matches.
const DrawItem *findItem(const GeneratedReport &report, int page, BandKind band, float left, int nth = 0)
{
    for (const DrawItem &item : report.pages[page].items) {
        if (item.band == band && qAbs(item.left - left) < 0.01f && nth-- == 0)
            return &item;
    }
    return nullptr;
}

// Each match adds the bool, as 0 or 1.
int countBand(const GeneratedReport &report, int page, BandKind band, float left)
{
    int n = 0;
    for (const DrawItem &item : report.pages[page].items)
        n += item.band == band && qAbs(item.left - left) < 0.01f;
    return n;
}

// Object lefts in the checks are offsets from this margin; for example, kLeft + 150 is the value
// column the totals are read from.
constexpr float kLeft = 6.35f; // page margin

} // namespace

class TestReportGeneration : public QObject
{
    Q_OBJECT
private slots:
    void pagination_data()
    {
        // Each row gives the detail count expected on every page, so the list's length is also the
        // expected page count.
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("perSeries");
        QTest::addColumn<double>("detailHeight");
        QTest::addColumn<QList<int>>("detailsPerPage");
        QTest::addColumn<QString>("lastFooter");

        // Body 246.7 mm: title 20, then per series a header 8, details, a footer 8.
        QTest::newRow("one page") << 3 << 10 << 5.0 << QList<int>{3} << QStringLiteral("Page 1 of 1");
        // 20 + 8 + 43 x 5 = 243 fits, the 44th detail does not.
        QTest::newRow("details break the page") << 50 << 100 << 5.0 << QList<int>{43, 7} << QStringLiteral("Page 2 of 2");
        // Each series takes 8 + 10 x 10 + 8 = 116: the second series' footer (at 244 + 8) moves
        // to page 2, which then holds two series; the summary is left for page 3.
        QTest::newRow("groups and tall details") << 40 << 10 << 10.0 << QList<int>{20, 20, 0}
                                                 << QStringLiteral("Page 3 of 3");
        // Even with no records, one page is made, with its header and footer and no details.
        QTest::newRow("no records") << 0 << 1 << 5.0 << QList<int>{0} << QStringLiteral("Page 1 of 1");
    }

    void pagination()
    {
        QFETCH(int, records);
        QFETCH(int, perSeries);
        QFETCH(double, detailHeight);
        QFETCH(QList<int>, detailsPerPage);
        QFETCH(QString, lastFooter);
        FakePipeline coins(QStringLiteral("Coins"), {}, coinRows(records, perSeries));
        const ReportTemplate t = coinsTemplate(detailHeight);
        const Run run = generate(t, {&coins});
        QVERIFY2(run.ok, qPrintable(run.error));
        // The size of the QList is cast to int because pageCount() returns int and QCOMPARE needs
        // matching types.
        QCOMPARE(run.report.pageCount(), int(detailsPerPage.size()));
        for (int p = 0; p < run.report.pageCount(); ++p) {
            QCOMPARE(countBand(run.report, p, BandKind::Detail, kLeft), detailsPerPage[p]);
            // The page footer sits at the bottom margin, the header at the top on every page.
            const DrawItem *footer = findItem(run.report, p, BandKind::PageFooter, kLeft + 80);
            QVERIFY(footer);
            // 279.4 less the 6.35 bottom margin and a 10 mm footer band, plus 3 inside the band,
            // gives 266.05. The same numbers give the 246.7 body: 279.4 − 2 × 6.35 − 10 − 10.
            QCOMPARE(footer->top, float(279.4 - 6.35 - 10 + 3));
            QVERIFY(findItem(run.report, p, BandKind::PageHeader, kLeft));
        }
        // Only the last footer is checked for its text, and it must already carry the final page
        // total.
        QCOMPARE(findItem(run.report, run.report.pageCount() - 1, BandKind::PageFooter, kLeft + 80)->text, lastFooter);
    }

    void totalsAheadAndAfterTheirRecords()
    {
        // Two series of 30 coins valued 1..60 on two pages: the series total shows in its header
        // before its records, the grand total in the title on page 1.
        FakePipeline coins(QStringLiteral("Coins"), {}, coinRows(60, 30));
        const Run run = generate(coinsTemplate(), {&coins});
        QVERIFY2(run.ok, qPrintable(run.error));
        // Sum of 1..60 is 1830, and series 1 (1..30) is 465. Both appear on page 1 before most of
        // their records are laid out, so totals come from an earlier pass. The title's and group
        // header's texts carry a thousands separator that the footer and summary texts do not.
        QCOMPARE(findItem(run.report, 0, BandKind::Title, kLeft + 150)->text, QStringLiteral("1,830.00"));
        QCOMPARE(findItem(run.report, 0, BandKind::GroupHeader, kLeft + 150)->text, QStringLiteral("465.00"));
        QCOMPARE(findItem(run.report, 0, BandKind::GroupFooter, kLeft + 150)->text, QStringLiteral("465.00"));
        QCOMPARE(findItem(run.report, 0, BandKind::GroupFooter, kLeft + 100)->text, QStringLiteral("30"));
        const int last = run.report.pageCount() - 1;
        // Series 2 is 31..60, whose sum is 1365.
        QCOMPARE(findItem(run.report, last, BandKind::GroupFooter, kLeft + 150)->text, QStringLiteral("1365.00"));
        QCOMPARE(findItem(run.report, last, BandKind::Summary, kLeft + 150)->text, QStringLiteral("1830.00"));
        // A money total stays a money value for the spreadsheet.
        QCOMPARE(findItem(run.report, last, BandKind::Summary, kLeft + 150)->valueKind, ItemValueKind::Money);
    }

    void pageTotalsAndRunningCount()
    {
        ReportTemplate t = coinsTemplate();
        // A page-scoped sum placed in the page header has to know the whole page before its first
        // record is drawn.
        ReportObject pageSum = calcObject(QStringLiteral("PageSum"), 120, QStringLiteral("Value"), CalcFunction::Sum, CalcScope::Page);
        t.bands[1].objects.push_back(pageSum); // in the page header: ahead of the page's records
        ReportObject running = textObject(ObjectKind::Variable, QStringLiteral("Running"), 185, 0, 15, 5);
        running.calc = CalcFunction::Count;
        running.reset = CalcScope::Group;
        running.group = 0;
        t.bands[3].objects.push_back(running);
        FakePipeline coins(QStringLiteral("Coins"), {}, coinRows(50, 3));
        const Run run = generate(t, {&coins});
        QVERIFY2(run.ok, qPrintable(run.error));
        QVERIFY(run.report.pageCount() >= 2);
        // The page header's sum is the sum of the values of that page's details.
        for (int p = 0; p < run.report.pageCount(); ++p) {
            // The expected sum is built in Currency rather than by adding doubles, so it matches
            // the engine's money arithmetic before the one conversion to double.
            Currency sum;
            for (const DrawItem &item : run.report.pages[p].items) {
                if (item.band == BandKind::Detail && qAbs(item.left - (kLeft + 150)) < 0.01f)
                    sum += Currency::fromDouble(item.number);
            }
            QCOMPARE(findItem(run.report, p, BandKind::PageHeader, kLeft + 120)->number, sum.toDouble());
        }
        QStringList counts;
        for (int i = 0; i < 5; ++i)
            counts << findItem(run.report, 0, BandKind::Detail, kLeft + 185, i)->text;
        QCOMPARE(counts, (QStringList{"1", "2", "3", "1", "2"}));
    }

    void stretchingMemoAndBandMovedToNextPage()
    {
        ReportTemplate t = coinsTemplate();
        // The memo sits at left 100 and offset 0 in the detail band, 45 wide and 5 high, and reads
        // the Notes field. Only row 1 gets Notes.
        ReportObject memo = textObject(ObjectKind::DBMemo, QStringLiteral("Notes"), 100, 0, 45, 5, QStringLiteral("Notes"));
        memo.stretch = true;
        t.bands[3].objects.push_back(memo);
        auto rows = coinRows(3, 10);
        rows[1][QStringLiteral("Notes")] = QStringLiteral("A long note that wraps over several lines of the narrow memo, "
                                                          "so its band grows and pushes the next coin down.");
        FakePipeline coins(QStringLiteral("Coins"), {}, rows);
        const Run run = generate(t, {&coins});
        QVERIFY2(run.ok, qPrintable(run.error));
        // nth 1 and 2 at the left margin are the second and third coins' first items. nth 1 at the
        // memo column is the second coin's memo, so the first coin's empty memo still gives an
        // item.
        const DrawItem *second = findItem(run.report, 0, BandKind::Detail, kLeft + 0, 1);
        const DrawItem *third = findItem(run.report, 0, BandKind::Detail, kLeft + 0, 2);
        const DrawItem *note = findItem(run.report, 0, BandKind::Detail, kLeft + 100, 1);
        QVERIFY(note->height > 10);
        // The second band grows to exactly the memo's height, so the third coin starts right below
        // it.
        QCOMPARE(third->top, second->top + note->height);

        // A summary taller than what is left of the page starts the next one.
        ReportTemplate tall = coinsTemplate();
        // One series of 20 uses 20 + 8 + 20 × 5 + 8 = 136 of 246.7 mm, leaving 110.7, which is
        // less than a 200 mm summary.
        tall.bands[5].height = 200;
        FakePipeline many(QStringLiteral("Coins"), {}, coinRows(20, 20));
        const Run moved = generate(tall, {&many});
        QCOMPARE(moved.report.pageCount(), 2);
        QCOMPARE(countBand(moved.report, 0, BandKind::Summary, kLeft + 150), 0);
        // The summary's top is the top margin plus the 10 mm page header plus offset 0.
        QCOMPARE(findItem(moved.report, 1, BandKind::Summary, kLeft + 150)->top, float(6.35 + 10 + 0));
    }

    void eventsAsked_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QStringList>("events");
        // The first pass reads what places the bands and the totals; the page then reads what
        // it shows, back from the first record (the fake pipeline has no bookmarks).
        QTest::newRow("empty pipeline") << 0
            << QStringList{"OpenDataSet", "GotoFirstRecord", "GetActive", "CheckEOF"};
        QTest::newRow("one record") << 1
            << QStringList{"OpenDataSet", "GotoFirstRecord", "GetActive", "CheckEOF", "Value Series", "Value Value",
                           "TraverseBy 1", "GetActive", "CheckEOF",
                           "OpenDataSet", "GotoFirstRecord", "GetActive", "CheckEOF", "Value Series", "Value Value",
                           "Value Year", "Value Name"};
    }

    void eventsAsked()
    {
        QFETCH(int, records);
        QFETCH(QStringList, events);
        FakePipeline coins(QStringLiteral("Coins"), {}, coinRows(records, 1));
        const Run run = generate(coinsTemplate(), {&coins});
        QVERIFY(run.ok);
        // The whole sequence is compared, so any extra, missing or reordered call fails the test.
        QCOMPARE(coins.events, events);
    }

    void otherPipelineShowsItsRecordAndMissingOneFails()
    {
        ReportTemplate t = coinsTemplate();
        // The object sits in the title band at left 0, top 10, and reads FileName_2 from the
        // "General" pipeline rather than from Coins.
        ReportObject file = textObject(ObjectKind::DBText, QStringLiteral("File"), 0, 10, 100, 5, QStringLiteral("FileName_2"));
        file.pipeline = QStringLiteral("General");
        t.bands[0].objects.push_back(file);
        FakePipeline coins(QStringLiteral("Coins"), {}, coinRows(2, 2));
        FakePipeline general(QStringLiteral("General"), {}, {{{QStringLiteral("FileName_2"), QStringLiteral("My.QVD")}}});
        const Run run = generate(t, {&coins, &general});
        QVERIFY2(run.ok, qPrintable(run.error));
        // nth 1 in the title at the margin is this object; the first is the template's own item
        // there.
        QCOMPARE(findItem(run.report, 0, BandKind::Title, kLeft, 1)->text, QStringLiteral("My.QVD"));

        const Run missing = generate(t, {&coins});
        QVERIFY(!missing.ok);
        // The error text is compared exactly, including the quoted pipeline name.
        QCOMPARE(missing.error, QStringLiteral("the pipeline \"General\" is not available"));
    }

    // The pipelines point at coins the user may change or delete once the report is shown:
    // everything is read during generation, nothing later.
    void nothingAskedAfterGeneration()
    {
        FakePipeline coins(QStringLiteral("Coins"), {}, coinRows(200, 7));
        const Run run = generate(coinsTemplate(), {&coins});
        QVERIFY(run.ok);
        // Emptying the rows, the event log and the field handlers after generation makes any later
        // read either fail to find data or show up as an event.
        coins.rows().clear();
        coins.events.clear();
        coins.detachFieldHandlers();
        QVERIFY(run.report.pageCount() > 1);
        // Page 2's names are still there, so they were copied into the report's items during
        // generation.
        QCOMPARE(findItem(run.report, 1, BandKind::Detail, kLeft + 20)->text.left(5), QStringLiteral("Coin "));
        QVERIFY(coins.events.isEmpty());
    }

    // A page made when asked, in any order, is the page the whole report has in its place,
    // and reads only its own records again.
    void pagesOnDemand_data()
    {
        QTest::addColumn<bool>("bookmarks");
        QTest::newRow("pipeline with bookmarks") << true;
        QTest::newRow("pipeline without bookmarks") << false;
    }

    void pagesOnDemand()
    {
        QFETCH(bool, bookmarks);
        ReportTemplate t = coinsTemplate();
        // A page sum, a report-wide running sum and a stretching memo on every seventh row are
        // combined. Each page then depends on the pages before it and on variable band heights,
        // which on-demand pages must reproduce.
        t.bands[1].objects.push_back(calcObject(QStringLiteral("PageSum"), 120, QStringLiteral("Value"), CalcFunction::Sum, CalcScope::Page));
        ReportObject running = textObject(ObjectKind::Variable, QStringLiteral("Running"), 185, 0, 15, 5, QStringLiteral("Value"));
        running.calc = CalcFunction::Sum;
        running.reset = CalcScope::Report;
        t.bands[3].objects.push_back(running);
        ReportObject memo = textObject(ObjectKind::DBMemo, QStringLiteral("Notes"), 100, 0, 45, 5, QStringLiteral("Notes"));
        memo.stretch = true;
        t.bands[3].objects.push_back(memo);
        auto rows = coinRows(300, 17);
        for (int i = 0; i < 300; i += 7)
            rows[i][QStringLiteral("Notes")] = QStringLiteral("A note long enough to wrap over two or three lines of the memo %1").arg(i);
        FakePipeline whole(QStringLiteral("Coins"), {}, rows);
        const Run expected = generate(t, {&whole});
        QVERIFY2(expected.ok, qPrintable(expected.error));
        QVERIFY(expected.report.pageCount() > 5);

        FakePipeline coins(QStringLiteral("Coins"), {}, rows);
        if (bookmarks)
            coins.useBookmarks();
        GenerationOptions options;
        // Every name resolves to this one pipeline.
        options.pipeline = [&coins](const QString &) -> ReportPipeline * { return &coins; };
        options.printMoment = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
        ReportRun run(t, options);
        QString error;
        QVERIFY(run.start(error));
        // layOut is called with 50 until it returns true, meaning the layout is complete.
        while (!run.layOut(50)) {
        }
        QCOMPARE(run.pageCount(), expected.report.pageCount());
        const int last = run.pageCount() - 1;
        // Pages are asked for out of order, and the last one twice, to show that a page made on
        // request does not depend on which page was made before.
        for (int p : {last, 0, last / 2, last, 1}) {
            // Events are cleared for each page, so the count below covers only that page's reads.
            coins.events.clear();
            const GeneratedPage &page = run.page(p);
            const GeneratedPage &want = expected.report.pages[p];
            QCOMPARE(page.items.size(), want.items.size());
            for (std::size_t i = 0; i < want.items.size(); ++i) {
                QCOMPARE(page.items[i].text, want.items[i].text);
                QCOMPARE(page.items[i].top, want.items[i].top);
                QCOMPARE(page.items[i].left, want.items[i].left);
                QCOMPARE(page.items[i].height, want.items[i].height);
            }
            const int shown = countBand(expected.report, p, BandKind::Detail, kLeft);
            // Name is read only to draw a page, so its count bounds how many records were re-read:
            // the page's own details, plus at most one.
            QVERIFY(coins.events.count(QStringLiteral("Value Name")) <= shown + 1);
        }
    }

    void pageLimitStopsAfterTheCurrentPage()
    {
        FakePipeline coins(QStringLiteral("Coins"), {}, coinRows(500, 50));
        int asked = 0;
        // asked counts the calls to the stop callback, which answers true from its second call
        // onward. Generation still reports success and keeps two pages of a 500-coin report.
        const Run run = generate(coinsTemplate(), {&coins}, [&asked] { return ++asked >= 2; });
        QVERIFY(run.ok);
        QCOMPARE(run.report.pageCount(), 2);
    }

    void valuesShowThroughTheirFormat_data()
    {
        QTest::addColumn<ReportValue>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        // A missing value and an empty string both show as empty text.
        QTest::newRow("no value") << ReportValue{} << QString() << QString();
        QTest::newRow("empty text") << ReportValue(QString()) << QString() << QString();
        QTest::newRow("true") << ReportValue(true) << QString() << QStringLiteral("True");
        QTest::newRow("false") << ReportValue(false) << QString() << QStringLiteral("False");
        QTest::newRow("integer pattern") << ReportValue(qint64(1234567)) << QStringLiteral("#,##0") << QStringLiteral("1,234,567");
        // With no format, money shows two decimals: raw 12345 shows as 1.23.
        QTest::newRow("money unformatted") << ReportValue(Currency::fromRaw(12345)) << QString() << QStringLiteral("1.23");
        QTest::newRow("real pattern") << ReportValue(2.5) << QStringLiteral("0.000") << QStringLiteral("2.500");
        QTest::newRow("date pattern") << ReportValue(ReportDay{45356}) << QStringLiteral("yyyy-MM-dd") << QStringLiteral("2024-03-05");
    }

    void valuesShowThroughTheirFormat()
    {
        QFETCH(ReportValue, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        // displayText is called directly, without generating a report.
        QCOMPARE(displayText(value, format), shown);
    }
};


// QTEST_MAIN supplies main() and runs each private slot, with its _data rows. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestReportGeneration)
#include "test_report_generation.moc"
