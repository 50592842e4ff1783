// The reports page as a new user meets it: right after start-up, the chosen report printed or
// saved with the page's own buttons, each file read back; and a report printed after a series
// was deleted, or another collection opened, since the last preview.
#include "collection/collection_file.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "frame/settings.h"
#include "output/report_list.h"
#include "output/ui/reports_page.h"
#include "platform/registry.h"
#include "platform/report/report_layout.h"
#include "platform/report/ui/report_engine.h"
#include "platform/report/ui/report_viewer.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/printer_seam.h"
#include "test_collection.h"
#include "test_window.h"
#include "zip_reader.h"

#include <QPdfDocument>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

namespace {

// Builds a database text object whose field and name are both name, e.g. "Year_1". It is 5 high,
// with the given left position and width.
ReportObject field(const QString &pipeline, const QString &name, double left, double width,
                   Qt::Alignment alignment = Qt::AlignLeft)
{
    ReportObject o;
    o.kind = ObjectKind::DBText;
    o.name = name;
    o.pipeline = pipeline;
    o.field = name;
    o.left = left;
    o.width = width;
    o.height = 5;
    o.alignment = alignment;
    return o;
}

// Labels are named "L" plus their text, e.g. "LYear".
ReportObject label(const QString &text, double left, double width)
{
    ReportObject o;
    o.kind = ObjectKind::Label;
    o.name = QStringLiteral("L") + text;
    o.text = text;
    o.left = left;
    o.width = width;
    o.height = 5;
    return o;
}

// A title with the selected series' name, headings, one line per record.
ReportTemplate layout(const QString &pipeline, const std::vector<ReportObject> &detail, const QString &textFile = {})
{
    ReportTemplate t;
    t.name = pipeline;
    t.pipeline = pipeline;
    t.textFileName = textFile;
    // Every template's title shows the General pipeline's Title_1 field, whatever pipeline its
    // records come from.
    ReportBand title{BandKind::Title, 8, -1, {field(QStringLiteral("General"), QStringLiteral("Title_1"), 0, 100)}};
    ReportBand header{BandKind::PageHeader, 6, -1, {}};
    // Each heading is the field name up to its first underscore, placed over its field:
    // "CoinValueAmount_144" gives "CoinValueAmount", which firstAction expects in sheet column C.
    for (const ReportObject &o : detail)
        header.objects.push_back(label(o.field.section(QLatin1Char('_'), 0, 0), o.left, o.width));
    t.bands = {title, header, ReportBand{BandKind::Detail, 5, -1, detail}};
    return t;
}

// One template to write to disk: name becomes both the file name and the description shown in the
// report list.
struct Kind {
    const char *name;
    qint32 pipeline;
    ReportTemplate layout;
    bool need = false; // only coins needed: none are, the report is blank
};

// Coins, Blank and Comma-delimited share one layout. Blank differs only by need; Comma-delimited
// only by a text-file name whose "../exports/" folder part the print must drop. The value column
// sits at 150, the rightmost, so it becomes the third sheet column.
std::vector<Kind> kinds()
{
    const QString coins = QStringLiteral("Coins");
    const QString prices = QStringLiteral("Prices");
    const QString folders = QStringLiteral("Folders");
    const QString general = QStringLiteral("General");
    const std::vector<ReportObject> coinLine = {field(coins, QStringLiteral("Year_1"), 0, 20),
                                                field(coins, QStringLiteral("CoinName_15"), 20, 60),
                                                field(coins, QStringLiteral("CoinValueAmount_144"), 150, 30, Qt::AlignRight)};
    return {
        {"General", PipelineGeneral, layout(general, {field(general, QStringLiteral("CountCoins_8"), 0, 30)})},
        {"Coins", PipelineCoins, layout(coins, coinLine)},
        {"Prices", PipelinePrices,
         layout(prices, {field(prices, QStringLiteral("YearMint_1"), 0, 30), field(prices, QStringLiteral("CoinName_6"), 30, 60),
                         field(prices, QStringLiteral("pMS60_19"), 150, 30, Qt::AlignRight)})},
        {"Folders", PipelineFolders,
         layout(folders, {field(folders, QStringLiteral("Name_1"), 0, 60), field(folders, QStringLiteral("Have_2"), 100, 20)})},
        {"Blank", PipelineCoins, layout(coins, coinLine), true},
        {"Comma-delimited", PipelineCoins, layout(coins, coinLine, QStringLiteral("../exports/coins.csv"))},
    };
}

// Each template becomes "<folder>/<name>.RTM": a report-info header, then the serialised layout.
// CoinFilter and the entry types are the same for every kind.
void writeTemplate(const QString &folder, const Kind &kind)
{
    tReportInfo header;
    header.Pipeline = kind.pipeline;
    header.CoinFilter = 1;
    header.EntryTypeCoins = header.EntryTypePrices = header.EntryTypeFolders = 2;
    header.Need = kind.need;
    header.Description = QString::fromLatin1(kind.name);
    QFile file(folder + QLatin1Char('/') + QString::fromLatin1(kind.name) + QStringLiteral(".RTM"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reportTemplateBytes(header, ReportLayout::write(kind.layout)));
}

// Cents (two coins, valued 12.00 and 8.00) and Nickels below United States.
void fillCollection(MainData &data)
{
    SeriesNode *root = addRootSeries(data);
    SeriesNode *us = addSeries(data, root, QStringLiteral("United States"), 1000);
    SeriesNode *cents = addSeries(data, us, QStringLiteral("Cents"), 1007);
    SeriesNode *nickels = addSeries(data, us, QStringLiteral("Nickels"), 1009);
    cents->info.FaceValue = 2;
    nickels->info.FaceValue = 5;
    // Each year gets a price entry in which every slot is -5 units except slot 12, the same number
    // as the coin's Grade. That gives the held 1909 and 1910 cents the values 12 and 8 that the
    // reports must show.
    const std::pair<qint32, qint64> values[] = {{1909, 12}, {1910, 8}};
    for (const auto &[year, value] : values) {
        tPriceInfo *entry = addPriceEntry(data, 1007, year);
        entry->Value.fill(Currency::fromUnits(-5));
        entry->Value[12] = Currency::fromUnits(value);
        tCoinInfo *coin = addHeldCoin(data, cents, year, QString(), int(year) - 1900);
        coin->Grade = 12;
        coin->PriceInfo = entry;
    }
    // Nickels has a 1938-D price of 3 but no held coin, so it appears in the Prices and Folders
    // reports and not in Coins.
    addPriceEntry(data, 1009, 1938, QStringLiteral("D"))->Value[12] = Currency::fromUnits(3);
    data.pricesChanged();
    // Kept as they are when another collection is opened.
    data.PricesModifiedArray[1] = true;
}

// An unreadable file yields "(no PDF)", so the contains checks fail with a readable message. The
// text of all pages is joined with newlines.
QString pdfText(const QString &file)
{
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None)
        return QStringLiteral("(no PDF)");
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text() + QLatin1Char('\n');
    return text;
}

// A missing file yields "(no file)" rather than an empty string, for the same reason.
QString fileText(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QStringLiteral("(no file)");
}

// The HTML is parsed to plain text, so markup between words cannot hide an expected string.
QString htmlText(const QString &file)
{
    QTextDocument document;
    document.setHtml(fileText(file));
    return document.toPlainText();
}

// Cells come out in key order as "A1=Year B1=CoinName …", joined by spaces.
QString sheetText(const QString &file)
{
    QStringList values;
    const QMap<QString, ReadCell> cells = readSheetCells(file);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        values.append(it.key() + QLatin1Char('=') + it.value().value);
    return values.join(QLatin1Char(' '));
}

} // namespace

