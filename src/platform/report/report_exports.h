// The files a generated report is written to: the comma-delimited text file and the export
// devices. Pages are written one by one as they are made, to temporary files that take the
// place of the targets only when the last page is written: a failed or stopped export leaves
// no broken file behind and an existing file as it was.
#pragma once

#include "platform/report/report_pages.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ReportExport {

class PageFileWriter
{
public:
    virtual ~PageFileWriter() = default;
    virtual bool begin(const GeneratedReport &report, int pageCount, QString &error) = 0;
    virtual bool writePage(const GeneratedPage &page, int pageIndex, QString &error) = 0;
    // Puts what was written in place of the targets; `between`, when given, is called now and
    // then while that takes long (many files to rename).
    virtual bool finish(QString &error, const std::function<void()> &between = {}) = 0;
    // Drops what was written; the targets stay as they were. Also what a writer destroyed
    // before finish() does.
    virtual void abort() = 0;
};

// The writer of a device by name ("TextFile", "HTMLFile", "PDFFile", "RTFFile", "ExcelFile",
// "GraphicFile"); nullptr for another name.
std::unique_ptr<PageFileWriter> pageFileWriter(const QString &device, const QString &fileName);
// A report whose pages are all held, through its device's writer.
bool writeReport(const QString &device, const GeneratedReport &report, const QString &fileName, QString &error);

// The title band's texts on one line, then a line per detail band with its data objects from
// left to right, as displayed; CRLF line ends, UTF-8.
QByteArray textFileBytes(const GeneratedReport &report);
bool writeTextFile(const GeneratedReport &report, const QString &fileName, QString &error);

// Pages after the first are numbered: "Report.HTM", "Report2.HTM", ...
QString pageFileName(const QString &firstFileName, int pageIndex);

// One HTML page; `pictures` names the JPEG file of each image of the report (relative).
QByteArray htmlPage(const GeneratedReport &report, int pageIndex, const QString &firstFileName,
                    const std::vector<QString> &pictures);
// The same for a page made on its own, one of `pageCount`; `pictures` by the page's images.
QByteArray htmlPage(const GeneratedReport &report, const GeneratedPage &page, int pageIndex, int pageCount,
                    const QString &firstFileName, const std::vector<QString> &pictures);
bool writeHtml(const GeneratedReport &report, const QString &fileName, QString &error);

QByteArray rtfBytes(const GeneratedReport &report);
bool writeRtf(const GeneratedReport &report, const QString &fileName, QString &error);

bool writePdf(const GeneratedReport &report, const QString &fileName, QString &error);

// A page at 96 dots per inch, in colour (816 x 1056 pixels for letter paper).
QImage pageBitmap(const GeneratedReport &report, int pageIndex);
QImage pageBitmap(const GeneratedReport &report, const GeneratedPage &page);
bool writeBitmaps(const GeneratedReport &report, const QString &fileName, QString &error);

struct SheetCell {
    int row = 0;
    int column = 0;
    ItemValueKind kind = ItemValueKind::Text;
    double number = 0;
    QString text;
    QString numberFormat; // spreadsheet number format for numbers and dates
    friend bool operator==(const SheetCell &, const SheetCell &) = default;
};
// The cells of the workbook: items whose tops lie within 2 mm share a row, pages follow one
// another on one sheet. Each text stands in the column of its place across the page, the
// columns being those of the page's header band; texts are cut to what a cell holds.
std::vector<SheetCell> workbookCells(const GeneratedReport &report);
// A display format of the program's number formatter as a spreadsheet number format: digits,
// grouping and point as they are, every other character and quoted text as quoted text.
QString sheetNumberFormat(const QString &pattern);

// The cells of one page, its rows numbered on from `row` (the next free row, moved on).
void appendWorkbookCells(const GeneratedReport &report, const GeneratedPage &page, int &row,
                         std::vector<SheetCell> &cells);
bool writeWorkbook(const GeneratedReport &report, const QString &fileName, QString &error);

// Writes through QSaveFile; false with the reason when the file could not be written whole.
bool saveBytes(const QString &fileName, const QByteArray &bytes, QString &error);

// A text without NUL and the other C0 control characters; tab, carriage return and line feed stay.
QString printableText(const QString &text);

} // namespace ReportExport
