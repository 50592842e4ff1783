/*
 * Turns QPainter calls into PDF page content, handing each finished page and the shared fonts,
 * images and transparency states to PdfDocument. PdfPageDevice owns a PdfPageEngine, which owns
 * the document. begin() starts the document and the first page, newPage() closes one page and
 * opens the next, and end() closes the last page and finishes the file; after abandon() neither
 * newPage() nor end() writes anything. Each drawing call first applies any pending clip, closes an
 * open text object where needed, and then sets alpha, fill and stroke only when they differ from
 * what m_emitted records as already written. Glyphs arrive through drawGlyphs() or drawTextItem()
 * and are written into one text object kept open across runs.
 */
#include "platform/report/pdf_page_writer.h"

#include "platform/report/pdf_document.h"

#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPageSize>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Pdf;

namespace {

// Used by metric() to turn the page's millimetres into device pixels.
constexpr double kMmPerInch = 25.4;
// With the device's dpi this gives m_pointsPerPixel; at 96 dpi each pixel is 0.75 points.
constexpr double kPointsPerInch = 72;
// Fonts kept looked up by the QRawFont last drawn with (one per face and size).
constexpr std::size_t kRecentFonts = 32;

// The rectangle a path of four straight sides along the axes makes (as a clip to an item's
// box is), written as the one operator.
bool isAxisRectangle(const QPainterPath &path, QRectF &rect)
{
    // Five elements are needed: a move, three lines to the other corners and a line back to the
    // start, which is what QPainterPath::addRect produces.
    if (path.elementCount() != 5)
        return false;
    QPointF p[5];
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type != (i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
            return false;
        p[i] = e;
    }
    // The four sides may be walked starting either horizontally (across) or vertically (down);
    // each side must keep one coordinate fixed.
    const bool across = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool down = p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    if (p[4] != p[0] || !(across || down))
        return false;
    // p[2] is the corner opposite p[0]; normalizing gives a positive width and height whichever
    // way the sides were walked.
    rect = QRectF(p[0], p[2]).normalized();
    return true;
}

// True only for translations and scales whose two axes have the same magnitude (a flip is
// allowed), so one factor can scale a pen width; scale(2, -2) passes and scale(2, 1) does not.
bool isUniformScale(const QTransform &t)
{
    return t.type() <= QTransform::TxScale && qFuzzyCompare(std::abs(t.m11()), std::abs(t.m22()));
}

} // namespace

// Also a PdfGlyphSink, so glyph runs can be passed in directly and are not only seen as
// QTextItems.
class PdfPageEngine : public QPaintEngine, public PdfGlyphSink
{
public:
    PdfPageEngine(QIODevice &out, const QSizeF &pageMm, int dpi, const QString &title, const QString &creator);

    bool begin(QPaintDevice *device) override;
    bool end() override;
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override;

    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPoints(const QPointF *points, int count) override;
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &at, const QTextItem &item) override;

    void drawGlyphs(QPainter &painter, const QGlyphRun &run, const QPointF &offset) override;

    bool newPage();
    bool failed() const { return m_document.failed(); }
    void abandon() { m_abandoned = true; }

