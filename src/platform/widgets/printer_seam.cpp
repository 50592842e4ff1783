#include "platform/widgets/printer_seam.h"

#include <QPrintDialog>
#include <QPrinter>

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
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, request.allowPrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, request.offerCurrentPage);
    if (request.pageCount > 0)
        dialog.setMinMax(1, request.pageCount);
    return dialog.exec() == QDialog::Accepted;
}
