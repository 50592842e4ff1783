// The reports page over a small collection: a report previewed, the blank and comma-delimited
// messages, a template that cannot be loaded, black and white, graphs, saving through the
// export devices, the zoom and page boxes, the status text and the centred controls.
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/graphs.h"
#include "output/report_pipelines.h"
#include "output/ui/graph_chart.h"
#include "output/ui/reports_page.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_pages.h"
#include "platform/report/ui/report_engine.h"
#include "platform/report/ui/report_viewer.h"
#include "platform/widgets/file_dialog_seam.h"

#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedBarSeries>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Hands back the source text unchanged, so every string the page shows is the English one these
// checks compare against.
const Translator kEnglish = [](const QString &, const QString &, const QString &text) { return text; };

// Builds a one-band template on the "Coins" pipeline whose only object prints the Year_1 field. A
// non-empty textFile gives the template a text file name, which the page then treats as a
// comma-delimited export, as blankAndCommaDelimited shows.
ReportTemplate coinList(const QString &textFile = {})
{
    ReportTemplate t;
    t.name = QStringLiteral("Coin list");
    t.pipeline = QStringLiteral("Coins");
    t.textFileName = textFile;
    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.height = 6;
    ReportObject year;
    year.kind = ObjectKind::DBText;
    year.name = QStringLiteral("Year");
    year.field = QStringLiteral("Year_1");
    year.width = 20;
    year.height = 5;
    // Red is what blackAndWhite expects back with colour printing on, and what turns black with it
    // off.
    year.fontColor = Qt::red;
    detail.objects.push_back(year);
    t.bands.push_back(detail);
    return t;
}

// Each check builds its own fixture: a temporary folder for the settings file and templates, a
// collection of coins under one series, and a ReportsPage whose host callbacks record messages and
// questions instead of opening dialogs.
struct PageFixture {
    QTemporaryDir dir;
    MainData data;
    ReportPipelines pipelines;
    // The "Cents" node, which the host reports as the selected series.
    SeriesNode *series = nullptr;
    // Every text the page passes to showMessage, in order. The checks treat an empty list as
    // nothing having failed.
    QStringList messages;
    // Every yes/no question the page asked. The host answers each one with yes.
    QStringList questions;
    std::unique_ptr<ReportsPage> page;

    // `preparationSliceMs` 0: the window handles its events at every turn of a preparation.
    explicit PageFixture(qint64 preparationSliceMs = 40)
    {
        // Points the settings file into the temporary folder, which is removed with the fixture,
        // so the Registry values written by one check stay inside that check's folder.
        Folders::setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
        SeriesNode *top = data.Tree.addNode(nullptr, QStringLiteral("Collection"));
        series = data.Tree.addNode(top, QStringLiteral("Cents"));
        series->info.CoinType = 7;
        // Years 1900 through 1959 give 60 coins, the count previewed compares ReportList against.
        // Each coin has the series' CoinType 7 and points at the series as its folder.
        for (int year = 1900; year < 1960; ++year) {
            auto coin = std::make_unique<tCoinInfo>();
            coin->CoinType = 7;
            coin->Year = year;
            coin->Folder = series;
            data.CoinList.push_back(std::move(coin));
        }
        ReportsPageHost host;
        host.data = &data;
        host.pipelines = &pipelines;
        host.translate = kEnglish;
        // These lambdas capture this. page is the last member, so it is destroyed first, and
        // series, messages and questions outlive every call the page can make.
        host.selectedSeries = [this] { return series; };
        host.gridRow = [] { return 0; };
        host.binOnly = [] { return false; };
        host.showMessage = [this](const QString &text) { messages.append(text); };
        host.askYesNo = [this](const QString &question) {
            questions.append(question);
            // Always yes, so Print goes on over an existing comma-delimited file in
            // stoppedExportKeepsTheOldFile.
            return true;
        };
        host.dataFolder = dir.path();
        // The tests that need the event loop to run during a report's preparation pass 0 here.
        host.preparationSliceMs = preparationSliceMs;
        page = std::make_unique<ReportsPage>(std::move(host));
        page->applyTexts(kEnglish);
        // 1000 is also the first width that centred checks.
        page->resize(1000, 700);
    }

