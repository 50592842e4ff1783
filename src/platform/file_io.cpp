#include "platform/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <linux/aio_abi.h>
#include <sys/syscall.h>
#include <ctime>
#endif

namespace {

// Why a write stopped, as the user can act on it. A full disk often reports no reason of its
// own at all ("Unknown error"), which tells the user nothing.
QString writeFailure(const QFileDevice &file)
{
    const QString reason = file.errorString();
    if (reason == QString::fromLocal8Bit(std::strerror(ENOSPC)))
        return QStringLiteral("the disk is full");
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        return QStringLiteral("the disk may be full, or the file could not be written completely");
    return reason;
}

} // namespace

bool readWholeFile(const QString &path, QByteArray &bytes, QString *error, qint64 maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    return readWholeFile(file, bytes, error, maxSize);
}

bool readWholeFile(QFile &file, QByteArray &bytes, QString *error, qint64 maxSize)
{
    WholeFileReader reader(file);
    if (!reader.start(error, maxSize))
        return false;
    while (!reader.readPiece()) {
    }
    if (reader.failed()) {
        *error = reader.error();
        return false;
    }
    bytes = reader.take();
    return true;
}

bool WholeFileReader::start(QString *error, qint64 maxSize)
{
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly)) {
        *error = m_file.errorString();
        return false;
    }
    // Checked on the open file, so the size is the one read; nothing is allocated before.
    const qint64 size = m_file.size();
    if (size > maxSize) {
        *error = QStringLiteral("the file is too large (%1 MB; files of this kind are at most %2 MB)")
                     .arg(size / (1024 * 1024))
                     .arg(maxSize / (1024 * 1024));
        return false;
    }
    m_bytes.resize(size);
    return true;
}

bool WholeFileReader::readPiece()
{
    const qint64 want = std::min(kPiece, m_bytes.size() - m_got);
    const qint64 got = want > 0 ? m_file.read(m_bytes.data() + m_got, want) : 0;
    if (got < 0 || m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        return true;
    }
    m_got += got;
    if (got == want && m_got < m_bytes.size())
        return false;
    m_bytes.truncate(m_got); // a file cut short meanwhile is taken as it was read
    return true;
}

QByteArray WholeFileReader::take()
{
    m_got = 0;
    return std::move(m_bytes);
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error, QString *cause)
{
    QSaveFile file(path);
    return writeFileSafely(file, bytes, error, cause);
}

bool writeFileSafely(QSaveFile &file, const QByteArray &bytes, QString *error, QString *cause)
{
    SafeFileWriter writer(file);
    return writer.open(error, cause) && writer.write(bytes, error, cause) && writer.commit(error, cause);
}

SafeFileWriter::SafeFileWriter(QSaveFile &file)
    : m_file(file)
{
}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
    closeReplaced();
}

bool SafeFileWriter::open(QString *error, QString *cause)
{
    const QString path = m_file.fileName();
    m_kept = QFileInfo::exists(path) ? QStringLiteral(" The file as it was before is unchanged.") : QString();
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    *error = QStringLiteral("Cannot create file \"%1\". %2%3").arg(path, m_file.errorString(), m_kept);
    if (cause)
        *cause = m_file.errorString();
    return false;
}

bool SafeFileWriter::write(const QByteArray &bytes, QString *error, QString *cause)
{
    if (m_file.write(bytes) != bytes.size() || m_file.error() != QFileDevice::NoError)
        return failed(writeFailure(m_file), error, cause);
    return m_behind.wrote(m_file) || failed(m_behind.error(), error, cause);
}

bool SafeFileWriter::commit(QString *error, QString *cause)
{
    // A write that fails only when the buffer reaches the disk (a full disk) is caught here:
    // Qt's commit() would not see it and would rename the short file over the old one.
    if (!m_behind.drain(m_file))
        return failed(m_behind.error(), error, cause);
    if (m_file.error() != QFileDevice::NoError)
        return failed(writeFailure(m_file), error, cause);
    m_committed = true;
    if (!m_file.commit())
        return failed(writeFailure(m_file), error, cause);
    m_inPlace = true;
    return true;
}

