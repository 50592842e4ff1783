// The report component the program drives: it loads a template after the program's header,
// lays the report out from its pipelines, and sends the pages to a device chosen by name
// ("Screen", "Printer", "TextFile" and the export devices), making each page as the device
// takes it. Long work runs in slices with the window's events handled between them, so the
// window stays live and a stop (cancel, page limit) takes effect at the next slice. Failures
// come back as a reason; nothing throws.
#pragma once

#include "platform/report/report_template.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QWidget;
class ReportPipeline;
class ReportRun;
class ReportViewer;

class ReportEngine : public QObject
{
    Q_OBJECT
public:
    // The window the engine's dialogs and turns belong to; it owns the engine when given.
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

    // Running and stopping. A report is printing while it is laid out or sent to a device.
    bool printing() const { return !m_jobs.empty(); }
    void cancel();            // the viewer's cancel: stop after the current slice
    void pageLimitReached();  // the same, from the program
    // Forgets the laid-out report (its records may be gone); the devices start afresh.
    void resetDevices();

    // Lays the report out for the viewer, which then makes each page it shows.
    bool generate();
    // Sends the report to the current device, laying it out first when it has not been.
    // False with lastError() on failure; a cancelled dialog or a stop is no failure
    // (cancelled() tells), and a stopped export leaves no file behind.
    bool print();
    bool cancelled() const { return m_cancelled; }
    QString lastError() const { return m_lastError; }
    // The report laid out last; nullptr before that or after a reset.
    std::shared_ptr<ReportRun> run() const { return m_run; }
    int pageCount() const;

signals:
    void statusChanged(const QString &status);
    void printingChanged(bool printing);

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
    bool m_cancelled = false;
    QString m_lastError;
    std::shared_ptr<ReportRun> m_run;

    // One layout or print under way. Each has its own stop, so a preview made while a print
    // waits in its slice does not undo the print's stop.
    struct Job {
        bool stop = false;
        bool turned = false; // the window's events handled once since the job started
        int number = 0;
    };
    std::vector<Job *> m_jobs;
    int m_jobsStarted = 0;
    QElapsedTimer m_slice; // since the window's events were last handled
    class JobScope;

    bool fail(const QString &reason);
    bool validate(const ReportTemplate &report, QString &reason) const;
    void setStatus(const QString &status);
    QString reportName() const;
    // Handles the window's events when a slice's time is up; false once the job is stopped.
    bool keepGoing(Job &job);
    // The report laid out in slices; nullptr with lastError() on failure or when stopped.
    std::shared_ptr<ReportRun> layOut(Job &job);
    bool printToPrinter(ReportRun &run, Job &job);
    bool printToFile(ReportRun &run, Job &job, const QString &device, const QString &file);
    static QString pagesText(int pages);
};
