// Each device on one small report: the text file's bytes, HTML and RTF with hostile text,
// the PDF read back, the workbook's cells, the bitmaps, the printer, the viewer, and loading
// templates that cannot be loaded.
#include "fake_pipeline.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_file_set.h"
#include "platform/report/report_generator.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_layout.h"
#include "platform/report/ui/report_engine.h"
#include "platform/report/ui/report_viewer.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/printer_seam.h"
#include "sample_report.h"
#include "zip_reader.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

// One value that tests every exporter's escaping at once: HTML markup, an ampersand, both kinds of
// quote, RTF braces and a "\par" control word, a comma, characters outside ASCII and a newline.
// The tests compare what they read back against the whole string.
const QString kHostile = QStringLiteral("<script>alert(\"x\")</script> & 'q' {b} \\par, \"Münze\" Ωé\nnext");

// Two Coins rows. The expected outputs show the first value, made with fromRaw(12500), as 1.25 and
// the second, fromUnits(2), as 2.00, which gives the 3.25 totals. No row sets the pipeline's Notes
// field.
std::vector<FakePipeline::Row> rows()
{
    return {
        {{QStringLiteral("Series"), QStringLiteral("Cents")}, {QStringLiteral("Year"), qint64(1909)},
         {QStringLiteral("Name"), kHostile}, {QStringLiteral("Value"), Currency::fromRaw(12500)}},
        {{QStringLiteral("Series"), QStringLiteral("Cents")}, {QStringLiteral("Year"), qint64(1910)},
         {QStringLiteral("Name"), QStringLiteral("Plain, with a comma")}, {QStringLiteral("Value"), Currency::fromUnits(2)}},
    };
}

// Puts ReportLayout::kHeaderBytes zero bytes ahead of the layout text, the header the template
// loader reads past. The "shorter than the header" case shows a file too short for it is rejected.
QByteArray templateFile(const QByteArray &layout)
{
    return QByteArray(ReportLayout::kHeaderBytes, '\0') + layout;
}

// The text of an RTF file's text boxes, with its escapes undone.
QString rtfPlainText(const QByteArray &rtf)
{
    // Collects the text of each box that starts with "{\shptxt" and appends '|' after each one. A
    // caller can then look for one box's whole text by wrapping it in '|'. Only the escapes
    // handled below are undone. Any other backslash is dropped on its own, and what follows it is
    // read as plain text.
    QString out;
    // The next search starts one byte past the previous match, so each text box is visited once,
    // in file order.
    for (int at = rtf.indexOf("{\\shptxt"); at >= 0; at = rtf.indexOf("{\\shptxt", at + 1)) {
        // The text starts after the first space that follows the box's "\pard", where its run of
        // control words ends.
        int i = rtf.indexOf(' ', rtf.indexOf("\\pard", at)) + 1;
        // The text stops at the next four bytes reading "\par". kHostile's own "\par" is written
        // with an escaped backslash, so "\\par" does not match here. The pair is then consumed
        // below as one backslash, and "par" is copied as plain letters.
        while (i < rtf.size() && rtf.mid(i, 4) != "\\par") {
            if (rtf[i] == '\\') {
                // The byte after the backslash decides the escape. A trailing backslash would read
                // one past the text's end, so escapes are assumed to be complete.
                const char c = rtf[i + 1];
                if (c == '\\' || c == '{' || c == '}') {
                    out += QLatin1Char(c);
                    i += 2;
                } else if (c == 'u') {
                    int end = i + 2;
                    while (rtf[end] == '-' || (rtf[end] >= '0' && rtf[end] <= '9'))
                        ++end;
                    out += QChar(ushort(short(rtf.mid(i + 2, end - i - 2).toInt())));
                    i = end + 1; // the "?" stand-in
                } else if (rtf.mid(i, 6) == "\\line ") {
                    out += QLatin1Char('\n');
                    i += 6;
                } else {
                    ++i;
                }
            } else {
                out += QLatin1Char(rtf[i++]);
            }
        }
        // Marks the end of this box's text, so a match cannot run into the next box.
        out += QLatin1Char('|');
    }
    return out;
}

// A one-item page: a wrapped memo in its measured height, as a stretched band gives it.
GeneratedReport memoPage(const ReportFont &font, double widthMm, const QString &text)
{
    // The page is the memo's width plus 10 mm wide and 30 mm tall, with the memo 5 mm in and 2 mm
    // down. The memo's height is exactly what textHeightMm measures with wrapping on. If any
    // resolution breaks the lines differently from that measurement, the ink visibly runs past the
    // box or stops short of it.
    GeneratedReport report;
    report.page = {widthMm + 10, 30, 0, 0, 0, 0};
    ItemStyle style;
    style.kind = ObjectKind::DBMemo;
    style.font = font;
    style.wordWrap = true;
    report.styles.push_back(style);
    DrawItem memo;
    memo.left = 5;
    memo.top = 2;
    memo.width = float(widthMm);
    memo.height = float(textHeightMm(font, widthMm, text, true));
    memo.text = text;
    report.pages.push_back({{memo}, {}});
    return report;
}

// Every page of a laid-out report, made now.
GeneratedReport allPages(ReportRun &run)
{
    // The report's pages are made one by one with makePage after generation. The result holds
    // every page for exporters that take a whole GeneratedReport, such as workbookCells.
    GeneratedReport report = run.report();
    for (int p = 0; p < run.pageCount(); ++p)
        report.pages.push_back(run.makePage(p));
    return report;
}

// A one-item page with a text in a box of its own.
GeneratedReport textPage(Qt::Alignment alignment, bool wrap, const QSizeF &boxMm, const QString &text, bool italic = false)
{
    // The page is the box plus 20 mm in each direction. The item sits at 10.3 × 10.7 mm, so the
    // box does not fall on whole pixels: at 150 dpi those offsets are 60.83 and 63.19 pixels. Both
    // the page painter and drawText must therefore handle fractional positions the same way.
    GeneratedReport report;
    report.page = {boxMm.width() + 20, boxMm.height() + 20, 0, 0, 0, 0};
    ItemStyle style;
    // A wrapped text is a Memo and an unwrapped one a Label, matching the kind a template would
    // give each.
    style.kind = wrap ? ObjectKind::Memo : ObjectKind::Label;
    style.font.pointSize = 9;
    style.font.italic = italic;
    style.alignment = alignment;
    style.wordWrap = wrap;
    report.styles.push_back(style);
    DrawItem item;
    item.left = 10.3f;
    item.top = 10.7f;
    item.width = float(boxMm.width());
    item.height = float(boxMm.height());
    item.text = text;
    report.pages.push_back({{item}, {}});
    return report;
}

// The page's one text drawn the plain way, QPainter::drawText into its box, at the measuring
// resolution the page painter lays text out at.
void drawTextPlainly(QPainter &painter, const GeneratedReport &report, double pixelsPerMm)
{
    // 720 dpi expressed in pixels per mm, about 28.35.
    constexpr double kMeasurePixelsPerMm = 720 / 25.4;
    const DrawItem &item = report.pages[0].items[0];
    const ItemStyle &style = report.styles[0];
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The painter is scaled down from the measuring resolution to the target. At 150 dpi the scale
    // is 150/720 ≈ 0.208. Glyphs are laid out at 720 dpi geometry and then shrunk, instead of
    // being laid out afresh at the smaller size.
    painter.scale(pixelsPerMm / kMeasurePixelsPerMm, pixelsPerMm / kMeasurePixelsPerMm);
    // The font is built for the measuring resolution but against the real device, so its metrics
    // are the ones the page painter measures with.
    painter.setFont(deviceFont(style.font, kMeasurePixelsPerMm, painter.device()));
    painter.setPen(Qt::black);
    // AlignTop is always added, so the vertical placement matches a box whose text starts at its
    // top. Word wrap is set only for wrapped styles.
    const int flags = int(style.alignment) | Qt::AlignTop | (style.wordWrap ? Qt::TextWordWrap : 0);
    painter.drawText(QRectF(item.left * kMeasurePixelsPerMm, item.top * kMeasurePixelsPerMm,
                            item.width * kMeasurePixelsPerMm, item.height * kMeasurePixelsPerMm),
                     flags, item.text);
}