    // A template entry; `layout` empty writes a damaged file.
    void choose(const QString &name, const tReportInfo &header, const QByteArray &layout)
    {
        // Writes the template into the temporary folder. The entry's info is a copy of the header
        // with FileName aimed at that file, and setEntries replaces the box's list with this
        // single entry, selected at index 0.
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reportTemplateBytes(header, layout));
        file.close();
        std::vector<ReportEntry> entries;
        ReportEntry entry;
        entry.text = name;
        entry.info = copyReportInfo(header);
        entry.info->FileName = path;
        entries.push_back(std::move(entry));
        page->reportBox()->setEntries(std::move(entries), 0);
    }

    // Selecting TabSheet10 starts the preview. The checks inspect the result right after this call
    // returns, so the preparation has finished by then.
    void preview() { page->PageControl3->setCurrentWidget(page->TabSheet10); }
};

tReportInfo coinsHeader()
{
    // The header handed to choose. blankAndCommaDelimited sets Need on a copy of it to get a
    // report with no rows.
    tReportInfo info;
    info.Pipeline = PipelineCoins;
    info.CoinFilter = 1;
    info.EntryTypeCoins = 2;
    return info;
}

} // namespace

class TestReportsPage : public QObject
{
    Q_OBJECT
private slots:
    // Makes QStandardPaths return test locations for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void previewed();
    void blankAndCommaDelimited();
    void templateNotLoaded();
    void blackAndWhite();
    void graphEntry();
    void graphReadInTurns_data();
    void graphReadInTurns();
    void saved();
    void zoomBox_data();
    void zoomBox();
    void pageBox();
    void editBeforeSaveIsSaved();
    void previewChosenWhileSavingReplacesTheSave();
    void stoppedExportKeepsTheOldFile_data();
    void stoppedExportKeepsTheOldFile();
    void statusText_data();
    void statusText();
    void centred();
};

void TestReportsPage::previewed()
{
    PageFixture f;
    f.choose(QStringLiteral("List.RTM"), coinsHeader(), ReportLayout::write(coinList()));
    f.page->show();
    f.preview();
    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.page->ppViewer1->isVisible());
    QVERIFY(!f.page->Label9->isVisible());
    QVERIFY(f.page->ppViewer1->pageCount() >= 1);
    // One record for each of the 60 coins.
    QCOMPARE(f.data.ReportList.size(), 60);
    for (QWidget *control : {static_cast<QWidget *>(f.page->reportBox()), static_cast<QWidget *>(f.page->spbPreviewPrint),
                             static_cast<QWidget *>(f.page->ZoomEdit), static_cast<QWidget *>(f.page->ColorCheck)}) {
        QVERIFY(control->isEnabled());
        QVERIFY(control->isVisible());
    }
    // After jumping to the last page, the page box shows the viewer's page count.
    f.page->spbPreviewLast->click();
    QCOMPARE(f.page->mskPreviewPage->text(), QString::number(f.page->ppViewer1->pageCount()));
    // Whole-page zoom puts the viewer's calculated zoom into the zoom box and leaves the button
    // checked.
    f.page->spbPreviewWhole->click();
    QCOMPARE(f.page->ZoomEdit->text(), QString::number(f.page->ppViewer1->calculatedZoom()));
    QVERIFY(f.page->spbPreviewWhole->isChecked());
}

