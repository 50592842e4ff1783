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
}

ReportEngine::ReportEngine(QWidget *window)
    : m_window(window)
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
        if (pipeline->UserName().compare(userName, Qt::CaseInsensitive) == 0)
            return pipeline;
    }
    return nullptr;
}

bool ReportEngine::fail(const QString &reason)
{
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
        if (!main || !main->findField(report.groups[g].field)) {
            reason = QStringLiteral("group %1: the field \"%2\" is not declared").arg(g).arg(report.groups[g].field);
            return false;
        }
    }
    for (size_t b = 0; b < report.bands.size(); ++b) {
        for (const ReportObject &o : report.bands[b].objects) {
            if (!o.readsField() || o.field.isEmpty())
                continue;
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
    if (file.size() < ReportLayout::kHeaderBytes)
        return fail(QStringLiteral("Report template %1 is shorter than its %2-byte header")
                        .arg(m_templateFile).arg(ReportLayout::kHeaderBytes));
    if (!file.seek(ReportLayout::kHeaderBytes))
        return fail(QStringLiteral("Report template %1 cannot be read: %2").arg(m_templateFile, file.errorString()));
    const QByteArray layout = file.read(ReportLayout::kMaxLayoutBytes + 1);
    ReportTemplate fresh;
    QString reason;
    if (!ReportLayout::read(layout, fresh, reason) || !validate(fresh, reason))
        return fail(QStringLiteral("Report template %1: %2").arg(m_templateFile, reason));
    m_template = std::move(fresh);
    m_textFileName = m_template.textFileName;
    resetDevices();
    return true;
}

QString ReportEngine::resolvedTextFileName() const
{
    const QString name = m_textFileName.trimmed();
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return QDir(m_dataFolder).filePath(name);
}

void ReportEngine::connectViewer(ReportViewer *viewer)
{
    if (m_viewer)
        disconnect(m_viewer, nullptr, this, nullptr);
    m_viewer = viewer;
    if (viewer) {
        connect(viewer, &ReportViewer::cancelRequested, this, &ReportEngine::cancel);
        if (m_pages)
            viewer->setReport(m_pages);
    }
}

void ReportEngine::cancel()
{
    m_stop = true;
    m_stopPrinting = true;
}

void ReportEngine::pageLimitReached()
{
    m_stop = true;
    m_stopPrinting = true;
}

void ReportEngine::resetDevices()
{
    m_pages.reset();
    if (m_viewer)
        m_viewer->clear();
}

void ReportEngine::setStatus(const QString &status)
{
    if (m_viewer)
        m_viewer->setStatus(status);
    emit statusChanged(status);
}

bool ReportEngine::generate()
{
    m_stop = false;
    GenerationOptions options;
    options.pipeline = [this](const QString &name) { return pipelineByName(name); };
    const QString name = m_template.name.isEmpty() ? QFileInfo(m_templateFile).completeBaseName() : m_template.name;
    options.pageStarted = [this, name](int page) {
        setStatus(QStringLiteral("Generating page %1 for report %2").arg(page).arg(name));
    };
    options.stopRequested = [this] { return m_stop; };
    options.printMoment = Clock::now();
    auto pages = std::make_shared<GeneratedReport>();
    QString reason;
    if (!generateReport(m_template, options, *pages, reason))
        return fail(QStringLiteral("Report %1: %2").arg(name, reason));
    m_pages = std::move(pages);
    const int count = m_pages->pageCount();
    setStatus(count == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(count));
    if (m_viewer)
        m_viewer->setReport(m_pages);
    return true;
}

bool ReportEngine::print()
{
    m_cancelled = false;
    m_lastError.clear();
    if (m_deviceType == QLatin1String("Screen"))
        return generate();
    if (!m_pages && !generate())
        return false;
    if (m_deviceType == QLatin1String("Printer"))
        return printToPrinter();
    if (m_deviceType == QLatin1String("TextFile"))
        return printToTextFile();

    const QString file = resolvedTextFileName();
    if (file.isEmpty())
        return fail(QStringLiteral("No file name for the %1 device").arg(m_deviceType));
    QString reason;
    bool ok = false;
    m_printing = true;
    if (m_deviceType == QLatin1String("HTMLFile"))
        ok = ReportExport::writeHtml(*m_pages, file, reason);
    else if (m_deviceType == QLatin1String("PDFFile"))
        ok = ReportExport::writePdf(*m_pages, file, reason);
    else if (m_deviceType == QLatin1String("RTFFile"))
        ok = ReportExport::writeRtf(*m_pages, file, reason);
    else if (m_deviceType == QLatin1String("ExcelFile"))
        ok = ReportExport::writeWorkbook(*m_pages, file, reason);
    else if (m_deviceType == QLatin1String("GraphicFile"))
        ok = ReportExport::writeBitmaps(*m_pages, file, reason);
    else
        reason = QStringLiteral("there is no device \"%1\"").arg(m_deviceType);
    m_printing = false;
    return ok || fail(reason);
}

bool ReportEngine::printToTextFile()
{
    QString file = resolvedTextFileName();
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
        if (!askForFile(m_window, request, chosen)) {
            m_cancelled = true;
            return true;
        }
        file = chosen;
    }
    QString reason;
    m_printing = true;
    const bool ok = ReportExport::writeTextFile(*m_pages, file, reason);
    m_printing = false;
    return ok || fail(reason);
}

bool ReportEngine::printToPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QSizeF(m_pages->page.width, m_pages->page.height), QPageSize::Millimeter));
    printer.setFullPage(true);
    printer.setDocName(m_pages->name);
    PrinterRequest request;
    request.showDialog = m_showPrintDialog;
    request.allowPrintToFile = m_allowPrintToFile;
    request.pageCount = m_pages->pageCount();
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
    m_printing = true;
    m_stopPrinting = false;
    // The pages keep their real size; on paper too small for them each page is scaled down
    // to fit, and centred.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double devicePerMm = printer.resolution() / kMmPerInch;
    const double scale = std::min({1.0, paper.width() / (m_pages->page.width * devicePerMm),
                                   paper.height() / (m_pages->page.height * devicePerMm)});
    const double pixelsPerMm = devicePerMm * scale;
    const QPointF origin((paper.width() - m_pages->page.width * pixelsPerMm) / 2,
                         (paper.height() - m_pages->page.height * pixelsPerMm) / 2);
    const std::shared_ptr<const GeneratedReport> pages = m_pages; // kept while events run
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages->pageCount()) : pages->pageCount();
    bool first = true;
    for (int p = from; p < to; ++p) {
        if (!first && !printer.newPage()) {
            m_printing = false;
            painter.end();
            return fail(QStringLiteral("The printer %1 stopped").arg(printerDescription(printer)));
        }
        first = false;
        setStatus(QStringLiteral("Printing page %1 for report %2").arg(p + 1).arg(pages->name));
        painter.save();
        painter.translate(origin);
        paintPage(painter, *pages, p, pixelsPerMm);
        painter.restore();
        // The window stays responsive; a stop takes effect after this page.
        QCoreApplication::processEvents();
        if (m_stopPrinting)
            break;
    }
    painter.end();
    m_printing = false;
    return true;
}
