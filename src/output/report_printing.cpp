/*
 * Prints or saves the chosen report after preparing it afresh: a graph goes to the printer or a
 * bitmap file, and a template goes to the printer, its comma-delimited text file or an export file
 * whose format follows the save dialog's filter. previewPrint turns the page's controls off for
 * the whole run and back on at the end. The template path sets the engine's device back to
 * "Screen" and its text-file name back to what it was. Each path returns an empty string on
 * success or cancel, and the engine's reason otherwise.
 */
#include "output/report_printing.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

// A leading dot counts as no extension because dot must be above 0. For example, "C:/out/list.txt"
// with ".PDF" gives "C:/out/list.PDF", while "list.pdf" is kept as typed.
QString reportFileWithExtension(const QString &fileName, const QString &extension)
{
    const QFileInfo file(fileName);
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && name.mid(dot).compare(extension, Qt::CaseInsensitive) == 0)
        return fileName;
    // This is where the file name starts within the full path, so dots in folder names are never
    // taken for the extension.
    const qsizetype nameStart = fileName.size() - name.size();
    const QString stem = dot > 0 ? fileName.left(nameStart + dot) : fileName;
    return stem + extension;
}

QString reportTextFileName(const QString &templateTextFile)
{
    QString name = templateTextFile.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With no separator, lastIndexOf gives -1 and the whole name is kept; "C:\exports\coins.csv"
    // gives "coins.csv".
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    // "", "." and ".." name no file.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Report.csv");
    return name;
}

namespace {

QString saveTitle(const ReportPrintHost &host)
{
    return host.Translate(QStringLiteral("Quote"), QStringLiteral("Save report dialog title"),
                          QStringLiteral("Save report to file"));
}

QString noPrinterText(const ReportPrintHost &host)
{
    return host.Translate(QStringLiteral("Quote"), QStringLiteral("No printer"),
                          QStringLiteral("No printer is set up on this computer, so choose \"Print to File (PDF)\" "
                                         "in the print dialog to save the report as a PDF file."));
}

// A comma-delimited template: its file goes to the export folder under the template's file
// name, chosen again in the save dialog; an existing file is replaced only when the user says so.
QString printTextFile(ReportPrintHost &host, const QString &htmlPath)
{
    const QString own = host.textFileName();
    const QString folder = htmlPath.trimmed().isEmpty() ? host.defaultFolder() : htmlPath;
    ReportSaveDialog dialog{saveTitle(host), kTextFileFilter, QString(), folder, reportTextFileName(own)};
    QString chosen;
    int filter = 1;
    if (!host.askSaveFile(dialog, chosen, filter))
        return {};
    if (QFileInfo::exists(chosen)) {
        const QString question = host.Translate(QStringLiteral("Quote"), QStringLiteral("Overwrite report file"),
                                                QStringLiteral("The file <name> already exists.  Do you want to replace it?"))
                                     .replace(QStringLiteral("<name>"), chosen);
        if (!host.askYesNo(question))
            return {};
    }
    host.writeHtmlPath(QFileInfo(chosen).absolutePath());
    // The chosen path replaces the template's own text-file name only for this print. It is put
    // back afterwards even when printing fails.
    host.setAllowPrintToFile(true);
    host.setDeviceType(QStringLiteral("TextFile"));
    host.setShowPrintDialog(false);
    host.setTextFileName(QFileInfo(chosen).absoluteFilePath());
    QString error;
    const bool ok = host.print(error);
    host.setTextFileName(own);
    return ok ? QString() : error;
}

QString printTemplate(ReportPrintHost &host, bool save, const QString &htmlPath)
{
    if (!save) {
        if (!host.textFileName().trimmed().isEmpty())
            return printTextFile(host, htmlPath);
        // A missing printer is only reported; printing still goes on, so the print dialog can
        // offer printing to a PDF file.
        if (!host.printerAvailable())
            host.inform(noPrinterText(host));
        host.setAllowPrintToFile(false);
        host.setDeviceType(QStringLiteral("Printer"));
        host.setShowPrintDialog(true);
        QString error;
        return host.print(error) ? QString() : error;
    }
    ReportSaveDialog dialog{saveTitle(host), kReportSaveFilter, QStringLiteral(".HTM"), htmlPath, QString()};
    QString chosen;
    int filter = 1;
    if (!host.askSaveFile(dialog, chosen, filter))
        return {};
    host.writeHtmlPath(QFileInfo(chosen).absolutePath());
    host.setShowPrintDialog(false);
    // The filter index is clamped to 1..5, so an out-of-range answer picks the first or last
    // format. Index 2 gives ".PDF" and "PDFFile".
    const auto &format = kReportSaveFormats[std::clamp<int>(filter, 1, int(std::size(kReportSaveFormats))) - 1];
    host.setTextFileName(reportFileWithExtension(chosen, QString::fromLatin1(format.extension)));
    host.setDeviceType(QString::fromLatin1(format.device));
    QString error;
    const bool ok = host.print(error);
    // The name is cleared because a non-empty one would make the next print take the
    // comma-delimited path.
    host.setTextFileName(QString());
    return ok ? QString() : error;
}

} // namespace

QString previewPrint(ReportPrintHost &host, bool save)
{
    host.SetupReportList();
    // Returning here leaves the controls untouched, since they have not yet been turned off.
    if (!host.prepared())
        return {};
    const QString htmlPath = host.readHtmlPath();
    host.enableControls(false);
    QString error;
    if (host.isGraph()) {
        if (!save) {
            if (!host.printerAvailable())
                host.inform(noPrinterText(host));
            host.printGraph(error);
        } else {
            ReportSaveDialog dialog{saveTitle(host), kGraphSaveFilter, QStringLiteral(".BMP"), htmlPath, QString()};
            QString chosen;
            int filter = 1;
            if (host.askSaveFile(dialog, chosen, filter))
                host.saveGraph(chosen, error);
        }
    } else {
        error = printTemplate(host, save, htmlPath);
        // The device is reset after every template print, save or cancel.
        host.setDeviceType(QStringLiteral("Screen"));
    }
    host.enableControls(true);
    return error;
}