void TestReportsPage::blankAndCommaDelimited()
{
    PageFixture f;
    tReportInfo header = coinsHeader();
    header.Need = true; // no coin is needed
    f.choose(QStringLiteral("Needed.RTM"), header, ReportLayout::write(coinList()));
    f.page->show();
    f.preview();
    QVERIFY(f.page->Label9->isVisible());
    QVERIFY(!f.page->ppViewer1->isVisible());
    // Line breaks are written as \r. The label shows each one as a newline, giving two after the
    // first sentence and one after the second: 3 in all.
    QCOMPARE(f.page->previewMessageText(),
             QStringLiteral("There is no data in the currently selected report\r\r"
                            "The report is blank because the requested information does not exist.\r"
                            "For example, if you're printing a list of wheat cents, and you have no wheat cents, then the "
                            "report would be blank."));
    QCOMPARE(f.page->Label9->text().count(QLatin1Char('\n')), 3);
    QVERIFY(f.page->reportBox()->isEnabled());
    // With no data there is nothing to print, so Print is disabled while the report box stays
    // usable.
    QVERIFY(!f.page->spbPreviewPrint->isEnabled());

    // The spaces around " coins.csv " are dropped in the message, which names coins.csv.
    f.choose(QStringLiteral("Export.RTM"), coinsHeader(), ReportLayout::write(coinList(QStringLiteral(" coins.csv "))));
    // SetupReportList reads the entry that has just been chosen.
    f.page->SetupReportList();
    QVERIFY(f.page->Label9->isVisible());
    QVERIFY(f.page->previewMessageText().contains(QLatin1String("to a file named coins.csv\rPress the print button")));
    // For a comma-delimited report Print stays enabled while SpeedButton1, the save, is disabled.
    QVERIFY(f.page->spbPreviewPrint->isEnabled());
    QVERIFY(!f.page->SpeedButton1->isEnabled());
    QVERIFY(f.page->reportBox()->isEnabled());
}

void TestReportsPage::templateNotLoaded()
{
    PageFixture f;
    // Bytes that cannot be read as a layout produce exactly one message naming the file and no
    // preview, and the controls stay enabled.
    f.choose(QStringLiteral("Broken.RTM"), coinsHeader(), QByteArray("not a layout"));
    f.page->show();
    f.preview();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(QLatin1String("Broken.RTM")));
    QVERIFY(!f.page->ppViewer1->isVisible());
    QVERIFY(f.page->reportBox()->isEnabled());
    QVERIFY(f.page->spbPreviewPrint->isEnabled());
}

void TestReportsPage::blackAndWhite()
{
    PageFixture f;
    f.choose(QStringLiteral("List.RTM"), coinsHeader(), ReportLayout::write(coinList()));
    // ColorCheck starts checked, so one click turns colour off, and the state is stored under
    // "Color printing".
    f.page->ColorCheck->click(); // off, and remembered
    QCOMPARE(Registry().readBool("Color printing", true), false);
    f.page->SetupReportList();
    // After SetupReportList the template's red text is black. Turning colour back on and setting
    // up again restores red.
    QCOMPARE(f.page->MyReport->reportTemplate().bands[0].objects[0].fontColor, QColor(Qt::black));
    f.page->ColorCheck->click();
    f.page->SetupReportList();
    QCOMPARE(f.page->MyReport->reportTemplate().bands[0].objects[0].fontColor, QColor(Qt::red));
}

void TestReportsPage::graphEntry()
{
    PageFixture f;
    std::vector<ReportEntry> entries;
    // ::graphEntry calls the free function, not this class's slot of the same name.
    entries.push_back(::graphEntry(0, kEnglish));
    f.page->reportBox()->setEntries(std::move(entries), 0);
    f.page->show();
    f.preview();
    // A graph shows ChartPanel in place of ppViewer1 and hides the colour and zoom controls, while
    // print and save stay enabled.
    QVERIFY(f.page->ChartPanel->isVisible());
    QVERIFY(!f.page->ppViewer1->isVisible());
    QVERIFY(!f.page->ColorCheck->isVisible());
    QVERIFY(!f.page->ZoomEdit->isVisible());
    QVERIFY(f.page->reportBox()->isVisible());
    QVERIFY(f.page->reportBox()->isEnabled());
    QVERIFY(f.page->spbPreviewPrint->isVisible());
    QVERIFY(f.page->spbPreviewPrint->isEnabled());
    QVERIFY(f.page->SpeedButton1->isEnabled());
    QCOMPARE(f.page->GraphView->graphIndex(), 0);
}