// m_out is kept for the whole run; each row names its output after its report and action, so rows
// never read one another's files.
class TestReportsFirstAction : public WindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstAction_data();
    void firstAction();
    void printWithoutPrinter();
    void printAfterTheCollectionChanged_data();
    void printAfterTheCollectionChanged();

private:
    QTemporaryDir m_out;
    ReportsPage *openOn(const QString &report);
    void waitForReport(ReportsPage *page);
};

// Qt's test mode for standard paths keeps settings and documents away from the user's real
// folders.
void TestReportsFirstAction::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_out.isValid());
}

// Everything the window reads at start-up is written first: a fresh program folder with every
// template in Reports, the settings file, and the report to reopen. A failed mkdir returns
// nullptr, which callers reject with QVERIFY.
ReportsPage *TestReportsFirstAction::openOn(const QString &report)
{
    auto fill = [](MainData &data) { fillCollection(data); };
    m_program = std::make_unique<QTemporaryDir>();
    if (!QDir(m_program->path()).mkdir(QStringLiteral("Reports")))
        return nullptr;
    for (const Kind &kind : kinds())
        writeTemplate(m_program->filePath(QStringLiteral("Reports")), kind);
    Folders::setSettingsFile(m_program->filePath(QStringLiteral("Coins.ini")));
    Registry().writeString(SettingName::LastReportViewed, report);
    m_form = openTestWindow(*m_program, fill);
    form().show();
    form().PageControl1->setCurrentWidget(form().ReportsSheet);
    return qobject_cast<ReportsPage *>(form().reportChoice());
}

