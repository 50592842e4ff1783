#include "platform/report/report_exports.h"

#include "platform/report/page_painter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <map>

namespace ReportExport {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kBitmapDpi = 96;
constexpr int kPdfDpi = 600;

bool isDataText(ObjectKind kind)
{
    return kind == ObjectKind::DBText || kind == ObjectKind::DBMemo || kind == ObjectKind::DBCalc;
}

// A value holding the delimiter, a quote or a line break is quoted, its quotes doubled.
QString csvField(const QString &shown)
{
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
    std::stable_sort(items.begin(), items.end(), [](const DrawItem *a, const DrawItem *b) { return a->left < b->left; });
    QStringList fields;
    for (const DrawItem *item : items)
        fields << csvField(item->text);
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString pageFileName(const QString &firstFileName, int pageIndex)
{
    if (pageIndex == 0)
        return firstFileName;
    const QFileInfo info(firstFileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString folder = info.path() == QLatin1String(".") && !firstFileName.startsWith(QLatin1String("./"))
        ? QString() : info.path() + QLatin1Char('/');
    return folder + info.completeBaseName() + QString::number(pageIndex + 1) + suffix;
}

QString printableText(const QString &text)
{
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

QByteArray textFileBytes(const GeneratedReport &report)
{
    QString text;
    std::vector<const DrawItem *> title;
    std::vector<const DrawItem *> line;
    int lineInstance = -1;
    auto flush = [&] {
        if (!line.empty())
            text += csvLine(line);
        line.clear();
    };
    for (const GeneratedPage &page : report.pages) {
        for (const DrawItem &item : page.items) {
            const ItemStyle &style = report.styles[item.style];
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
    }
    flush();
    if (!title.empty())
        text.prepend(csvLine(title));
    return text.toUtf8();
}

bool writeTextFile(const GeneratedReport &report, const QString &fileName, QString &error)
{
    return saveBytes(fileName, textFileBytes(report), error);
}

QImage pageBitmap(const GeneratedReport &report, int pageIndex)
{
    const double pixelsPerMm = kBitmapDpi / kMmPerInch;
    QImage image(qRound(report.page.width * pixelsPerMm), qRound(report.page.height * pixelsPerMm), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kBitmapDpi / kMmPerInch * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, report, pageIndex, pixelsPerMm);
    return image;
}

bool writeBitmaps(const GeneratedReport &report, const QString &fileName, QString &error)
{
    for (int p = 0; p < report.pageCount(); ++p) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "bmp");
        if (!writer.write(pageBitmap(report, p))) {
            error = QStringLiteral("%1 cannot be written: %2").arg(pageFileName(fileName, p), writer.errorString());
            return false;
        }
        if (!saveBytes(pageFileName(fileName, p), bytes, error))
            return false;
    }
    return true;
}

bool writePdf(const GeneratedReport &report, const QString &fileName, QString &error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1 cannot be written: %2").arg(fileName, file.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(kPdfDpi);
        pdf.setTitle(report.name);
        pdf.setCreator(QStringLiteral("Orrindel"));
        pdf.setPageSize(QPageSize(QSizeF(report.page.width, report.page.height), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            error = QStringLiteral("%1 cannot be written").arg(fileName);
            file.cancelWriting();
            return false;
        }
        const double pixelsPerMm = kPdfDpi / kMmPerInch;
        for (int p = 0; p < report.pageCount(); ++p) {
            if (p > 0)
                pdf.newPage();
            paintPage(painter, report, p, pixelsPerMm);
        }
        painter.end();
    }
    if (!file.commit()) {
        error = QStringLiteral("%1 cannot be written: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace ReportExport