// A graph's coins read in turns (here with the window's events at every turn): run to its end
// the chart shows what the graph's data made in one step says; when the records are about to
// go meanwhile, the chart shows no graph of them.
void TestReportsPage::graphReadInTurns_data()
{
    QTest::addColumn<bool>("recordsLeave");
    QTest::newRow("run to its end") << false;
    QTest::newRow("records about to go") << true;
}

void TestReportsPage::graphReadInTurns()
{
    QFETCH(bool, recordsLeave);
    // Slice 0 makes the window handle its events at every turn of the read.
    PageFixture f(0);
    for (std::size_t i = 0; i < f.data.CoinList.size(); ++i)
        f.data.CoinList[i]->Grade = int(i % 5) * 3;
    std::vector<ReportEntry> entries;
    entries.push_back(::graphEntry(0, kEnglish));
    f.page->reportBox()->setEntries(std::move(entries), 0);
    f.page->show();
    QStringList progress;
    // Collects every non-empty status message. The empty one sent when the status clears is
    // dropped, so exactly one progress text is expected.
    connect(f.page->StatusBar1, &QStatusBar::messageChanged, this, [&](const QString &text) {
        if (!text.isEmpty())
            progress << text;
    });
    if (recordsLeave)
        QTimer::singleShot(0, f.page.get(), [&] { f.data.recordsAboutToBeRemoved(); });
    f.preview();
    QCOMPARE(progress, QStringList{QStringLiteral("Calculating... 100%")});
    QVERIFY(f.page->StatusBar1->currentMessage().isEmpty());
    QVERIFY(f.page->reportBox()->isEnabled());

    // The expected graph is built in one step, with a null series when the records left. In that
    // case the chart also has an empty title.
    const GraphData expected = BuildGraphData(f.data, recordsLeave ? nullptr : f.series, 0);
    QCOMPARE(f.page->GraphView->chart()->title().isEmpty(), recordsLeave);
    const auto *bars = qobject_cast<QStackedBarSeries *>(f.page->GraphView->chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), qsizetype(expected.items.size()));
    for (qsizetype i = 0; i < bars->count(); ++i) {
        const QBarSet *set = bars->barSets().at(i);
        QCOMPARE(set->label(), expected.items[std::size_t(i)].label);
        // Each bar set's label and total must match the item in the same position.
        QCOMPARE(set->sum(), double(expected.items[std::size_t(i)].count));
    }
    if (!recordsLeave)
        QCOMPARE(bars->barSets().at(0)->sum(), 12.0); // G4: every fifth coin
}

