// Printing and saving the chosen report: prepared afresh, then a graph printed or saved as a
// bitmap, or a template sent to the printer, its text file or an export file chosen in the save
// dialog. The engine, the dialog and the settings come through an interface, so the steps run
// without a window.
#pragma once

#include <QString>
#include <QStringList>

// The save dialog's filters, in their order, and the extension and device of each.
inline const QString kReportSaveFilter = QStringLiteral(
    "HTML file (*.HTM)|*.HTM|Adobe Acrobat (*.PDF)|*.PDF|Rich Text (*.RTF)|*.RTF|"
    "Microsoft Excel (*.XLSX)|*.XLSX|Windows Bitmap (*.BMP)|*.BMP");
inline const QString kGraphSaveFilter = QStringLiteral("Windows Bitmap (*.BMP)|*.BMP");
struct ReportSaveFormat {
    const char *extension;
    const char *device;
};
inline constexpr ReportSaveFormat kReportSaveFormats[] = {
    {".HTM", "HTMLFile"}, {".PDF", "PDFFile"}, {".RTF", "RTFFile"}, {".XLSX", "ExcelFile"}, {".BMP", "GraphicFile"},
};

// The name written for a save: the filter's extension in place of the typed one. A typed
// extension that equals the filter's without regard to case is kept as typed.
QString reportFileWithExtension(const QString &fileName, const QString &extension);

struct ReportSaveDialog {
    QString title;
    QString filter;
    QString defaultExtension;
    QString initialFolder;
    QString fileName; // offered in the name box
};

inline const QString kTextFileFilter = QStringLiteral("Text file|*.TXT;*.CSV|All files|*.*");

// A template's text-file name as the name of a file in the export folder: only its last part,
// whichever separator the template used; a name that is no file name gives "Report.csv".
QString reportTextFileName(const QString &templateTextFile);

// What the print and save steps ask of the page, the engine and the settings.
class ReportPrintHost
{
public:
    virtual ~ReportPrintHost() = default;

    virtual void SetupReportList() = 0;
    virtual bool isGraph() const = 0; // the chosen entry, after preparation
    virtual void enableControls(bool enabled) = 0;
    virtual QString Translate(const QString &section, const QString &key, const QString &english) const = 0;
    // False when the preparation left nothing to print (a template that could not be loaded;
    // the reason has been shown).
    virtual bool prepared() const = 0;
    // A note the user reads before going on, and a question answered Yes (true) or No.
    virtual void inform(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    // Whether the system knows any printer.
    virtual bool printerAvailable() const = 0;

    // "HTML Path"
    virtual QString readHtmlPath() = 0;
    virtual void writeHtmlPath(const QString &folder) = 0;
    // Where a file goes while "HTML Path" is empty.
    virtual QString defaultFolder() const = 0;
    // False when cancelled; `filterIndex` counts from 1.
    virtual bool askSaveFile(const ReportSaveDialog &dialog, QString &fileName, int &filterIndex) = 0;

    // The chart; false with a reason when it could not be printed or written.
    virtual bool printGraph(QString &error) = 0;
    virtual bool saveGraph(const QString &fileName, QString &error) = 0;

    // The engine.
    virtual QString textFileName() const = 0;
    virtual void setTextFileName(const QString &name) = 0;
    virtual void setDeviceType(const QString &device) = 0;
    virtual void setAllowPrintToFile(bool allow) = 0;
    virtual void setShowPrintDialog(bool show) = 0;
    virtual bool print(QString &error) = 0;
};

// spbPreviewPrintClick: `save` for the Save button. Empty when all went well or the user
// cancelled; otherwise the reason, for the caller to show.
QString previewPrint(ReportPrintHost &host, bool save);
