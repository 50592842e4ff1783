#include "output/report_printing.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

QString reportFileWithExtension(const QString &fileName, const QString &extension)
{
    const QFileInfo file(fileName);
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && name.mid(dot).compare(extension, Qt::CaseInsensitive) == 0)
        return fileName;
    const qsizetype nameStart = fileName.size() - name.size();
    const QString stem = dot > 0 ? fileName.left(nameStart + dot) : fileName;
    return stem + extension;
}

namespace {

QString saveTitle(const ReportPrintHost &host)
{
    return host.Translate(QStringLiteral("Quote"), QStringLiteral("Save report dialog title"),
                          QStringLiteral("Save report to file"));
}

QString printTemplate(ReportPrintHost &host, bool save, const QString &htmlPath)
{
    if (!save) {
        const bool textFile = !host.textFileName().trimmed().isEmpty();
        host.setAllowPrintToFile(textFile);
        host.setDeviceType(textFile ? QStringLiteral("TextFile") : QStringLiteral("Printer"));
        host.setShowPrintDialog(true);
        QString error;
        return host.print(error) ? QString() : error;
    }
    ReportSaveDialog dialog{saveTitle(host), kReportSaveFilter, QStringLiteral(".HTM"), htmlPath};
    QString chosen;
    int filter = 1;
    if (!host.askSaveFile(dialog, chosen, filter))
        return {};
    host.writeHtmlPath(QFileInfo(chosen).absolutePath());
    host.setShowPrintDialog(false);
    const auto &format = kReportSaveFormats[std::clamp<int>(filter, 1, int(std::size(kReportSaveFormats))) - 1];
    host.setTextFileName(reportFileWithExtension(chosen, QString::fromLatin1(format.extension)));
    host.setDeviceType(QString::fromLatin1(format.device));
    QString error;
    const bool ok = host.print(error);
    host.setTextFileName(QString());
    return ok ? QString() : error;
}

} // namespace

QString previewPrint(ReportPrintHost &host, bool save)
{
    host.SetupReportList();
    const QString htmlPath = host.readHtmlPath();
    host.enableControls(false);
    QString error;
    if (host.isGraph()) {
        if (!save) {
            host.printGraph(error);
        } else {
            ReportSaveDialog dialog{saveTitle(host), kGraphSaveFilter, QStringLiteral(".BMP"), htmlPath};
            QString chosen;
            int filter = 1;
            if (host.askSaveFile(dialog, chosen, filter))
                host.saveGraph(chosen, error);
        }
    } else {
        error = printTemplate(host, save, htmlPath);
        host.setDeviceType(QStringLiteral("Screen"));
    }
    host.enableControls(true);
    return error;
}
