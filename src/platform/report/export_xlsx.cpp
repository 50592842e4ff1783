// The spreadsheet export, an .XLSX workbook through libxlsxwriter: texts and values of every
// page in rows, numbers as numbers with their display format, dates as dates.
#include "platform/report/report_exports.h"

#include "foundation/day_number.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace ReportExport {
namespace {

constexpr double kSameRowMm = 2.0;

// Qt's date pattern to the spreadsheet's: months are "m" there, beside days and years.
QString sheetDateFormat(const QString &qtPattern)
{
    QString pattern = qtPattern.isEmpty() ? shortDateFormat() : qtPattern;
    pattern.replace(QLatin1String("MMMM"), QLatin1String("mmmm"));
    pattern.replace(QLatin1String("MMM"), QLatin1String("mmm"));
    pattern.replace(QLatin1String("MM"), QLatin1String("mm"));
    pattern.replace(QLatin1Char('M'), QLatin1Char('m'));
    return pattern;
}

} // namespace

std::vector<SheetCell> workbookCells(const GeneratedReport &report)
{
    std::vector<SheetCell> cells;
    int row = -1;
    for (const GeneratedPage &page : report.pages) {
        std::vector<const DrawItem *> items;
        for (const DrawItem &item : page.items) {
            if (isTextKind(report.styles[item.style].kind) && !item.text.isEmpty())
                items.push_back(&item);
        }
        std::stable_sort(items.begin(), items.end(), [](const DrawItem *a, const DrawItem *b) { return a->top < b->top; });
        size_t i = 0;
        while (i < items.size()) {
            const float rowTop = items[i]->top;
            size_t end = i;
            while (end < items.size() && items[end]->top - rowTop <= kSameRowMm)
                ++end;
            std::stable_sort(items.begin() + i, items.begin() + end,
                             [](const DrawItem *a, const DrawItem *b) { return a->left < b->left; });
            ++row;
            for (size_t k = i; k < end; ++k) {
                const DrawItem &item = *items[k];
                const ItemStyle &style = report.styles[item.style];
                SheetCell cell;
                cell.row = row;
                cell.column = static_cast<int>(k - i);
                cell.kind = item.valueKind;
                cell.number = item.number;
                cell.text = item.text;
                switch (item.valueKind) {
                case ItemValueKind::Integer:
                    cell.numberFormat = style.displayFormat.isEmpty() ? QStringLiteral("0") : style.displayFormat;
                    break;
                case ItemValueKind::Real:
                    cell.numberFormat = style.displayFormat.isEmpty() ? QStringLiteral("General") : style.displayFormat;
                    break;
                case ItemValueKind::Money:
                    cell.numberFormat = style.displayFormat.isEmpty() ? QStringLiteral("0.00") : style.displayFormat;
                    break;
                case ItemValueKind::Date:
                    cell.numberFormat = sheetDateFormat(style.displayFormat);
                    break;
                case ItemValueKind::Text:
                case ItemValueKind::Boolean:
                    cell.kind = ItemValueKind::Text;
                    break;
                }
                cells.push_back(cell);
            }
            i = end;
        }
    }
    return cells;
}

bool writeWorkbook(const GeneratedReport &report, const QString &fileName, QString &error)
{
    // The library writes to a named file: a private folder beside the target, then the bytes go
    // through the safe writer so the target is replaced whole or not at all.
    const QString folder = QFileInfo(fileName).absolutePath();
    QTemporaryDir scratch(folder + QStringLiteral("/.report-XXXXXX"));
    if (!scratch.isValid()) {
        error = QStringLiteral("%1 cannot be written: %2").arg(fileName, scratch.errorString());
        return false;
    }
    const QByteArray path = QFile::encodeName(scratch.filePath(QStringLiteral("book.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    if (!book) {
        error = QStringLiteral("%1 cannot be written").arg(fileName);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    QHash<QString, lxw_format *> formats;
    auto formatFor = [&](const QString &pattern) {
        auto it = formats.constFind(pattern);
        if (it != formats.constEnd())
            return it.value();
        lxw_format *format = workbook_add_format(book);
        format_set_num_format(format, pattern.toUtf8().constData());
        formats.insert(pattern, format);
        return format;
    };
    lxw_error result = LXW_NO_ERROR;
    for (const SheetCell &cell : workbookCells(report)) {
        if (cell.row >= LXW_ROW_MAX || cell.column >= LXW_COL_MAX) {
            result = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            break;
        }
        const auto row = static_cast<lxw_row_t>(cell.row);
        const auto column = static_cast<lxw_col_t>(cell.column);
        if (cell.kind == ItemValueKind::Text)
            result = worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(), nullptr);
        else
            result = worksheet_write_number(sheet, row, column, cell.number, formatFor(cell.numberFormat));
        if (result != LXW_NO_ERROR)
            break;
    }
    const lxw_error closed = workbook_close(book);
    if (result == LXW_NO_ERROR)
        result = closed;
    if (result != LXW_NO_ERROR) {
        error = QStringLiteral("%1 cannot be written: %2").arg(fileName, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    QFile written(scratch.filePath(QStringLiteral("book.xlsx")));
    if (!written.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be written: %2").arg(fileName, written.errorString());
        return false;
    }
    return saveBytes(fileName, written.readAll(), error);
}

} // namespace ReportExport
