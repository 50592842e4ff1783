// The spreadsheet export, an .XLSX workbook through libxlsxwriter: texts and values of every
// page in rows, numbers as numbers with their display format, dates as dates.
#include "platform/report/report_exports.h"

#include "collection/day_number.h"
#include "platform/report/report_file_set.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
    int row = 0;
    for (const GeneratedPage &page : report.pages)
        appendWorkbookCells(report, page, row, cells);
    return cells;
}

void appendWorkbookCells(const GeneratedReport &report, const GeneratedPage &page, int &nextRow,
                         std::vector<SheetCell> &cells)
{
    int row = nextRow - 1;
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
    nextRow = row + 1;
}

namespace {

// Rows go to the library's temporary files as they are written, so a workbook of a million
// rows does not sit in memory; the workbook is made in a private folder beside the target
// and renamed over it once closed.
class WorkbookWriter : public PageFileWriter
{
public:
    explicit WorkbookWriter(const QString &fileName) : m_fileName(fileName) {}
    ~WorkbookWriter() override { abort(); }

    bool begin(const GeneratedReport &report, int, QString &error) override
    {
        m_report = &report;
        m_scratch = std::make_unique<QTemporaryDir>(QFileInfo(m_fileName).absolutePath() + QStringLiteral("/.report-XXXXXX"));
        if (!m_scratch->isValid()) {
            error = QStringLiteral("%1 cannot be written: %2").arg(m_fileName, m_scratch->errorString());
            return false;
        }
        const QByteArray path = QFile::encodeName(m_scratch->filePath(QStringLiteral("book.xlsx")));
        m_tmpdir = QFile::encodeName(m_scratch->path());
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        m_book = workbook_new_opt(path.constData(), &options);
        if (!m_book) {
            error = QStringLiteral("%1 cannot be written").arg(m_fileName);
            return false;
        }
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        return true;
    }

    bool writePage(const GeneratedPage &page, int, QString &error) override
    {
        std::vector<SheetCell> cells;
        appendWorkbookCells(*m_report, page, m_row, cells);
        lxw_error result = LXW_NO_ERROR;
        for (const SheetCell &cell : cells) {
            if (cell.row >= LXW_ROW_MAX || cell.column >= LXW_COL_MAX) {
                result = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
                break;
            }
            const auto row = static_cast<lxw_row_t>(cell.row);
            const auto column = static_cast<lxw_col_t>(cell.column);
            if (cell.kind == ItemValueKind::Text)
                result = worksheet_write_string(m_sheet, row, column, cell.text.toUtf8().constData(), nullptr);
            else
                result = worksheet_write_number(m_sheet, row, column, cell.number, formatFor(cell.numberFormat));
            if (result != LXW_NO_ERROR)
                break;
        }
        return result == LXW_NO_ERROR || failed(result, error);
    }

    bool finish(QString &error, const std::function<void()> &) override
    {
        const lxw_error closed = workbook_close(m_book);
        m_book = nullptr;
        if (closed != LXW_NO_ERROR)
            return failed(closed, error);
        // rename() replaces the target in one step, as the safe writer does.
        const QByteArray from = QFile::encodeName(m_scratch->filePath(QStringLiteral("book.xlsx")));
        if (std::rename(from.constData(), QFile::encodeName(m_fileName).constData()) != 0) {
            error = QStringLiteral("%1 cannot be written: %2").arg(m_fileName, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        m_scratch.reset();
        return true;
    }

    void abort() override
    {
        if (m_book) {
            workbook_close(m_book); // frees it; the file goes with the private folder
            m_book = nullptr;
        }
        m_scratch.reset();
    }

private:
    QString m_fileName;
    const GeneratedReport *m_report = nullptr;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QByteArray m_tmpdir;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    int m_row = 0;

    lxw_format *formatFor(const QString &pattern)
    {
        auto it = m_formats.constFind(pattern);
        if (it != m_formats.constEnd())
            return it.value();
        lxw_format *format = workbook_add_format(m_book);
        format_set_num_format(format, pattern.toUtf8().constData());
        m_formats.insert(pattern, format);
        return format;
    }

    bool failed(lxw_error result, QString &error) const
    {
        error = QStringLiteral("%1 cannot be written: %2").arg(m_fileName, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
};

} // namespace

std::unique_ptr<PageFileWriter> workbookFileWriter(const QString &fileName)
{
    return std::make_unique<WorkbookWriter>(fileName);
}

bool writeWorkbook(const GeneratedReport &report, const QString &fileName, QString &error)
{
    return writeReport(QStringLiteral("ExcelFile"), report, fileName, error);
}

} // namespace ReportExport