// Printing can finish before the page re-enables its buttons, so both are awaited before a file is
// read back or the next click is made.
void TestReportsFirstAction::waitForReport(ReportsPage *page)
{
    QTRY_VERIFY(!page->MyReport->printing());
    QTRY_VERIFY(page->spbPreviewPrint->isEnabled());
}

// Five actions times six reports gives thirty rows. Filters 1 to 4 follow the save dialog's order:
// HTML, PDF, RTF, Excel.
void TestReportsFirstAction::firstAction_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("filter"); // 0 Print, else the save dialog's filter
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    const QStringList coins = {"Entire Collection", "1909", "1910", "Cents", "12", "8"};
    const QStringList prices = {"Entire Collection", "1909", "1910", "1938-D", "Cents", "Nickels", "12", "8", "3"};
    const QStringList folders = {"Entire Collection", "United States", "Cents", "Nickels"};
    // "2" is the count of the two held Cents.
    const QStringList general = {"Entire Collection", "2"};
    const QStringList blank = {"Entire Collection"};
    const char *actions[] = {"Print", "HTML", "PDF", "RTF", "XLSX"};
    for (int filter = 0; filter < 5; ++filter) {
        const auto row = [&](const char *report, const QStringList &shown, const QStringList &absent = {}) {
            QTest::addRow("%s, %s", report, actions[filter]) << QString::fromLatin1(report) << filter << shown << absent;
        };
        row("General", general);
        row("Coins", coins);
        row("Prices", prices);
        row("Folders", folders);
        // Blank must still print its title but no record or series name.
        row("Blank", blank, {"1909", "Cents"});
        row("Comma-delimited", coins);
    }
}