bool SafeFileWriter::startSync(BackgroundSyncs &syncs, quint64 key, QString *error, QString *cause)
{
    if (!m_file.flush())
        return failed(writeFailure(m_file), error, cause);
    syncs.start(m_file.handle(), key);
    return true;
}

bool SafeFileWriter::synced(int errorNumber, QString *error, QString *cause)
{
    if (errorNumber == 0)
        return true;
    return failed(QString::fromLocal8Bit(std::strerror(errorNumber)), error, cause);
}

namespace {

#ifdef Q_OS_LINUX
// Whether the file system of `fd` lets a file held open be replaced by a rename, as a local
// Unix one does. A network share may refuse the rename of a file still open, so there the old
// file is not held.
bool keepsOpenFilesReplaced(int fd)
{
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0)
        return false;
    constexpr std::array<quint32, 7> kLocal = {
        0xEF53,     // ext2, ext3, ext4
        0x794C7630, // overlay
        0x58465342, // XFS
        0x9123683E, // Btrfs
        0x01021994, // tmpfs
        0xF2F52010, // F2FS
        0x2FC12FC1, // ZFS
    };
    return std::find(kLocal.begin(), kLocal.end(), quint32(system.f_type)) != kLocal.end();
}
#endif

} // namespace

void SafeFileWriter::keepReplaced()
{
#ifdef Q_OS_LINUX
    if (m_replaced >= 0)
        return;
    m_replaced = ::open(QFile::encodeName(m_file.fileName()).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat status {};
    if (m_replaced >= 0 && (::fstat(m_replaced, &status) != 0 || !S_ISREG(status.st_mode) || !keepsOpenFilesReplaced(m_replaced)))
        closeReplaced();
#endif
}

bool SafeFileWriter::releaseReplaced(const QDeadlineTimer &deadline)
{
#ifdef Q_OS_LINUX
    constexpr off_t kPiece = off_t(16) << 20;
    struct stat status {};
    // Only a file that lost its last name and that nothing else holds open is shortened: a
    // file of another name, or one a backup program is still reading, keeps its contents. A
    // lease is had only while no other opening of the file exists; it is given back at once,
    // as breaking it would signal this process. A file without a name can be opened anew only
    // through this process's own descriptor.
    if (m_replaced >= 0 && m_inPlace && !m_alone) {
        m_alone = ::fstat(m_replaced, &status) == 0 && status.st_nlink == 0 &&
                  ::fcntl(m_replaced, F_SETSIG, SIGURG) == 0 && ::fcntl(m_replaced, F_SETLEASE, F_WRLCK) == 0;
        if (m_alone)
            ::fcntl(m_replaced, F_SETLEASE, F_UNLCK);
        else
            closeReplaced();
    }
    if (m_alone && ::fstat(m_replaced, &status) == 0) {
        for (off_t size = status.st_size; size > 0;) {
            size = std::max<off_t>(0, size - kPiece);
            if (::ftruncate(m_replaced, size) != 0)
                break;
            if (size > 0 && deadline.hasExpired())
                return false;
        }
    }
#else
    Q_UNUSED(deadline)
#endif
    closeReplaced();
    return true;
}

void SafeFileWriter::closeReplaced()
{
    if (m_replaced >= 0)
        ::close(m_replaced);
    m_replaced = -1;
    m_alone = false;
}

void SafeFileWriter::cancel()
{
    if (!m_committed && m_file.isOpen())
        m_file.cancelWriting();
    m_committed = true;
}

bool SafeFileWriter::failed(const QString &why, QString *error, QString *cause)
{
    *error = QStringLiteral("Cannot write file \"%1\" completely: %2.%3").arg(m_file.fileName(), why, m_kept);
    if (cause)
        *cause = why;
    cancel();
    return false;
}

namespace {

// False only when the disk failed; a file system that cannot do it (EINVAL, ESPIPE) just
// leaves the writing to the kernel.
bool syncRange(int fd, qint64 offset, qint64 length, unsigned flags)
{
#ifdef Q_OS_LINUX
    if (fd < 0)
        return true;
    while (::sync_file_range(fd, offset, length, flags) != 0) {
        if (errno != EINTR)
            return errno != EIO && errno != ENOSPC;
    }
#else
    Q_UNUSED(fd) Q_UNUSED(offset) Q_UNUSED(length) Q_UNUSED(flags)
#endif
    return true;
}

#ifdef Q_OS_LINUX
constexpr unsigned kStart = SYNC_FILE_RANGE_WRITE;
constexpr unsigned kWait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
#else
constexpr unsigned kStart = 0;
constexpr unsigned kWait = 0;
#endif

} // namespace

bool WriteBehind::wrote(QFileDevice &file)
{
    const qint64 end = file.pos();
    if (end - m_started < kChunk)
        return true;
    return startUpTo(file, end) && waitUpTo(file, m_started - kChunksInFlight * kChunk);
}

bool WriteBehind::drain(QFileDevice &file, const std::function<void()> &between)
{
    const qint64 end = file.pos();
    if (!startUpTo(file, end))
        return false;
    while (m_waited < end) {
        if (!waitUpTo(file, std::min(end, m_waited + kChunk)))
            return false;
        if (between)
            between();
    }
    return true;
}

bool WriteBehind::startUpTo(QFileDevice &file, qint64 end)
{
    if (!file.flush()) {
        m_error = writeFailure(file);
        return false;
    }
    if (end <= m_started)
        return true;
    if (!syncRange(file.handle(), m_started, end - m_started, kStart)) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_started = end;
    return true;
}

bool WriteBehind::waitUpTo(QFileDevice &file, qint64 end)
{
    if (end <= m_waited)
        return true;
    if (!syncRange(file.handle(), m_waited, end - m_waited, kWait)) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_waited = end;
    return true;
}

void startWriteBack(int fd)
{
    syncRange(fd, 0, 0, kStart);
}

bool syncFileData(int fd)
{
#ifdef Q_OS_LINUX
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
#else
    return ::fsync(fd) == 0;
#endif
}

BackgroundSyncs::BackgroundSyncs()
{
#ifdef Q_OS_LINUX
    aio_context_t context = 0;
    if (::syscall(SYS_io_setup, unsigned(kMostRunning), &context) == 0)
        m_context = context;
#endif
}

BackgroundSyncs::~BackgroundSyncs()
{
#ifdef Q_OS_LINUX
    if (m_context)
        ::syscall(SYS_io_destroy, aio_context_t(m_context));
#endif
}

void BackgroundSyncs::start(int fd, quint64 key)
{
#ifdef Q_OS_LINUX
    if (m_context && m_running < kMostRunning) {
        iocb request{};
        request.aio_data = key;
        request.aio_fildes = quint32(fd);
        request.aio_lio_opcode = IOCB_CMD_FDSYNC;
        iocb *requests[] = {&request};
        if (::syscall(SYS_io_submit, aio_context_t(m_context), 1L, requests) == 1) {
            ++m_running;
            return;
        }
    }
#endif
    m_madeAtOnce.emplace_back(key, syncFileData(fd) ? 0 : errno);
}

std::vector<std::pair<quint64, int>> BackgroundSyncs::finished(int waitMs)
{
    std::vector<std::pair<quint64, int>> done = std::move(m_madeAtOnce);
    m_madeAtOnce.clear();
#ifdef Q_OS_LINUX
    if (m_context && m_running > 0) {
        io_event events[64];
        timespec wait{};
        if (done.empty()) {
            wait.tv_sec = waitMs / 1000;
            wait.tv_nsec = long(waitMs % 1000) * 1000000;
        }
        const long least = done.empty() && waitMs > 0 ? 1 : 0;
        const long got = ::syscall(SYS_io_getevents, aio_context_t(m_context), least, long(std::size(events)), events, &wait);
        for (long i = 0; i < got; ++i) {
            --m_running;
            done.emplace_back(events[i].data, events[i].res < 0 ? int(-events[i].res) : 0);
        }
    }
#else
    Q_UNUSED(waitMs)
#endif
    return done;
}
