// Printing and saving the chosen report through a fake engine: the device and file of each
// choice, the remembered folder, a cancelled dialog and a failing print still ending on the
// screen device with the controls usable.
#include "output/report_printing.h"

#include <QtTest>

namespace {

class FakeHost : public ReportPrintHost
{
public:
    bool graph = false;
    QString htmlPath = QStringLiteral("/reports");
    QString templateTextFile;
    QString answer;   // empty: the dialog is cancelled
    int answerFilter = 1;
    bool failPrint = false;
    QStringList log;
    QList<ReportSaveDialog> dialogs;
    QString device = QStringLiteral("Screen");
    QString textFile;
    bool controlsEnabled = true;

    void SetupReportList() override
    {
        log.append(QStringLiteral("prepare"));
        textFile = templateTextFile;
    }
    bool isGraph() const override { return graph; }
    void enableControls(bool enabled) override { controlsEnabled = enabled; }
    QString Translate(const QString &, const QString &, const QString &english) const override { return english; }
    QString readHtmlPath() override { return htmlPath; }
    void writeHtmlPath(const QString &folder) override
    {
        htmlPath = folder;
        log.append(QStringLiteral("path ") + folder);
    }
    bool askSaveFile(const ReportSaveDialog &dialog, QString &fileName, int &filterIndex) override
    {
        if (controlsEnabled)
            log.append(QStringLiteral("dialog with the controls enabled"));
        dialogs.append(dialog);
        fileName = answer;
        filterIndex = answerFilter;
        return !answer.isEmpty();
    }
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
    void setAllowPrintToFile(bool allow) override { log.append(allow ? QStringLiteral("to file") : QStringLiteral("no file")); }
    void setShowPrintDialog(bool show) override { log.append(show ? QStringLiteral("dialog") : QStringLiteral("no dialog")); }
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
    void save_data();
    void save();
    void cancelledAndFailing();
    void graphs();
};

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

void TestReportPrinting::print_data()
{
    QTest::addColumn<QString>("textFile");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("printer") << "" << QStringList{"prepare", "no file", "dialog", "print Printer "};
    QTest::newRow("comma-delimited") << "coins.csv" << QStringList{"prepare", "to file", "dialog", "print TextFile coins.csv"};
}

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
    QCOMPARE(host.log, (QStringList{"prepare", "path /out", "no dialog", printed}));
    QCOMPARE(host.dialogs.size(), 1);
    const ReportSaveDialog &dialog = host.dialogs.first();
    QCOMPARE(dialog.title, QStringLiteral("Save report to file"));
    QCOMPARE(dialog.filter, QStringLiteral("HTML file (*.HTM)|*.HTM|Adobe Acrobat (*.PDF)|*.PDF|Rich Text (*.RTF)|*.RTF|"
                                           "Microsoft Excel (*.XLSX)|*.XLSX|Windows Bitmap (*.BMP)|*.BMP"));
    QCOMPARE(dialog.defaultExtension, QStringLiteral(".HTM"));
    QCOMPARE(dialog.initialFolder, QStringLiteral("/reports"));
    QCOMPARE(host.textFile, QString()); // the export's name lives only for the export
    QCOMPARE(host.device, QStringLiteral("Screen"));
    QVERIFY(host.controlsEnabled);
}

void TestReportPrinting::cancelledAndFailing()
{
    FakeHost cancelled;
    QCOMPARE(previewPrint(cancelled, true), QString());
    QCOMPARE(cancelled.log, QStringList{"prepare"});
    QCOMPARE(cancelled.htmlPath, QStringLiteral("/reports"));
    QCOMPARE(cancelled.device, QStringLiteral("Screen"));
    QVERIFY(cancelled.controlsEnabled);

    FakeHost failing;
    failing.failPrint = true;
    failing.answer = QStringLiteral("/out/x.pdf");
    failing.answerFilter = 2;
    QCOMPARE(previewPrint(failing, true), QStringLiteral("disk full"));
    QCOMPARE(failing.textFile, QString());
    QCOMPARE(failing.device, QStringLiteral("Screen"));
    QVERIFY(failing.controlsEnabled);

    FakeHost failingPrinter;
    failingPrinter.failPrint = true;
    QCOMPARE(previewPrint(failingPrinter, false), QStringLiteral("disk full"));
    QCOMPARE(failingPrinter.device, QStringLiteral("Screen"));
    QVERIFY(failingPrinter.controlsEnabled);
}

void TestReportPrinting::graphs()
{
    FakeHost print;
    print.graph = true;
    QCOMPARE(previewPrint(print, false), QString());
    QCOMPARE(print.log, (QStringList{"prepare", "print graph"}));

    FakeHost save;
    save.graph = true;
    save.answer = QStringLiteral("/pictures/chart.bmp");
    QCOMPARE(previewPrint(save, true), QString());
    QCOMPARE(save.log, (QStringList{"prepare", "save graph /pictures/chart.bmp"}));
    QCOMPARE(save.htmlPath, QStringLiteral("/reports")); // a graph leaves the folder alone
    QCOMPARE(save.dialogs.first().filter, QStringLiteral("Windows Bitmap (*.BMP)|*.BMP"));
    QCOMPARE(save.dialogs.first().defaultExtension, QStringLiteral(".BMP"));
    QVERIFY(save.controlsEnabled);
}

QTEST_GUILESS_MAIN(TestReportPrinting)
#include "test_report_printing.moc"
