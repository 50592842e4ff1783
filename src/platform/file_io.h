// Reading a whole file and writing one without ever leaving it half written.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QFile;
class QFileDevice;
class QSaveFile;

// The largest file of each kind the program reads; no real file comes near. A larger one is
// refused before anything is read, so a huge or hostile file costs no memory.
constexpr qint64 kMaxFileSize = qint64(1) << 30;            // 1 GiB: any file read whole
constexpr qint64 kMaxCollectionFileSize = kMaxFileSize;     // millions of coins
constexpr qint64 kMaxPriceFileSize = qint64(256) << 20;     // 256 MiB: a list far beyond any country's
constexpr qint64 kMaxStructureFileSize = qint64(64) << 20;  // 64 MiB: a country structure

// False with the system's reason when the file cannot be opened or read to its end, or with
// a plain message when it is larger than `maxSize` bytes.
bool readWholeFile(const QString &path, QByteArray &bytes, QString *error, qint64 maxSize = kMaxFileSize);
// The same from a file already open for reading.
bool readWholeFile(QFile &file, QByteArray &bytes, QString *error, qint64 maxSize);

// A whole file read a piece at a time, for a large file read in turns of the event loop.
// The same checks and messages as readWholeFile().
class WholeFileReader
{
public:
    static constexpr qint64 kPiece = qint64(8) << 20;

    explicit WholeFileReader(QFile &file) : m_file(file) {}
    // Opens the file, or takes it as opened, and checks its size.
    bool start(QString *error, qint64 maxSize = kMaxFileSize);
    // Reads a piece; true once the whole file is read or reading failed (see failed()).
    bool readPiece();
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    int percentDone() const { return m_bytes.isEmpty() ? 100 : int(m_got * 100 / m_bytes.size()); }
    // The bytes read, once done.
    QByteArray take();

private:
    QFile &m_file;
    QByteArray m_bytes;
    qint64 m_got = 0;
    QString m_error;
};

// Writes `bytes` to `path` through a temporary file renamed over it; false with a reason that
// names the file and says whether the old one is unchanged, and in `cause` the bare cause
// ("the disk is full") for a message that says the rest in its own words.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error, QString *cause = nullptr);
// The same through a save file not yet opened; a test hands one whose writes fail.
bool writeFileSafely(QSaveFile &file, const QByteArray &bytes, QString *error, QString *cause = nullptr);

// Writing out a long file as it is made without the kernel piling up hundreds of megabytes of
// unwritten data, which it would write out later in one long wait: in the middle of some
// write, or in the final sync of a save file. Every few megabytes the disk is set writing what
// came since at once, and what was set writing a few chunks earlier, long done by then, is
// waited for. So no call waits long and the final sync finds little left. Linux only;
// elsewhere the kernel writes as it sees fit.
class WriteBehind
{
public:
    static constexpr qint64 kChunk = qint64(4) << 20;
    static constexpr int kChunksInFlight = 2;

    // After each piece written to `file`, open for writing from its start at its end. False
    // when the file could not be flushed or the disk failed (see error()).
    bool wrote(QFileDevice &file);
    // Everything written is set writing and waited for a chunk at a time, `between` called
    // after each: what the final sync then does takes no time worth counting.
    bool drain(QFileDevice &file, const std::function<void()> &between = {});
    // Why the last call returned false.
    const QString &error() const { return m_error; }

private:
    bool startUpTo(QFileDevice &file, qint64 end);
    bool waitUpTo(QFileDevice &file, qint64 end);

    QString m_error;
    qint64 m_started = 0; // bytes set writing
    qint64 m_waited = 0;  // bytes known on disk
};

class BackgroundSyncs;

// A file written a piece at a time through a save file, put in place of its target only by
// commit(): a stopped or failed write leaves the old file as it was. The disk writes behind it
// (see WriteBehind). Each step is false with writeFileSafely's messages.
class SafeFileWriter
{
public:
    // `file` is not yet open; a test hands one whose writes fail.
    explicit SafeFileWriter(QSaveFile &file);
    ~SafeFileWriter(); // cancels what was not committed
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    bool open(QString *error, QString *cause = nullptr);
    bool write(const QByteArray &bytes, QString *error, QString *cause = nullptr);
    bool commit(QString *error, QString *cause = nullptr);
    void cancel();

    // Once everything is written: the disk takes the file in the background, known to `syncs`
    // by `key`, so commit() finds little left to wait for. What the sync reports must be handed
    // to synced(): a failure it saw is seen by no later sync.
    bool startSync(BackgroundSyncs &syncs, quint64 key, QString *error, QString *cause = nullptr);
    // `errorNumber`: what the sync started by startSync() finished with (0: done).
    bool synced(int errorNumber, QString *error, QString *cause = nullptr);
    // Replacing a file frees its blocks on the disk and its pages in memory at once, a pause
    // as long as the file is large. keepReplaced(), before commit(), holds the file about to
    // be replaced open, so the commit only takes its name; releaseReplaced() then frees it a
    // part at a time until `deadline`, true once it is gone. A file that still has another name
    // after the commit, or that another program holds open, is left whole. The destructor lets
    // go of what is left at once.
    void keepReplaced();
    bool releaseReplaced(const QDeadlineTimer &deadline);

private:
    bool failed(const QString &why, QString *error, QString *cause);
    void closeReplaced();

    QSaveFile &m_file;
    WriteBehind m_behind;
    QString m_kept; // what the messages say of the old file
    bool m_committed = false;
    bool m_inPlace = false; // committed: the new file has the name
    int m_replaced = -1; // the file commit() replaced, while it is freed
    bool m_alone = false; // nothing else held m_replaced open once it lost its name
};

// A file just written, still open as `fd`: the disk starts writing it now.
void startWriteBack(int fd);
// Waits until the file's data, and what is needed to read it back, is on the disk; false
// with errno when the disk failed.
bool syncFileData(int fd);

// Syncs of files handed to the kernel to make while the program goes on, so a sync held up by
// the disk (a journal commit that waits for other programs' data) holds up no call. Linux's
// asynchronous I/O; where it is not to be had, each sync is made at once.
class BackgroundSyncs
{
public:
    // Beyond this many running, a sync is made at once.
    static constexpr std::size_t kMostRunning = 256;

    BackgroundSyncs();
    ~BackgroundSyncs(); // waits for the syncs still running
    BackgroundSyncs(const BackgroundSyncs &) = delete;
    BackgroundSyncs &operator=(const BackgroundSyncs &) = delete;

    // Starts syncing the data of the file open as `fd`, known by `key`.
    void start(int fd, quint64 key);
    // The syncs finished since the last call, each with its key and 0 or the errno of the
    // failure; waits up to `waitMs` for one when none has finished.
    std::vector<std::pair<quint64, int>> finished(int waitMs = 0);
    std::size_t running() const { return m_running; }

private:
    unsigned long m_context = 0;
    std::size_t m_running = 0;
    std::vector<std::pair<quint64, int>> m_madeAtOnce;
};
