// Printing and saving the chosen report through a fake engine: the device and file of each
// choice, the remembered folder, a cancelled dialog and a failing print still ending on the
// screen device with the controls usable.
#include "output/report_printing.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in for the report engine and its window: fields set before a call to previewPrint choose
// the answers, and fields read afterwards show what was done. Each call appends a short string to
// log, so a test can check the whole ordered sequence with one comparison.
class FakeHost : public ReportPrintHost
{
public:
    bool graph = false;
    QString htmlPath = QStringLiteral("/reports");
    // Copied into textFile on every SetupReportList, so after a run textFile shows whether
    // previewPrint left it at the template's own name, cleared it or kept another.
    QString templateTextFile;
    QString answer;   // empty: the dialog is cancelled
    // Filter index the save dialog hands back; save_data uses 1 HTML, 2 PDF, 3 RTF, 4 Excel and 5
    // bitmap.
    int answerFilter = 1;
    bool failPrint = false;
    QStringList log;
    QList<ReportSaveDialog> dialogs;
    // Starts as "Screen"; every test checks it is "Screen" again after previewPrint, including
    // after a cancel or a failed print.
    QString device = QStringLiteral("Screen");
    QString textFile;
    bool controlsEnabled = true;
    // Returned by prepared(); false stands for a template that could not be loaded.
    bool ready = true;
    bool printer = true;
    bool replace = true; // the answer to the overwrite question
    QStringList notes;
    QStringList questions;

    // Logs "prepare" and resets textFile from templateTextFile, so each run starts from the
    // template's name.
    void SetupReportList() override
    {
        log.append(QStringLiteral("prepare"));
        textFile = templateTextFile;
    }
    bool isGraph() const override { return graph; }
    void enableControls(bool enabled) override { controlsEnabled = enabled; }
    // Hands back the English text, so tests compare the dialog titles and notes as literal
    // strings.
    QString Translate(const QString &, const QString &, const QString &english) const override { return english; }
    bool prepared() const override { return ready; }
    void inform(const QString &text) override { notes.append(text); }
    bool askYesNo(const QString &text) override
    {
        questions.append(text);
        return replace;
    }
    bool printerAvailable() const override { return printer; }
    QString defaultFolder() const override { return QStringLiteral("/documents"); }
    QString readHtmlPath() override { return htmlPath; }
    void writeHtmlPath(const QString &folder) override
    {
        htmlPath = folder;
        log.append(QStringLiteral("path ") + folder);
    }
    // An extra log entry appears if the controls were still enabled when the dialog opened, so any
    // test comparing the full log also checks that previewPrint disabled them first. An empty
    // answer means a cancel: fileName is set to empty and false is returned.
    bool askSaveFile(const ReportSaveDialog &dialog, QString &fileName, int &filterIndex) override
    {
        if (controlsEnabled)
            log.append(QStringLiteral("dialog with the controls enabled"));
        dialogs.append(dialog);
        fileName = answer;
        filterIndex = answerFilter;
        return !answer.isEmpty();
    }
    // Always succeeds; graphs() checks that a graph never goes through print().
    bool printGraph(QString &) override
    {
        log.append(QStringLiteral("print graph"));
        return true;
    }
    bool saveGraph(const QString &fileName, QString &) override
    {
        log.append(QStringLiteral("save graph ") + fileName);
        return true;
    }
    QString textFileName() const override { return textFile; }
    void setTextFileName(const QString &name) override { textFile = name; }
    void setDeviceType(const QString &name) override { device = name; }
    // Logged as "to file" or "no file", so the log shows whether a text-file export or a printer
    // run was set up.
    void setAllowPrintToFile(bool allow) override { log.append(allow ? QStringLiteral("to file") : QStringLiteral("no file")); }
    void setShowPrintDialog(bool show) override { log.append(show ? QStringLiteral("dialog") : QStringLiteral("no dialog")); }
    // Logs the device and text-file name in force at the moment of printing, e.g. "print TextFile
    // /tmp/x/coins.csv". With failPrint the error is "disk full", which previewPrint is expected
    // to return unchanged.
    bool print(QString &error) override
    {
        log.append(QStringLiteral("print %1 %2").arg(device, textFile));
        if (failPrint)
            error = QStringLiteral("disk full");
        return !failPrint;
    }
};

} // namespace

