/*
 * Wraps a QPdfDocument and a QPdfView in one widget that loads a file, reports page changes,
 * zooms, searches the text and prints. The view's page navigator holds the page shown:
 * setCurrentPage, keepPage and showMatch all move it with jump(), and its currentPageChanged
 * signal passes through m_lastPage before it becomes pageChange(). Public page numbers count from
 * 1, while QtPdf's count from 0. Search caches each page's text in m_pageTexts and remembers the
 * last match so repeated calls step on from it; Load clears both. Printing renders each page from
 * the same document, in horizontal bands, onto a QPainter.
 */
#include "platform/pdf/pdf_viewer.h"

#include "platform/widgets/printer_seam.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QPdfView>
#include <QPrinter>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Pages are printed in bands of this many printer pixels, so a page at a fine resolution
// never needs one huge picture.
constexpr int kPrintBandHeight = 1024;

} // namespace

PdfViewer::PdfViewer(QWidget *parent)
    : QWidget(parent)
    , m_document(new QPdfDocument(this))
    , m_view(new QPdfView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Custom zoom mode from the start means Zoom() reads the plain zoom factor until a fit mode is
    // chosen.
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setDocument(m_document);
    // Repeated reports of the same 0-based page are dropped, so pageChange fires only when the
    // page really differs from the last one reported.
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this](int page) {
        if (page != m_lastPage) {
            m_lastPage = page;
            emit pageChange();
        }
    });
}

PdfViewer::~PdfViewer()
{
    // The document closes as it goes and the view turns to no page: nobody hears of it now.
    m_view->pageNavigator()->disconnect(this);
    m_view->setDocument(nullptr);
}

bool PdfViewer::Load(const QString &fileName)
{
    // The cached texts and the last match belong to the old file, so they go before anything else;
    // otherwise a search could run over stale text.
    m_pageTexts.clear();
    m_matchPage = -1;
    m_matchAt = -1;
    m_fileName.clear();
    m_document->close();
    // A file that loads but has no pages counts as a failure and is closed again.
    if (m_document->load(fileName) != QPdfDocument::Error::None || m_document->pageCount() <= 0) {
        m_document->close();
        return false;
    }
    // m_fileName is set only on success, and pageCount() treats an empty name as no document.
    m_fileName = fileName;
    m_view->pageNavigator()->jump(0, QPointF(), m_view->pageNavigator()->currentZoom());
    // Resetting m_lastPage and emitting directly lets listeners hear of the new document even when
    // the navigator was already on page 0 and signalled nothing. Afterwards m_lastPage is synced,
    // so the next scroll is compared with the page now shown.
    m_lastPage = -1;
    emit pageChange();
    m_lastPage = m_view->pageNavigator()->currentPage();
    return true;
}

int PdfViewer::pageCount() const
{
    return m_fileName.isEmpty() ? 0 : m_document->pageCount();
}

int PdfViewer::CurrentPage() const
{
    // The navigator counts from 0, so its page 4 reads as 5.
    return pageCount() > 0 ? m_view->pageNavigator()->currentPage() + 1 : 0;
}

bool PdfViewer::setCurrentPage(int page)
{
    // In a 10-page document, 0 and 11 are refused and the navigator is left alone.
    if (page < 1 || page > pageCount())
        return false;
    QPdfPageNavigator *navigator = m_view->pageNavigator();
    navigator->jump(page - 1, QPointF(), navigator->currentZoom());
    return true;
}