void TestReportsFirstAction::firstAction()
{
    QFETCH(QString, report);
    QFETCH(int, filter);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    ReportsPage *page = openOn(report);
    QVERIFY(page);
    QCOMPARE(page->reportBox()->currentText(), report);
    EpicMessageScript messages;
    FileDialogScript dialogs;
    PrinterScript printers;
    const char *extensions[] = {"csv", "HTM", "PDF", "RTF", "XLSX"};
    const bool textFile = report == QLatin1String("Comma-delimited");
    // The name holds the report and filter, e.g. "Coins 2.PDF", so each row writes its own file.
    const QString out = m_out.filePath(QStringLiteral("%1 %2.%3").arg(report).arg(filter).arg(QLatin1String(extensions[filter])));
    // Removing a leftover file means a row that writes nothing cannot pass on an old result.
    QFile::remove(out);
    // Three routes: a normal print accepted into a PDF file, a text-file template printed through
    // a save dialog, and the save button answered with the row's filter.
    if (filter == 0 && !textFile) {
        printers.accept();
        printers.printToPdf(out);
        QTest::mouseClick(page->spbPreviewPrint, Qt::LeftButton);
    } else if (filter == 0) {
        dialogs.answer(out);
        QTest::mouseClick(page->spbPreviewPrint, Qt::LeftButton);
    } else {
        dialogs.answer(out, filter);
        QTest::mouseClick(page->SpeedButton1, Qt::LeftButton);
    }
    waitForReport(page);
    // No message box may appear; if one does, its text is the failure message.
    QVERIFY2(messages.asked().isEmpty(), qPrintable(messages.asked().value(0).Messagetext));

    QString text;
    // Each format is read back as text: PDF through the PDF reader, HTML parsed, RTF as raw bytes,
    // and Excel as cells.
    if (filter == 0)
        text = textFile ? fileText(out) : pdfText(out);
    else if (filter == 1)
        text = htmlText(out);
    else if (filter == 2)
        text = pdfText(out);
    else if (filter == 3)
        text = fileText(out);
    else
        text = sheetText(out);
    for (const QString &expected : shown)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from: ") + text));
    for (const QString &unexpected : absent)
        QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + QStringLiteral(" in: ") + text));
    // In the Excel file the heading "CoinValueAmount" and the value 12 must fall in column C, and
    // "Year" and 1910 in column A; checked reaching 4 means each was found. The column is the
    // key's first letter. 12 must be stored as a number, not as text.
    if (filter == 4 && (report == QLatin1String("Coins") || textFile)) {
        // Numbers are numbers, in the column of their heading.
        const QMap<QString, ReadCell> cells = readSheetCells(out);
        int checked = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString column = it.key().left(1);
            if (it.value().value == QLatin1String("CoinValueAmount") || it.value().value == QLatin1String("12")) {
                QCOMPARE(column, QStringLiteral("C"));
                ++checked;
            }
            if (it.value().value == QLatin1String("1910") || it.value().value == QLatin1String("Year")) {
                QCOMPARE(column, QStringLiteral("A"));
                ++checked;
            }
            if (it.value().value == QLatin1String("12"))
                QVERIFY(it.value().number);
        }
        QCOMPARE(checked, 4);
    }
    if (textFile && filter == 0) {
        // The template's folder part is dropped: the file is where the user chose, not beside it.
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().first().fileName, QStringLiteral("coins.csv"));
        // The CSV holds the title line, then one line per held coin, with CRLF endings and values
        // to two decimals.
        QCOMPARE(text, QStringLiteral("Entire Collection\r\n1909,Cents,12.00\r\n1910,Cents,8.00\r\n"));

        // Printed again to the same file: replaced only after the user says so.
        QFile mine(out);
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        // First answer No (EpicButton2): the user's "mine" content survives. Then Yes
        // (EpicButton1): it is replaced. messages.asked() keeps growing, so it holds 1, then 2
        // questions.
        for (const int answer : {EpicButton2, EpicButton1}) {
            messages.answer(answer);
            dialogs.answer(out);
            QTest::mouseClick(page->spbPreviewPrint, Qt::LeftButton);
            waitForReport(page);
            QCOMPARE(messages.asked().size(), answer == EpicButton2 ? 1 : 2);
            QVERIFY(messages.asked().last().Messagetext.contains(out));
            QCOMPARE(messages.asked().last().shownButtons(), (QStringList{"Yes", "No"}));
            QCOMPARE(fileText(out) == QLatin1String("mine"), answer == EpicButton2);
        }
        QCOMPARE(messages.faults(), 0);
    }
}

// With no printer set up, Print says so once and the report still goes to a PDF file.
void TestReportsFirstAction::printWithoutPrinter()
{
    // With an empty printer list, the single message is acknowledged. The print dialog still opens
    // once and writes the PDF, which must hold the 1909 coin.
    ReportsPage *page = openOn(QStringLiteral("Coins"));
    QVERIFY(page);
    EpicMessageScript messages;
    messages.answer(EpicButton1);
    PrinterScript printers;
    printers.setPrinters({});
    printers.accept();
    const QString out = m_out.filePath(QStringLiteral("no printer.pdf"));
    printers.printToPdf(out);
    QTest::mouseClick(page->spbPreviewPrint, Qt::LeftButton);
    waitForReport(page);
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked().first().Messagetext,
             QStringLiteral("No printer is set up on this computer, so choose \"Print to File (PDF)\" in the print "
                            "dialog to save the report as a PDF file."));
    QCOMPARE(printers.asked().size(), 1);
    QVERIFY(pdfText(out).contains(QLatin1String("1909")));
}