private:
    // Kept per QRawFont: the document's font resource for its face, and the outlines of glyphs
    // already drawn as shapes.
    struct RecentFont {
        QRawFont raw;
        int font = 0;
        std::unordered_map<quint32, QPainterPath> outlines;
    };
    // What the content stream has set since its graphics state was last restored.
    struct Emitted {
        QRgb fill = 0;
        QRgb stroke = 0;
        bool fillSet = false;
        bool strokeSet = false;
        // The -1 values are never valid, so the first width, cap and join after a reset are always
        // written.
        double lineWidth = -1;
        int cap = -1;
        int join = -1;
        bool dashed = false;
        int font = -1;
        // 0xFFFF means both alphas are 255, the PDF default, so opaque drawing needs no gs
        // operator after a reset.
        int alpha = 0xFFFF; // fill alpha << 8 | stroke alpha
    };

    // The text object left open for the next glyphs.
    struct TextObject {
        bool open = false;
        int font = -1;
        double size = 0;
        QRgb color = 0;
        double opacity = 1;
        QTransform transform;
        QPointF first; // the first glyph's position, the text matrix's origin
        // lineX and lineY are where the current line's Td left the text position; pen is where the
        // next glyph lands if it follows the previous one by its advance alone.
        double lineX = 0; // the line's start and the pen, in ems from the origin
        double lineY = 0;
        double pen = 0;
    };

    void beginPage();
    void endPage();

    void syncClip();
    void setAlpha(int fill, int stroke);
    void setFill(const QColor &color);
    void setStroke(const QPen &pen, double scale);
    void appendPath(const QPainterPath &path, const QTransform *map);
    void appendRect(const QRectF &rect);
    void paintPath(const QPainterPath &path, bool fill, bool stroke);
    void drawImageKeyed(const QRectF &rect, const QImage &image, const QRectF &source, qint64 key);
    RecentFont &fontFor(const QRawFont &raw);
    void writeGlyphs(const QRawFont &raw, const quint32 *glyphs, const QPointF *positions, int count,
                     const QPointF &offset);
    void closeText();
    void writeRun();

    PdfDocument m_document;
    bool m_begun = false;
    bool m_abandoned = false;
    QSizeF m_pagePoints;
    // 72 / dpi; scales device pixels to points in the page's first cm operator.
    double m_pointsPerPixel;
    // Cleared, not freed, between pages, so the capacity reserved in beginPage() carries over.
    std::string m_content; // the page being painted, kept at its size for the next

    // The painter's state as last handed over.
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    double m_opacity = 1;
    bool m_smooth = false;
    // Stored already mapped through the transform in force when each clip was set, so a later
    // transform change does not move them.
    std::vector<QPainterPath> m_clips; // device pixels, each intersecting the ones before
    bool m_clipEnabled = false;
    // Set whenever the clip changes or a page starts with one enabled; syncClip() rewrites the
    // clip before the next drawing.
    bool m_clipDirty = false;
    // True while the content stream has a clip in force, so turning the clip off still needs a
    // restore.
    bool m_clipWritten = false;
    Emitted m_emitted;
    TextObject m_text;

    // Searched linearly; when full, the entry added first is dropped, and a lookup hit does not
    // move an entry.
    std::vector<RecentFont> m_recentFonts;

    // Glyphs handed over by drawGlyphs() until the painter's state reaches this engine.
    const QGlyphRun *m_pendingRun = nullptr;
    QPointF m_pendingOffset;
};

// The features claimed tell QPainter to pass primitives, transforms, paths, alpha and opacity
// through untouched, so this engine maps them itself rather than having QPainter emulate them.
PdfPageEngine::PdfPageEngine(QIODevice &out, const QSizeF &pageMm, int dpi, const QString &title,
                             const QString &creator)
    : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | AlphaBlend | ConstantOpacity
                   | Antialiasing | PaintOutsidePaintEvent)
    // Whole points, as QPageSize gives a page (and matched to a standard size when near one).
    , m_document(out, QPageSize(pageMm, QPageSize::Millimeter).sizePoints(), title, creator)
    , m_pagePoints(QPageSize(pageMm, QPageSize::Millimeter).sizePoints())
    , m_pointsPerPixel(kPointsPerInch / dpi)
{
}

// m_begun is set before the document starts, so a second begin() fails even when the first one
// did.
bool PdfPageEngine::begin(QPaintDevice *)
{
    if (m_begun)
        return false;
    m_begun = true;
    if (!m_document.begin())
        return false;
    beginPage();
    return !failed();
}

// An abandoned or never-begun engine writes nothing more, so the output is left unfinished.
bool PdfPageEngine::end()
{
    if (!m_begun || m_abandoned)
        return false;
    endPage();
    m_document.finish();
    return !failed();
}