void TestReportsPage::saved()
{
    PageFixture f;
    f.choose(QStringLiteral("List.RTM"), coinsHeader(), ReportLayout::write(coinList()));
    // The dialog answers below point into this folder, so it has to exist.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("out")));
    FileDialogScript script;
    // Answers are used in order: the first save gets filter 2 and the second gets filter 1. With
    // filter 2 the saved file is rep.PDF even though rep.htm was given.
    script.answer(f.dir.filePath(QStringLiteral("out/rep.htm")), 2);
    script.answer(f.dir.filePath(QStringLiteral("out/rep.htm")), 1);
    f.page->SpeedButton1->click();
    QVERIFY(f.messages.isEmpty());
    QVERIFY(QFileInfo::exists(f.dir.filePath(QStringLiteral("out/rep.PDF"))));
    // The folder of the saved file is stored under "HTML Path", and the second dialog opens in it.
    QCOMPARE(Registry().readString("HTML Path"), f.dir.filePath(QStringLiteral("out")));
    f.page->SpeedButton1->click();
    QVERIFY(QFileInfo::exists(f.dir.filePath(QStringLiteral("out/rep.htm"))));
    // With filter 1 the given rep.htm name is kept, and no rep.HTM is written beside it.
    QVERIFY(!QFileInfo::exists(f.dir.filePath(QStringLiteral("out/rep.HTM"))));
    QCOMPARE(script.asked().size(), 2);
    QCOMPARE(script.asked().at(1).initialFolder, f.dir.filePath(QStringLiteral("out")));
    // After each save the engine is back on the Screen device with no text file name.
    QCOMPARE(f.page->MyReport->deviceType(), QStringLiteral("Screen"));
    QCOMPARE(f.page->MyReport->textFileName(), QString());
    QVERIFY(f.page->SpeedButton1->isEnabled());

    // A folder that cannot be written: the reason is shown, the page is usable again.
    script.answer(f.dir.filePath(QStringLiteral("missing/rep.rtf")), 3);
    // The "missing" folder was never made, so the write fails with exactly one message and the
    // page returns to its usable state.
    f.page->SpeedButton1->click();
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.page->MyReport->deviceType(), QStringLiteral("Screen"));
    QVERIFY(f.page->SpeedButton1->isEnabled());
    QVERIFY(f.page->reportBox()->isEnabled());
}

void TestReportsPage::zoomBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Rows show 250 as the largest zoom and 20 as the smallest. Non-digits are dropped, so 1a2b0
    // becomes 120, and an empty box falls to 20.
    QTest::newRow("above the largest") << "300" << "250";
    QTest::newRow("below the smallest") << "5" << "20";
    QTest::newRow("letters dropped") << "1a2b0" << "120";
    QTest::newRow("empty") << "" << "20";
}

void TestReportsPage::zoomBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    PageFixture f;
    f.page->show();
    // Fit-to-width comes first, so typing a zoom can be seen to uncheck it and switch the viewer
    // to a percentage setting.
    f.page->spbPreviewWidth->click();
    f.page->ZoomEdit->clear();
    QTest::keyClicks(f.page->ZoomEdit, typed);
    QTest::keyClick(f.page->ZoomEdit, Qt::Key_Return);
    QCOMPARE(f.page->ZoomEdit->text(), shown);
    QCOMPARE(f.page->ppViewer1->zoomPercentage(), shown.toInt());
    QCOMPARE(f.page->ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::Percentage);
    QVERIFY(!f.page->spbPreviewWidth->isChecked());
}

void TestReportsPage::pageBox()
{
    PageFixture f;
    f.choose(QStringLiteral("List.RTM"), coinsHeader(), ReportLayout::write(coinList()));
    f.page->show();
    f.preview();
    // Page 2 has to exist for the box to jump to it.
    QVERIFY(f.page->ppViewer1->pageCount() >= 2);
    QLineEdit *box = f.page->mskPreviewPage;
    box->clear();
    // The box refuses the x and keeps only the digit.
    QTest::keyClicks(box, QStringLiteral("x2"));
    QCOMPARE(box->text(), QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.page->ppViewer1->AbsolutePageNo(), 2);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Return); // an empty box names no page
    QCOMPARE(f.page->ppViewer1->AbsolutePageNo(), 2);
    QVERIFY(f.messages.isEmpty());
    // The up-down steps from the box's number.
    f.page->ZoomEdit->setText(QStringLiteral("249"));
    // Two steps up from 249 both end at 250: the first reaches it, and the second is held at the
    // largest zoom because each step starts from the box's number.
    f.page->UpDown5Click(1);
    f.page->UpDown5Click(1);
    QCOMPARE(f.page->ZoomEdit->text(), QStringLiteral("250"));
    QCOMPARE(f.page->ppViewer1->zoomPercentage(), 250);
}

