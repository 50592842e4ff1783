// The printer choice of the program, and the script that answers in its place while tests run.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

struct PrinterRequest {
    bool showDialog = true;
    bool allowPrintToFile = false;
    int pageCount = 0;
    bool offerCurrentPage = false; // the dialog offers "current page" (chosen when the printer says so)
};

// While a script exists, every choice is recorded and answered from its queue; a choice with
// no answer left is cancelled. An accepted choice prints to the script's PDF file, if it has one.
class PrinterScript
{
public:
    PrinterScript();
    ~PrinterScript();
    PrinterScript(const PrinterScript &) = delete;
    PrinterScript &operator=(const PrinterScript &) = delete;

    void accept() { m_answers.append(true); }
    void cancel() { m_answers.append(false); }
    void printToPdf(const QString &file) { m_pdfFile = file; }
    // The printers the system is said to know; one printer unless set.
    void setPrinters(const QStringList &names) { m_printers = names; }
    const QStringList &printers() const { return m_printers; }
    const QList<PrinterRequest> &asked() const { return m_asked; }

    static PrinterScript *active();
    bool reply(const PrinterRequest &request, QPrinter &printer);

private:
    QList<bool> m_answers;
    QList<PrinterRequest> m_asked;
    QString m_pdfFile;
    QStringList m_printers{QStringLiteral("Test printer")};
    PrinterScript *m_previous = nullptr;
};

// Shows the print dialog when asked (or asks the script); false when the user cancelled. The
// dialog always offers a PDF file beside the printers; with no printer it starts on the PDF file.
bool choosePrinter(QWidget *parent, QPrinter &printer, const PrinterRequest &request);
// The printers the system knows (the script's while one exists).
QStringList availablePrinterNames();
// What a message calls the printer: its name, or the PDF file it writes; empty when neither.
QString printerDescription(const QPrinter &printer);
