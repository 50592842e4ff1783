// Every report template the program ships: written by the generator, its header read by the
// report list, its layout loaded with the pipelines declared and every field it names present,
// and a report generated from it over a small collection.
#include "output/report_list.h"
#include "output/report_pipelines.h"
#include "foundation/clock.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_pages.h"
#include "platform/report/report_template.h"
#include "report_fixture.h"
#include "report_templates.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

namespace {

// The report sources in the source tree, found relative to this test's own folder. Each source is
// a JSON header naming an XML layout, as brokenSourceRefused writes them.
const QString kSources = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/reports");
// A translator that hands back the source text, so the expected entry texts are the untranslated
// ones.
const Translator kEnglish = [](const QString &, const QString &, const QString &text) { return text; };

} // namespace

class TestShippedTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTemplate_data();
    void everyTemplate();
    void listedWithThemes();
    void settingsCovered();
    void brokenSourceRefused();
    void damagedShippedHeaders();

private:
    // The output folder that writeReportTemplates fills once in initTestCase; every slot reads the
    // templates from here.
    QTemporaryDir m_program;
    // The generated files as paths relative to m_program; each one is a data row of everyTemplate.
    QStringList m_files;
};

void TestShippedTemplates::initTestCase()
{
    // A fixed clock makes the print moment of generated reports the same on every run;
    // cleanupTestCase resets it.
    Clock::setNowForTests(QDateTime(QDate(2012, 6, 15), QTime(10, 0)));
    QString error;
    QVERIFY2(writeReportTemplates(kSources, m_program.path(), &m_files, &error), qPrintable(error));
    // A floor on the number of files, so an empty or partial source folder cannot pass with few or
    // no data rows.
    QVERIFY(m_files.size() >= 15);
}

void TestShippedTemplates::cleanupTestCase()
{
    Clock::setNowForTests(QDateTime());
}

void TestShippedTemplates::everyTemplate_data()
{
    // One row per generated file, named by its relative path so a failure shows which template
    // broke.
    QTest::addColumn<QString>("file");
    for (const QString &file : m_files)
        QTest::newRow(qPrintable(file)) << file;
}