class TestReportPrinting : public QObject
{
    Q_OBJECT
private slots:
    void extensions_data();
    void extensions();
    void print_data();
    void print();
    void textFileName_data();
    void textFileName();
    void textFileReplaced();
    void withoutPrinterOrTemplate();
    void save_data();
    void save();
    void cancelledAndFailing();
    void graphs();
};

// The new extension replaces only the last one and is compared without regard to case.
// "/r/rep.htm" with ".HTM" is kept as typed, "/r/my.rep.rtf" becomes "/r/my.rep.BMP", a dot in a
// folder name ("/r.d/rep") is not an extension, and "/r/.rep" gets ".HTM" appended.
void TestReportPrinting::extensions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("written");
    QTest::newRow("other extension replaced") << "/r/rep.htm" << ".PDF" << "/r/rep.PDF";
    QTest::newRow("same extension kept as typed") << "/r/rep.htm" << ".HTM" << "/r/rep.htm";
    QTest::newRow("no extension") << "/r/rep" << ".XLSX" << "/r/rep.XLSX";
    QTest::newRow("only the last extension") << "/r/my.rep.rtf" << ".BMP" << "/r/my.rep.BMP";
    QTest::newRow("dot in a folder name") << "/r.d/rep" << ".HTM" << "/r.d/rep.HTM";
    QTest::newRow("hidden file name") << "/r/.rep" << ".HTM" << "/r/.rep.HTM";
}

void TestReportPrinting::extensions()
{
    QFETCH(QString, typed);
    QFETCH(QString, extension);
    QFETCH(QString, written);
    QCOMPARE(reportFileWithExtension(typed, extension), written);
}

// A name that is empty or only blanks means the report goes to the printer with print-to-file off
// and the print dialog shown. In the blank row, textFile still holds the two spaces at print time,
// giving "print Printer" plus three spaces.
void TestReportPrinting::print_data()
{
    QTest::addColumn<QString>("textFile");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("printer") << "" << QStringList{"prepare", "no file", "dialog", "print Printer "};
    QTest::newRow("blank text-file name") << "  " << QStringList{"prepare", "no file", "dialog", "print Printer   "};
}

// A printer run opens no save dialog and ends back on the screen device with the controls enabled.
void TestReportPrinting::print()
{
    QFETCH(QString, textFile);
    QFETCH(QStringList, log);
    FakeHost host;
    host.templateTextFile = textFile;
    QCOMPARE(previewPrint(host, false), QString());
    QCOMPARE(host.log, log);
    QCOMPARE(host.device, QStringLiteral("Screen"));
    QVERIFY(host.controlsEnabled);
    QVERIFY(host.dialogs.isEmpty());
}

// The dialog offers only the last path part of the template's own name, trimmed: " coins.csv " and
// "C:\\Data\\coins.csv" both become "coins.csv". It opens in htmlPath, or in defaultFolder
// ("/documents") when htmlPath is empty. "../.." has no file part, so "Report.csv" is offered
// instead.
void TestReportPrinting::textFileName_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("htmlPath");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("offered");
    QTest::newRow("plain name, last export folder") << " coins.csv " << "/exports" << "/exports" << "coins.csv";
    QTest::newRow("climbing out of the folder") << "../../etc/coins.csv" << "/exports" << "/exports" << "coins.csv";
    QTest::newRow("absolute") << "/var/tmp/coins.csv" << "/exports" << "/exports" << "coins.csv";
    QTest::newRow("Windows folder, no export folder yet") << "C:\\Data\\coins.csv" << "" << "/documents" << "coins.csv";
    QTest::newRow("only dots") << "../.." << "/exports" << "/exports" << "Report.csv";
}

void TestReportPrinting::textFileName()
{
    QFETCH(QString, own);
    QFETCH(QString, htmlPath);
    QFETCH(QString, folder);
    QFETCH(QString, offered);
    FakeHost host;
    host.templateTextFile = own;
    host.htmlPath = htmlPath;
    // answer is left empty, so the log stops at "prepare": nothing is printed and writeHtmlPath is
    // not called.
    QCOMPARE(previewPrint(host, false), QString()); // the dialog is cancelled
    QCOMPARE(host.log, QStringList{"prepare"});
    QCOMPARE(host.dialogs.size(), 1);
    QCOMPARE(host.dialogs.first().initialFolder, folder);
    QCOMPARE(host.dialogs.first().fileName, offered);
    QCOMPARE(host.dialogs.first().filter, kTextFileFilter);
    QCOMPARE(host.device, QStringLiteral("Screen"));
    QVERIFY(host.controlsEnabled);
}