bool PdfPageEngine::newPage()
{
    if (!m_begun || m_abandoned)
        return false;
    endPage();
    beginPage();
    return !failed();
}

// The cm operator maps device pixels onto points with y flipped: at 96 dpi on an 842-point-high
// page it reads "0.75 0 0 -0.75 0 842 cm", putting pixel (0, 0) at the top-left corner. The q
// after it saves that state, which syncClip() restores to whenever the clip changes.
void PdfPageEngine::beginPage()
{
    m_content.clear();
    m_content.reserve(1 << 20);
    // Device pixels from the top-left corner, y down, to the page's points.
    appendNumber(m_content, m_pointsPerPixel, 6);
    m_content += " 0 0 ";
    appendNumber(m_content, -m_pointsPerPixel, 6);
    m_content += " 0 ";
    appendNumber(m_content, m_pagePoints.height(), 4);
    m_content += " cm\nq\n";
    // A new content stream starts with PDF defaults, so nothing earlier counts as already written,
    // and a clip still enabled from the last page is written again.
    m_emitted = Emitted();
    m_clipWritten = false;
    m_clipDirty = m_clipEnabled;
}

// The text object must end before the Q that matches the page's q (or syncClip's latest "Q q").
void PdfPageEngine::endPage()
{
    closeText();
    m_content += "Q\n";
    m_document.addPage(m_content);
}

// Only records the painter's state; nothing is written until a drawing call needs it.
void PdfPageEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    if (flags & DirtyHints)
        m_smooth = state.renderHints() & QPainter::SmoothPixmapTransform;
    if (flags & DirtyClipEnabled) {
        m_clipEnabled = state.isClipEnabled();
        m_clipDirty = true;
    }
    // NoClip drops every clip; ReplaceClip starts a new list; any other operation appends, and
    // syncClip() writes the list as successive intersections.
    const auto clipTo = [this](const QPainterPath &path, Qt::ClipOperation operation) {
        if (operation == Qt::NoClip) {
            m_clips.clear();
            m_clipEnabled = false;
        } else {
            if (operation == Qt::ReplaceClip)
                m_clips.clear();
            m_clips.push_back(m_transform.map(path));
            m_clipEnabled = true;
        }
        m_clipDirty = true;
    };
    if (flags & DirtyClipPath)
        clipTo(state.clipPath(), state.clipOperation());
    // A region clip goes through the same path as a path clip, converted to a path first.
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        path.addRegion(state.clipRegion());
        clipTo(path, state.clipOperation());
    }
}

// The clip can only shrink within a graphics state: a changed clip restores the state saved
// at the page's start and sets the clip anew.
void PdfPageEngine::syncClip()
{
    if (!m_clipDirty)
        return;
    m_clipDirty = false;
    const bool clip = m_clipEnabled && !m_clips.empty();
    // Nothing to do when there is no clip and none is in force in the stream.
    if (!clip && !m_clipWritten)
        return;
    closeText();
    // Restoring to the page-start state is the only way to widen a clip; everything set since is
    // lost with it, hence the reset of m_emitted.
    m_content += "Q q\n";
    m_emitted = Emitted();
    m_clipWritten = clip;
    if (!clip)
        return;
    // Each clip becomes its own clip operator, and PDF intersects successive clips, matching how
    // m_clips is built.
    for (const QPainterPath &path : m_clips) {
        QRectF rect;
        if (isAxisRectangle(path, rect)) {
            appendRect(rect);
            m_content += "W n\n";
            continue;
        }
        appendPath(path, nullptr);
        m_content += path.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    }
}

