/*
 * Shows one page of a laid-out report at a time inside a scroll area. The zoom setting is turned
 * into a percentage by calculatedZoom, which gives pixels per millimetre; the page's size in
 * pixels and the scroll ranges follow from that, and paintEvent draws the current page through
 * paintPage at the same scale. Setting a report, changing the zoom or resizing recomputes the
 * scroll ranges. The page moves clamp to the pages there are and emit pageChanged only when the
 * page really changes; Cancel only emits cancelRequested.
 */
#include "platform/report/ui/report_viewer.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_pages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr double kMmPerInch = 25.4;
constexpr int kGap = 10; // pixels around the page
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 1000;
}

ReportViewer::ReportViewer(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_pageColor(palette().color(QPalette::Window))
{
    // paintEvent fills the whole viewport with m_pageColor itself, so the widget's own background
    // fill would only be painted over.
    viewport()->setAutoFillBackground(false);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(std::shared_ptr<ReportRun> report)
{
    m_report = std::move(report);
    m_page = 0;
    updateScrollBars();
    viewport()->update();
    emit pageChanged();
}

void ReportViewer::clear()
{
    setReport(nullptr);
}

int ReportViewer::pageCount() const
{
    return m_report ? m_report->pageCount() : 0;
}

double ReportViewer::pixelsPerMm() const
{
    // For example, at 150% and 96 dpi this gives 1.5 * 96 / 25.4, about 5.67 pixels per
    // millimetre.
    return calculatedZoom() / 100.0 * logicalDpiX() / kMmPerInch;
}

int ReportViewer::calculatedZoom() const
{
    // With no report a fixed page size is used, so the fit settings still yield a zoom.
    const double width = m_report ? m_report->report().page.width : 215.9;
    const double height = m_report ? m_report->report().page.height : 279.4;
    const double realPixelsPerMm = logicalDpiX() / kMmPerInch;
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    switch (m_zoomSetting) {
    case ZoomSetting::WholePage:
        // The smaller of the width and height ratios makes the whole sheet fit. At 96 dpi (about
        // 3.78 px/mm), a 210 x 297 mm page in 800 x 600 px of room gives 800/793.7 and 600/1122.5,
        // so 53%. The clamp keeps a very small viewport at 1% or more.
        return std::clamp(int(std::min(room.width() / (width * realPixelsPerMm),
                                       room.height() / (height * realPixelsPerMm)) * 100),
                          kMinZoom, kMaxZoom);
    case ZoomSetting::PageWidth:
        return std::clamp(int(room.width() / (width * realPixelsPerMm) * 100), kMinZoom, kMaxZoom);
    case ZoomSetting::Percent100:
        return 100;
    case ZoomSetting::Percentage:
        return m_zoomPercent;
    }
    return 100;
}

void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    // Percent100 also resets the stored percentage, so zoomPercentage reads 100 afterwards.
    if (setting == ZoomSetting::Percent100)
        m_zoomPercent = 100;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent)
{
    // The percentage is held within 1 to 1000 before the setting changes; 5000 becomes 1000.
    m_zoomPercent = std::clamp(percent, kMinZoom, kMaxZoom);
    setZoomSetting(ZoomSetting::Percentage);
}

QSize ReportViewer::pageSizePixels() const
{
    if (!m_report)
        return {};
    const double ppm = pixelsPerMm();
    const ReportPage &page = m_report->report().page;
    return QSize(qRound(page.width * ppm), qRound(page.height * ppm));
}

void ReportViewer::updateScrollBars()
{
    // The range is the sheet plus its gap on both sides, less the viewport: an 816 px wide sheet
    // in an 800 px view gives 836 - 800, a range of 0 to 36. A sheet that fits gets a range of 0,
    // so it does not scroll.
    const QSize page = pageSizePixels() + QSize(2 * kGap, 2 * kGap);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void ReportViewer::showPage(int index)
{
    const int count = pageCount();
    // Without pages nothing changes. The clamp makes NextPage on the last page land on the same
    // index, which returns early without a signal.
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (index == m_page)
        return;
    m_page = index;
    // A newly shown page starts at its top.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChanged();
}

void ReportViewer::FirstPage() { showPage(0); }
void ReportViewer::PriorPage() { showPage(m_page - 1); }
void ReportViewer::NextPage() { showPage(m_page + 1); }
void ReportViewer::LastPage() { showPage(pageCount() - 1); }
void ReportViewer::GotoPage(int pageNumber) { showPage(pageNumber - 1); }

void ReportViewer::setStatus(const QString &status)
{
    // statusChanged is emitted only when the text really changes.
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void ReportViewer::setPageColor(const QColor &color)
{
    m_pageColor = color;
    viewport()->update();
}

void ReportViewer::Cancel()
{
    emit cancelRequested();
}

void ReportViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_pageColor);
    // The page index may lie past the report's pages; then only the background is drawn.
    if (!m_report || m_page >= m_report->pageCount())
        return;
    const QSize page = pageSizePixels();
    const QSize view = viewport()->size();
    // A page narrower than the view stands centred; a larger one scrolls.
    const int x = page.width() + 2 * kGap <= view.width() ? (view.width() - page.width()) / 2
                                                          : kGap - horizontalScrollBar()->value();
    const int y = page.height() + 2 * kGap <= view.height() ? (view.height() - page.height()) / 2
                                                            : kGap - verticalScrollBar()->value();
    const QRect sheet(QPoint(x, y), page);
    // A translucent shadow offset by 2 px goes under the white sheet; the clip and translation let
    // paintPage draw in page-relative pixels without spilling outside the sheet.
    painter.fillRect(sheet.translated(2, 2), QColor(0, 0, 0, 60));
    painter.fillRect(sheet, Qt::white);
    painter.setClipRect(sheet);
    painter.translate(x, y);
    paintPage(painter, m_report->report(), m_report->page(m_page), pixelsPerMm());
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    // The base class runs first; the ranges then follow the new viewport size.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::mouseReleaseEvent(QMouseEvent *event)
{
    // clicked is emitted only on a left-button release, before the base class sees the event.
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QAbstractScrollArea::mouseReleaseEvent(event);
}