QImage whitePage(const GeneratedReport &report, double dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    // The size is rounded up so the whole page fits. For a 45 × 5 mm text box the page is 65 × 25
    // mm, which at 150 dpi is ceil(383.86) × ceil(147.64) = 384 × 148 pixels.
    QImage image(qCeil(report.page.width * pixelsPerMm), qCeil(report.page.height * pixelsPerMm), QImage::Format_RGB32);
    // The dots per metre tell QPainter and point-sized fonts the image's resolution. Without them
    // text would be sized for the default resolution instead of `dpi`.
    image.setDotsPerMeterX(qRound(pixelsPerMm * 1000));
    image.setDotsPerMeterY(qRound(pixelsPerMm * 1000));
    image.fill(Qt::white);
    return image;
}

// The first page of a PDF file rendered at 100 dpi.
QImage renderedPdf(const QString &file)
{
    // A file that fails to load gives a null image, which callers check with isNull.
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None)
        return {};
    // Points are 1/72 inch, so ×100/72 gives 100 dpi. A 612-point wide page renders 850 pixels
    // wide.
    return pdf.render(0, (pdf.pagePointSize(0) * 100 / 72).toSize());
}

// Our PDF embeds a font's own outlines where Qt's PDF writer re-approximates them, so glyph
// edges come out a few shades apart; a glyph out of place by a quarter of a pixel, or in
// another size, differs by far more along its edges.
constexpr int kGlyphEdgeLevels = 32;

// The largest difference of a channel (alpha included) between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // Pictures of different sizes count as the worst possible difference.
    if (a.size() != b.size())
        return 255;
    // Both pictures are converted to ARGB32, so every pixel reads with an alpha channel whatever
    // format it came in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// The inked part of the page drawn at `dpi`, in mm.
QRectF inkedMm(const GeneratedReport &report, double dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    // Page 0 is painted onto a white page at `dpi`, the same way the viewer and bitmaps paint.
    QImage image = whitePage(report, dpi);
    {
        QPainter painter(&image);
        paintPage(painter, report, 0, pixelsPerMm);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any pixel darker than mid-grey counts as ink and grows the bounding rectangle. Light
            // antialiasing at glyph edges stays out, which keeps the measure comparable across
            // resolutions.
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // Pixel units are converted back to mm, so resolutions can be compared. At 96 dpi one pixel is
    // 0.265 mm.
    return QRectF(ink.left() / pixelsPerMm, ink.top() / pixelsPerMm, ink.width() / pixelsPerMm, ink.height() / pixelsPerMm);
}

// A page of each kind of item the PDF draws: an opaque and a half transparent picture, a line, an
// ellipse, a filled box, a text cut at its box, texts in changing colours, and the texts
// QPainter lays out itself (underlined, right to left). 5 x 3 inches: whole points, and whole pixels at 96 dpi.
GeneratedReport mixedPage()
{
    GeneratedReport report;
    report.name = QStringLiteral("Mixed");
    // 127 × 76.2 mm is 360 × 216 points. Rendered at 96 dpi it is exactly 480 × 288 pixels.
    report.page = {127, 76.2, 0, 0, 0, 0};
    GeneratedPage page;
    // Each item gets its own copy of the style, pushed just before the item, so the item's style
    // index is always the last one. An image index of -1 means no picture.
    const auto add = [&](const ItemStyle &style, QRectF mm, const QString &text = {}, int image = -1) {
        report.styles.push_back(style);
        DrawItem item;
        item.left = float(mm.left());
        item.top = float(mm.top());
        item.width = float(mm.width());
        item.height = float(mm.height());
        item.style = int(report.styles.size()) - 1;
        item.text = text;
        item.image = image;
        page.items.push_back(item);
    };
    // Four coloured quarters show a picture turned or mirrored.
    QImage quarters(60, 40, QImage::Format_RGB32);
    quarters.fill(Qt::red);
    {
        QPainter painter(&quarters);
        painter.fillRect(30, 0, 30, 20, Qt::blue);
        painter.fillRect(0, 20, 30, 20, Qt::green);
        painter.fillRect(30, 20, 30, 20, Qt::black);
    }
    // The left half is opaque dark blue and the right half fully transparent. The PDF needs a mask
    // to show paper through the right half, which is the third image counted in
    // pdfSharesFontsAndPictures.
    QImage translucent(40, 40, QImage::Format_ARGB32);
    translucent.fill(Qt::transparent);
    {
        QPainter painter(&translucent);
        painter.fillRect(0, 0, 20, 40, QColor(0, 0, 160));
    }
    page.images = {quarters, translucent};
    ItemStyle picture;
    picture.kind = ObjectKind::Picture;
    // On whole pixels of the bitmap, whose edges two renderers would blend each their way.
    const auto px = [](int pixels) { return pixels * 25.4 / 96; };
    add(picture, QRectF(px(20), px(20), px(120), px(80)), {}, 0);
    add(picture, QRectF(px(20), px(108), px(40), px(40)), {}, 1);
    ItemStyle line;
    line.kind = ObjectKind::Line;
    line.penColor = Qt::red;
    line.penWidth = 0.6;
    add(line, QRectF(40, 5, 80, 6));
    ItemStyle ellipse;
    ellipse.kind = ObjectKind::Shape;
    ellipse.shape = ShapeKind::Ellipse;
    ellipse.penWidth = 0.6;
    ellipse.brushColor = Qt::green;
    add(ellipse, QRectF(40, 15, 30, 18));
    ItemStyle label;
    label.font.pointSize = 14;
    label.color = QColor(200, 200, 255);
    // A 14-point text much longer than its 25 mm box, so the PDF must clip it where the bitmap
    // does. Its light colour keeps stray glyphs from counting as a missing word.
    add(label, QRectF(75, 15, 25, 9), QStringLiteral("Clipped far beyond its box"));
    // The colour and underline are reset after each use, because `label` is reused and copied for
    // the later items.
    label.color = QColor();
    label.font.underline = true;
    add(label, QRectF(20, 40, 80, 9), QStringLiteral("Underlined 1909-S"));
    label.font.underline = false;
    // Texts of one line in changing colours.
    label.font.pointSize = 10;
    // Three adjacent texts on one line, the middle one red. A colour that leaks from one text into
    // the next shows up as strays.
    add(label, QRectF(5, 66, 30, 6), QStringLiteral("1909-S VDB"));
    label.fontColor = Qt::red;
    add(label, QRectF(35, 66, 30, 6), QStringLiteral("1,234.56"));
    label.fontColor = Qt::black;
    add(label, QRectF(65, 66, 30, 6), QStringLiteral("MS-63"));
    label.font.pointSize = 14;
    label.alignment = Qt::AlignRight;
    // A right-aligned, right-to-left text that QPainter lays out itself. It tests the glyph order
    // and placement the PDF writes.
    add(label, QRectF(20, 55, 80, 9), QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"));
    report.pages.push_back(page);
    return report;
}

// Pixels of either picture whose colour is not within the colours (each channel, give or
// take 64 levels) at and next to its place in the other: two renderers place an edge up to a
// pixel apart and blend it each their way, and JPEG blurs colour across a sharp edge, but a
// missing, moved, mirrored or uncut drawing leaves many.
int strayPixels(const QImage &a, const QImage &b)
{
    // Pictures of different sizes count every pixel of the first as stray.
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    constexpr int kMargin = 64;
    // For each pixel of `from`, takes the lowest and highest value of each channel over the 3 × 3
    // neighbourhood at the same place in `in`, clipped at the picture's border. The pixel is a
    // stray if any channel falls more than kMargin outside that range. A black glyph pixel (0)
    // against an all-white neighbourhood (255) is a stray, since 0 < 255 − 64. A grey 120 next to
    // black and white is not.
    const auto strays = [](const QImage &from, const QImage &in) {
        int count = 0;
        for (int row = 0; row < from.height(); ++row) {
            for (int col = 0; col < from.width(); ++col) {
                int low[3] = {255, 255, 255};
                int high[3] = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (!in.valid(col + dx, row + dy))
                            continue;
                        const QRgb q = in.pixel(col + dx, row + dy);
                        const int channels[3] = {qRed(q), qGreen(q), qBlue(q)};
                        for (int c = 0; c < 3; ++c) {
                            low[c] = std::min(low[c], channels[c]);
                            high[c] = std::max(high[c], channels[c]);
                        }
                    }
                }
                const QRgb p = from.pixel(col, row);
                const int channels[3] = {qRed(p), qGreen(p), qBlue(p)};
                for (int c = 0; c < 3; ++c) {
                    if (channels[c] < low[c] - kMargin || channels[c] > high[c] + kMargin) {
                        ++count;
                        // A pixel counts once, however many of its channels are off.
                        break;
                    }
                }
            }
        }
        return count;
    };
    // Counting both ways catches a drawing that is in only one picture, whichever picture holds
    // it.
    return strays(x, y) + strays(y, x);
}