// Both alphas are scaled by the painter's opacity: fill 128 and stroke 255 at opacity 0.5 give 64
// and 128, so key 64 << 8 | 128 = 16512. The document returns one resource per distinct key, and
// the gs is written only when the key changes.
void PdfPageEngine::setAlpha(int fill, int stroke)
{
    fill = qRound(fill * m_opacity);
    stroke = qRound(stroke * m_opacity);
    const int alpha = fill << 8 | stroke;
    if (alpha == m_emitted.alpha)
        return;
    m_emitted.alpha = alpha;
    m_content += "/GA";
    appendInt(m_content, m_document.alpha(alpha));
    m_content += " gs\n";
}

namespace {

// Equal channels are written as one grey value, so rgb(128, 128, 128) becomes "0.502 g" and pure
// red becomes "1 0 0 rg". The grey operator carries its own leading space; the RGB loop already
// ends in one.
void appendColor(std::string &out, QRgb rgb, const char *grayOperator, const char *rgbOperator)
{
    if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
        appendNumber(out, qRed(rgb) / 255.0, 3);
        out += grayOperator;
        return;
    }
    for (int channel : {qRed(rgb), qGreen(rgb), qBlue(rgb)}) {
        appendNumber(out, channel / 255.0, 3);
        out += ' ';
    }
    out += rgbOperator;
}

} // namespace

void PdfPageEngine::setFill(const QColor &color)
{
    // Alpha is forced to opaque so the cache compares colour only; transparency goes through
    // setAlpha().
    const QRgb rgb = color.rgb() | 0xFF000000;
    if (m_emitted.fillSet && m_emitted.fill == rgb)
        return;
    m_emitted.fill = rgb;
    m_emitted.fillSet = true;
    appendColor(m_content, rgb, " g\n", "rg\n");
}

// scale is the factor from the pen's units to device pixels; cap and join styles map onto PDF's
// codes 0 (butt or miter), 1 (round) and 2 (square or bevel).
void PdfPageEngine::setStroke(const QPen &pen, double scale)
{
    const QRgb rgb = pen.color().rgb() | 0xFF000000;
    if (!m_emitted.strokeSet || m_emitted.stroke != rgb) {
        m_emitted.stroke = rgb;
        m_emitted.strokeSet = true;
        appendColor(m_content, rgb, " G\n", "RG\n");
    }
    const double width = pen.widthF() * scale;
    if (width != m_emitted.lineWidth) {
        m_emitted.lineWidth = width;
        appendNumber(m_content, width, 3);
        m_content += " w\n";
    }
    const int cap = pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0;
    if (cap != m_emitted.cap) {
        m_emitted.cap = cap;
        appendInt(m_content, cap);
        m_content += " J\n";
    }
    const int join = pen.joinStyle() == Qt::RoundJoin ? 1 : pen.joinStyle() == Qt::BevelJoin ? 2 : 0;
    if (join != m_emitted.join) {
        m_emitted.join = join;
        appendInt(m_content, join);
        m_content += " j\n";
    }
    const bool dashed = pen.style() != Qt::SolidLine;
    // A solid pen after a dashed one writes "[] 0 d" to turn dashing off again.
    if (dashed || m_emitted.dashed) {
        m_emitted.dashed = dashed;
        m_content += '[';
        if (dashed) {
            // Dashes are given in pen widths.
            const double unit = std::max(width, 1e-3);
            for (double dash : pen.dashPattern()) {
                appendNumber(m_content, dash * unit, 3);
                m_content += ' ';
            }
        }
        m_content += "] 0 d\n";
    }
}

