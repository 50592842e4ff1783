// HTML pages: one file per page with links to its neighbours, every object placed absolutely
// in millimetres; lines, shapes and bar codes in SVG layers; pictures as JPEG files.
#include "platform/report/report_exports.h"

#include "platform/report/barcode128.h"
#include "platform/report/report_file_set.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QUrl>

#include <numeric>

namespace ReportExport {
namespace {

// Also drops the control characters a page may not hold.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : printableText(text)) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        // A carriage return is dropped, so CRLF gives a single line break.
        case '\r': break;
        case '\n': out += QLatin1String("<br>"); break;
        default: out += c;
        }
    }
    return out;
}

// A font family inside a CSS string: only what a family name needs survives.
QString cssFamily(const QString &family)
{
    QString out;
    for (QChar c : family) {
        // Only letters, digits, spaces, hyphens and underscores are kept, so a family cannot close
        // the quoted CSS string or the style attribute: "Arial'; x" becomes "Arial x".
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
    }
    return out;
}

QString mm(double value)
{
    // Two decimals, so 10.5 becomes "10.50mm".
    return QString::number(value, 'f', 2) + QLatin1String("mm");
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

QString cssColor(const QColor &color)
{
    // An invalid colour is transparent in CSS and "none" in SVG.
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("transparent");
}

QString svgColor(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("none");
}

const char *cssAlign(Qt::Alignment alignment)
{
    // Horizontal centring is tested first, so it wins over right alignment.
    if (alignment & Qt::AlignHCenter)
        return "center";
    if (alignment & Qt::AlignRight)
        return "right";
    return "left";
}

// A relative link: spaces and characters beyond ASCII percent-encoded.
QString link(const QString &relative)
{
    // Slashes stay as they are: "my report_files/picture1.jpg" becomes
    // "my%20report_files/picture1.jpg".
    return QString::fromLatin1(QUrl::toPercentEncoding(relative, "/"));
}

QString picturesFolderName(const QString &firstFileName)
{
    // "report.html" gives "report_files", and "a.b.html" gives "a.b_files".
    return QFileInfo(firstFileName).completeBaseName() + QStringLiteral("_files");
}

} // namespace

QByteArray htmlPage(const GeneratedReport &report, int pageIndex, const QString &firstFileName,
                    const std::vector<QString> &pictures)
{
    // Takes the page from report.pages, so pageIndex must name an existing page.
    return htmlPage(report, report.pages[pageIndex], pageIndex, report.pageCount(), firstFileName, pictures);
}

QByteArray htmlPage(const GeneratedReport &report, const GeneratedPage &page, int pageIndex, int pageCount,
                    const QString &firstFileName, const std::vector<QString> &pictures)
{
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
                .arg(escaped(report.name));
    html += QStringLiteral("<style>\nbody{margin:0;background:#808080}\n"
                           ".nav{padding:4px 8px;font:12pt sans-serif}\n.nav a{color:#fff;margin-right:16px}\n"
                           ".page{position:relative;background:#fff;margin:0 8px 8px 8px;overflow:hidden}\n"
                           ".page div{position:absolute;overflow:hidden;line-height:1.17;white-space:pre}\n"
                           ".page div.wrap{white-space:pre-wrap;overflow-wrap:break-word}\n"
                           ".page img,.page svg{position:absolute}\n</style>\n</head>\n<body>\n");
    html += QLatin1String("<div class=\"nav\">");
    // Back and forward links appear only when that neighbour exists; the file name is escaped
    // again because it sits inside an attribute.
    if (pageIndex > 0)
        html += QStringLiteral("<a href=\"%1\">&lt;&lt;</a>")
                    .arg(escaped(link(QFileInfo(pageFileName(firstFileName, pageIndex - 1)).fileName())));
    if (pageIndex + 1 < pageCount)
        html += QStringLiteral("<a href=\"%1\">&gt;&gt;</a>")
                    .arg(escaped(link(QFileInfo(pageFileName(firstFileName, pageIndex + 1)).fileName())));
    html += QLatin1String("</div>\n");
    html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                .arg(mm(report.page.width), mm(report.page.height));

    // Items stack in the order they are drawn on the page: a run of lines, shapes and bar codes
    // shares one SVG layer, written out before the next text or picture so a shaded band stays
    // under its texts.
    QString svg;
    auto flushSvg = [&] {
        if (svg.isEmpty())
            return;
        // One full-page layer whose viewBox is the page in millimetres, so shape coordinates are
        // written in page millimetres.
        html += QStringLiteral("<svg style=\"left:0;top:0\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n%5</svg>\n")
                    .arg(mm(report.page.width), mm(report.page.height), number(report.page.width),
                         number(report.page.height), svg);
        svg.clear();
    };
    for (const DrawItem &item : page.items) {
        // Each item's style is an index into report.styles.
        const ItemStyle &style = report.styles[item.style];
        const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                .arg(mm(item.left), mm(item.top), mm(item.width), mm(item.height));
        switch (style.kind) {
        case ObjectKind::Shape: {
            const QString paint = QStringLiteral("fill=\"%1\" stroke=\"%2\" stroke-width=\"%3\"")
                                      .arg(svgColor(style.brushColor), svgColor(style.penColor), number(style.penWidth));
            if (style.shape == ShapeKind::Ellipse)
                svg += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" %5/>\n")
                           .arg(number(item.left + item.width / 2), number(item.top + item.height / 2),
                                number(item.width / 2), number(item.height / 2), paint);
            else
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" %6/>\n")
                           .arg(number(item.left), number(item.top), number(item.width), number(item.height),
                                style.shape == ShapeKind::RoundRect ? QStringLiteral("2") : QStringLiteral("0"), paint);
            break;
        }
        case ObjectKind::Line:
            svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
                       .arg(number(item.left), number(item.top), number(item.left + item.width),
                            number(item.top + item.height), svgColor(style.penColor), number(style.penWidth));
            break;
        case ObjectKind::BarCode:
        case ObjectKind::DBBarCode: {
            const std::vector<int> widths = code128Widths(item.text);
            const int modules = std::accumulate(widths.begin(), widths.end(), 0);
            // Text with no printable characters gives no widths and no bars.
            if (modules == 0)
                break;
            // A 40 mm item with 80 modules makes each module 0.5 mm.
            const double module = item.width / modules;
            double x = item.left;
            for (size_t i = 0; i < widths.size(); ++i) {
                // Even positions are bars, because the sequence starts with a bar; spaces only
                // move x on.
                if (i % 2 == 0)
                    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                               .arg(QString::number(x, 'f', 3), number(item.top), QString::number(widths[i] * module, 'f', 3),
                                    number(item.height), svgColor(style.barColor));
                x += widths[i] * module;
            }
            break;
        }
        case ObjectKind::Picture:
        case ObjectKind::DBPicture:
            // A picture index outside the list, or a picture that was never written, draws
            // nothing.
            if (item.image >= 0 && item.image < static_cast<int>(pictures.size()) && !pictures[item.image].isEmpty()) {
                // The layer is written out first so that shapes drawn before the picture stay
                // beneath it.
                flushSvg();
                html += QStringLiteral("<img src=\"%1\" alt=\"\" style=\"%2;object-fit:contain\">\n")
                            .arg(escaped(link(pictures[item.image])), box);
            }
            break;
        // Every other kind is drawn as a text box.
        default: {
            const QString font = QStringLiteral("font-family:'%1';font-size:%2pt%3%4%5")
                                     .arg(cssFamily(style.font.family), number(style.font.pointSize),
                                          style.font.bold ? QStringLiteral(";font-weight:bold") : QString(),
                                          style.font.italic ? QStringLiteral(";font-style:italic") : QString(),
                                          style.font.underline ? QStringLiteral(";text-decoration:underline") : QString());
            // Earlier shapes are written before the text so that a shaded band stays under it.
            flushSvg();
            html += QStringLiteral("<div%1 style=\"%2;%3;color:%4;background:%5;text-align:%6\">%7</div>\n")
                        .arg(style.wordWrap ? QStringLiteral(" class=\"wrap\"") : QString(), box, font,
                             cssColor(style.fontColor), cssColor(style.color), QLatin1String(cssAlign(style.alignment)),
                             escaped(item.text));
            break;
        }
        }
    }
    // Shapes after the last text or picture still need their layer.
    flushSvg();
    html += QLatin1String("</div>\n</body>\n</html>\n");
    // UTF-8, matching the charset declared in the head.
    return html.toUtf8();
}

