/*
 * Drives a report from its template to the screen, a file or a printer, for one window.
 * loadTemplate reads a template and checks it against the registered pipelines; generate and print
 * lay it out as a ReportRun in slices and turn the window's event loop between slices, so the
 * viewer stays live and cancel can stop the work. JobScope registers each run as a Job, numbers it
 * so only the latest job sets the final status, and emits printingChanged when the first job
 * starts and the last ends. m_run holds the last laid-out run, shared with the viewer; print
 * reuses it when complete, and loading a template drops it.
 */
#include "platform/report/ui/report_engine.h"

#include "foundation/clock.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_pages.h"
#include "platform/report/report_pipeline.h"
#include "platform/report/ui/report_viewer.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/printer_seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace {
constexpr double kMmPerInch = 25.4;
// Work between two turns of the window's events: well below what a user notices as a stall.
constexpr qint64 kSliceMs = 40;
// Records laid out between two looks at the clock.
constexpr int kRecordsPerStep = 256;
}

ReportEngine::ReportEngine(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

ReportEngine::~ReportEngine() = default;

void ReportEngine::addPipeline(ReportPipeline *pipeline)
{
    m_pipelines.push_back(pipeline);
}

ReportPipeline *ReportEngine::pipelineByName(const QString &userName) const
{
    for (ReportPipeline *pipeline : m_pipelines) {
        // Names match ignoring case, and the first pipeline added wins when two names clash.
        if (pipeline->UserName().compare(userName, Qt::CaseInsensitive) == 0)
            return pipeline;
    }
    return nullptr;
}

bool ReportEngine::fail(const QString &reason)
{
    // Always false, so a caller can return fail(...) directly and leave the reason in m_lastError.
    m_lastError = reason;
    return false;
}

bool ReportEngine::validate(const ReportTemplate &report, QString &reason) const
{
    const ReportPipeline *main = nullptr;
    if (!report.pipeline.isEmpty()) {
        main = pipelineByName(report.pipeline);
        if (!main) {
            reason = QStringLiteral("the pipeline \"%1\" is not declared").arg(report.pipeline);
            return false;
        }
    }
    for (size_t g = 0; g < report.groups.size(); ++g) {
        // Grouping needs the report's main pipeline, so a report naming none fails at its first
        // group. Groups are counted from 0 in the message, bands from 1.
        if (!main || !main->findField(report.groups[g].field)) {
            reason = QStringLiteral("group %1: the field \"%2\" is not declared").arg(g).arg(report.groups[g].field);
            return false;
        }
    }
    for (size_t b = 0; b < report.bands.size(); ++b) {
        for (const ReportObject &o : report.bands[b].objects) {
            // Only objects that read a field, and name one, are checked.
            if (!o.readsField() || o.field.isEmpty())
                continue;
            // An object's own pipeline overrides the report's.
            const QString pipelineName = o.pipeline.isEmpty() ? report.pipeline : o.pipeline;
            const ReportPipeline *pipeline = pipelineName.isEmpty() ? nullptr : pipelineByName(pipelineName);
            const QString place = QStringLiteral("band %1, object \"%2\"").arg(b + 1).arg(o.name);
            if (!pipeline) {
                reason = QStringLiteral("%1: the pipeline \"%2\" is not declared").arg(place, pipelineName);
                return false;
            }
            if (!pipeline->findField(o.field)) {
                reason = QStringLiteral("%1: the field \"%2\" is not declared in the pipeline \"%3\"")
                             .arg(place, o.field, pipeline->UserName());
                return false;
            }
        }
    }
    return true;
}

bool ReportEngine::loadTemplate()
{
    // A pipe or a device would block the reading.
    if (const QFileInfo info(m_templateFile); info.exists() && !info.isFile())
        return fail(QStringLiteral("Report template %1 is not a file").arg(m_templateFile));
    QFile file(m_templateFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Report template %1 cannot be opened: %2").arg(m_templateFile, file.errorString()));
    // Fails early when the file cannot hold the header that is skipped next.
    if (file.size() < ReportLayout::kHeaderBytes)
        return fail(QStringLiteral("Report template %1 is shorter than its %2-byte header")
                        .arg(m_templateFile).arg(ReportLayout::kHeaderBytes));
    if (!file.seek(ReportLayout::kHeaderBytes))
        return fail(QStringLiteral("Report template %1 cannot be read: %2").arg(m_templateFile, file.errorString()));
    // The read is capped one byte past the maximum, so a longer layout arrives as more than
    // kMaxLayoutBytes rather than cut to exactly that size.
    const QByteArray layout = file.read(ReportLayout::kMaxLayoutBytes + 1);
    // Parsed into a separate template, so a failure leaves the loaded template and its run
    // untouched.
    ReportTemplate fresh;
    QString reason;
    if (!ReportLayout::read(layout, fresh, reason) || !validate(fresh, reason))
        return fail(QStringLiteral("Report template %1: %2").arg(m_templateFile, reason));
    m_template = std::move(fresh);
    m_textFileName = m_template.textFileName;
    // The previous template's run no longer matches, so it is dropped and the viewer cleared.
    resetDevices();
    return true;
}

QString ReportEngine::resolvedTextFileName() const
{
    const QString name = m_textFileName.trimmed();
    // A relative name is resolved against the data folder: "out.txt" with folder "/data" gives
    // "/data/out.txt".
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return QDir(m_dataFolder).filePath(name);
}

void ReportEngine::connectViewer(ReportViewer *viewer)
{
    // Only the old viewer's connections to this engine are dropped.
    if (m_viewer)
        disconnect(m_viewer, nullptr, this, nullptr);
    m_viewer = viewer;
    if (viewer) {
        connect(viewer, &ReportViewer::cancelRequested, this, &ReportEngine::cancel);
        // A viewer connected after a report is laid out gets that report at once.
        if (m_run)
            viewer->setReport(m_run);
    }
}

int ReportEngine::pageCount() const
{
    return m_run ? m_run->pageCount() : 0;
}

void ReportEngine::cancel()
{
    // Marks every running job; each stops at its next keepGoing.
    for (Job *job : m_jobs)
        job->stop = true;
}

void ReportEngine::pageLimitReached()
{
    cancel();
}

void ReportEngine::resetDevices()
{
    m_run.reset();
    if (m_viewer)
        m_viewer->clear();
}

void ReportEngine::setStatus(const QString &status)
{
    if (m_viewer)
        m_viewer->setStatus(status);
    emit statusChanged(status);
}

QString ReportEngine::reportName() const
{
    return m_template.name.isEmpty() ? QFileInfo(m_templateFile).completeBaseName() : m_template.name;
}

// Registers a job for its lifetime: the engine is printing while any is.
class ReportEngine::JobScope
{
public:
    JobScope(ReportEngine &engine, Job &job) : m_engine(engine), m_job(job)
    {
        // Jobs are numbered in start order, which latest() compares against.
        job.number = ++engine.m_jobsStarted;
        engine.m_jobs.push_back(&job);
        // The new job's time slice starts now.
        engine.m_slice.start();
        if (engine.m_jobs.size() == 1)
            emit engine.printingChanged(true);
    }
    ~JobScope()
    {
        std::erase(m_engine.m_jobs, &m_job);
        if (m_engine.m_jobs.empty())
            emit m_engine.printingChanged(false);
    }
    // No job started since this one: its status is still the one to show.
    bool latest() const { return m_engine.m_jobsStarted == m_job.number; }

private:
    ReportEngine &m_engine;
    Job &m_job;
};

bool ReportEngine::keepGoing(Job &job)
{
    // A job's first look handles the events at once: what came before it (the preparation)
    // already kept the window waiting.
    if (!job.stop && (!job.turned || m_slice.elapsed() >= kSliceMs)) {
        job.turned = true;
        QCoreApplication::processEvents();
        m_slice.start();
    }
    return !job.stop;
}

std::shared_ptr<ReportRun> ReportEngine::layOut(Job &job)
{
    GenerationOptions options;
    // Pipelines are looked up by name through the engine while the report is generated.
    options.pipeline = [this](const QString &name) { return pipelineByName(name); };
    options.printMoment = Clock::now();
    // The run keeps its own template: a report chosen meanwhile loads another into the engine.
    auto run = std::make_shared<ReportRun>(m_template, options);
    const QString name = reportName();
    QString reason;
    if (!run->start(reason)) {
        fail(QStringLiteral("Report %1: %2").arg(name, reason));
        return nullptr;
    }
    int shownPages = 0;
    // layOut returns true once all records are laid out. The status changes only when the page
    // count grows, not after every step.
    while (!run->layOut(kRecordsPerStep)) {
        if (run->pageCount() != shownPages) {
            shownPages = run->pageCount();
            setStatus(QStringLiteral("Generating page %1 for report %2").arg(shownPages).arg(name));
        }
        if (!keepGoing(job))
            return nullptr;
    }
    return run;
}

QString ReportEngine::pagesText(int pages)
{
    // "1 page", else e.g. "3 pages".
    return pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
}

bool ReportEngine::generate()
{
    m_cancelled = false;
    Job job;
    JobScope scope(*this, job);
    std::shared_ptr<ReportRun> run = layOut(job);
    if (!run) {
        // A failed layout has already set m_lastError through fail.
        if (!job.stop)
            return false;
        m_cancelled = true;
        // A stopped job clears the status only when no later job has set its own.
        if (scope.latest())
            setStatus(QString());
        return true;
    }
    m_run = std::move(run);
    setStatus(pagesText(m_run->pageCount()));
    if (m_viewer)
        m_viewer->setReport(m_run);
    return true;
}

bool ReportEngine::print()
{
    m_cancelled = false;
    m_lastError.clear();
    // The screen device only lays the report out for the viewer.
    if (m_deviceType == QLatin1String("Screen"))
        return generate();

    // Where the pages go is settled before the report is laid out.
    const bool printer = m_deviceType == QLatin1String("Printer");
    QString file = resolvedTextFileName();
    if (m_deviceType == QLatin1String("TextFile")) {
        if (file.isEmpty())
            return fail(QStringLiteral("The report names no text file"));
        if (m_showPrintDialog) {
            FileDialogRequest request;
            request.save = true;
            request.title = QStringLiteral("Save");
            request.filter = QStringLiteral("Text file|*.TXT;*.CSV|All files|*.*");
            request.initialFolder = QFileInfo(file).absolutePath();
            request.fileName = QFileInfo(file).fileName();
            QString chosen;
            // A declined file dialog counts as a cancellation, not an error.
            if (!askForFile(m_window, request, chosen)) {
                m_cancelled = true;
                return true;
            }
            file = chosen;
        }
    } else if (!printer) {
        // Asking for a writer with no file name only checks that the device exists.
        if (!ReportExport::pageFileWriter(m_deviceType, QString()))
            return fail(QStringLiteral("there is no device \"%1\"").arg(m_deviceType));
        if (file.isEmpty())
            return fail(QStringLiteral("No file name for the %1 device").arg(m_deviceType));
    }

    Job job;
    JobScope scope(*this, job);
    // A fully laid-out run is printed again without laying out anew.
    std::shared_ptr<ReportRun> run = m_run && m_run->laidOut() ? m_run : layOut(job);
    // With no run, a stop counts as success and a layout failure as false, with m_lastError
    // already set.
    bool ok = job.stop;
    if (run) {
        m_run = run;
        ok = printer ? printToPrinter(*run, job) : printToFile(*run, job, m_deviceType, file);
    }
    m_cancelled = m_cancelled || job.stop;
    if (scope.latest())
        setStatus(m_cancelled || !run ? QString() : pagesText(run->pageCount()));
    return ok;
}

bool ReportEngine::printToFile(ReportRun &run, Job &job, const QString &device, const QString &file)
{
    std::unique_ptr<ReportExport::PageFileWriter> writer = ReportExport::pageFileWriter(device, file);
    QString reason;
    if (!writer->begin(run.report(), run.pageCount(), reason))
        return fail(reason);
    const QString name = run.report().name;
    for (int p = 0; p < run.pageCount(); ++p) {
        // Each page is made, written and let go: the pages of a long report are never all held.
        if (!writer->writePage(run.makePage(p), p, reason))
            return fail(reason);
        setStatus(QStringLiteral("Printing page %1 of %2 for report %3").arg(p + 1).arg(run.pageCount()).arg(name));
        if (!keepGoing(job)) {
            // The partial output is discarded on a stop.
            writer->abort();
            m_cancelled = true;
            return true;
        }
    }
    // Once the files are being put in place a stop would leave half of them: the window's
    // events are still handled, the stop waits for the end.
    Job putting;
    // putting is never registered through JobScope, so cancel cannot reach it and keepGoing only
    // turns the events. Its turned starts false, so the first call turns them at once.
    return writer->finish(reason, [this, &putting] { keepGoing(putting); }) || fail(reason);
}

bool ReportEngine::printToPrinter(ReportRun &run, Job &job)
{
    const GeneratedReport &report = run.report();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QSizeF(report.page.width, report.page.height), QPageSize::Millimeter));
    printer.setFullPage(true);
    printer.setDocName(report.name);
    PrinterRequest request;
    request.showDialog = m_showPrintDialog;
    request.allowPrintToFile = m_allowPrintToFile;
    request.pageCount = run.pageCount();
    if (!choosePrinter(m_window, printer, request)) {
        m_cancelled = true;
        return true;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(printerDescription(printer).isEmpty()
                        ? QStringLiteral("There is no printer to print on; choose \"Print to File (PDF)\" in the "
                                         "print dialog to save the report as a PDF file.")
                        : QStringLiteral("The printer %1 cannot print").arg(printerDescription(printer)));
    // The pages keep their real size; on paper too small for them each page is scaled down
    // to fit, and centred.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double devicePerMm = printer.resolution() / kMmPerInch;
    // Scale never exceeds 1: a 210 mm page on paper 200 mm wide gets scale 200/210, about 0.952.
    // The origin then centres the page on the paper.
    const double scale = std::min({1.0, paper.width() / (report.page.width * devicePerMm),
                                   paper.height() / (report.page.height * devicePerMm)});
    const double pixelsPerMm = devicePerMm * scale;
    const QPointF origin((paper.width() - report.page.width * pixelsPerMm) / 2,
                         (paper.height() - report.page.height * pixelsPerMm) / 2);
    // The printer's page range is 1-based with 0 for unset: pages 2–5 print indices 1 to 4, and
    // the upper end is cut to the run's page count.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), run.pageCount()) : run.pageCount();
    bool first = true;
    // One text layout cache serves all pages of this print.
    TextLayoutCache texts;
    for (int p = from; p < to; ++p) {
        // Every page but the first needs a new sheet, and a refused sheet ends the print as an
        // error.
        if (!first && !printer.newPage()) {
            painter.end();
            return fail(QStringLiteral("The printer %1 stopped").arg(printerDescription(printer)));
        }
        first = false;
        setStatus(QStringLiteral("Printing page %1 of %2 for report %3").arg(p + 1).arg(run.pageCount()).arg(report.name));
        // save and restore keep each page's translation from adding to the next.
        painter.save();
        painter.translate(origin);
        paintPage(painter, report, run.makePage(p), pixelsPerMm, &texts);
        painter.restore();
        // A stop takes effect after this page: what is printed stays printed.
        if (!keepGoing(job))
            break;
    }
    painter.end();
    return true;
}