void PdfPageEngine::appendPath(const QPainterPath &path, const QTransform *map)
{
    QPointF start;
    QPointF last;
    // Counts the points in the current subpath, so h is written only for a subpath with at least
    // one segment that ends where it began, making the viewer join its ends rather than cap them.
    int inSubpath = 0;
    const auto point = [&](const QPointF &p) {
        const QPointF at = map ? map->map(p) : p;
        appendNumber(m_content, at.x(), 2);
        m_content += ' ';
        appendNumber(m_content, at.y(), 2);
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new move first closes the previous subpath if that one returned to its start.
            if (inSubpath > 1 && last == start)
                m_content += "h\n";
            start = last = e;
            inSubpath = 1;
            point(e);
            m_content += " m\n";
            break;
        case QPainterPath::LineToElement:
            last = e;
            ++inSubpath;
            point(e);
            m_content += " l\n";
            break;
        // A curve element is followed by two data elements, the second control point and the end
        // point, read here and skipped by i += 2; a truncated curve ends the path.
        case QPainterPath::CurveToElement:
            if (i + 2 >= path.elementCount())
                return;
            point(e);
            m_content += ' ';
            point(path.elementAt(i + 1));
            m_content += ' ';
            last = path.elementAt(i + 2);
            point(last);
            m_content += " c\n";
            ++inSubpath;
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (inSubpath > 1 && last == start)
        m_content += "h\n";
}

void PdfPageEngine::appendRect(const QRectF &rect)
{
    appendNumber(m_content, rect.x(), 2);
    m_content += ' ';
    appendNumber(m_content, rect.y(), 2);
    m_content += ' ';
    appendNumber(m_content, rect.width(), 2);
    m_content += ' ';
    appendNumber(m_content, rect.height(), 2);
    m_content += " re\n";
}

void PdfPageEngine::paintPath(const QPainterPath &path, bool fill, bool stroke)
{
    // A path with no brush is not filled, and one with no pen or a pen without a brush is not
    // stroked; with neither nothing is written.
    fill = fill && m_brush.style() != Qt::NoBrush;
    stroke = stroke && m_pen.style() != Qt::NoPen && m_pen.brush().style() != Qt::NoBrush;
    if ((!fill && !stroke) || path.isEmpty())
        return;
    syncClip();
    closeText();
    // The alpha of a part not painted stays 255, so it matches the opaque default.
    setAlpha(fill ? m_brush.color().alpha() : 255, stroke ? m_pen.color().alpha() : 255);
    if (fill)
        setFill(m_brush.color());
    // B fills and strokes, f only fills, S only strokes; the star forms use the even-odd rule.
    const char *op = fill && stroke ? (path.fillRule() == Qt::OddEvenFill ? "B*\n" : "B\n")
        : fill                      ? (path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n")
                                    : "S\n";
    // A pen's width scales with the transform; a cosmetic pen's is in device pixels.
    if (!stroke || m_pen.isCosmetic() || isUniformScale(m_transform)) {
        if (stroke)
            setStroke(m_pen, m_pen.isCosmetic() ? 1.0 : std::abs(m_transform.m11()));
        appendPath(path, m_transform.isIdentity() ? nullptr : &m_transform);
        m_content += op;
        return;
    }
    setStroke(m_pen, 1.0);
    m_content += "q ";
    for (double v : {m_transform.m11(), m_transform.m12(), m_transform.m21(), m_transform.m22(), m_transform.dx(),
                     m_transform.dy()}) {
        appendNumber(m_content, v, 6);
        m_content += ' ';
    }
    m_content += "cm\n";
    appendPath(path, nullptr);
    m_content += op;
    m_content += "Q\n";
}

void PdfPageEngine::drawPath(const QPainterPath &path)
{
    paintPath(path, true, true);
}

// Fewer than two points draw nothing; polylines are left open and unfilled, and every mode other
// than winding fills even-odd.
void PdfPageEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    QPainterPath path;
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode != PolylineMode)
        path.closeSubpath();
    paintPath(path, mode != PolylineMode, true);
}

// The single fill operator is used only with no pen, a solid brush and no rotation or shear, where
// mapRect() keeps each rectangle exact; every rectangle in the call then shares one f.
void PdfPageEngine::drawRects(const QRectF *rects, int count)
{
    const bool stroke = m_pen.style() != Qt::NoPen;
    // Filled rectangles, the most of a page after its text, as the shortest operator.
    if (stroke || m_brush.style() != Qt::SolidPattern || m_transform.type() > QTransform::TxScale) {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            paintPath(path, true, true);
        }
        return;
    }
    syncClip();
    closeText();
    setAlpha(m_brush.color().alpha(), 255);
    setFill(m_brush.color());
    for (int i = 0; i < count; ++i)
        appendRect(m_transform.mapRect(rects[i]));
    m_content += "f\n";
}