void TestShippedTemplates::everyTemplate()
{
    QFETCH(QString, file);
    QFile f(QDir(m_program.path()).filePath(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The whole file: the header of kReportHeaderBytes bytes, then the layout.
    const QByteArray bytes = f.readAll();

    tReportInfo header;
    qint32 version = 0;
    QString error;
    // The header must read, carry the current version, name one of the four pipelines and have a
    // description for the list to show.
    QVERIFY2(readReportHeader(bytes, header, version, &error), qPrintable(error));
    QCOMPARE(version, ReportHeaderVersion);
    QVERIFY(header.Pipeline >= PipelineGeneral && header.Pipeline <= PipelineFolders);
    QVERIFY(!header.Description.isEmpty());

    ReportTemplate report;
    // The layout starts straight after the fixed-size header.
    QVERIFY2(ReportLayout::read(bytes.mid(kReportHeaderBytes), report, error), qPrintable(error));
    // Indexed by header.Pipeline, so these names must keep the order of the Pipeline constants
    // from General to Folders.
    const QStringList pipelineNames = {QStringLiteral("General"), QStringLiteral("Coins"), QStringLiteral("Prices"),
                                       QStringLiteral("Folders")};
    QCOMPARE(report.pipeline, pipelineNames.at(header.Pipeline));

    ReportFixture fixture;
    ReportPipelines pipelines;
    // Each user field the header declares becomes a Coins pipeline column and an entry of the
    // fixture's ReportUDFList, so objects that name it can be found and filled.
    for (const auto &field : header.UDFlist) {
        pipelines.Coins.addField({field->FieldName, field->FieldLabel, UDFTypeToReportType(field->FieldType), 10, 10});
        auto item = std::make_unique<tReportUDFfield>();
        item->FieldName = field->FieldName;
        item->FieldLabel = field->FieldLabel;
        item->FieldType = field->FieldType;
        fixture.data.ReportUDFList.push_back(std::move(item));
    }
    // Every object bound to a field needs that field in its own pipeline, or in the report's
    // pipeline when it names none; the message gives the object and the field.
    for (const ReportBand &band : report.bands) {
        for (const ReportObject &object : band.objects) {
            if (object.field.isEmpty())
                continue;
            const QString pipelineName = object.pipeline.isEmpty() ? report.pipeline : object.pipeline;
            const ReportPipeline *pipeline = pipelines.pipelineByName(pipelineName);
            QVERIFY2(pipeline, qPrintable(pipelineName));
            QVERIFY2(pipeline->findField(object.field), qPrintable(object.name + QLatin1String(": ") + object.field));
        }
    }
    // Group fields are looked up only in the report's main pipeline.
    for (const ReportGroup &group : report.groups)
        QVERIFY2(pipelines.pipelineByName(report.pipeline)->findField(group.field), qPrintable(group.field));

    // Price and series reports read entries and series nodes; the image list only the leaf
    // series whose obverse picture is missing (the bank notes have none).
    if (header.Pipeline == PipelinePrices) {
        // A price report runs over every price entry of the fixture instead of its default list.
        fixture.data.ReportList.clear();
        for (const auto &entry : fixture.data.PriceList)
            fixture.data.ReportList.append(entry.get());
    } else if (header.Pipeline == PipelineFolders) {
        fixture.data.ReportList.clear();
        // "Image list" takes only the fixture's notes node; every other Folders report takes all
        // series nodes in pre-order.
        if (QFileInfo(file).completeBaseName() == QLatin1String("Image list"))
            fixture.data.ReportList.append(fixture.notes);
        else
            fixture.data.Tree.forEachPreOrder([&](SeriesNode *node) { fixture.data.ReportList.append(node); });
    }
    // An empty list would give an empty report, so each pipeline must have something to print.
    QVERIFY(!fixture.data.ReportList.isEmpty());
    ReportContext context;
    context.data = &fixture.data;
    context.translate = kEnglish;
    // Folders reports start from the fixture's country node, the others from its cents series.
    context.selectedSeries = header.Pipeline == PipelineFolders ? fixture.country : fixture.cents;
    context.reportName = QFileInfo(file).completeBaseName();
    // The pipelines are prepared from the context before generation reads any field.
    pipelines.prepare(context);
    GenerationOptions options;
    // Generation resolves each pipeline name through this callback, so every name a layout uses
    // must be one the pipelines know.
    options.pipeline = [&](const QString &name) { return pipelines.pipelineByName(name); };
    options.printMoment = Clock::now();
    GeneratedReport generated;
    QVERIFY2(generateReport(report, options, generated, error), qPrintable(error));
    QVERIFY(generated.pageCount() >= 1);
}

void TestShippedTemplates::listedWithThemes()
{
    // Only the first two of the 30 theme slots are named; blank slots add no entries.
    std::array<QString, 30> themes;
    themes[0] = QStringLiteral("Birds");
    themes[1] = QStringLiteral("Ships");
    const auto entries = buildReportEntries(m_program.path() + QLatin1Char('/'), themes, kEnglish);
    QStringList texts;
    for (const ReportEntry &e : entries)
        texts.append(e.text);
    // Worked count: 20 files with 2 theme templates list as 18 single entries plus 2×2 themed
    // ones, which is kGraphCount + 20 + 2.
    QCOMPARE(int(entries.size()), kGraphCount + int(m_files.size()) + 2); // two theme templates, two themes
    QVERIFY(texts.contains(QStringLiteral("Coins of \"Birds\"")));
    QVERIFY(texts.contains(QStringLiteral("Coins of \"Ships\"")));
    QVERIFY(texts.contains(QStringLiteral("Inventory with values")));
}

void TestShippedTemplates::settingsCovered()
{
    // Together the templates use every setting of a Coins report's header.
    QSet<QString> used;
    // The union of every sort key that any template's CoinSortMask holds.
    std::set<qint32> sortKeys;
    for (const QString &file : m_files) {
        QFile f(QDir(m_program.path()).filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        tReportInfo h;
        qint32 version = 0;
        // The header bytes alone are enough for readReportHeader; no error text is asked for.
        QVERIFY(readReportHeader(f.read(kReportHeaderBytes), h, version, nullptr));
        // Adds the name only when its setting is on. The set keeps each name once, however many
        // templates use it.
        const auto note = [&](bool on, const char *name) {
            if (on)
                used.insert(QString::fromLatin1(name));
        };
        note(h.Have, "have");
        note(h.Need, "need");
        note(h.Sell, "sell");
        note(h.Sold, "sold");
        note(h.Errors == 1, "errors 1");
        note(h.Errors == 2, "errors 2");
        note(h.User1 == 1, "untracked");
        note(h.User1 == 2, "tracked");
        note(h.EntryTypeCoins == 1, "paper only");
        note(h.StoredRestrict && !h.StoredRestriction.isEmpty(), "storage place");
        note(h.FakeList, "placeholders");
        note(h.MergeSearch, "merge");
        note(h.CoinFilter == 2, "one coin");
        note(!h.UDFlist.empty(), "user fields");
        if (h.Pipeline == PipelinePrices) {
            // The entry type becomes part of the name, so each distinct value counts on its own.
            // The temporary bytes live until note returns, and note copies them into a QString.
            note(true, QStringLiteral("prices entry type %1").arg(h.EntryTypePrices).toLatin1().constData());
            note(h.RestrictedPrices != 0, "proof or business entries");
            note(h.RestrictedPrices2 != 0, "held or not held entries");
            note(h.CombinePrices != 0, QStringLiteral("combined %1").arg(h.CombinePrices).toLatin1().constData());
        }
        if (h.Pipeline == PipelineFolders) {
            note(true, QStringLiteral("folders entry type %1").arg(h.EntryTypeFolders).toLatin1().constData());
            note(h.RestrictedFolders != 0, "restricted series");
        }
        // Counted only for a [THEME] file that is also in the Folders pipeline.
        note(file.contains(QLatin1String("[THEME]")) && h.Pipeline == PipelineFolders, "series of a theme");
        sortKeys.insert(h.CoinSortMask.begin(), h.CoinSortMask.end());
    }
    // The set counts distinct names, so a template that drops a setting, or brings a new
    // entry-type or combine value, changes this total.
    QCOMPARE(used.size(), 14 + 3 + 4 + 2 + 2 + 1);
    QVERIFY(sortKeys.count(254) && sortKeys.count(255));
}

void TestShippedTemplates::brokenSourceRefused()
{
    QTemporaryDir sources;
    QTemporaryDir program;
    QFile json(sources.filePath(QStringLiteral("Bad.json")));
    QVERIFY(json.open(QIODevice::WriteOnly));
    // The "colour" key is not one the generator accepts, and the whole run must be refused with
    // the file and the key named.
    json.write(R"({"pipeline": "Coins", "description": "x", "layout": "Bad.xml", "colour": 1})");
    json.close();
    QString error;
    // No file list is asked for; only the result and the error message are checked.
    QVERIFY(!writeReportTemplates(sources.path(), program.path(), nullptr, &error));
    QCOMPARE(error, QStringLiteral("Bad.json: unknown key \"colour\""));

    QVERIFY(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    json.write(R"({"pipeline": "Coins", "description": "x", "layout": "Bad.xml"})");
    json.close();
    // The header now reads cleanly, but its layout declares the General pipeline while the header
    // says Coins.
    QFile xml(sources.filePath(QStringLiteral("Bad.xml")));
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.write(R"(<report version="1" name="Bad" pipeline="General"><page/></report>)");
    xml.close();
    QVERIFY(!writeReportTemplates(sources.path(), program.path(), nullptr, &error));
    QCOMPARE(error, QStringLiteral("Bad.json: the layout reads General, the header Coins"));
    // A refused source leaves no template behind in the output folder.
    QVERIFY(!QFile::exists(program.filePath(QStringLiteral("Reports/Bad.RTM"))));
}

// Every truncation and seeded mutations of the shipped headers: the header reads cleanly or is
// refused, and the report list either lists the file or leaves it out; nothing else changes.
void TestShippedTemplates::damagedShippedHeaders()
{
    // A fixed seed makes the same damage on every run, so a failure can be repeated.
    QRandomGenerator random(2024);
    for (const QString &file : m_files) {
        QFile f(QDir(m_program.path()).filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.read(kReportHeaderBytes);
        // The index of the last nonzero byte, so trailing zero padding is left out. Worked: for
        // "AB\0\0" the search stops 2 bytes from the end, giving 4 - 1 - 2 = 1, the 'B'. An
        // all-zero header gives -1, and both loops then do nothing.
        const qsizetype end = bytes.size() - 1 - std::distance(bytes.rbegin(), std::find_if(bytes.rbegin(), bytes.rend(),
                                                                                   [](char c) { return c != 0; }));
        // Each prefix of length 0 to end lacks at least the last nonzero byte, and each must be
        // refused.
        for (qsizetype n = 0; n <= end; ++n) {
            tReportInfo header;
            qint32 version = 0;
            QVERIFY2(!readReportHeader(bytes.left(n), header, version, nullptr), qPrintable(file));
        }
        // 500 rounds per file, each overwriting a few bytes within the meaningful part with random
        // values.
        for (int round = 0; round < 500; ++round) {
            QByteArray damaged = bytes;
            // 1 + bounded(3) is 1, 2 or 3, the number of bytes changed this round.
            for (int c = 1 + int(random.bounded(3)); c > 0; --c)
                damaged[qsizetype(random.bounded(quint32(end + 1)))] = char(random.bounded(256));
            tReportInfo header;
            qint32 version = 0;
            QString error;
            // A damaged header either reads into a pipeline from 0 to 3 with a version no older
            // than the first, or is refused with a message; no other result is allowed.
            if (readReportHeader(damaged, header, version, &error))
                QVERIFY(header.Pipeline >= 0 && header.Pipeline <= 3 && version >= kFirstReportHeaderVersion);
            else
                QVERIFY(!error.isEmpty());
        }
    }
    // A folder of damaged copies beside the good ones: the good ones are all still listed.
    QTemporaryDir program;
    // A fresh program folder, so this listing sees only the copies made below.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Reports")));
    int good = 0;
    for (const QString &file : m_files) {
        QFile f(QDir(m_program.path()).filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString name = QFileInfo(file).completeBaseName();
        // Theme templates are left out, so that good counts only templates that list as one entry
        // each.
        if (name.contains(QLatin1String("[THEME]")))
            continue;
        QFile copy(program.filePath(QStringLiteral("Reports/") + name + QStringLiteral(".RTM")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        QFile cut(program.filePath(QStringLiteral("Reports/") + name + QStringLiteral(" cut.RTM")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // The first 40 bytes only, a copy too short to read; each one must be left out of the
        // list.
        cut.write(bytes.left(40));
        ++good;
    }
    const auto entries = buildReportEntries(program.path() + QLatin1Char('/'), {}, kEnglish);
    // Only the graph entries and the good copies appear; every cut copy is left out.
    QCOMPARE(int(entries.size()), kGraphCount + good);
}

QTEST_MAIN(TestShippedTemplates) // text is measured with fonts: a GUI application
#include "test_shipped_templates.moc"