// The user previews, edits a coin, then saves: the file shows the coin as it is now.
void TestReportsPage::editBeforeSaveIsSaved()
{
    PageFixture f;
    f.choose(QStringLiteral("List.RTM"), coinsHeader(), ReportLayout::write(coinList()));
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    f.preview();
    // Coin 5 is year 1905. The saved RTF holds 1875 and not 1905, while 1906 is untouched, so the
    // save is made from the data as it is now and not from the earlier preview.
    f.data.CoinList[5]->Year = 1875;
    const QString target = f.dir.filePath(QStringLiteral("list.RTF"));
    FileDialogScript script;
    script.answer(target, 3);
    f.page->SpeedButton1->click();
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(u'|')));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray rtf = saved.readAll();
    QVERIFY(rtf.contains("1875"));
    QVERIFY(!rtf.contains("1905"));
    QVERIFY(rtf.contains("1906"));
}

// The user presses Save and, while the report is being prepared, clicks the Preview tab: the
// preview replaces the save, which asks for no file and writes none.
void TestReportsPage::previewChosenWhileSavingReplacesTheSave()
{
    // Slice 0 lets the queued click run while Save's preparation is still going on.
    PageFixture f(0);
    f.choose(QStringLiteral("List.RTM"), coinsHeader(), ReportLayout::write(coinList()));
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    QVERIFY(f.page->PageControl3->currentWidget() != f.page->TabSheet10);
    QTabBar *tabs = f.page->PageControl3->tabBar();
    // The Preview tab's centre is worked out before the click is queued, while the page is still
    // on another tab.
    const QPoint previewTab = tabs->tabRect(f.page->PageControl3->indexOf(f.page->TabSheet10)).center();
    FileDialogScript script;
    script.answer(f.dir.filePath(QStringLiteral("list.RTF")), 3);
    bool clicked = false;
    // Runs only when the save's preparation lets events through, which the clicked flag confirms
    // afterwards.
    QTimer::singleShot(0, tabs, [&] {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, previewTab);
        clicked = true;
    });
    f.page->SpeedButton1->click();
    QVERIFY(clicked); // during the save's preparation
    QCOMPARE(f.page->PageControl3->currentWidget(), f.page->TabSheet10);
    // The preview took over, so no file dialog was shown and no file was written.
    QVERIFY(script.asked().isEmpty());
    QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("list.RTF"))));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(u'|')));
    QVERIFY(f.page->ppViewer1->isVisible());
}

// The user stops a long export between two pages: what the export wrote is gone and the file
// that was there before is as it was.
void TestReportsPage::stoppedExportKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("filter"); // 0: the comma-delimited file through Print
    // Each row gives how the stop is made, the file name, and the dialog filter.
    QTest::newRow("stop button, PDF") << "button" << "rep.PDF" << 2;
    QTest::newRow("Escape, HTML") << "escape" << "rep.HTM" << 1;
    QTest::newRow("Description tab, spreadsheet") << "tab" << "rep.XLSX" << 4;
    QTest::newRow("Escape, comma-delimited file") << "escape" << "coins.csv" << 0;
}