// A real file is needed because the overwrite question depends on the chosen file already existing
// on disk.
void TestReportPrinting::textFileReplaced()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("coins.csv"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();

    FakeHost keep;
    keep.templateTextFile = QStringLiteral("../coins.csv");
    keep.answer = existing;
    // Answering no to the overwrite question abandons the run, even though a file was chosen.
    keep.replace = false;
    QCOMPARE(previewPrint(keep, false), QString());
    QCOMPARE(keep.log, QStringList{"prepare"}); // nothing printed, the folder not remembered
    QCOMPARE(keep.questions.size(), 1);
    // The question names the full chosen path.
    QVERIFY(keep.questions.first().contains(existing));

    FakeHost replace;
    replace.templateTextFile = QStringLiteral("../coins.csv");
    replace.answer = existing;
    QCOMPARE(previewPrint(replace, false), QString());
    // The chosen file's folder is remembered before printing. The run then prints to the TextFile
    // device with print-to-file on, without the print dialog, using the chosen path rather than
    // the template's "../coins.csv".
    QCOMPARE(replace.log, (QStringList{"prepare", "path " + dir.path(), "to file", "no dialog", "print TextFile " + existing}));
    QCOMPARE(replace.questions.size(), 1);
    QCOMPARE(replace.textFile, QStringLiteral("../coins.csv")); // the template's own name again
    QCOMPARE(replace.device, QStringLiteral("Screen"));

    // The chosen file does not exist yet, so no question is asked.
    FakeHost fresh;
    fresh.templateTextFile = QStringLiteral("coins.csv");
    fresh.answer = dir.filePath(QStringLiteral("new.csv"));
    QCOMPARE(previewPrint(fresh, false), QString());
    QVERIFY(fresh.questions.isEmpty());
    QCOMPARE(fresh.log.last(), "print TextFile " + dir.filePath(QStringLiteral("new.csv")));
}

// With no printer, exactly one note is shown before the print dialog still opens; the '.' count
// holds the note to one sentence.
void TestReportPrinting::withoutPrinterOrTemplate()
{
    FakeHost noPrinter;
    noPrinter.printer = false;
    QCOMPARE(previewPrint(noPrinter, false), QString());
    QCOMPARE(noPrinter.notes.size(), 1);
    QVERIFY(noPrinter.notes.first().contains(QLatin1String("Print to File (PDF)")));
    QCOMPARE(noPrinter.notes.first().count(QLatin1Char('.')), 1); // one sentence
    QCOMPARE(noPrinter.log.last(), QStringLiteral("print Printer ")); // the dialog offers the PDF file

    // A graph without a printer gets the same note, then goes to printGraph.
    FakeHost graph;
    graph.printer = false;
    graph.graph = true;
    QCOMPARE(previewPrint(graph, false), QString());
    QCOMPARE(graph.notes.size(), 1);
    QCOMPARE(graph.log.last(), QStringLiteral("print graph"));

    // A template that could not be loaded: nothing of another report is printed or saved.
    for (bool save : {false, true}) {
        FakeHost broken;
        broken.ready = false;
        broken.answer = QStringLiteral("/out/x.pdf");
        QCOMPARE(previewPrint(broken, save), QString());
        QCOMPARE(broken.log, QStringList{"prepare"});
        QVERIFY(broken.dialogs.isEmpty());
    }
}

// The filter index picks the device and extension. ".htm" chosen with PDF becomes ".PDF", ".xls"
// becomes ".XLSX", and ".rtf" with RTF keeps its lower case because only a different extension is
// replaced.
void TestReportPrinting::save_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::newRow("HTML") << 1 << "/out/Coins" << "print HTMLFile /out/Coins.HTM";
    QTest::newRow("PDF from a .htm name") << 2 << "/out/Coins.htm" << "print PDFFile /out/Coins.PDF";
    QTest::newRow("RTF") << 3 << "/out/Coins.rtf" << "print RTFFile /out/Coins.rtf";
    QTest::newRow("Excel") << 4 << "/out/Coins.xls" << "print ExcelFile /out/Coins.XLSX";
    QTest::newRow("bitmap") << 5 << "/out/Coins.BMP" << "print GraphicFile /out/Coins.BMP";
}