// Each line is its own subpath, and all are stroked together.
void PdfPageEngine::drawLines(const QLineF *lines, int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
    }
    paintPath(path, false, true);
}

void PdfPageEngine::drawPoints(const QPointF *points, int count)
{
    // A pending run means this call came from drawGlyphs(), and its point must not be drawn.
    if (m_pendingRun) {
        // drawGlyphs() asked QPainter to draw a point so that its state reaches here first.
        writeRun();
        return;
    }
    // A point is a line one thousandth of a pixel long; flat caps would leave it invisible, so
    // square caps are used in their place, and the pen is swapped back afterwards.
    QPen pen = m_pen;
    if (pen.capStyle() == Qt::FlatCap)
        pen.setCapStyle(Qt::SquareCap);
    std::swap(pen, m_pen);
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        path.moveTo(points[i]);
        path.lineTo(points[i] + QPointF(1e-3, 0));
    }
    paintPath(path, false, true);
    std::swap(pen, m_pen);
}

// The painter's transform, pen and clip reach this engine only through updateState() before a
// drawing call, so a one-point draw is requested to bring them here; drawPoints() then writes the
// run in place of the point.
void PdfPageEngine::drawGlyphs(QPainter &painter, const QGlyphRun &run, const QPointF &offset)
{
    m_pendingRun = &run;
    m_pendingOffset = offset;
    const QPointF anywhere;
    painter.drawPoints(&anywhere, 1);
    // QPainter drew the point itself (a pen it cannot hand over); the state is here now.
    if (m_pendingRun)
        writeRun();
}

// The pending pointer is cleared first, so a later drawPoints() call draws points again.
void PdfPageEngine::writeRun()
{
    const QGlyphRun &run = *m_pendingRun;
    m_pendingRun = nullptr;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    writeGlyphs(run.rawFont(), glyphs.constData(), positions.constData(), int(std::min(glyphs.size(), positions.size())),
                m_pendingOffset);
}

// The line is left-aligned absolutely so right-to-left text is not moved to the right, and given a
// very wide width with no wrapping so all of it stays on one line.
void PdfPageEngine::drawTextItem(const QPointF &at, const QTextItem &item)
{
    // Laid out again from its text, in its font on this device, as the item gives no glyphs.
    const QString text = item.text();
    if (text.isEmpty())
        return;
    QTextLayout layout(text, item.font(), paintDevice());
    QTextOption option;
    option.setTextDirection(item.renderFlags() & QTextItem::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(0x01000000);
    layout.endLayout();
    // Glyph positions are measured from the line's top-left; subtracting its x and ascent puts the
    // baseline at `at`.
    const QPointF origin = at - QPointF(line.x(), line.ascent());
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        writeGlyphs(run.rawFont(), glyphs.constData(), positions.constData(),
                    int(std::min(glyphs.size(), positions.size())), origin);
    }
}

// QRawFont equality includes the size, so each size gets its own entry, while the document keeps
// one font resource per face.
PdfPageEngine::RecentFont &PdfPageEngine::fontFor(const QRawFont &raw)
{
    for (RecentFont &recent : m_recentFonts) {
        if (recent.raw == raw)
            return recent;
    }
    if (m_recentFonts.size() >= kRecentFonts)
        m_recentFonts.erase(m_recentFonts.begin());
    m_recentFonts.push_back({raw, m_document.font(raw), {}});
    return m_recentFonts.back();
}

