#include "platform/report/report_file_set.h"

#include <QDir>
#include <QElapsedTimer>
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
    // The disk starts on it now; the file is closed once the disk has it, a few files later.
    startWriteBack(file->handle());
    m_inFlight.push_back({std::move(file), index, bytes.size()});
    m_inFlightBytes += bytes.size();
    while (m_inFlight.size() > kFilesInFlight || m_inFlightBytes > WriteBehind::kChunksInFlight * WriteBehind::kChunk) {
        if (!waitForOldest(error))
            return false;
    }
    return true;
}

bool FileSet::waitForOldest(QString &error)
{
    InFlight oldest = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    m_inFlightBytes -= oldest.bytes;
    // Its data went to the disk while the files after it were made: the sync now finds
    // little to do, and the file is whole on the disk before it takes the place of another.
    if (!syncFileData(oldest.file->handle())) {
        error = QStringLiteral("%1 cannot be written: %2").arg(m_targets[oldest.index], systemError());
        return false;
    }
    oldest.file->close();
    return true;
}

bool FileSet::commit(QString &error, const std::function<void()> &between)
{
    for (int n = 1; !m_inFlight.empty(); ++n) {
        if (!waitForOldest(error))
            return false;
        if (between && n % 8 == 0)
            between();
    }
    QString made;
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (between && i % 64 == 63)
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
    m_targets.clear();
    m_scratch.reset(); // removes the folder with what it holds
}

} // namespace ReportExport