void TestReportsPage::stoppedExportKeepsTheOldFile()
{
    QFETCH(QString, stop);
    QFETCH(QString, file);
    QFETCH(int, filter);
    PageFixture f;
    f.choose(QStringLiteral("List.RTM"), coinsHeader(), ReportLayout::write(coinList()));
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    f.preview();
    // With two pages, a stop made on page 1 comes before page 2 is printed.
    QCOMPARE(f.page->ppViewer1->pageCount(), 2);
    if (filter == 0)
        f.choose(QStringLiteral("Export.RTM"), coinsHeader(), ReportLayout::write(coinList(QStringLiteral("coins.csv"))));
    QDir folder(f.dir.path());
    QVERIFY(folder.mkdir(QStringLiteral("out")));
    const QString target = folder.filePath(QStringLiteral("out/") + file);
    // An existing file with known content, which the stopped export must leave untouched.
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the export before");
    old.close();

    QStringList seen;
    bool stopShown = false;
    QString waiting;
    // At the "Printing page 1 of 2" status the stop is made from inside the handler. The stop
    // button's visibility is read before it and the status bar text right after.
    connect(f.page->MyReport, &ReportEngine::statusChanged, this, [&](const QString &status) {
        seen << status;
        if (!status.startsWith(QLatin1String("Printing page 1 of 2")))
            return;
        stopShown = f.page->spbPreviewStop->isVisible();
        if (stop == QLatin1String("button")) {
            QTest::mouseClick(f.page->spbPreviewStop, Qt::LeftButton);
        } else if (stop == QLatin1String("escape")) {
            // Escape goes to whichever of the viewer or the message label is showing.
            QTest::keyClick(f.page->ppViewer1->isVisible() ? static_cast<QWidget *>(f.page->ppViewer1)
                                                           : static_cast<QWidget *>(f.page->Label9),
                            Qt::Key_Escape);
        } else {
            QTabBar *tabs = f.page->PageControl3->tabBar();
            // Clicking TabSheet11 leaves the preview tab, which also ends the export.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(f.page->PageControl3->indexOf(f.page->TabSheet11)).center());
        }
        waiting = f.page->StatusBar1->currentMessage();
    });
    FileDialogScript script;
    if (filter == 0) {
        // No filter is given, because Print writes the comma-delimited file itself.
        script.answer(target);
        f.page->spbPreviewPrint->click();
    } else {
        script.answer(target, filter);
        f.page->SpeedButton1->click();
    }
    // The comma-delimited file already exists: Print asks before it goes on.
    QCOMPARE(f.questions.size(), filter == 0 ? 1 : 0);
    QVERIFY2(seen.contains(QStringLiteral("Printing page 1 of 2 for report Coin list")), qPrintable(seen.join(u'|')));
    QVERIFY(!seen.contains(QStringLiteral("Printing page 2 of 2 for report Coin list")));
    QVERIFY(stopShown);
    // The stop asked for is acknowledged at once; leaving the tab needs no word.
    if (stop != QLatin1String("tab"))
        QCOMPARE(waiting, QStringLiteral("Waiting for report to stop"));
    QVERIFY(f.messages.isEmpty());
    QVERIFY(!f.page->MyReport->printing());
    QVERIFY(!f.page->spbPreviewStop->isVisible());
    QVERIFY(f.page->SpeedButton1->isEnabled());
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The old content is intact, and out holds only that one file, so nothing the export wrote is
    // left behind.
    QCOMPARE(old.readAll(), QByteArray("the export before"));
    QCOMPARE(QDir(folder.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{file});
}

void TestReportsPage::statusText_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("shown");
    // The text is cut before the first " for report", keeping the space in front of it. A status
    // without those words is shown whole, and a later occurrence does not matter.
    QTest::newRow("cut before the words") << "Generating page 3 for report List" << "Generating page 3 ";
    QTest::newRow("whole without them") << "12 pages" << "12 pages";
    QTest::newRow("first of two") << "a for report b for report c" << "a ";
}

void TestReportsPage::statusText()
{
    QFETCH(QString, status);
    QFETCH(QString, shown);
    PageFixture f;
    // The handler is called directly, with no report running.
    f.page->ppViewer1StatusChange(status);
    QCOMPARE(f.page->StatusBar1->currentMessage(), shown);
}

void TestReportsPage::centred()
{
    PageFixture f;
    f.page->show();
    // At the odd width 1201 the halving is integer division. Panel10 must sit at half the spare
    // width of Panel8 and never at a negative x.
    for (int width : {1000, 1600, 1201}) {
        f.page->resize(width, 700);
        QCoreApplication::processEvents();
        QCOMPARE(f.page->Panel10->x(), (f.page->Panel8->width() - f.page->Panel10->width()) / 2);
        QVERIFY(f.page->Panel10->x() >= 0);
    }
}

QTEST_MAIN(TestReportsPage)
#include "test_reports_page.moc"
