/*
 * Exports a generated report as comma-separated text, as PDF or as one BMP picture per page, and
 * maps device names to each format's writer, RTF, HTML and workbook included. writeReport drives
 * every such writer the same way: begin, writePage for each page in order, then finish, stopping
 * at the first false with error set. The text writer turns title texts and detail data texts into
 * lines, the PDF writer paints each page through one QPainter onto a PDF device over a save
 * stream, and the bitmap writer renders each page at 96 dpi into a file set under its own name.
 */
#include "platform/report/report_exports.h"

#include "platform/report/page_painter.h"
#include "platform/report/pdf_page_writer.h"
#include "platform/report/report_file_set.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <map>

namespace ReportExport {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kBitmapDpi = 96;
// paintPage is given 600 / 25.4, about 23.62 units per millimetre.
constexpr int kPdfDpi = 600;

bool isDataText(ObjectKind kind)
{
    return kind == ObjectKind::DBText || kind == ObjectKind::DBMemo || kind == ObjectKind::DBCalc;
}

// A value holding the delimiter, a quote or a line break is quoted, its quotes doubled.
QString csvField(const QString &shown)
{
    // Control characters are removed first, so they neither cause quoting nor reach the file: He
    // said "hi", x becomes "He said ""hi"", x".
    const QString value = printableText(shown);
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(std::vector<const DrawItem *> &items)
{
    // Sorts the caller's vector in place by left edge; stable, so texts with the same left keep
    // page order. Each line ends with CR LF.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem *a, const DrawItem *b) { return a->left < b->left; });
    QStringList fields;
    for (const DrawItem *item : items)
        fields << csvField(item->text);
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString pageFileName(const QString &firstFileName, int pageIndex)
{
    // Later pages add their number before the suffix: page index 2 of out/report.bmp is
    // out/report3.bmp, and of a.tar.gz is a.tar3.gz.
    if (pageIndex == 0)
        return firstFileName;
    const QFileInfo info(firstFileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // A bare name has path ".", which is not put back, so report.bmp gives report2.bmp; an
    // explicit ./report.bmp keeps its ./ prefix.
    const QString folder = info.path() == QLatin1String(".") && !firstFileName.startsWith(QLatin1String("./"))
        ? QString() : info.path() + QLatin1Char('/');
    return folder + info.completeBaseName() + QString::number(pageIndex + 1) + suffix;
}

QString printableText(const QString &text)
{
    // Drops C0 controls other than tab, LF and CR; text with none is returned unchanged.
    const auto isDropped = [](QChar c) {
        return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
    };
    if (std::none_of(text.cbegin(), text.cend(), isDropped))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isDropped(c))
            out += c;
    }
    return out;
}

bool saveBytes(const QString &fileName, const QByteArray &bytes, QString &error)
{
    // QSaveFile replaces the target only on commit; a short write skips commit, so the old file is
    // kept.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1 cannot be written: %2").arg(fileName, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("%1 cannot be written: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

namespace {

// The page's title-band texts, and its detail bands as lines of data texts from left to right.
void textFilePage(const GeneratedReport &report, const GeneratedPage &page, std::vector<const DrawItem *> &title,
                  QString &lines)
{
    std::vector<const DrawItem *> line;
    int lineInstance = -1;
    auto flush = [&] {
        if (!line.empty())
            lines += csvLine(line);
        line.clear();
    };
    for (const DrawItem &item : page.items) {
        const ItemStyle &style = report.styles[item.style];
        // Every kind but shapes, lines, pictures and bar codes counts as title text, fixed labels
        // included, while detail lines take data texts only.
        if (item.band == BandKind::Title && style.kind != ObjectKind::Shape && style.kind != ObjectKind::Line
            && style.kind != ObjectKind::Picture && style.kind != ObjectKind::DBPicture
            && style.kind != ObjectKind::BarCode && style.kind != ObjectKind::DBBarCode) {
            title.push_back(&item);
        } else if (item.band == BandKind::Detail && isDataText(style.kind)) {
            if (item.instance != lineInstance)
                flush();
            lineInstance = item.instance;
            line.push_back(&item);
        }
    }
    flush();
}

// begin keeps a pointer to the report, which must outlive the writer's pages. Lines are appended
// page by page in UTF-8.
class TextFileWriter : public PageFileWriter
{
public:
    explicit TextFileWriter(const QString &fileName) : m_file(fileName) {}
    ~TextFileWriter() override { abort(); }

    bool begin(const GeneratedReport &report, int, QString &error) override
    {
        m_report = &report;
        return m_file.open(error);
    }
    bool writePage(const GeneratedPage &page, int, QString &error) override
    {
        std::vector<const DrawItem *> title;
        QString lines;
        textFilePage(*m_report, page, title, lines);
        // The title band is on the first page, ahead of every line.
        if (!title.empty() && !m_titleWritten) {
            lines.prepend(csvLine(title));
            m_titleWritten = true;
        }
        return m_file.write(lines.toUtf8(), error);
    }
    bool finish(QString &error, const std::function<void()> &between) override { return m_file.commit(error, between); }
    void abort() override { m_file.cancel(); }

private:
    SaveStream m_file;
    const GeneratedReport *m_report = nullptr;
    bool m_titleWritten = false;
};

// One QPainter stays active on the PDF device from begin to finish, and the layout cache m_texts
// is shared by every page it paints.
class PdfWriter : public PageFileWriter
{
public:
    explicit PdfWriter(const QString &fileName) : m_file(fileName) {}
    ~PdfWriter() override { abort(); }

    bool begin(const GeneratedReport &report, int, QString &error) override
    {
        m_report = &report;
        if (!m_file.open(error))
            return false;
        m_pdf = std::make_unique<PdfPageDevice>(m_file.device(), QSizeF(report.page.width, report.page.height), kPdfDpi,
                                                report.name, QStringLiteral("Orrindel"));
        if (!m_painter.begin(m_pdf.get())) {
            error = QStringLiteral("%1 cannot be written").arg(m_file.fileName());
            return false;
        }
        return true;
    }
    bool writePage(const GeneratedPage &page, int pageIndex, QString &error) override
    {
        // The stream's own error message is kept when it has one; otherwise failed supplies a
        // generic one.
        if (pageIndex > 0 && !m_pdf->newPage())
            return m_file.wrote(error) && failed(error);
        paintPage(m_painter, *m_report, page, kPdfDpi / kMmPerInch, &m_texts);
        return m_file.wrote(error);
    }
    bool finish(QString &error, const std::function<void()> &between) override
    {
        // Ending the painter completes the PDF; the device is released before the stream is
        // committed.
        const bool ended = m_painter.end();
        m_pdf.reset();
        if (!ended)
            return m_file.wrote(error) && failed(error);
        return m_file.commit(error, between);
    }
    void abort() override
    {
        // Each step checks its state, so abort undoes only what begin got as far as.
        if (m_pdf)
            m_pdf->abandon();
        if (m_painter.isActive())
            m_painter.end();
        m_pdf.reset();
        m_file.cancel();
    }

private:
    // A write the file's own checks did not catch.
    bool failed(QString &error)
    {
        error = QStringLiteral("%1 cannot be written").arg(m_file.fileName());
        return false;
    }

    SaveStream m_file;
    std::unique_ptr<PdfPageDevice> m_pdf;
    QPainter m_painter;
    TextLayoutCache m_texts;
    const GeneratedReport *m_report = nullptr;
};

// Each page becomes a BMP in memory and is handed to the file set under the name pageFileName
// gives its index; begin only keeps the report.
class BitmapWriter : public FileSetWriter
{
public:
    using FileSetWriter::FileSetWriter;

    bool begin(const GeneratedReport &report, int, QString &) override
    {
        m_report = &report;
        return true;
    }
    bool writePage(const GeneratedPage &page, int pageIndex, QString &error) override
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "bmp");
        if (!writer.write(pageBitmap(*m_report, page))) {
            error = QStringLiteral("%1 cannot be written: %2").arg(pageFileName(m_fileName, pageIndex), writer.errorString());
            return false;
        }
        return m_files.add(pageFileName(m_fileName, pageIndex), bytes, error);
    }
};

} // namespace

// Title texts from every page are joined into one first line.
QByteArray textFileBytes(const GeneratedReport &report)
{
    std::vector<const DrawItem *> title;
    QString text;
    for (const GeneratedPage &page : report.pages)
        textFilePage(report, page, title, text);
    if (!title.empty())
        text.prepend(csvLine(title));
    return text.toUtf8();
}

bool writeTextFile(const GeneratedReport &report, const QString &fileName, QString &error)
{
    return writeReport(QStringLiteral("TextFile"), report, fileName, error);
}

QImage pageBitmap(const GeneratedReport &report, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= report.pageCount())
        return {};
    return pageBitmap(report, report.pages[pageIndex]);
}

