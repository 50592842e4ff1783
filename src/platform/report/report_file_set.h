// The files of an export, written as the pages are made and put in place only once whole: a
// stopped or failed export leaves no new file behind and the old one as it was.
#pragma once

#include "platform/file_io.h"
#include "platform/report/report_exports.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QFile;

namespace ReportExport {


// The writers of the other files.
std::unique_ptr<PageFileWriter> htmlFileWriter(const QString &fileName);
std::unique_ptr<PageFileWriter> rtfFileWriter(const QString &fileName);
std::unique_ptr<PageFileWriter> workbookFileWriter(const QString &fileName);

// One file written a piece at a time through a save file, the disk kept writing behind it
// (see WriteBehind). Each step is false with the reason in the export's words.
class SaveStream
{
public:
    explicit SaveStream(const QString &fileName) : m_file(fileName) {}
    QString fileName() const { return m_file.fileName(); }
    // For a writer that writes to the file itself; it calls wrote() after each piece.
    QIODevice &device() { return m_file; }

    bool open(QString &error);
    bool write(const QByteArray &bytes, QString &error);
    bool wrote(QString &error);
    // Waits for the disk in short steps, `between` called after each, then puts the file in
    // place of the target.
    bool commit(QString &error, const std::function<void()> &between = {});
    // The target stays as it was.
    void cancel() { m_file.cancelWriting(); }

private:
    bool failed(const QString &reason, QString &error) const;

    QSaveFile m_file;
    WriteBehind m_behind;
    BackgroundSyncs m_sync;
};

class FileSet
{
public:
    // The temporary files go to a private folder beside `firstTarget`.
    explicit FileSet(const QString &firstTarget);
    ~FileSet();
    bool add(const QString &target, const QByteArray &bytes, QString &error);
    // Waits for the disk to hold every file, then renames each over its target, making missing
    // folders; false with the reason at the first that fails. `between`, when given, is called
    // every few files.
    bool commit(QString &error, const std::function<void()> &between = {});
    // Everything written is removed; no target was touched.
    void abort();

private:
    // The files the disk is still writing, the oldest first; each is synced a few dozen files
    // later, when the sync finds little left to write.
    struct InFlight {
        std::unique_ptr<QFile> file;
        std::size_t index;
        qint64 bytes;
    };
    void syncOldest();
    // Closes the files whose sync finished; false at the first that failed.
    bool reapSyncs(QString &error, int waitMs);
    QString scratchPath(std::size_t index) const;

    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_firstTarget;
    std::vector<QString> m_targets; // the scratch file of each is its index
    std::deque<InFlight> m_inFlight;
    qint64 m_inFlightBytes = 0;
    std::map<std::size_t, std::unique_ptr<QFile>> m_syncing; // by index
    BackgroundSyncs m_syncs;
};

// A writer of a file per page (and what the pages show) through a FileSet: the files go in
// place together when it finishes, and none when it is dropped.
class FileSetWriter : public PageFileWriter
{
public:
    explicit FileSetWriter(const QString &fileName) : m_fileName(fileName), m_files(fileName) {}
    ~FileSetWriter() override { m_files.abort(); }

    bool finish(QString &error, const std::function<void()> &between) override { return m_files.commit(error, between); }
    void abort() override { m_files.abort(); }

protected:
    QString m_fileName;
    FileSet m_files;
    const GeneratedReport *m_report = nullptr;
};

} // namespace ReportExport
