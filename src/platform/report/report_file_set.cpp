#include "platform/report/report_file_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ReportExport {

namespace {

// An emptied folder of many thousand names still costs a long pass to remove, so the
// temporary files are spread over small folders, each removed once its files are in place.
constexpr std::size_t kFilesPerFolder = 256;
// Files the disk may still be writing before the oldest is waited for and synced.
constexpr std::size_t kFilesInFlight = 64;
constexpr std::size_t kMostFilesWaiting = 1024;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool SaveStream::open(QString &error)
{
    return m_file.open(QIODevice::WriteOnly) || failed(m_file.errorString(), error);
}

bool SaveStream::write(const QByteArray &bytes, QString &error)
{
    if (m_file.write(bytes) != bytes.size())
        return failed(m_file.errorString(), error);
    return wrote(error);
}

bool SaveStream::wrote(QString &error)
{
    return m_behind.wrote(m_file) || failed(m_behind.error(), error);
}

bool SaveStream::commit(QString &error, const std::function<void()> &between)
{
    // The last bytes reach the file here: a failure now (a full disk) must not go unseen, as
    // it would in QSaveFile::commit().
    if (!m_behind.drain(m_file, between))
        return failed(m_behind.error(), error);
    if (m_file.error() != QFileDevice::NoError)
        return failed(m_file.errorString(), error);
    // The sync waits for the file system's journal, which may wait for other programs' data:
    // it runs in the kernel while the window goes on. The save file's own sync then finds
    // nothing left.
    m_sync.start(m_file.handle(), 0);
    for (;;) {
        const std::vector<std::pair<quint64, int>> done = m_sync.finished(10);
        if (!done.empty()) {
            if (done.front().second != 0)
                return failed(QString::fromLocal8Bit(std::strerror(done.front().second)), error);
            break;
        }
        if (between)
            between();
    }
    return m_file.commit() || failed(m_file.errorString(), error);
}

bool SaveStream::failed(const QString &reason, QString &error) const
{
    error = QStringLiteral("%1 cannot be written: %2").arg(m_file.fileName(), reason);
    return false;
}

FileSet::FileSet(const QString &firstTarget)
    : m_firstTarget(firstTarget)
{
}

FileSet::~FileSet()
{
    abort();
}

QString FileSet::scratchPath(std::size_t index) const
{
    return m_scratch->filePath(QStringLiteral("%1/%2").arg(index / kFilesPerFolder).arg(index % kFilesPerFolder));
}

bool FileSet::add(const QString &target, const QByteArray &bytes, QString &error)
{
    if (!m_scratch) {
        const QString folder = QFileInfo(m_firstTarget).absolutePath();
        m_scratch = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.report-XXXXXX"));
        if (!m_scratch->isValid()) {
            error = QStringLiteral("%1 cannot be written: %2").arg(m_firstTarget, m_scratch->errorString());
            m_scratch.reset();
            return false;
        }
    }
    const std::size_t index = m_targets.size();
    if (index % kFilesPerFolder == 0 && !QDir(m_scratch->path()).mkdir(QString::number(index / kFilesPerFolder))) {
        error = QStringLiteral("%1 cannot be written: %2").arg(target, systemError());
        return false;
    }
    auto file = std::make_unique<QFile>(scratchPath(index));
    if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size() || !file->flush()) {
        error = QStringLiteral("%1 cannot be written: %2").arg(target, file->errorString());
        return false;
    }
    m_targets.push_back(target);
    // The disk starts on it now; the file is closed once synced.
    startWriteBack(file->handle());
    m_inFlight.push_back({std::move(file), index, bytes.size()});
    m_inFlightBytes += bytes.size();
    // While the disk is slow to sync, the files wait open for their turn rather than be synced
    // here and now, up to a limit.
    while ((m_inFlight.size() > kFilesInFlight || m_inFlightBytes > WriteBehind::kChunksInFlight * WriteBehind::kChunk)
           && (m_syncs.running() < BackgroundSyncs::kMostRunning || m_inFlight.size() > kMostFilesWaiting))
        syncOldest();
    return reapSyncs(error, 0);
}

void FileSet::syncOldest()
{
    InFlight oldest = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    m_inFlightBytes -= oldest.bytes;
    // Its data went to the disk while the files after it were made; the sync makes the file
    // whole on the disk before it takes the place of another.
    m_syncs.start(oldest.file->handle(), oldest.index);
    m_syncing.emplace(oldest.index, std::move(oldest.file));
}

bool FileSet::reapSyncs(QString &error, int waitMs)
{
    for (const auto &[index, failure] : m_syncs.finished(waitMs)) {
        m_syncing.erase(std::size_t(index));
        if (failure != 0 && index < m_targets.size()) {
            error = QStringLiteral("%1 cannot be written: %2").arg(m_targets[std::size_t(index)],
                                                                    QString::fromLocal8Bit(std::strerror(failure)));
            return false;
        }
    }
    return true;
}

bool FileSet::commit(QString &error, const std::function<void()> &between)
{
    while (!m_inFlight.empty() || !m_syncing.empty()) {
        while (!m_inFlight.empty() && m_syncs.running() < BackgroundSyncs::kMostRunning)
            syncOldest();
        if (!reapSyncs(error, 10))
            return false;
        if (between)
            between();
    }
    QString made;
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        // A rename waits for the file system's journal, which a busy disk holds up now and then.
        if (between && i % 8 == 7)
            between();
        const QString &target = m_targets[i];
        const QString folder = QFileInfo(target).absolutePath();
        if (folder != made && !QDir().mkpath(folder)) {
            error = QStringLiteral("%1 cannot be made").arg(folder);
            return false;
        }
        made = folder;
        // rename() replaces an existing target in one step, as a save file does.
        const QByteArray from = QFile::encodeName(scratchPath(i));
        if (std::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
            error = QStringLiteral("%1 cannot be written: %2").arg(target, systemError());
            return false;
        }
        if (i % kFilesPerFolder == kFilesPerFolder - 1 || i + 1 == m_targets.size())
            QDir(m_scratch->path()).rmdir(QString::number(i / kFilesPerFolder));
    }
    m_targets.clear();
    m_scratch.reset();
    return true;
}

void FileSet::abort()
{
    m_inFlight.clear();
    m_inFlightBytes = 0;
    m_syncing.clear();
    m_targets.clear();
    m_scratch.reset(); // removes the folder with what it holds
}

} // namespace ReportExport
