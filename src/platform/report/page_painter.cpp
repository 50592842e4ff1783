#include "platform/report/page_painter.h"

#include "platform/report/barcode128.h"
#include "platform/report/pdf_page_writer.h"
#include "platform/report/plain_glyphs.h"
#include "platform/report/report_pages.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <numeric>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// Text is measured at this resolution, fine enough that rounding does not move a line break.
constexpr double kMeasureDpi = 720;
constexpr double kMeasurePixelsPerMm = kMeasureDpi / kMmPerInch;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / kMmPerInch * 1000);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

int textFlags(const ItemStyle &style)
{
    int flags = int(style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    if (style.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QPen itemPen(const QColor &color, double widthMm, double pixelsPerMm)
{
    if (!color.isValid())
        return Qt::NoPen;
    QPen pen(color);
    pen.setWidthF(std::max(widthMm * pixelsPerMm, 1.0));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawBarCode(QPainter &painter, const QRectF &rect, const QString &text, const QColor &bars)
{
    const std::vector<int> widths = code128Widths(text);
    const int modules = std::accumulate(widths.begin(), widths.end(), 0);
    if (modules == 0 || rect.width() <= 0)
        return;
    const double module = rect.width() / modules;
    double x = rect.left();
    for (size_t i = 0; i < widths.size(); ++i) {
        const double w = widths[i] * module;
        if (i % 2 == 0)
            painter.fillRect(QRectF(x, rect.top(), w, rect.height()), bars);
        x += w;
    }
}

// The picture fitted into the rectangle with its aspect kept, centred.
QRectF fittedRect(const QRectF &box, const QSize &size)
{
    if (size.isEmpty())
        return {};
    const double scale = std::min(box.width() / size.width(), box.height() / size.height());
    const QSizeF fitted(size.width() * scale, size.height() * scale);
    return QRectF(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                  fitted.width(), fitted.height());
}

// Texts drawn beyond their box by less than this (in measuring pixels) are not clipped: the
// box's edge and the text's end meet up to rounding, and a clip would only cost the PDF a
// clipping path and a fresh graphics state for the text.
constexpr double kClipTolerance = 1e-3;

} // namespace

// A text of one item laid out the way QPainter::drawText(rect, flags) lays it out: lines at
// whole pixels below each other, each placed by the box's alignment, the text clipped to
// the box when it does not fit.
struct TextLayoutCache::Entry {
    std::unique_ptr<QTextLayout> layout; // null when drawn from its glyphs
    QSizeF box; // laid out for
    std::vector<double> lineLeft; // from the box's left edge
    bool clip = false;
    // For a PDF: the glyphs of all lines, placed from the box's top-left corner; empty when
    // the text is drawn line by line.
    std::vector<QGlyphRun> glyphs;
};

namespace {

using LaidOut = TextLayoutCache::Entry;

// Texts this painter draws through QPainter::drawText instead: right-to-left ones, which the
// painter aligns by their leading spaces, decorated fonts, whose lines the painter joins, and
// texts with length variants.
bool laidOutHere(const QPainter &painter, const QString &text)
{
    const QFont &font = painter.font();
    const Qt::LayoutDirection direction = painter.layoutDirection();
    return (direction == Qt::LeftToRight || (direction == Qt::LayoutDirectionAuto && !text.isRightToLeft()))
        && !font.underline() && !font.strikeOut() && !font.overline() && !text.contains(QChar(0x9c));
}

// `plain`, when given, measured the text as `plainWidths`: it is placed from its table rather
// than laid out when it is drawn from its glyphs on one line.
void layOut(LaidOut &out, const QFont &font, Qt::LayoutDirection direction, const QRectF &box, int flags,
            const QString &shown, bool glyphs, const PlainGlyphs *plain = nullptr, PlainGlyphs::Widths plainWidths = {})
{
    out.box = box.size();
    const bool wrap = flags & Qt::TextWordWrap;
    const qreal lineWidth = wrap || (flags & Qt::AlignJustify) ? std::max<qreal>(0, box.width()) : 0x01000000;
    const qreal leading = plain ? plain->leading() : QFontMetricsF(font).leading();
    qreal height = -leading;
    qreal width = 0;
    const bool placed = glyphs && plain && !(flags & Qt::AlignJustify) && direction != Qt::RightToLeft
        && plainWidths.natural < lineWidth;
    if (placed) {
        // The one line QTextLayout would make.
        width = plainWidths.natural;
        height += leading;
        height = std::ceil(height);
        height += plain->ascent() + plain->descent();
    } else {
        QString text = shown;
        for (QChar &c : text) {
            if (c == u'\r' || c == u'\t')
                c = u' ';
            else if (c == u'\n')
                c = QChar::LineSeparator;
        }
        out.layout = std::make_unique<QTextLayout>();
        out.layout->setText(text);
        out.layout->setFont(font);
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(flags & Qt::AlignJustify ? Qt::AlignJustify : Qt::AlignLeft);
        out.layout->setTextOption(option);
        out.layout->setCacheEnabled(true);
        out.layout->beginLayout();
        for (;;) {
            QTextLine line = out.layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            height += leading;
            height = std::ceil(height);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            width = std::max(width, line.naturalTextWidth());
            // The lines below the box would be clipped away: they are not laid out.
            if (height >= box.height())
                break;
        }
        out.layout->endLayout();
    }
    double left = 0;
    if (flags & Qt::AlignRight)
        left = box.width() - width;
    else if (flags & Qt::AlignHCenter)
        left = (box.width() - width) / 2;
    out.clip = width <= 0 || height <= 0 || left < -kClipTolerance || left + width > box.width() + kClipTolerance
        || height > box.height() + kClipTolerance;
    const int lineCount = placed ? 1 : out.layout->lineCount();
    for (int i = 0; i < lineCount; ++i) {
        const qreal advance = placed ? plainWidths.advance : out.layout->lineAt(i).horizontalAdvance();
        double lineLeft = 0;
        if (flags & Qt::AlignRight)
            lineLeft = box.width() - advance;
        else if (flags & Qt::AlignHCenter)
            lineLeft = (box.width() - advance) / 2;
        out.lineLeft.push_back(lineLeft);
    }
    if (placed) {
        out.glyphs.push_back(plain->run(shown, out.lineLeft[0]));
        return;
    }
    if (!glyphs)
        return;
    for (int i = 0; i < out.layout->lineCount(); ++i) {
        for (QGlyphRun run : out.layout->lineAt(i).glyphRuns()) {
            // Glyphs the painter would draw with decorations or from right to left keep to
            // the line-by-line drawing.
            if (run.isRightToLeft() || run.underline() || run.strikeOut() || run.overline()) {
                out.glyphs.clear();
                return;
            }
            QList<QPointF> positions = run.positions();
            for (QPointF &at : positions)
                at.rx() += out.lineLeft[i];
            run.setPositions(positions);
            out.glyphs.push_back(std::move(run));
        }
    }
    // Drawn from its glyphs from now on: the layout is let go.
    if (!out.clip && !out.glyphs.empty())
        out.layout.reset();
}

// Glyphs of consecutive texts in one colour gathered into one run per font: a PDF writes
// each run it is given as a text object with its own graphics state, so a page of short
// texts costs it far less as a few long runs. Drawn before anything else is.
class GlyphBatch
{
public:
    // Our own PDF takes the runs as they come and gathers them itself; another device
    // through QPainter.
    explicit GlyphBatch(PdfGlyphSink *sink) : m_sink(sink) {}

    void add(QPainter &painter, const std::vector<QGlyphRun> &runs, const QPointF &at)
    {
        if (m_sink) {
            for (const QGlyphRun &run : runs)
                m_sink->drawGlyphs(painter, run, at);
            return;
        }
        for (const QGlyphRun &run : runs) {
            if (!m_indexes.isEmpty() && !(run.rawFont() == m_font))
                flush(painter);
            m_font = run.rawFont();
            m_indexes += run.glyphIndexes();
            for (const QPointF &position : run.positions())
                m_positions.push_back(at + position);
        }
    }
    void flush(QPainter &painter)
    {
        if (m_indexes.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_indexes);
        run.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        m_indexes.clear();
        m_positions.clear();
    }

private:
    PdfGlyphSink *m_sink;
    QRawFont m_font;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
};

void drawLaidOut(QPainter &painter, const LaidOut &text, const QRectF &box, GlyphBatch *batch)
{
    if (batch && !text.glyphs.empty() && !text.clip) {
        batch->add(painter, text.glyphs, box.topLeft());
        return;
    }
    if (batch)
        batch->flush(painter);
    if (text.clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    if (batch && !text.glyphs.empty()) {
        batch->add(painter, text.glyphs, box.topLeft());
        batch->flush(painter);
        painter.restore();
        return;
    }
    for (int i = 0; text.layout && i < text.layout->lineCount(); ++i)
        text.layout->lineAt(i).draw(&painter, QPointF(box.x() + text.lineLeft[i], box.y()));
    if (text.clip)
        painter.restore();
}

// Draws `text` in `box` as drawText(box, flags, text) would.
// `batch` gathers the glyphs of a PDF.
void drawItemText(QPainter &painter, const QRectF &box, int flags, const QString &text, int style,
                  TextLayoutCache *texts, GlyphBatch *batch)
{
    if (!laidOutHere(painter, text)) {
        if (batch)
            batch->flush(painter);
        painter.drawText(box, flags, text);
        return;
    }
    if (!texts) {
        LaidOut laidOut;
        layOut(laidOut, painter.font(), painter.layoutDirection(), box, flags, text, batch);
        drawLaidOut(painter, laidOut, box, batch);
        return;
    }
    // Texts the font places plainly (amounts, dates and most words), many drawn once, are
    // placed from its table and not kept; the few of them that still need a layout (a
    // justified one, one wrapped in a narrow box) are kept as any text is.
    PlainGlyphs::Widths plainWidths;
    PlainGlyphs *plain = batch ? texts->plainGlyphs(painter.font()) : nullptr;
    if (plain && plain->measure(text, plainWidths)) {
        auto fresh = std::make_unique<LaidOut>();
        layOut(*fresh, painter.font(), painter.layoutDirection(), box, flags, text, true, plain, plainWidths);
        drawLaidOut(painter, fresh->layout ? *texts->keep(style, text, std::move(fresh)) : *fresh, box, batch);
        return;
    }
    // A style's items share their box's size, but for memos stretched to their band.
    const LaidOut *entry = texts->find(style, text);
    if (!entry || entry->box != box.size()) {
        auto fresh = std::make_unique<LaidOut>();
        layOut(*fresh, painter.font(), painter.layoutDirection(), box, flags, text, batch);
        entry = texts->keep(style, text, std::move(fresh));
    }
    drawLaidOut(painter, *entry, box, batch);
}

} // namespace

TextLayoutCache::TextLayoutCache() = default;

PlainGlyphs *TextLayoutCache::plainGlyphs(const QFont &font)
{
    if (!m_lastPlain || !(m_lastPlain->font() == font)) {
        const auto known = std::find_if(m_plain.begin(), m_plain.end(),
                                        [&font](const std::unique_ptr<PlainGlyphs> &plain) { return plain->font() == font; });
        if (known != m_plain.end()) {
            m_lastPlain = known->get();
        } else {
            m_plain.push_back(std::make_unique<PlainGlyphs>(font));
            m_lastPlain = m_plain.back().get();
        }
    }
    return m_lastPlain->usable() ? m_lastPlain : nullptr;
}
TextLayoutCache::~TextLayoutCache() = default;

const TextLayoutCache::Entry *TextLayoutCache::find(int style, const QString &text) const
{
    if (style < 0 || style >= static_cast<int>(m_styles.size()))
        return nullptr;
    const auto it = m_styles[style].find(text);
    return it == m_styles[style].end() ? nullptr : it->second.get();
}

const TextLayoutCache::Entry *TextLayoutCache::keep(int style, const QString &text, std::unique_ptr<Entry> entry)
{
    // Enough for the places, grades and mints of a column; its one-off values do not pile up.
    constexpr std::size_t kTextsPerStyle = 2048;
    if (style < 0)
        return nullptr;
    if (style >= static_cast<int>(m_styles.size()))
        m_styles.resize(style + 1);
    auto &texts = m_styles[style];
    if (texts.size() >= kTextsPerStyle)
        texts.clear();
    const Entry *kept = entry.get();
    texts[text] = std::move(entry);
    return kept;
}

QFont deviceFont(const ReportFont &font, double pixelsPerMm, const QPaintDevice *device)
{
    QFont f(font.family);
    const double deviceDpi = device ? device->logicalDpiY() : 96;
    const double pagePixelsPerPoint = pixelsPerMm * kMmPerInch / kPointsPerInch;
    f.setPointSizeF(std::max(font.pointSize * pagePixelsPerPoint * kPointsPerInch / deviceDpi, 0.1));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStyleStrategy(QFont::PreferAntialias);
    // Unhinted outlines: text is scaled from the measuring size to the device, and hinting
    // for the measuring size would distort the glyphs once scaled.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double textHeightMm(const ReportFont &font, double widthMm, const QString &text, bool wrap)
{
    const QImage &device = measureDevice();
    const double pixelsPerMm = kMeasurePixelsPerMm;
    const QFontMetricsF metrics(deviceFont(font, pixelsPerMm, &device), &device);
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (wrap)
        flags |= Qt::TextWordWrap;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthMm * pixelsPerMm, 1e7), flags, text);
    return bounds.height() / pixelsPerMm;
}

void paintPage(QPainter &painter, const GeneratedReport &report, int pageIndex, double pixelsPerMm,
               TextLayoutCache *texts)
{
    if (pageIndex < 0 || pageIndex >= report.pageCount())
        return;
    paintPage(painter, report, report.pages[pageIndex], pixelsPerMm, texts);
}

void paintPage(QPainter &painter, const GeneratedReport &report, const GeneratedPage &page, double pixelsPerMm,
               TextLayoutCache *texts)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPaintDevice *device = painter.device();
    int fontStyle = -1;
    QFont font;
    QColor penColor;
    // Text is laid out at the measuring resolution and scaled to the device: a font's advances
    // do not scale exactly with its size, so laying it out at the device's own size would
    // break lines differently at each zoom and clip stretched memos. A run of texts shares
    // one scaled state, as each change of state costs a PDF or a printer a record of its own.
    bool textScale = false;
    auto *sink = dynamic_cast<PdfGlyphSink *>(painter.paintEngine());
    GlyphBatch glyphs(sink);
    GlyphBatch *batch = sink || (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf) ? &glyphs
                                                                                                            : nullptr;
    const auto leaveText = [&] {
        if (textScale) {
            glyphs.flush(painter);
            painter.restore();
            textScale = false;
            fontStyle = -1;
            penColor = QColor();
        }
    };
    for (const DrawItem &item : page.items) {
        const ItemStyle &style = report.styles[item.style];
        const QRectF rect(item.left * pixelsPerMm, item.top * pixelsPerMm,
                          item.width * pixelsPerMm, item.height * pixelsPerMm);
        switch (style.kind) {
        case ObjectKind::Shape: {
            leaveText();
            painter.setPen(itemPen(style.penColor, style.penWidth, pixelsPerMm));
            painter.setBrush(style.brushColor.isValid() ? QBrush(style.brushColor) : Qt::NoBrush);
            if (style.shape == ShapeKind::Ellipse)
                painter.drawEllipse(rect);
            else if (style.shape == ShapeKind::RoundRect)
                painter.drawRoundedRect(rect, 2 * pixelsPerMm, 2 * pixelsPerMm);
            else
                painter.drawRect(rect);
            break;
        }
        case ObjectKind::Line:
            leaveText();
            painter.setPen(itemPen(style.penColor, style.penWidth, pixelsPerMm));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case ObjectKind::BarCode:
        case ObjectKind::DBBarCode:
            leaveText();
            if (style.color.isValid())
                painter.fillRect(rect, style.color);
            drawBarCode(painter, rect, item.text, style.barColor);
            break;
        case ObjectKind::Picture:
        case ObjectKind::DBPicture:
            leaveText();
            if (style.color.isValid())
                painter.fillRect(rect, style.color);
            if (item.image >= 0 && item.image < static_cast<int>(page.images.size())) {
                const QImage &image = page.images[item.image];
                painter.drawImage(fittedRect(rect, image.size()), image);
            }
            break;
        default: {
            if (style.color.isValid() == false && item.text.isEmpty())
                break;
            if (!textScale) {
                painter.save();
                painter.scale(pixelsPerMm / kMeasurePixelsPerMm, pixelsPerMm / kMeasurePixelsPerMm);
                textScale = true;
            }
            const QRectF box(item.left * kMeasurePixelsPerMm, item.top * kMeasurePixelsPerMm,
                             item.width * kMeasurePixelsPerMm, item.height * kMeasurePixelsPerMm);
            if (style.color.isValid()) {
                glyphs.flush(painter);
                painter.fillRect(box, style.color);
            }
            if (item.text.isEmpty())
                break;
            if (fontStyle != item.style) {
                if (fontStyle < 0 || !(report.styles[fontStyle].font == style.font)) {
                    font = deviceFont(style.font, kMeasurePixelsPerMm, device);
                    painter.setFont(font);
                }
                fontStyle = item.style;
            }
            const QColor color = style.fontColor.isValid() ? style.fontColor : QColor(Qt::black);
            if (color != penColor) {
                glyphs.flush(painter);
                painter.setPen(color);
                penColor = color;
            }
            drawItemText(painter, box, textFlags(style), item.text, item.style, texts, batch);
            break;
        }
        }
    }
    leaveText();
    painter.restore();
}
