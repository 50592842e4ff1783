// The spreadsheet export, an .XLSX workbook through libxlsxwriter: texts and values of every
// page in rows, numbers as numbers with their display format, dates as dates.
#include "platform/report/report_exports.h"

#include "foundation/day_number.h"
#include "platform/report/report_file_set.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ReportExport {
namespace {

constexpr double kSameRowMm = 2.0;
constexpr double kSameColumnMm = 2.0;
constexpr qsizetype kMaxCellText = 32767; // what a spreadsheet cell holds

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Literal text in a spreadsheet format: within double quotes, a double quote escaped by a backslash.
QString sheetLiteral(const QString &text)
{
    QString out;
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            out += QLatin1Char('"') + run + QLatin1Char('"');
        run.clear();
    };
    for (QChar c : text) {
        if (c == u'"') {
            flush();
            out += QStringLiteral("\\\"");
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

// Qt's date pattern to the spreadsheet's: months are "m" there, beside days and years; quoted
// text stays text.
QString sheetDateFormat(const QString &qtPattern)
{
    const QString pattern = qtPattern.isEmpty() ? shortDateFormat() : qtPattern;
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            qsizetype close = pattern.indexOf(u'\'', i + 1);
            if (close < 0)
                close = pattern.size();
            // '' stands for one quote
            out += sheetLiteral(close == i + 1 ? QStringLiteral("'") : pattern.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c == u'M')
            out += u'm';
        else if (c == u'd' || c == u'y' || c == u'm')
            out += c;
        else
            out += sheetLiteral(QString(c));
        ++i;
    }
    return out;
}

// One cell's text: control characters other than tab and line breaks dropped, a text longer
// than a cell holds cut with an ellipsis.
QString sheetText(const QString &text)
{
    QString out = printableText(text);
    if (out.size() > kMaxCellText) {
        qsizetype keep = kMaxCellText - 1;
        if (out.at(keep - 1).isHighSurrogate())
            --keep;
        out.truncate(keep);
        out += QChar(0x2026);
    }
    return out;
}

// The place of a text across the page: its left edge, its centre or its right edge, as it is
// aligned.
struct TextPlace {
    float at = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

TextPlace placeOf(const DrawItem &item, const ItemStyle &style)
{
    const float width = std::max(item.width, 0.0f);
    if (style.alignment & Qt::AlignRight)
        return {item.left + width, Qt::AlignRight};
    if (style.alignment & Qt::AlignHCenter)
        return {item.left + width / 2, Qt::AlignHCenter};
    return {item.left, Qt::AlignLeft};
}

struct SheetColumn {
    float left = 0;
    float right = 0;
};

// How far a text's place lies from a column: below 0 inside it (a left-aligned text may start
// at its left edge, a right-aligned one end at its right edge), else the distance to the
// column's edge on the text's side (its middle for a centred text).
double distanceTo(const SheetColumn &column, const TextPlace &place)
{
    const float p = place.at;
    if (place.alignment == Qt::AlignLeft) {
        if (p >= column.left && p < column.right)
            return -1;
        return std::fabs(p - column.left);
    }
    if (place.alignment == Qt::AlignRight) {
        if (p > column.left && p <= column.right)
            return -1;
        return std::fabs(p - column.right);
    }
    if (p >= column.left && p <= column.right)
        return -1;
    return std::fabs(p - (column.left + column.right) / 2);
}

// The columns of a page: the texts of its header band, narrowest first, each making a column
// unless it stands in one already; then the detail texts that stand under no heading.
std::vector<SheetColumn> pageColumns(const GeneratedReport &report, const std::vector<const DrawItem *> &items)
{
    std::vector<SheetColumn> columns;
    for (BandKind band : {BandKind::PageHeader, BandKind::Detail}) {
        std::vector<const DrawItem *> anchors;
        for (const DrawItem *item : items) {
            if (item->band == band)
                anchors.push_back(item);
        }
        std::stable_sort(anchors.begin(), anchors.end(),
                         [](const DrawItem *a, const DrawItem *b) { return a->width < b->width; });
        for (const DrawItem *item : anchors) {
            const TextPlace place = placeOf(*item, report.styles[item->style]);
            const bool placed = std::any_of(columns.begin(), columns.end(), [&](const SheetColumn &column) {
                return distanceTo(column, place) <= kSameColumnMm;
            });
            if (!placed)
                columns.push_back({item->left, item->left + std::max(item->width, 0.0f)});
        }
    }
    std::stable_sort(columns.begin(), columns.end(),
                     [](const SheetColumn &a, const SheetColumn &b) { return a.left < b.left; });
    return columns;
}

// The column of each text of one row: the nearest pairs first, one text per column; a text
// left over goes to a column after the page's.
std::vector<int> rowColumns(const GeneratedReport &report, const std::vector<const DrawItem *> &row,
                            const std::vector<SheetColumn> &columns)
{
    struct Pair {
        double distance;
        size_t text;
        size_t column;
    };
    std::vector<Pair> pairs;
    pairs.reserve(row.size() * columns.size());
    for (size_t t = 0; t < row.size(); ++t) {
        const TextPlace place = placeOf(*row[t], report.styles[row[t]->style]);
        for (size_t c = 0; c < columns.size(); ++c)
            pairs.push_back({distanceTo(columns[c], place), t, c});
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) { return a.distance < b.distance; });
    std::vector<int> result(row.size(), -1);
    std::vector<bool> taken(columns.size(), false);
    for (const Pair &pair : pairs) {
        if (result[pair.text] < 0 && !taken[pair.column]) {
            result[pair.text] = static_cast<int>(pair.column);
            taken[pair.column] = true;
        }
    }
    int next = static_cast<int>(columns.size());
    for (int &column : result) {
        if (column < 0)
            column = next++;
    }
    return result;
}

} // namespace

QString sheetNumberFormat(const QString &pattern)
{
    // The parts of the pattern as the program's number formatter reads them.
    struct Part {
        enum Kind { Digit, Point, Literal } kind;
        QString text;
    };
    std::vector<Part> parts;
    bool grouping = false;
    bool pointSeen = false;
    int integerDigits = 0;
    const auto literal = [&parts](const QString &text) {
        if (!parts.empty() && parts.back().kind == Part::Literal)
            parts.back().text += text;
        else
            parts.push_back({Part::Literal, text});
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (isQuote(c)) {
            qsizetype close = pattern.indexOf(c, i + 1);
            if (close < 0)
                close = pattern.size();
            literal(pattern.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c == u'0' || c == u'#') {
            parts.push_back({Part::Digit, QString(c)});
            if (!pointSeen)
                ++integerDigits;
        } else if (c == u'.' && !pointSeen) {
            pointSeen = true;
            parts.push_back({Part::Point, QStringLiteral(".")});
        } else if (c == u',') {
            grouping = grouping || !pointSeen; // in the fraction it stands for nothing
        } else {
            literal(QString(c));
        }
        ++i;
    }
    QString out;
    bool firstDigit = true;
    for (const Part &part : parts) {
        switch (part.kind) {
        case Part::Literal:
            out += sheetLiteral(part.text);
            break;
        case Part::Point:
            if (grouping && integerDigits == 0)
                out += QStringLiteral("#,#");
            out += part.text;
            break;
        case Part::Digit:
            if (grouping && firstDigit && integerDigits == 1)
                out += QStringLiteral("#,");
            out += part.text;
            if (grouping && firstDigit && integerDigits > 1)
                out += QLatin1Char(',');
            firstDigit = false;
            break;
        }
    }
    return out.isEmpty() ? QStringLiteral("General") : out;
}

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
    const std::vector<SheetColumn> columns = pageColumns(report, items);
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
        const std::vector<const DrawItem *> texts(items.begin() + i, items.begin() + end);
        const std::vector<int> placed = rowColumns(report, texts, columns);
        for (size_t k = i; k < end; ++k) {
            const DrawItem &item = *items[k];
            const ItemStyle &style = report.styles[item.style];
            SheetCell cell;
            cell.row = row;
            cell.column = placed[k - i];
            cell.kind = item.valueKind;
            cell.number = item.number;
            cell.text = sheetText(item.text);
            switch (item.valueKind) {
            case ItemValueKind::Integer:
                cell.numberFormat = style.displayFormat.isEmpty() ? QStringLiteral("0") : sheetNumberFormat(style.displayFormat);
                break;
            case ItemValueKind::Real:
                cell.numberFormat = style.displayFormat.isEmpty() ? QStringLiteral("General") : sheetNumberFormat(style.displayFormat);
                break;
            case ItemValueKind::Money:
                cell.numberFormat = sheetNumberFormat(style.displayFormat.isEmpty() ? QStringLiteral("0.00") : style.displayFormat);
                break;
            case ItemValueKind::Date:
                cell.numberFormat = sheetDateFormat(style.displayFormat);
                break;
            case ItemValueKind::Text:
            case ItemValueKind::Boolean:
                cell.kind = ItemValueKind::Text;
                break;
            }
            // A number that is none is written as the text shown.
            if (cell.kind != ItemValueKind::Text && !std::isfinite(cell.number))
                cell.kind = ItemValueKind::Text;
            cells.push_back(cell);
        }
        std::stable_sort(cells.end() - static_cast<std::ptrdiff_t>(end - i), cells.end(),
                         [](const SheetCell &a, const SheetCell &b) { return a.column < b.column; });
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
