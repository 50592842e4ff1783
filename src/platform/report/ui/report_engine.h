// The report component the program drives: it loads a template after the program's header,
// generates the whole report from its pipelines, and sends the pages to a device chosen by
// name ("Screen", "Printer", "TextFile" and the export devices). Failures come back as a
// reason; nothing throws.
#pragma once

#include "platform/report/report_template.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QWidget;
class ReportPipeline;
class ReportViewer;
struct GeneratedReport;

class ReportEngine : public QObject
{
    Q_OBJECT
public:
    explicit ReportEngine(QWidget *window = nullptr);
    ~ReportEngine() override;

    // Pipelines by user name; the engine does not own them.
    void addPipeline(ReportPipeline *pipeline);
    ReportPipeline *pipelineByName(const QString &userName) const;

    // Template: read from byte 8192 of the file; on failure the loaded template stays as it was.
    void setTemplateFileName(const QString &fileName) { m_templateFile = fileName; }
    QString templateFileName() const { return m_templateFile; }
    bool loadTemplate();
    ReportTemplate &reportTemplate() { return m_template; }
    int bandCount() const { return static_cast<int>(m_template.bands.size()); }
    ReportBand &band(int index) { return m_template.bands.at(index); }
    int objectCount(int bandIndex) const { return static_cast<int>(m_template.bands.at(bandIndex).objects.size()); }

    // Devices and their settings.
    QString deviceType() const { return m_deviceType; }
    void setDeviceType(const QString &name) { m_deviceType = name; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }
    bool allowPrintToFile() const { return m_allowPrintToFile; }
    void setAllowPrintToFile(bool on) { m_allowPrintToFile = on; }
    QString textFileName() const { return m_textFileName; }
    void setTextFileName(const QString &name) { m_textFileName = name; }
    // Where a relative text-file name lies: the user's data folder.
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    QString resolvedTextFileName() const;

    void connectViewer(ReportViewer *viewer);
    ReportViewer *viewer() const { return m_viewer; }

    // Running and stopping.
    bool printing() const { return m_printing; }
    void cancel();            // the viewer's cancel: stop after the current page
    void pageLimitReached();  // the same, from the program
    void resetDevices();      // forget the pages; the devices start afresh
    void reset() { resetDevices(); }

    // Generates the whole report now; the pipelines are not asked anything after this.
    bool generate();
    // Sends the report to the current device, generating it first when it has not been.
    // False with lastError() on failure; a cancelled dialog is no failure (cancelled() tells).
    bool print();
    bool cancelled() const { return m_cancelled; }
    QString lastError() const { return m_lastError; }
    std::shared_ptr<const GeneratedReport> pages() const { return m_pages; }

signals:
    void statusChanged(const QString &status);

private:
    QWidget *m_window = nullptr;
    std::vector<ReportPipeline *> m_pipelines;
    QString m_templateFile;
    ReportTemplate m_template;
    QString m_deviceType = QStringLiteral("Screen");
    bool m_showPrintDialog = true;
    bool m_allowPrintToFile = false;
    QString m_textFileName;
    QString m_dataFolder;
    QPointer<ReportViewer> m_viewer;
    bool m_printing = false;
    bool m_stop = false;
    // Apart from m_stop, so a preview made while the printer runs does not undo a stop.
    bool m_stopPrinting = false;
    bool m_cancelled = false;
    QString m_lastError;
    std::shared_ptr<const GeneratedReport> m_pages;

    bool fail(const QString &reason);
    bool validate(const ReportTemplate &report, QString &reason) const;
    void setStatus(const QString &status);
    bool printToPrinter();
    bool printToTextFile();
};