QImage pageBitmap(const GeneratedReport &report, const GeneratedPage &page)
{
    const double pixelsPerMm = kBitmapDpi / kMmPerInch;
    // A4, 210 × 297 mm, gives 794 × 1123 pixels at 3780 dots per metre; it is filled white first,
    // since new image memory is undefined.
    QImage image(qRound(report.page.width * pixelsPerMm), qRound(report.page.height * pixelsPerMm), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kBitmapDpi / kMmPerInch * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, report, page, pixelsPerMm);
    return image;
}

bool writeBitmaps(const GeneratedReport &report, const QString &fileName, QString &error)
{
    return writeReport(QStringLiteral("GraphicFile"), report, fileName, error);
}

bool writePdf(const GeneratedReport &report, const QString &fileName, QString &error)
{
    return writeReport(QStringLiteral("PDFFile"), report, fileName, error);
}

std::unique_ptr<PageFileWriter> pageFileWriter(const QString &device, const QString &fileName)
{
    if (device == QLatin1String("TextFile"))
        return std::make_unique<TextFileWriter>(fileName);
    if (device == QLatin1String("HTMLFile"))
        return htmlFileWriter(fileName);
    if (device == QLatin1String("PDFFile"))
        return std::make_unique<PdfWriter>(fileName);
    if (device == QLatin1String("RTFFile"))
        return rtfFileWriter(fileName);
    if (device == QLatin1String("ExcelFile"))
        return workbookFileWriter(fileName);
    if (device == QLatin1String("GraphicFile"))
        return std::make_unique<BitmapWriter>(fileName);
    return nullptr;
}

bool writeReport(const QString &device, const GeneratedReport &report, const QString &fileName, QString &error)
{
    // An early return destroys the writer; those that cancel in their destructor then discard the
    // partial file.
    const std::unique_ptr<PageFileWriter> writer = pageFileWriter(device, fileName);
    if (!writer) {
        error = QStringLiteral("there is no device \"%1\"").arg(device);
        return false;
    }
    if (!writer->begin(report, report.pageCount(), error))
        return false;
    for (int p = 0; p < report.pageCount(); ++p) {
        if (!writer->writePage(report.pages[p], p, error))
            return false;
    }
    return writer->finish(error);
}

} // namespace ReportExport