QSizeF PdfViewer::shownPageSize() const
{
    // Clamped to 0 when no document is loaded.
    const int page = std::max(CurrentPage() - 1, 0);
    // The view lays pages out at the screen's logical resolution.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Points are 1/72 inch, so at 96 logical dpi a page 612 points wide is 816 pixels wide.
    const qreal perPoint = (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    return m_document->pagePointSize(page) * perPoint;
}

int PdfViewer::Zoom() const
{
    // In a fit mode the factor is worked out from the viewport less the document margins. For
    // example, with 816 pixels of room and an 816-pixel page, FitToWidth gives 100. If the room is
    // 600 high and the page 1056 high, FitInView takes the smaller ratio, 0.568, and gives 57.
    const QSizeF page = pageCount() > 0 ? shownPageSize() : QSizeF();
    if (m_view->zoomMode() == QPdfView::ZoomMode::Custom || page.isEmpty())
        return qRound(m_view->zoomFactor() * 100);
    const QMargins margins = m_view->documentMargins();
    const QSize room = m_view->viewport()->size().shrunkBy(margins);
    qreal factor = room.width() / page.width();
    if (m_view->zoomMode() == QPdfView::ZoomMode::FitInView)
        factor = std::min(factor, room.height() / page.height());
    return std::max(1, qRound(factor * 100));
}

void PdfViewer::setZoom(int percent)
{
    // The page is taken before the zoom changes, because the view keeps its pixel scroll position
    // and would then show another page.
    const int page = CurrentPage();
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    // A percent of 0 or less becomes 1, a factor of 0.01.
    m_view->setZoomFactor(std::max(percent, 1) / 100.0);
    keepPage(page);
}

void PdfViewer::setZoomMode(int mode)
{
    const int page = CurrentPage();
    // A mode other than FitWidth or WholePage leaves the zoom mode unchanged but still brings the
    // page back into view.
    if (mode == FitWidth)
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    else if (mode == WholePage)
        m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
    keepPage(page);
}

void PdfViewer::keepPage(int page)
{
    // The view keeps its scroll position in pixels through a new zoom, which shows another
    // page then; it scrolls only when the navigator's page changes, so the navigator is moved
    // off the page quietly first.
    if (page <= 0)
        return;
    QPdfPageNavigator *navigator = m_view->pageNavigator();
    {
        const QSignalBlocker quiet(navigator);
        // The detour goes to 0-based page 1 when the target is the first page, and to page 0
        // otherwise, so the jump that follows is always a real change. m_lastPage is not touched
        // while signals are blocked, so the jump emits pageChange only if the page shown differs
        // from the last one reported.
        navigator->update(page == 1 ? 1 : 0, QPointF(), navigator->currentZoom());
    }
    navigator->jump(page - 1, QPointF(), navigator->currentZoom());
}

const QString &PdfViewer::pageText(int page)
{
    // Each page's text is read from the document once, on first use, and then served from the
    // hash.
    auto found = m_pageTexts.find(page);
    if (found == m_pageTexts.end())
        found = m_pageTexts.insert(page, m_document->getAllText(page).text());
    return *found;
}

bool PdfViewer::findText(const QString &text, bool caseSensitive, bool backwards)
{
    const int pages = pageCount();
    if (text.isEmpty() || pages == 0)
        return false;
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;

    // From the last match while it is still on the page shown, else from the page's start
    // (going forward) or end (going back).
    int startPage = CurrentPage() - 1;
    // Forward searches start at character 0. Going backwards with no match on this page, the start
    // becomes the text's length, so lastIndexOf searches from the end.
    int startAt = backwards ? -1 : 0;
    if (m_matchPage == startPage) {
        // A match at character 0 gives a backward start of -1, which the step-0 branch treats as
        // nothing to search.
        startAt = backwards ? m_matchAt - 1 : m_matchAt + 1;
    } else if (backwards) {
        startAt = int(pageText(startPage).size());
    }

    // The start page is searched twice: from the start point first, round the document to
    // the part before it last.
    for (int step = 0; step <= pages; ++step) {
        // The modulo wraps both ways. With 5 pages and start page 3, forward step 2 is page 0 and
        // backward step 4 is (3-4+5)%5 = 4.
        const int page = backwards ? (startPage - step + pages) % pages : (startPage + step) % pages;
        const QString &haystack = pageText(page);
        qsizetype at = -1;
        if (!backwards) {
            at = haystack.indexOf(text, step == 0 ? startAt : 0, sensitivity);
            // On the forward return to the start page, the part from startAt on was already
            // searched at step 0, so only a match before startAt counts.
            if (step == pages && at >= startAt)
                at = -1;
        } else if (step == 0) {
            // lastIndexOf from startAt finds a match that begins at or before startAt.
            at = startAt >= 0 ? haystack.lastIndexOf(text, startAt, sensitivity) : -1;
        } else {
            at = haystack.lastIndexOf(text, haystack.size(), sensitivity);
            // On the backward return, only matches after startAt are new.
            if (step == pages && at <= startAt)
                at = -1;
        }
        if (at >= 0) {
            showMatch(page, int(at), int(text.size()));
            return true;
        }
    }
    return false;
}

void PdfViewer::showMatch(int page, int at, int length)
{
    // The match is remembered so that the next search on this page starts one character past it,
    // or before it when going backwards.
    m_matchPage = page;
    m_matchAt = at;
    const QPdfSelection found = m_document->getSelectionAtIndex(page, at, length);
    QPdfPageNavigator *navigator = m_view->pageNavigator();
    // Without a valid selection, the jump goes to the page's top-left corner.
    const QPointF location = found.isValid() ? found.boundingRectangle().topLeft() : QPointF();
    navigator->jump(page, location, navigator->currentZoom());
}

bool PdfViewer::print(QWidget *parent, QString *error)
{
    const int pages = pageCount();
    if (pages == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // The dialog's range runs from 1 to the page count and starts on the current page.
    printer.setFromTo(1, pages);
    printer.setPrintRange(QPrinter::CurrentPage);
    printer.setDocName(QFileInfo(m_fileName).fileName());
    PrinterRequest request;
    request.pageCount = pages;
    request.offerCurrentPage = true;
    // When choosePrinter answers false, nothing is printed.
    if (!choosePrinter(parent, printer, request))
        return false;

    // Unless all pages or a range was chosen, only the page shown is printed.
    int first = CurrentPage();
    int last = first;
    if (printer.printRange() == QPrinter::AllPages) {
        first = 1;
        last = pages;
    } else if (printer.printRange() == QPrinter::PageRange) {
        // A range is clamped into the document, and its end is never before its start. In a
        // 10-page document, 0–50 prints 1 to 10 and 7–3 prints only page 7.
        first = std::clamp(printer.fromPage(), 1, pages);
        last = std::clamp(printer.toPage(), first, pages);
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    // The printable area in device pixels at the printer's resolution; pages are fitted inside it.
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int page = first; page <= last; ++page) {
        // A new sheet is started before every page except the first.
        if (page > first && !printer.newPage()) {
            if (error)
                *error = QStringLiteral("The printer stopped before page %1.").arg(page);
            return false;
        }
        // The page at the printer's resolution, shrunk to the paper when larger.
        const QSizeF points = m_document->pagePointSize(page - 1);
        // At 1200 dpi, a width of 612 points becomes 10200 pixels. Pages smaller than the paper
        // are not enlarged.
        QSizeF size = points * (printer.resolution() / 72.0);
        if (size.width() > paper.width() || size.height() > paper.height())
            size.scale(paper.size(), Qt::KeepAspectRatio);
        const QSize whole = size.toSize();
        // A page 13200 pixels high prints as 12 bands of 1024 pixels and a last band of 912.
        for (int top = 0; top < whole.height(); top += kPrintBandHeight) {
            const int band = std::min(kPrintBandHeight, whole.height() - top);
            QPdfDocumentRenderOptions options;
            // The scaled size is the whole page and the clip rectangle picks the band, so each
            // image holds only the band's pixels yet lines up with the others.
            options.setScaledSize(whole);
            options.setScaledClipRect(QRect(0, top, whole.width(), band));
            const QImage image = m_document->render(page - 1, QSize(whole.width(), band), options);
            painter.drawImage(QPoint(0, top), image);
        }
    }
    painter.end();
    return true;
}
