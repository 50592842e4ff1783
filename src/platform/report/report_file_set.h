// Files written beside their targets under temporary names and put in place together: an
// export of many files (a page each) replaces nothing until its last file is written.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QSaveFile;

namespace ReportExport {

class PageFileWriter;

// The save file steps of a writer, each false with the reason in the export's words.
bool openSaveFile(QSaveFile &file, QString &error);
bool writeSaveFile(QSaveFile &file, const QByteArray &bytes, QString &error);
bool commitSaveFile(QSaveFile &file, QString &error);

// The writers of the other files.
std::unique_ptr<PageFileWriter> htmlFileWriter(const QString &fileName);
std::unique_ptr<PageFileWriter> rtfFileWriter(const QString &fileName);
std::unique_ptr<PageFileWriter> workbookFileWriter(const QString &fileName);

class FileSet
{
public:
    // The temporary files go to a private folder beside `firstTarget`.
    explicit FileSet(const QString &firstTarget);
    bool add(const QString &target, const QByteArray &bytes, QString &error);
    // Renames every file over its target, making missing folders; false with the reason at the
    // first that fails. `between`, when given, is called every few files.
    bool commit(QString &error, const std::function<void()> &between = {});
    // Everything written is removed; no target was touched.
    void abort();

private:
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_firstTarget;
    std::vector<QString> m_targets; // the scratch file of each is its index
};

} // namespace ReportExport