namespace {

// Pages and their pictures as JPEG files in a folder beside them; a picture shown on many
// pages (a template's logo, a series picture) is written once.
class HtmlWriter : public FileSetWriter
{
public:
    using FileSetWriter::FileSetWriter;

    bool begin(const GeneratedReport &report, int pageCount, QString &) override
    {
        // Only a pointer is kept, so the report must outlive the page writes.
        m_report = &report;
        m_pageCount = pageCount;
        return true;
    }
    bool writePage(const GeneratedPage &page, int pageIndex, QString &error) override
    {
        // Pictures first, so no page refers to a picture that is not there.
        std::vector<QString> pictures(page.images.size());
        // Picture files are placed relative to the folder of the first page's file.
        const QDir folder(QFileInfo(m_fileName).absolutePath());
        for (std::size_t i = 0; i < page.images.size(); ++i) {
            const QImage &image = page.images[i];
            if (image.isNull())
                continue;
            // The cache key is the same for images sharing one data block, so a logo repeated on
            // many pages is written once.
            auto known = m_pictureOf.constFind(image.cacheKey());
            if (known == m_pictureOf.constEnd()) {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                QImageWriter writer(&buffer, "jpeg");
                writer.setQuality(90);
                // JPEG has no alpha, so the image is converted to RGB32 first.
                if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
                    error = QStringLiteral("a picture cannot be written: %1").arg(writer.errorString());
                    return false;
                }
                // Numbered by the pictures written so far, so the first is
                // "<base>_files/picture1.jpg". The relative name is kept for links and joined to
                // the folder for the file.
                const QString name = QStringLiteral("%1/picture%2.jpg").arg(picturesFolderName(m_fileName)).arg(m_pictureOf.size() + 1);
                if (!m_files.add(folder.filePath(name), bytes, error))
                    return false;
                known = m_pictureOf.insert(image.cacheKey(), name);
            }
            pictures[i] = known.value();
        }
        // The page goes out only after all its pictures were added.
        return m_files.add(pageFileName(m_fileName, pageIndex),
                           htmlPage(*m_report, page, pageIndex, m_pageCount, m_fileName, pictures), error);
    }

private:
    int m_pageCount = 0;
    // Maps an image cache key to the relative name of its picture file.
    QHash<qint64, QString> m_pictureOf;
};

} // namespace

std::unique_ptr<PageFileWriter> htmlFileWriter(const QString &fileName)
{
    return std::make_unique<HtmlWriter>(fileName);
}

bool writeHtml(const GeneratedReport &report, const QString &fileName, QString &error)
{
    // The report goes through the shared writeReport under the "HTMLFile" name.
    return writeReport(QStringLiteral("HTMLFile"), report, fileName, error);
}

} // namespace ReportExport