void PdfPageEngine::writeGlyphs(const QRawFont &raw, const quint32 *glyphs, const QPointF *positions, int count,
                                const QPointF &offset)
{
    const double size = raw.pixelSize();
    // Text takes its colour from the pen, so with no pen nothing is written.
    if (count <= 0 || size <= 0 || m_pen.style() == Qt::NoPen)
        return;
    RecentFont &recent = fontFor(raw);
    PdfDocument::Font &font = m_document.fontAt(recent.font);
    syncClip();
    // Outlines are cached per entry and lost when it is dropped; the glyphs are placed, mapped
    // through the transform and filled with the winding rule.
    if (font.outlines) {
        closeText();
        setAlpha(m_pen.color().alpha(), 255);
        setFill(m_pen.color());
        // No TrueType outlines to embed: the glyphs are drawn as shapes.
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            auto outline = recent.outlines.find(glyphs[i]);
            if (outline == recent.outlines.end())
                outline = recent.outlines.emplace(glyphs[i], raw.pathForGlyph(glyphs[i])).first;
            path.addPath(outline->second.translated(positions[i] + offset));
        }
        path.setFillRule(Qt::WindingFill);
        appendPath(path, &m_transform);
        m_content += "f\n";
        return;
    }

    // Text objects stay open while runs come in one font, size, colour and transform: a page
    // is mostly a few text objects. Each has a text matrix at its first glyph, a Td for each
    // further line, and within a line a TJ array moving a glyph only where it stands off the
    // previous one's advance. Positions are kept in text space (ems from the first glyph, y
    // up) as rounded where written, so that the error does not build up along a page.
    TextObject &text = m_text;
    // Any change of font, size, colour, opacity or transform ends the open text object and starts
    // a new one.
    if (!text.open || text.font != recent.font || text.size != size || text.color != m_pen.color().rgba()
        || text.opacity != m_opacity || text.transform != m_transform) {
        closeText();
        setAlpha(m_pen.color().alpha(), 255);
        setFill(m_pen.color());
        m_content += "BT\n";
        // The font is set at size 1 with the size carried by the text matrix. Tf persists across
        // text objects until a restore resets m_emitted.
        if (m_emitted.font != recent.font) {
            m_emitted.font = recent.font;
            m_content += "/F";
            appendInt(m_content, recent.font);
            m_content += " 1 Tf\n";
        }
        text.open = true;
        text.font = recent.font;
        text.size = size;
        text.color = m_pen.color().rgba();
        text.opacity = m_opacity;
        text.transform = m_transform;
        text.first = positions[0] + offset;
        text.lineX = text.lineY = text.pen = 0;
        const QPointF origin = m_transform.map(text.first);
        // The matrix scales by the pixel size and negates the y column because text space has y up
        // while device pixels have y down: size 12 at (100, 200) without a transform writes "12 0
        // 0 -12 100 200 Tm".
        for (double v : {size * m_transform.m11(), size * m_transform.m12(), -size * m_transform.m21(),
                         -size * m_transform.m22(), origin.x(), origin.y()}) {
            appendNumber(m_content, v, 4);
            m_content += ' ';
        }
        m_content += "Tm\n[<";
    }
    const auto rounded = [](double v) { return std::round(v * 1e4) / 1e4; };
    for (int i = 0; i < count; ++i) {
        const quint32 glyph = glyphs[i];
        // Glyphs beyond the font's glyph count are skipped, not written.
        if (glyph >= font.used.size())
            continue;
        const QPointF at = positions[i] + offset;
        // Ems from the first glyph, y up: at size 10, a glyph 25 pixels to its right has x = 2.5.
        const double x = (at.x() - text.first.x()) / size;
        const double y = -(at.y() - text.first.y()) / size;
        // Another baseline closes the TJ array and moves by Td, relative to the last line's
        // rounded start, so the viewer's position equals lineX and lineY exactly.
        if (std::abs(y - text.lineY) > 1e-4) {
            const double newX = rounded(x);
            const double newY = rounded(y);
            m_content += ">] TJ\n";
            appendNumber(m_content, newX - text.lineX, 4);
            m_content += ' ';
            appendNumber(m_content, newY - text.lineY, 4);
            m_content += " Td [<";
            text.lineX = text.pen = newX;
            text.lineY = newY;
        } else {
            // Written to a ten-thousandth of the em: viewers place a glyph at a whole pixel
            // (or a fraction) and a coarser shift would round some to the next one.
            const double shift = std::round((text.pen - x) * 1e4) / 10;
            if (std::abs(shift) >= 0.1) {
                m_content += "> ";
                appendNumber(m_content, shift, 1);
                m_content += " <";
                text.pen -= shift / 1000;
            }
        }
        appendHex4(m_content, glyph);
        font.used[glyph] = true;
        // The advance from the embedded face, in thousandths of an em, moves the pen as the viewer
        // will.
        text.pen += font.face.advance1000(glyph) / 1000.0;
    }
}