void TestReportPrinting::save()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    FakeHost host;
    host.templateTextFile = QStringLiteral("own.csv");
    host.answer = typed;
    host.answerFilter = filter;
    QCOMPARE(previewPrint(host, true), QString());
    // Unlike a text-file export, no "to file" entry appears. The folder of the typed name ("/out")
    // is remembered before the print dialog is switched off.
    QCOMPARE(host.log, (QStringList{"prepare", "path /out", "no dialog", printed}));
    QCOMPARE(host.dialogs.size(), 1);
    const ReportSaveDialog &dialog = host.dialogs.first();
    QCOMPARE(dialog.title, QStringLiteral("Save report to file"));
    QCOMPARE(dialog.filter, QStringLiteral("HTML file (*.HTM)|*.HTM|Adobe Acrobat (*.PDF)|*.PDF|Rich Text (*.RTF)|*.RTF|"
                                           "Microsoft Excel (*.XLSX)|*.XLSX|Windows Bitmap (*.BMP)|*.BMP"));
    QCOMPARE(dialog.defaultExtension, QStringLiteral(".HTM"));
    // The dialog opens in the remembered folder read through readHtmlPath.
    QCOMPARE(dialog.initialFolder, QStringLiteral("/reports"));
    // Cleared, not set back to the template's "own.csv" as the text-file print in textFileReplaced
    // does.
    QCOMPARE(host.textFile, QString()); // the export's name lives only for the export
    QCOMPARE(host.device, QStringLiteral("Screen"));
    QVERIFY(host.controlsEnabled);
}

// A cancelled save leaves the remembered folder as it was.
void TestReportPrinting::cancelledAndFailing()
{
    FakeHost cancelled;
    QCOMPARE(previewPrint(cancelled, true), QString());
    QCOMPARE(cancelled.log, QStringList{"prepare"});
    QCOMPARE(cancelled.htmlPath, QStringLiteral("/reports"));
    QCOMPARE(cancelled.device, QStringLiteral("Screen"));
    QVERIFY(cancelled.controlsEnabled);

    // A failing export returns the engine's error text, yet still restores the device, the
    // text-file name and the controls.
    FakeHost failing;
    failing.failPrint = true;
    failing.answer = QStringLiteral("/out/x.pdf");
    failing.answerFilter = 2;
    QCOMPARE(previewPrint(failing, true), QStringLiteral("disk full"));
    QCOMPARE(failing.textFile, QString());
    QCOMPARE(failing.device, QStringLiteral("Screen"));
    QVERIFY(failing.controlsEnabled);

    // A failing printer run returns its error the same way.
    FakeHost failingPrinter;
    failingPrinter.failPrint = true;
    QCOMPARE(previewPrint(failingPrinter, false), QStringLiteral("disk full"));
    QCOMPARE(failingPrinter.device, QStringLiteral("Screen"));
    QVERIFY(failingPrinter.controlsEnabled);
}

// Printing a graph sets up no device, print-to-file or dialog; the log holds only "prepare" and
// "print graph".
void TestReportPrinting::graphs()
{
    FakeHost print;
    print.graph = true;
    QCOMPARE(previewPrint(print, false), QString());
    QCOMPARE(print.log, (QStringList{"prepare", "print graph"}));

    FakeHost save;
    save.graph = true;
    // The chosen name reaches saveGraph exactly as typed, with its lower-case ".bmp" left alone.
    save.answer = QStringLiteral("/pictures/chart.bmp");
    QCOMPARE(previewPrint(save, true), QString());
    QCOMPARE(save.log, (QStringList{"prepare", "save graph /pictures/chart.bmp"}));
    QCOMPARE(save.htmlPath, QStringLiteral("/reports")); // a graph leaves the folder alone
    QCOMPARE(save.dialogs.first().filter, QStringLiteral("Windows Bitmap (*.BMP)|*.BMP"));
    QCOMPARE(save.dialogs.first().defaultExtension, QStringLiteral(".BMP"));
    QVERIFY(save.controlsEnabled);
}

// The host is fake, so no widgets are created and a non-GUI application is enough.
QTEST_GUILESS_MAIN(TestReportPrinting)
#include "test_report_printing.moc"