// What thin glyph strokes, filled by one renderer and drawn by another, leave of strays on a
// page; a missing word leaves hundreds.
constexpr int kFewStrays = 20;

// A page of a PDF rendered on white at 96 dpi.
QImage renderedOnWhite(QPdfDocument &pdf, int page)
{
    // The page is rendered at 96 dpi, the same size as the bitmap, then drawn over a white RGB32
    // image so any transparent pixels read as paper.
    const QImage drawn = pdf.render(page, (pdf.pagePointSize(page) * 96 / 72).toSize());
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, drawn);
    return image;
}

} // namespace

// All the test functions share one temporary folder and one Coins pipeline. Files written by one
// test, such as t.RTM, are overwritten by the next.
class TestReportDevices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The pipeline declares a Notes field that no row fills.
    FakePipeline m_coins{QStringLiteral("Coins"), {"Series", "Year", "Name", "Value", "Notes"}, rows()};

    // Writes `t` as t.RTM in the temporary folder and loads it into a new engine fed by m_coins,
    // with the temporary folder as its data folder. The function returns null only when the file
    // cannot be written. A failed load is only logged and the engine is still returned, so the
    // caller's later checks fail instead.
    std::unique_ptr<ReportEngine> engineWith(const ReportTemplate &t)
    {
        auto engine = std::make_unique<ReportEngine>();
        engine->addPipeline(&m_coins);
        engine->setDataFolder(m_dir.path());
        const QString file = m_dir.filePath(QStringLiteral("t.RTM"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(templateFile(ReportLayout::write(t))) < 0)
            return nullptr;
        out.close();
        engine->setTemplateFileName(file);
        if (!engine->loadTemplate())
            qWarning() << engine->lastError();
        return engine;
    }

    // With no print dialog, `file` is used as given and no file dialog is scripted. The result is
    // print's own, and lastError is logged when it fails.
    bool exportTo(const QString &device, const QString &file)
    {
        auto engine = engineWith(coinsTemplate());
        engine->setShowPrintDialog(false);
        engine->setDeviceType(device);
        engine->setTextFileName(file);
        const bool ok = engine->print();
        if (!ok)
            qWarning() << engine->lastError();
        return ok;
    }

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so these tests leave the user's real
        // folders alone.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    // The scripted dialog answers with chosen.csv. The test checks the dialog was asked once,
    // offering the template's text file name in the data folder. The expected bytes have CRLF line
    // ends and UTF-8 text. Quotes and commas put a field in double quotes, with inner quotes
    // doubled. The newline in kHostile stays inside its quoted field.
    void textFileBytes()
    {
        ReportTemplate t = coinsTemplate();
        t.textFileName = QStringLiteral("coins.csv");
        auto engine = engineWith(t);
        FileDialogScript dialogs;
        dialogs.answer(m_dir.filePath(QStringLiteral("chosen.csv")));
        engine->setDeviceType(QStringLiteral("TextFile"));
        QVERIFY2(engine->print(), qPrintable(engine->lastError()));
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked()[0].fileName, QStringLiteral("coins.csv"));
        QCOMPARE(dialogs.asked()[0].initialFolder, m_dir.path());
        QFile file(m_dir.filePath(QStringLiteral("chosen.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("My coins,3.25\r\n"
                            "1909,\"<script>alert(\"\"x\"\")</script> & 'q' {b} \\par, \"\"M\xc3\xbcnze\"\" \xce\xa9\xc3\xa9\nnext\",1.25\r\n"
                            "1910,\"Plain, with a comma\",2.00\r\n"));

        // Without the dialog a relative name lies in the user's data folder.
        engine->setShowPrintDialog(false);
        // The second print skips the dialog, so the relative name "coins.csv" is placed in the
        // data folder set by engineWith.
        QVERIFY(engine->print());
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("coins.csv"))));
    }

    void htmlKeepsHostileText()
    {
        const QString file = m_dir.filePath(QStringLiteral("Report.HTM"));
        QVERIFY(exportTo(QStringLiteral("HTMLFile"), file));
        QFile html(file);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QByteArray bytes = html.readAll();
        // No raw tag may survive, and the escaped form must appear with each special character as
        // its entity.
        QVERIFY(!bytes.contains("<script>"));
        QVERIFY(bytes.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;q&#39;"));
        QTextDocument document;
        // Parsing the page back must give kHostile whole. That shows the newline survives as a
        // line break and the bytes decode as UTF-8.
        document.setHtml(QString::fromUtf8(bytes));
        const QString shown = document.toPlainText();
        QVERIFY2(shown.contains(kHostile), qPrintable(shown));
    }

    // Positioned elements stack in document order: a band's shading written after its texts
    // would hide them in a browser.
    void htmlStacksItemsInDrawingOrder()
    {
        GeneratedReport report;
        ItemStyle shade;
        shade.kind = ObjectKind::Shape;
        shade.penColor = QColor();
        shade.brushColor = QColor(0xe8, 0xee, 0xf6);
        ItemStyle text;
        text.kind = ObjectKind::DBText;
        ItemStyle rule;
        rule.kind = ObjectKind::Line;
        report.styles = {shade, text, rule};
        auto item = [](float left, float top, float width, float height, int style, const QString &text = {}) {
            DrawItem i;
            i.left = left;
            i.top = top;
            i.width = width;
            i.height = height;
            i.style = style;
            i.text = text;
            return i;
        };
        // The page has a shading box over the band, a text inside it, and a zero-height rule under
        // it, in drawing order.
        report.pages.push_back({{item(0, 0, 200, 7, 0), item(1, 1, 100, 5, 1, QStringLiteral("Lincoln Cents")),
                                 item(0, 8, 200, 0, 2)}, {}});
        const QByteArray html = ReportExport::htmlPage(report, 0, QStringLiteral("Report.HTM"), {});
        const qsizetype shadeAt = html.indexOf("<rect");
        const qsizetype nameAt = html.indexOf("Lincoln Cents");
        const qsizetype ruleAt = html.indexOf("<line");
        // The shape, then the text, then the line must appear in that order in the HTML. On
        // failure the whole page is shown.
        QVERIFY2(shadeAt >= 0 && shadeAt < nameAt && nameAt < ruleAt, html.constData());
        // Exactly two <svg> elements may appear, so the text is not wrapped in one.
        QCOMPARE(html.count("<svg"), 2);
    }

    void htmlPagesLinkTheirNeighbours()
    {
        FakePipeline many(QStringLiteral("Coins"), {"Series", "Year", "Name", "Value"}, {});
        // 120 rows with only Series and Name set are enough to fill three pages of the coins
        // template.
        for (int i = 0; i < 120; ++i)
            many.rows().push_back({{QStringLiteral("Series"), QStringLiteral("S")}, {QStringLiteral("Name"), QStringLiteral("c")}});
        ReportEngine engine;
        engine.addPipeline(&many);
        QFile out(m_dir.filePath(QStringLiteral("many.RTM")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(templateFile(ReportLayout::write(coinsTemplate())));
        out.close();
        engine.setTemplateFileName(out.fileName());
        QVERIFY(engine.loadTemplate());
        engine.setDeviceType(QStringLiteral("HTMLFile"));
        engine.setTextFileName(m_dir.filePath(QStringLiteral("My report.HTM")));
        QVERIFY2(engine.print(), qPrintable(engine.lastError()));
        QCOMPARE(engine.pageCount(), 3);
        // The second page's file takes the first file's name with "2" before the extension. Its
        // links lead to the first page, whose space is written as %20, and to the third.
        QFile second(m_dir.filePath(QStringLiteral("My report2.HTM")));
        QVERIFY(second.open(QIODevice::ReadOnly));
        const QByteArray bytes = second.readAll();
        QVERIFY(bytes.contains("<a href=\"My%20report.HTM\">&lt;&lt;</a><a href=\"My%20report3.HTM\">&gt;&gt;</a>"));
    }

    void rtfKeepsHostileText()
    {
        const QString file = m_dir.filePath(QStringLiteral("Report.RTF"));
        QVERIFY(exportTo(QStringLiteral("RTFFile"), file));
        QFile rtf(file);
        QVERIFY(rtf.open(QIODevice::ReadOnly));
        const QByteArray bytes = rtf.readAll();
        QVERIFY(bytes.startsWith("{\\rtf1"));
        // Unescaped opening braces must equal unescaped closing braces. The check is written as
        // count('{') − count("\{") = count('}') − count("\}"), moved to one side.
        QCOMPARE(bytes.count('{'), bytes.count('}') + int(bytes.count("\\{")) - int(bytes.count("\\}")));
        // One whole text box must equal kHostile, so every escape, including the "\line" for its
        // newline, reads back.
        QVERIFY(rtfPlainText(bytes).contains(QLatin1Char('|') + kHostile + QLatin1Char('|')));
    }

    void pdfReadsBack()
    {
        const QString file = m_dir.filePath(QStringLiteral("Report.PDF"));
        QVERIFY(exportTo(QStringLiteral("PDFFile"), file));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(file), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 1);
        // One page of 612 × 792 points, which is 8.5 × 11 inches.
        QCOMPARE(pdf.pagePointSize(0).toSize(), QSize(612, 792));
        const QString text = pdf.getAllText(0).text();
        QVERIFY2(text.contains(QStringLiteral("Plain, with a comma")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Münze")));
        // The page footer's "Page 1 of 1" shows the total page count was known when the page was
        // written.
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    }

    // Characters beyond Latin-1, also in a text QPainter lays out itself (underlined), read
    // back from the embedded fonts' character maps.
    void pdfTextReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("underline");
        QTest::newRow("accents") << QStringLiteral("Žluťoučký kůň, Münze, façade") << false;
        QTest::newRow("Greek") << QStringLiteral("Δραχμή Ωμέγα") << false;
        QTest::newRow("Cyrillic") << QStringLiteral("Рубль Копейка") << false;
        QTest::newRow("underlined") << QStringLiteral("Δραχμή Рубль façade") << true;
    }

    void pdfTextReadsBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, underline);
        // A single left-aligned, unwrapped line in a 120 × 8 mm box, so nothing is cut before
        // being read back.
        GeneratedReport report = textPage(Qt::AlignLeft, false, QSizeF(120, 8), text);
        report.styles[0].font.underline = underline;
        const QString file = m_dir.filePath(QStringLiteral("text.pdf"));
        QString error;
        QVERIFY2(ReportExport::writePdf(report, file, error), qPrintable(error));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(file), QPdfDocument::Error::None);
        const QString read = pdf.getAllText(0).text();
        QVERIFY2(read.contains(text), qPrintable(read));
    }

    // Each kind of item lands where the bitmap draws it: pictures the right way up, the cut
    // text cut, the decorations and the right-to-left text drawn.
    void pdfPageAsTheBitmap()
    {
        const GeneratedReport report = mixedPage();
        const QString file = m_dir.filePath(QStringLiteral("mixed.pdf"));
        QString error;
        QVERIFY2(ReportExport::writePdf(report, file, error), qPrintable(error));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(file), QPdfDocument::Error::None);
        const QImage bitmap = ReportExport::pageBitmap(report, 0);
        const QImage rendered = renderedOnWhite(pdf, 0);
        // Both pictures are 96 dpi renderings of the same 5 × 3 inch page, so they must match in
        // size before strays are counted.
        QCOMPARE(rendered.size(), bitmap.size());
        const int strays = strayPixels(rendered, bitmap);
        QVERIFY2(strays <= kFewStrays, qPrintable(QString::number(strays)));
        // Without its underline the page is far off: the measure sees a line of a pixel.
        GeneratedReport plain = report;
        // Takes the underline off every style to make a control page that differs from the PDF
        // only by that underline.
        for (ItemStyle &style : plain.styles)
            style.font.underline = false;
        // The control must be far off, so a passing count above really means the underline was
        // drawn.
        QVERIFY(strayPixels(rendered, ReportExport::pageBitmap(plain, 0)) > 100);
    }

    // A font without TrueType outlines (CFF, as the CJK fonts) cannot be embedded as one: its
    // glyphs are drawn as shapes, where the bitmap draws them.
    void pdfOutlineFontAsTheBitmap()
    {
        // The 5 × 3 inch page makes the PDF render at 96 dpi match pageBitmap's size.
        GeneratedReport report = textPage(Qt::AlignLeft, false, QSizeF(60, 10), QStringLiteral("中国硬币 1 元"));
        report.page = {127, 76.2, 0, 0, 0, 0};
        report.styles[0].font.family = QStringLiteral("Noto Sans CJK SC");
        report.styles[0].font.pointSize = 16;
        const QString file = m_dir.filePath(QStringLiteral("cjk.pdf"));
        QString error;
        QVERIFY2(ReportExport::writePdf(report, file, error), qPrintable(error));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(file), QPdfDocument::Error::None);
        const QImage bitmap = ReportExport::pageBitmap(report, 0);
        const int strays = strayPixels(renderedOnWhite(pdf, 0), bitmap);
        QVERIFY2(strays <= kFewStrays, qPrintable(QString::number(strays)));
        // If no glyph were drawn at all, the bitmap and the PDF could match on an empty page. The
        // bitmap must be far from a blank page, so the text really is there.
        QImage blank(bitmap.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(strayPixels(blank, bitmap) > 100);
    }

    // Fonts and pictures are written once, however many pages use them.
    void pdfSharesFontsAndPictures()
    {
        GeneratedReport report = mixedPage();
        const auto written = [&](const QString &name) {
            const QString file = m_dir.filePath(name);
            QString error;
            if (!ReportExport::writePdf(report, file, error))
                return QByteArray();
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        };
        const QByteArray one = written(QStringLiteral("one.pdf"));
        // Copies of page 0 make a three-page report that uses exactly the same fonts and pictures.
        report.pages.push_back(report.pages[0]);
        report.pages.push_back(report.pages[0]);
        const QByteArray three = written(QStringLiteral("three.pdf"));
        QVERIFY(one.count("/FontFile2") >= 1);
        // The two pictures plus the mask of the half-transparent one.
        QCOMPARE(one.count("/Subtype /Image"), 3); // the translucent one with its mask
        QCOMPARE(three.count("/FontFile2"), one.count("/FontFile2"));
        QCOMPARE(three.count("/Subtype /Image"), one.count("/Subtype /Image"));
        // The trailing space keeps "/Type /Pages" from matching.
        QCOMPARE(three.count("/Type /Page "), 3);
    }

    // A PDF given up after some pages leaves the file that was there as it was.
    void pdfStoppedLeavesTheOldFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("stopped.pdf"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
        GeneratedReport report = mixedPage();
        report.pages.push_back(report.pages[0]);
        {
            // The writer begins a two-page file and takes both pages, but gets no closing call
            // before it goes out of scope. The old file's bytes must still be there.
            const auto writer = ReportExport::pageFileWriter(QStringLiteral("PDFFile"), file);
            QString error;
            QVERIFY(writer->begin(report, 2, error));
            QVERIFY(writer->writePage(report.pages[0], 0, error));
            QVERIFY(writer->writePage(report.pages[1], 1, error));
        }
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the old file"));
    }

    void workbookCells()
    {
        auto engine = engineWith(coinsTemplate());
        QVERIFY(engine->generate());
        // The run is generated first. allPages then makes every page, so workbookCells sees the
        // whole report.
        const std::vector<ReportExport::SheetCell> cells = ReportExport::workbookCells(allPages(*engine->run()));
        using C = ReportExport::SheetCell;
        // Every text in the column of its heading; the values, which have none, in a column of
        // their own, their totals under them.
        const std::vector<C> expected = {
            {0, 0, ItemValueKind::Text, 0, QStringLiteral("Year"), {}},
            {0, 1, ItemValueKind::Text, 0, QStringLiteral("Coin"), {}},
            {1, 0, ItemValueKind::Text, 0, QStringLiteral("My coins"), {}},
            {1, 2, ItemValueKind::Money, 3.25, QStringLiteral("3.25"), QStringLiteral("#,##0.00")},
            {2, 0, ItemValueKind::Text, 0, QStringLiteral("Cents"), {}},
            {2, 2, ItemValueKind::Money, 3.25, QStringLiteral("3.25"), QStringLiteral("0.00")},
            {3, 0, ItemValueKind::Integer, 1909, QStringLiteral("1909"), QStringLiteral("0")},
            {3, 1, ItemValueKind::Text, 0, kHostile, {}},
            {3, 2, ItemValueKind::Money, 1.25, QStringLiteral("1.25"), QStringLiteral("0.00")},
            {4, 0, ItemValueKind::Integer, 1910, QStringLiteral("1910"), QStringLiteral("0")},
            {4, 1, ItemValueKind::Text, 0, QStringLiteral("Plain, with a comma"), {}},
            {4, 2, ItemValueKind::Money, 2, QStringLiteral("2.00"), QStringLiteral("0.00")},
            {5, 1, ItemValueKind::Integer, 2, QStringLiteral("2"), QStringLiteral("0")},
            {5, 2, ItemValueKind::Money, 3.25, QStringLiteral("3.25"), QStringLiteral("0.00")},
            {6, 2, ItemValueKind::Money, 3.25, QStringLiteral("3.25"), QStringLiteral("0.00")},
            {7, 1, ItemValueKind::Text, 0, QStringLiteral("Page 1 of 1"), {}},
        };
        // QVERIFY on the vectors shows nothing about them, so every cell is logged before the
        // comparison fails.
        if (cells != expected) {
            for (const C &c : cells)
                qWarning() << c.row << c.column << int(c.kind) << c.number << c.text << c.numberFormat;
        }
        QVERIFY(cells == expected);

        const QString file = m_dir.filePath(QStringLiteral("Report.XLSX"));
        QVERIFY(exportTo(QStringLiteral("ExcelFile"), file));
        QFile book(file);
        QVERIFY(book.open(QIODevice::ReadOnly));
        // An XLSX workbook is a ZIP archive, and ZIP files start with "PK".
        QVERIFY(book.read(2) == "PK");
    }

    // A report with subtotals: headings over some columns, a wider total box under the value
    // column, a count with a quoted label in its format; read back from the workbook file.
    void workbookColumnsWithSubtotals()
    {
        ReportTemplate t;
        t.name = QStringLiteral("Values");
        t.pipeline = QStringLiteral("Coins");
        t.groups.push_back({QStringLiteral("Series")});
        ReportBand header{BandKind::PageHeader, 10, -1, {}};
        // A 190 mm wide title over headings at 0–40, 40–60 and 150–180 mm. The right-aligned Value
        // heading ends at 180 mm.
        header.objects.push_back(textObject(ObjectKind::Label, QStringLiteral("Wide"), 0, 0, 190, 4, QStringLiteral("Inventory")));
        header.objects.push_back(textObject(ObjectKind::Label, QStringLiteral("H1"), 0, 5, 40, 4, QStringLiteral("Series")));
        header.objects.push_back(textObject(ObjectKind::Label, QStringLiteral("H2"), 40, 5, 20, 4, QStringLiteral("Year")));
        header.objects.push_back(textObject(ObjectKind::Label, QStringLiteral("H3"), 150, 5, 30, 4, QStringLiteral("Value")));
        header.objects.back().alignment = Qt::AlignRight;
        ReportBand detail{BandKind::Detail, 5, -1, {}};
        // The detail texts sit under their headings with the same left edges and widths.
        detail.objects.push_back(textObject(ObjectKind::DBText, QStringLiteral("S"), 0, 0, 40, 5, QStringLiteral("Series")));
        detail.objects.push_back(textObject(ObjectKind::DBText, QStringLiteral("Y"), 40, 0, 20, 5, QStringLiteral("Year")));
        detail.objects.push_back(textObject(ObjectKind::DBText, QStringLiteral("V"), 150, 0, 30, 5, QStringLiteral("Value")));
        detail.objects.back().alignment = Qt::AlignRight;
        ReportBand footer{BandKind::GroupFooter, 6, 0, {}};
        // Sits at 70–100 mm, between the Year and Value headings. The expected cells place it in
        // column 1.
        footer.objects.push_back(textObject(ObjectKind::Label, QStringLiteral("L"), 70, 0, 30, 5, QStringLiteral("Subtotal")));
        footer.objects.push_back(calcObject(QStringLiteral("N"), 0, QString(), CalcFunction::Count, CalcScope::Group, 0));
        // The format quotes its label with single quotes. The workbook must write it with double
        // quotes, as the sheetNumberFormats rows show.
        footer.objects.back().displayFormat = QStringLiteral("'Entries: '0");
        footer.objects.back().alignment = Qt::AlignLeft;
        // Starts at 110 mm. With the width of 70 set below it ends at 180 mm, the same right edge
        // as the Value heading.
        footer.objects.push_back(calcObject(QStringLiteral("T"), 110, QStringLiteral("Value"), CalcFunction::Sum, CalcScope::Group, 0));
        footer.objects.back().width = 70; // wider than its heading, ending where it ends
        t.bands = {header, detail, footer};

        auto engine = engineWith(t);
        QSignalSpy status(engine.get(), &ReportEngine::statusChanged);
        QVERIFY(engine->generate());
        // The last status after generating is the page count in words.
        QCOMPARE(status.last().first().toString(), QStringLiteral("1 page")); // a count of 1 takes no "s"
        using C = ReportExport::SheetCell;
        // Money cells in this report are all in column 2 with the format "0.00".
        const auto money = [](int row, double value, const char *text) {
            return C{row, 2, ItemValueKind::Money, value, QString::fromLatin1(text), QStringLiteral("0.00")};
        };
        const std::vector<C> expected = {
            {0, 0, ItemValueKind::Text, 0, QStringLiteral("Inventory"), {}},
            {1, 0, ItemValueKind::Text, 0, QStringLiteral("Series"), {}},
            {1, 1, ItemValueKind::Text, 0, QStringLiteral("Year"), {}},
            {1, 2, ItemValueKind::Text, 0, QStringLiteral("Value"), {}},
            {2, 0, ItemValueKind::Text, 0, QStringLiteral("Cents"), {}},
            {2, 1, ItemValueKind::Integer, 1909, QStringLiteral("1909"), QStringLiteral("0")},
            money(2, 1.25, "1.25"),
            {3, 0, ItemValueKind::Text, 0, QStringLiteral("Cents"), {}},
            {3, 1, ItemValueKind::Integer, 1910, QStringLiteral("1910"), QStringLiteral("0")},
            money(3, 2, "2.00"),
            {4, 0, ItemValueKind::Integer, 2, QStringLiteral("Entries: 2"), QStringLiteral("\"Entries: \"0")},
            {4, 1, ItemValueKind::Text, 0, QStringLiteral("Subtotal"), {}},
            money(4, 3.25, "3.25"),
        };
        // Compares the same way as workbookCells: every cell is logged before a mismatch fails.
        const std::vector<C> cells = ReportExport::workbookCells(allPages(*engine->run()));
        if (cells != expected) {
            for (const C &c : cells)
                qWarning() << c.row << c.column << int(c.kind) << c.number << c.text << c.numberFormat;
        }
        QVERIFY(cells == expected);

        const QString file = m_dir.filePath(QStringLiteral("Subtotals.XLSX"));
        engine->setShowPrintDialog(false);
        engine->setDeviceType(QStringLiteral("ExcelFile"));
        engine->setTextFileName(file);
        QVERIFY2(engine->print(), qPrintable(engine->lastError()));
        // Cell references are column letter plus one-based row, so the cell at row 4, column 2 is
        // C5.
        const QMap<QString, ReadCell> book = readSheetCells(file);
        QCOMPARE(book.value(QStringLiteral("C2")).value, QStringLiteral("Value"));
        QCOMPARE(book.value(QStringLiteral("C5")).value, QStringLiteral("3.25"));
        QVERIFY(book.value(QStringLiteral("C5")).number);
        // The count keeps its number, 2, as the value. The label is only in the cell's format.
        QCOMPARE(book.value(QStringLiteral("A5")).value, QStringLiteral("2"));
        QCOMPARE(book.value(QStringLiteral("A5")).numberFormat, QStringLiteral("\"Entries: \"0"));
        QCOMPARE(book.value(QStringLiteral("B5")).value, QStringLiteral("Subtotal"));
        QCOMPARE(book.value(QStringLiteral("B3")).value, QStringLiteral("1909"));
    }

    void sheetNumberFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("plain") << "0.00" << "0.00";
        QTest::newRow("grouped") << "#,##0.00" << "#,##0.00";
        // Each row gives a template display pattern and the sheet format it must become.
        QTest::newRow("quoted label") << "'Entries: '0" << "\"Entries: \"0";
        QTest::newRow("double-quoted unit") << "0\" pcs\"" << "0\" pcs\"";
        QTest::newRow("bare currency sign") << "$#,##0" << "\"$\"#,##0";
        QTest::newRow("comma after the digits groups") << "0," << "#,0";
        QTest::newRow("percent sign is text") << "#.##%" << "#.##\"%\"";
        // A double quote inside a single-quoted label.
        QTest::newRow("quote inside a label") << "'say \"hi\" '0" << "\"say \"\\\"\"hi\"\\\"\" \"0";
        QTest::newRow("second point is text") << "0.0.0" << "0.0\".\"0";
        QTest::newRow("grouping without integer digits") << ",.00" << "#,#.00";
        QTest::newRow("no digits") << "'n/a'" << "\"n/a\"";
    }

    void sheetNumberFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, sheet);
        QCOMPARE(ReportExport::sheetNumberFormat(pattern), sheet);
    }

    // Texts a file format cannot hold: a cell's text past 32,767 characters, control characters.
    void unwritableTexts()
    {
        GeneratedReport report;
        ItemStyle text;
        text.kind = ObjectKind::DBText;
        report.styles.push_back(text);
        // The NUL is added as its own QChar, next to 0x01, ESC, a tab and CR LF. Only the tab, CR
        // and LF are kept, as `kept` shows.
        const QString controls = QStringLiteral("a") + QChar(0) + QStringLiteral("b\x01\x1b\tc\r\nd");
        const QString kept = QStringLiteral("ab\tc\r\nd");
        DrawItem longText;
        longText.width = 50;
        // 40000 characters, more than the 32767 a sheet cell can hold.
        longText.text = QString(40000, QLatin1Char('x'));
        DrawItem mixed;
        // Left edges 0 and 60 mm put the two texts in columns A and B of row 1.
        mixed.left = 60;
        mixed.width = 50;
        mixed.text = controls;
        GeneratedPage page;
        page.items = {longText, mixed};
        report.pages.push_back(page);

        const std::vector<ReportExport::SheetCell> cells = ReportExport::workbookCells(report);
        QCOMPARE(cells.size(), size_t(2));
        QCOMPARE(cells[0].text.size(), 32767);
        // The text is cut to 32767 characters, the last of them an ellipsis (U+2026).
        QVERIFY(cells[0].text.endsWith(QStringLiteral("x\u2026")));
        QCOMPARE(cells[1].text, kept);
        const QString file = m_dir.filePath(QStringLiteral("Long.XLSX"));
        QString error;
        QVERIFY2(ReportExport::writeWorkbook(report, file, error), qPrintable(error));
        const QMap<QString, ReadCell> book = readSheetCells(file);
        QCOMPARE(book.value(QStringLiteral("A1")).value.size(), 32767);
        QCOMPARE(book.value(QStringLiteral("B1")).value, kept);

        const QByteArray html = ReportExport::htmlPage(report, 0, QStringLiteral("Report.HTM"), {});
        QVERIFY(!html.contains('\0'));
        QVERIFY(!html.contains('\x01'));
        QVERIFY(!html.contains('\x1b'));
        // The control characters are gone, the tab stays, and CR LF becomes a single <br>.
        QVERIFY(html.contains("ab\tc<br>d"));

        // The long text is replaced and both items are marked as detail so the text file writes
        // them as one row. The control text is quoted because it holds CR LF.
        report.pages[0].items[0].text = QStringLiteral("x");
        report.pages[0].items[0].band = BandKind::Detail;
        report.pages[0].items[1].band = BandKind::Detail;
        QCOMPARE(ReportExport::textFileBytes(report), QByteArray("x,\"ab\tc\r\nd\"\r\n"));
    }

    void bitmapsPerPage()
    {
        const QString file = m_dir.filePath(QStringLiteral("Report.BMP"));
        QVERIFY(exportTo(QStringLiteral("GraphicFile"), file));
        const QImage page(file);
        // 816 × 1056 pixels is an 8.5 × 11 inch page at 96 dpi.
        QCOMPARE(page.size(), QSize(816, 1056));
        // A point in the top margin must be paper.
        QVERIFY(page.pixelColor(400, 5) == QColor(Qt::white));
        // The one-page report writes no second bitmap.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("Report2.BMP"))));
    }

    // A font's advances do not scale exactly with its pixel size: the viewer at whole page or
    // page width, the bitmaps and the PDF must still break a memo's lines where it was measured,
    // or a stretched memo loses its last line or shows a gap under it.
    void wrappedTextAlikeAtEveryZoom_data()
    {
        // Each row is a resolution at which the memo is drawn, in dots per inch.
        QTest::addColumn<double>("dpi");
        QTest::newRow("whole page in the viewer") << 57.0;
        QTest::newRow("bitmap and 100 %") << 96.0;
        QTest::newRow("page width in the viewer") << 110.0;
        QTest::newRow("200 %") << 192.0;
        QTest::newRow("PDF") << 600.0;
    }

    void wrappedTextAlikeAtEveryZoom()
    {
        QFETCH(double, dpi);
        ReportFont font;
        font.family = QStringLiteral("Liberation Sans");
        font.pointSize = 8;
        // An 8-point memo 85 mm wide, long enough to wrap onto several lines.
        const GeneratedReport report = memoPage(font, 85,
            QStringLiteral("Bought at the spring show from a dealer in Ohio; toned on the reverse, small rim nick at "
                           "4 o'clock, original holder kept with its ticket"));
        // 720 dpi is the measuring resolution, so its ink is the reference the box height was
        // measured for.
        const QRectF measured = inkedMm(report, 720);
        const QRectF shown = inkedMm(report, dpi);
        // The tolerance is two device pixels, but never under 0.4 mm. At 57 dpi it is 0.89 mm, at
        // 96 dpi 0.53 mm, and at 600 dpi the 0.4 mm floor.
        const double tolerance = std::max(0.4, 2 * 25.4 / dpi); // two device pixels of antialiasing
        QVERIFY2(qAbs(shown.right() - measured.right()) < tolerance && qAbs(shown.bottom() - measured.bottom()) < tolerance,
                 qPrintable(QStringLiteral("ink ends at %1 x %2 mm, measured %3 x %4 mm")
                                .arg(shown.right()).arg(shown.bottom()).arg(measured.right()).arg(measured.bottom())));
    }

    // The page painter lays texts out itself and keeps their layouts for the next pages; what
    // it draws must be what QPainter::drawText draws in the same box, clipped where that clips.
    void textsDrawnAsThePainterDrawsThem_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QString>("text");
        const QString longText = QStringLiteral("Bought at the spring show from a dealer in Ohio; toned on the reverse");
        QTest::newRow("left") << int(Qt::AlignLeft) << false << QSizeF(45, 5) << QStringLiteral("1909-S VDB (Doubled die)");
        QTest::newRow("right, ending on the box's edge") << int(Qt::AlignRight) << false << QSizeF(27, 5)
                                                         << QStringLiteral("1,234.56");
        QTest::newRow("centred") << int(Qt::AlignHCenter) << false << QSizeF(21, 5) << QStringLiteral("MS-63");
        QTest::newRow("left, wider than its box") << int(Qt::AlignLeft) << false << QSizeF(24.2, 5)
                                                  << QStringLiteral("Bank vault envelope 973");
        QTest::newRow("right, wider than its box") << int(Qt::AlignRight) << false << QSizeF(11, 5)
                                                   << QStringLiteral("123,456,789.00");
        // An italic 7 reaches past its advance, into the box's edge.
        QTest::newRow("italic, right, reaching past the box") << int(Qt::AlignRight) << false << QSizeF(13, 5)
                                                              << QStringLiteral("italic:(1,117)/7");
        QTest::newRow("italic, wrapped in a narrow box") << int(Qt::AlignLeft) << true << QSizeF(6, 9)
                                                         << QStringLiteral("italic:12/31/1997");
        QTest::newRow("line breaks, tabs and a return") << int(Qt::AlignLeft) << false << QSizeF(40, 20)
                                                        << QStringLiteral("one\ttwo\nthree\r four");
        QTest::newRow("wrapped, cut at the box") << int(Qt::AlignLeft) << true << QSizeF(30, 9) << longText;
        QTest::newRow("wrapped, centred") << int(Qt::AlignHCenter) << true << QSizeF(30, 30) << longText;
        QTest::newRow("justified") << int(Qt::AlignJustify) << true << QSizeF(30, 30) << longText;
        QTest::newRow("right to left") << int(Qt::AlignRight) << false << QSizeF(30, 5)
                                       << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ");
    }

    void textsDrawnAsThePainterDrawsThem()
    {
        QFETCH(int, alignment);
        QFETCH(bool, wrap);
        QFETCH(QSizeF, box);
        QFETCH(QString, text);
        // An "italic:" prefix on the data row's text asks for an italic font. Its seven characters
        // are removed before drawing.
        const bool italic = text.startsWith(u"italic:");
        if (italic)
            text.remove(0, 7);
        GeneratedReport report = textPage(Qt::Alignment(alignment), wrap, box, text, italic);

        // On a bitmap, as the viewer and the bitmap files draw.
        QImage expected = whitePage(report, 150);
        {
            QPainter painter(&expected);
            drawTextPlainly(painter, report, 150 / 25.4);
        }
        QImage drawn = whitePage(report, 150);
        {
            QPainter painter(&drawn);
            paintPage(painter, report, 0, 150 / 25.4);
        }
        QVERIFY(drawn == expected);

        // In a PDF, twice over: the second page takes the layout kept from the first.
        const QString plainFile = m_dir.filePath(QStringLiteral("plain.pdf"));
        {
            // The reference PDF is drawn with QPdfWriter at 600 dpi, with the report's page size
            // and no margins, so its page matches writePdf's.
            QPdfWriter pdf(plainFile);
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(QSizeF(report.page.width, report.page.height), QPageSize::Millimeter));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            drawTextPlainly(painter, report, 600 / 25.4);
        }
        const QImage plain = renderedPdf(plainFile);
        QVERIFY(!plain.isNull());
        // A copy of the page gives writePdf a second page, which lays out the same text from what
        // it kept from the first.
        report.pages.push_back(report.pages[0]);
        const QString file = m_dir.filePath(QStringLiteral("text.pdf"));
        QString error;
        QVERIFY2(ReportExport::writePdf(report, file, error), qPrintable(error));
        const QImage first = renderedPdf(file);
        QCOMPARE(first.size(), plain.size());
        // Glyph edges may differ by up to kGlyphEdgeLevels. Misplacement or a wrong size would
        // differ by more.
        QVERIFY2(largestDifference(first, plain) <= kGlyphEdgeLevels, qPrintable(QString::number(largestDifference(first, plain))));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(file), QPdfDocument::Error::None);
        // The second page must render exactly like the first, so the kept layout matches a fresh
        // one.
        QCOMPARE(pdf.render(1, plain.size()), first);
    }

    void failedExportLeavesNoFile()
    {
        auto engine = engineWith(coinsTemplate());
        engine->setDeviceType(QStringLiteral("PDFFile"));
        // The folder "missing" does not exist in the temporary folder, so the file cannot be
        // created.
        const QString file = m_dir.filePath(QStringLiteral("missing/Report.PDF"));
        engine->setTextFileName(file);
        QVERIFY(!engine->print());
        // The error names the file first. No file may be left at that path.
        QVERIFY(engine->lastError().startsWith(file + QStringLiteral(" cannot be written")));
        QVERIFY(!QFile::exists(file));
        engine->setDeviceType(QStringLiteral("Plotter"));
        QVERIFY(!engine->print());
        QCOMPARE(engine->lastError(), QStringLiteral("there is no device \"Plotter\""));
    }

    // The files of a long export (pages in two folders, more than the private folder holds in
    // one of its own) all reach their places with their bytes, and none is left behind; a set
    // given up touches no target.
    void fileSetOfManyFiles()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("Report.HTM"));
        // Every third index goes into a "pictures" subfolder and the rest are page files named
        // after `first`. Index 0 is pictures/p0.jpg and index 1 is the second page's file.
        const auto target = [&](int i) {
            return i % 3 == 0 ? dir.filePath(QStringLiteral("pictures/p%1.jpg").arg(i))
                              : ReportExport::pageFileName(first, i);
        };
        // Each file holds its index repeated: 20000 times for multiples of 7, otherwise three
        // times. Index 14 gives 40000 bytes and index 5 gives "555".
        const auto bytes = [](int i) { return QByteArray::number(i).repeated(i % 7 == 0 ? 20000 : 3); };
        QString error;
        {
            ReportExport::FileSet given(first);
            for (int i = 0; i < 300; ++i)
                QVERIFY(given.add(target(i), bytes(i), error));
            // Giving up after 300 files must leave the folder fully empty, with no hidden or
            // staging entries and no "pictures" folder.
            given.abort();
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // An existing page file that must stay untouched while the set is filled.
        QFile kept(target(1));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("the page before");
        kept.close();
        ReportExport::FileSet set(first);
        constexpr int kFiles = 700;
        for (int i = 0; i < kFiles; ++i)
            QVERIFY2(set.add(target(i), bytes(i), error), qPrintable(error));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the page before"));
        kept.close();
        int between = 0;
        // The callback runs during commit. It must be called at least once.
        QVERIFY2(set.commit(error, [&] { ++between; }), qPrintable(error));
        QVERIFY(between > 0);
        for (int i = 0; i < kFiles; ++i) {
            QFile file(target(i));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(target(i)));
            QCOMPARE(file.readAll(), bytes(i));
        }
        // After the commit only the "pictures" folder remains, with hidden entries counted, so
        // nothing is left besides the targets.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("pictures")});
    }

    void printerPrintsAndStopsAfterTheCurrentPage()
    {
        FakePipeline many(QStringLiteral("Coins"), {"Series", "Year", "Name", "Value"}, {});
        // 200 rows with the series changing every 20 rows give a report of more than three pages.
        for (int i = 0; i < 200; ++i)
            many.rows().push_back({{QStringLiteral("Series"), QStringLiteral("S%1").arg(i / 20)}});
        ReportEngine engine;
        engine.addPipeline(&many);
        QFile out(m_dir.filePath(QStringLiteral("print.RTM")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(templateFile(ReportLayout::write(coinsTemplate())));
        out.close();
        engine.setTemplateFileName(out.fileName());
        QVERIFY(engine.loadTemplate());
        QVERIFY(engine.generate());
        QVERIFY(engine.pageCount() > 3);

        PrinterScript printers;
        const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
        // The scripted printer writes to this PDF and accepts its dialog.
        printers.printToPdf(pdf);
        printers.accept();
        engine.setDeviceType(QStringLiteral("Printer"));
        bool printingSeen = false;
        connect(&engine, &ReportEngine::statusChanged, this, [&](const QString &status) {
            // When page 2 starts printing, the handler records that the engine reports printing
            // and calls pageLimitReached. The PDF then holds two pages.
            if (status.startsWith(QStringLiteral("Printing page 2"))) {
                printingSeen = engine.printing();
                engine.pageLimitReached();
            }
        });
        QVERIFY2(engine.print(), qPrintable(engine.lastError()));
        QVERIFY(printingSeen);
        QVERIFY(!engine.printing());
        QCOMPARE(printers.asked().size(), 1);
        // The dialog is offered the report's full page count, not the two pages actually printed.
        QCOMPARE(printers.asked()[0].pageCount, engine.pageCount());
        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 2);

        // A cancelled dialog is not a failure: print still returns true, with cancelled() set.
        printers.cancel();
        QVERIFY(engine.print());
        QVERIFY(engine.cancelled());
    }

    void templatesThatCannotLoad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // Empty content means no file is written at all. The test removes the file first. Each
        // error text receives the file's path as %1.
        QTest::newRow("missing file") << QByteArray() << QStringLiteral("Report template %1 cannot be opened: No such file or directory");
        QTest::newRow("shorter than the header") << QByteArray(100, 'x')
                                                 << QStringLiteral("Report template %1 is shorter than its 8192-byte header");
        QTest::newRow("bad layout") << templateFile("<report version=\"1\">\n<band kind=\"x\"/></report>")
                                    << QStringLiteral("Report template %1: line 2, column 16: unknown kind \"x\"");
        QTest::newRow("undeclared pipeline") << templateFile("<report version=\"1\" pipeline=\"Stamps\"/>")
                                             << QStringLiteral("Report template %1: the pipeline \"Stamps\" is not declared");
        QTest::newRow("undeclared field")
            << templateFile("<report version=\"1\" pipeline=\"Coins\"><band kind=\"detail\">"
                            "<object kind=\"dbText\" name=\"Mint\" field=\"Mint_2\"/></band></report>")
            << QStringLiteral("Report template %1: band 1, object \"Mint\": the field \"Mint_2\" is not declared in the pipeline \"Coins\"");
    }

    void templatesThatCannotLoad()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        // The coins template loads first with 7 bands. Every failed load below must leave it in
        // place.
        auto engine = engineWith(coinsTemplate());
        QCOMPARE(engine->bandCount(), 7);
        const QString file = m_dir.filePath(QStringLiteral("bad.RTM"));
        QFile::remove(file);
        if (!content.isEmpty()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        engine->setTemplateFileName(file);
        QVERIFY(!engine->loadTemplate());
        QCOMPARE(engine->lastError(), error.arg(file));
        QCOMPARE(engine->bandCount(), 7); // the loaded template stays
        // Band 3 keeps its 3 objects, so the loaded template is unchanged, not just its band
        // count.
        QCOMPARE(engine->objectCount(3), 3);
    }

    void viewerZoomAndPages()
    {
        FakePipeline many(QStringLiteral("Coins"), {"Series", "Year", "Name", "Value"}, {});
        for (int i = 0; i < 200; ++i)
            many.rows().push_back({{QStringLiteral("Series"), QStringLiteral("S%1").arg(i / 20)}});
        ReportEngine engine;
        engine.addPipeline(&many);
        QFile out(m_dir.filePath(QStringLiteral("view.RTM")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(templateFile(ReportLayout::write(coinsTemplate())));
        out.close();
        engine.setTemplateFileName(out.fileName());
        QVERIFY(engine.loadTemplate());
        ReportViewer viewer;
        viewer.resize(600, 500);
        viewer.show();
        engine.connectViewer(&viewer);
        QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
        QSignalSpy status(&viewer, &ReportViewer::statusChanged);
        QVERIFY(engine.generate());
        QVERIFY(status.count() >= 1);
        QCOMPARE(viewer.pageCount(), engine.pageCount());
        QCOMPARE(viewer.AbsolutePageNo(), 1);

        pages.clear();
        // The moves go next to page 2, then to the last page, then a no-op, then to page 2, back
        // to page 1, and then a page number past the end, which lands on the last page. That is
        // five changes, which is why five pageChanged signals are expected.
        viewer.NextPage();
        viewer.LastPage();
        QCOMPARE(viewer.AbsolutePageNo(), viewer.pageCount());
        viewer.NextPage(); // already on the last: nothing changes
        viewer.GotoPage(2);
        viewer.PriorPage();
        viewer.GotoPage(999);
        QCOMPARE(viewer.AbsolutePageNo(), viewer.pageCount());
        QCOMPARE(pages.count(), 5);

        const double dpmm = viewer.logicalDpiX() / 25.4;
        // The room for the page is the viewport less 20 pixels in each direction.
        const QSize room = viewer.viewport()->size() - QSize(20, 20);
        viewer.setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
        // Page width zoom is the room's width over the 215.9 mm page width in pixels, as a
        // truncated percentage. A room 560 pixels wide at 96 dpi gives int(68.6) = 68.
        QCOMPARE(viewer.calculatedZoom(), int(room.width() / (215.9 * dpmm) * 100));
        viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
        // Whole page zoom takes the smaller of the width fit and the height fit against 279.4 mm.
        QCOMPARE(viewer.calculatedZoom(), int(std::min(room.width() / (215.9 * dpmm), room.height() / (279.4 * dpmm)) * 100));
        viewer.setZoomPercentage(250);
        QCOMPARE(viewer.calculatedZoom(), 250);
        viewer.setZoomSetting(ReportViewer::ZoomSetting::Percent100);
        QCOMPARE(viewer.calculatedZoom(), 100);

        QSignalSpy clicks(&viewer, &ReportViewer::clicked);
        // QTest clicks the viewport's centre, which must give exactly one clicked signal.
        QTest::mouseClick(viewer.viewport(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        const QImage shown = viewer.viewport()->grab().toImage();
        QVERIFY(!shown.isNull());
    }
};

QTEST_MAIN(TestReportDevices)
#include "test_report_devices.moc"