// Every opened text object ends with an open hex string in a TJ array, so closing it always writes
// the same closing sequence.
void PdfPageEngine::closeText()
{
    if (!m_text.open)
        return;
    m_text.open = false;
    m_content += ">] TJ\nET\n";
}

// The pixmap's cache key lets repeated draws of one pixmap reuse one image object.
void PdfPageEngine::drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source)
{
    drawImageKeyed(rect, pixmap.toImage(), source, pixmap.cacheKey());
}

void PdfPageEngine::drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                              Qt::ImageConversionFlags)
{
    drawImageKeyed(rect, image, source, image.cacheKey());
}

void PdfPageEngine::drawImageKeyed(const QRectF &rect, const QImage &image, const QRectF &source, qint64 key)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const QRect whole = image.rect();
    // The source is rounded out to whole pixels and cut to the image; nothing is drawn when no
    // pixel is left.
    const QRect part = source.toAlignedRect().intersected(whole);
    if (part.isEmpty())
        return;
    // The image object is written the first time this key and part are asked for, with smoothing
    // as the painter's hint gave it.
    const int resource = m_document.image(image, part, key, m_smooth);
    syncClip();
    closeText();
    setAlpha(255, 255);
    // The image's unit square onto the rectangle, its first row at the top.
    const QTransform placed = QTransform(rect.width(), 0, 0, -rect.height(), rect.x(), rect.y() + rect.height())
        * m_transform;
    m_content += "q ";
    for (double v : {placed.m11(), placed.m12(), placed.m21(), placed.m22(), placed.dx(), placed.dy()}) {
        appendNumber(m_content, v, 4);
        m_content += ' ';
    }
    m_content += "cm /Im";
    appendInt(m_content, resource);
    m_content += " Do Q\n";
}

// The engine owns the document, so both live as long as this device.
PdfPageDevice::PdfPageDevice(QIODevice &out, const QSizeF &pageMm, int dpi, const QString &title,
                             const QString &creator)
    : m_engine(std::make_unique<PdfPageEngine>(out, pageMm, dpi, title, creator))
    , m_pageMm(pageMm)
    , m_dpi(dpi)
{
}

PdfPageDevice::~PdfPageDevice() = default;

QPaintEngine *PdfPageDevice::paintEngine() const
{
    return m_engine.get();
}

bool PdfPageDevice::newPage()
{
    return m_engine->newPage();
}

bool PdfPageDevice::failed() const
{
    return m_engine->failed();
}

void PdfPageDevice::abandon()
{
    m_engine->abandon();
}

// Pixel sizes come from millimetres and dpi: 210 mm at 96 dpi is 210 / 25.4 * 96 = 793.7, so 794
// pixels.
int PdfPageDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return qRound(m_pageMm.width() / kMmPerInch * m_dpi);
    case PdmHeight:
        return qRound(m_pageMm.height() / kMmPerInch * m_dpi);
    case PdmWidthMM:
        return qRound(m_pageMm.width());
    case PdmHeightMM:
        return qRound(m_pageMm.height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    // Any other metric is reported as 0.
    return 0;
}
