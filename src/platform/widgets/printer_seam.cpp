#include "platform/widgets/printer_seam.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {
PrinterScript *g_active = nullptr;
}

PrinterScript::PrinterScript()
    : m_previous(g_active)
{
    g_active = this;
}

PrinterScript::~PrinterScript()
{
    g_active = m_previous;
}

PrinterScript *PrinterScript::active()
{
    return g_active;
}

bool PrinterScript::reply(const PrinterRequest &request, QPrinter &printer)
{
    m_asked.append(request);
    const bool accepted = !m_answers.isEmpty() && m_answers.takeFirst();
    if (accepted && !m_pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfFile);
    }
    return accepted;
}

bool choosePrinter(QWidget *parent, QPrinter &printer, const PrinterRequest &request)
{
    if (PrinterScript *script = PrinterScript::active())
        return script->reply(request, printer);
    if (!request.showDialog)
        return true;
    if (availablePrinterNames().isEmpty() && printer.outputFormat() == QPrinter::NativeFormat) {
        // Nothing else to print on: the PDF file, in the documents folder unless named.
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (printer.outputFileName().isEmpty()) {
            QString name = printer.docName().trimmed();
            name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
            if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
                name = QStringLiteral("Report");
            printer.setOutputFileName(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                          .filePath(name + QStringLiteral(".pdf")));
        }
    }
    QPrintDialog dialog(&printer, parent);
    // Qt's PDF output is always offered beside the printers the system knows.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, request.offerCurrentPage);
    if (request.pageCount > 0)
        dialog.setMinMax(1, request.pageCount);
    return dialog.exec() == QDialog::Accepted;
}

QStringList availablePrinterNames()
{
    if (PrinterScript *script = PrinterScript::active())
        return script->printers();
    return QPrinterInfo::availablePrinterNames();
}

QString printerDescription(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName();
    return printer.printerName();
}