void TestReportsFirstAction::printAfterTheCollectionChanged_data()
{
    QTest::addColumn<bool>("openAnother");
    QTest::newRow("a series deleted") << false;
    QTest::newRow("another collection opened") << true;
}

// The pipelines answered a preview of the price report over this collection; the comma-delimited
// price list printed next must read the collection as it is now.
void TestReportsFirstAction::printAfterTheCollectionChanged()
{
    // The extra template is written after start-up, so BuildReportBox has to reread the Reports
    // folder before "Price export" can be chosen.
    QFETCH(bool, openAnother);
    ReportsPage *page = openOn(QStringLiteral("Prices"));
    QVERIFY(page);
    // A comma-delimited price list beside the others.
    Kind exportKind{"Price export", PipelinePrices,
                    layout(QStringLiteral("Prices"),
                           {field(QStringLiteral("Prices"), QStringLiteral("YearMint_1"), 0, 30),
                            field(QStringLiteral("Prices"), QStringLiteral("CoinName_6"), 30, 60)},
                           QStringLiteral("prices.csv"))};
    writeTemplate(m_program->filePath(QStringLiteral("Reports")), exportKind);
    form().BuildReportBox();
    // Showing Prices on the preview tab makes the viewer build pages. A page count of at least 1
    // confirms the pipelines have read the first collection.
    page->reportBox()->setCurrentIndex(page->reportBox()->findText(QStringLiteral("Prices")));
    page->PageControl3->setCurrentWidget(page->TabSheet10);
    QVERIFY(page->ppViewer1->pageCount() >= 1);

    EpicMessageScript messages;
    if (openAnother) {
        // The new collection's only series uses 1009, the number Nickels had. The kept 1938-D
        // price entry therefore lists under Dimes, and the Cents entries drop out.
        MainData other;
        SeriesNode *root = addRootSeries(other);
        addSeries(other, root, QStringLiteral("Dimes"), 1009);
        const QString file = m_out.filePath(QStringLiteral("Dimes.QVD"));
        QFile qvd(file);
        QVERIFY(qvd.open(QIODevice::WriteOnly));
        qvd.write(collectionBytes(other));
        qvd.close();
        FileDialogScript open;
        open.answer(file);
        form().MA_OpenExecute();
        QCOMPARE(form().data().LastFileName, file);
    } else {
        // The delete confirmation is answered with EpicButton1. The node is reached as root, then
        // United States, then Cents, and checked by name before it is deleted.
        messages.answer(EpicButton1);
        SeriesNode *cents = form().data().Tree.firstNode()->child(0)->child(0);
        QCOMPARE(cents->text, QStringLiteral("Cents"));
        form().DragNode = cents;
        form().DeleteNodeExecute(form().DeleteNode);
    }

    QCOMPARE(page->ppViewer1->pageCount(), 0); // the preview went with what it showed
    // The page is chosen again after the open or delete before the export template is selected.
    form().PageControl1->setCurrentWidget(form().ReportsSheet);
    page->reportBox()->setCurrentIndex(page->reportBox()->findText(QStringLiteral("Price export")));
    FileDialogScript dialogs;
    const QString out = m_out.filePath(openAnother ? QStringLiteral("opened.csv") : QStringLiteral("deleted.csv"));
    dialogs.answer(out);
    QTest::mouseClick(page->spbPreviewPrint, Qt::LeftButton);
    waitForReport(page);
    const QString text = fileText(out);
    // Only what still exists may be printed: Dimes after the open, and Nickels under "United
    // States" after Cents was deleted.
    QCOMPARE(text, openAnother ? QStringLiteral("Entire Collection\r\n1938-D,Dimes\r\n")
                               : QStringLiteral("United States\r\n1938-D,Nickels\r\n"));
}

// A full application is needed because the window, dialogs and PDF reader all run.
QTEST_MAIN(TestReportsFirstAction)
#include "test_reports_first_action.moc"
