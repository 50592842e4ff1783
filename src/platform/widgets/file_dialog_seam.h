// The open and save dialogs of the program, and the script that answers in their place while
// tests run.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QWidget;

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;        // "Orrindel Database|*.QVD|Orrindel Import|*.QVI"
    QString initialFolder;
    QString fileName;
    QString defaultSuffix; // save dialogs: added to a name typed without one
    int filterIndex = 1;   // the filter selected first, counted from 1
};

// While a script exists, every dialog is recorded and answered from its queue: a file name,
// or an empty text for Cancel. A dialog with no answer left is cancelled.
class FileDialogScript
{
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript &) = delete;
    FileDialogScript &operator=(const FileDialogScript &) = delete;

    void answer(const QString &fileName) { m_answers.append(fileName); }
    // The answer with the filter the user picked (counted from 1).
    void answer(const QString &fileName, int filterIndex)
    {
        m_answers.append(fileName);
        m_filters.insert(m_answers.size() - 1 + m_asked.size(), filterIndex);
    }
    // The filter of the last reply: the one picked, else the request's own.
    int lastFilter() const { return m_lastFilter; }
    void cancel() { m_answers.append(QString()); }
    const QList<FileDialogRequest> &asked() const { return m_asked; }

    static FileDialogScript *active();
    QString reply(const FileDialogRequest &request);

private:
    QList<QString> m_answers;
    QList<FileDialogRequest> m_asked;
    QHash<qsizetype, int> m_filters; // by the number of the dialog answered
    int m_lastFilter = 1;
    FileDialogScript *m_previous = nullptr;
};

// Shows the dialog (or asks the script). True with the chosen file, false when cancelled;
// `chosenFilter`, when given, receives the filter selected at the end (counted from 1).
bool askForFile(QWidget *parent, const FileDialogRequest &request, QString &chosen, int *chosenFilter = nullptr);
