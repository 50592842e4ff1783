#include "platform/report/page_painter.h"

#include "platform/report/barcode128.h"
#include "platform/report/report_pages.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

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

} // namespace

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

void paintPage(QPainter &painter, const GeneratedReport &report, int pageIndex, double pixelsPerMm)
{
    if (pageIndex < 0 || pageIndex >= report.pageCount())
        return;
    paintPage(painter, report, report.pages[pageIndex], pixelsPerMm);
}

void paintPage(QPainter &painter, const GeneratedReport &report, const GeneratedPage &page, double pixelsPerMm)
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
    const auto leaveText = [&] {
        if (textScale) {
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
            if (style.color.isValid())
                painter.fillRect(box, style.color);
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
                painter.setPen(color);
                penColor = color;
            }
            painter.drawText(box, textFlags(style), item.text);
            break;
        }
        }
    }
    leaveText();
    painter.restore();
}
