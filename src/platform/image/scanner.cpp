/*
 * Scans pictures through the SANE library and hands the result back on the caller's thread.
 * SaneDevice implements ScanDevice: each call holds a global mutex and a SaneSession that starts
 * and stops the library, so calls never overlap. acquire opens the device and reads frames until
 * the last one, and placeFrame builds one RGB32 image from them, a whole RGB or grey frame at once
 * or one channel per red, green or blue frame. TScanner runs acquire on a worker thread and posts
 * the result back to its own thread, where finish emits acquired.
 */
#include "platform/image/scanner.h"

#include <QMetaObject>
#include <QPointer>

#include <mutex>
#include <vector>

#include <sane/sane.h>
#include <sane/saneopts.h>

namespace {

// SANE keeps global state; one user at a time, each opening and closing the library.
std::mutex g_saneLock;

// Each instance starts the library and stops it on destruction only if the start succeeded; it
// cannot be copied, so sane_exit runs once per start.
class SaneSession
{
public:
    SaneSession() { m_ok = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SaneSession()
    {
        if (m_ok)
            sane_exit();
    }
    SaneSession(const SaneSession &) = delete;
    SaneSession &operator=(const SaneSession &) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

QString statusText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// Option 0 holds the option count, and the option named for scan resolution is read; the result is
// 0 when it is missing or cannot be read.
int resolutionOf(SANE_Handle handle)
{
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return 0;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *option = sane_get_option_descriptor(handle, i);
        if (!option || !option->name || qstrcmp(option->name, SANE_NAME_SCAN_RESOLUTION) != 0)
            continue;
        SANE_Word value = 0;
        // An option smaller than one word is treated as unreadable.
        if (option->size < SANE_Int(sizeof value)
            || sane_control_option(handle, i, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
            return 0;
        if (option->type != SANE_TYPE_FIXED)
            return int(value);
        // Some backends (SANE's own test one among them) declare a fixed-point value but send a
        // whole number.
        const int fixed = int(SANE_UNFIX(value) + 0.5);
        return fixed > 0 ? fixed : int(value);
    }
    return 0;
}

// One frame's bytes into the picture; RED, GREEN and BLUE frames fill their own channel.
bool placeFrame(const SANE_Parameters &p, const std::vector<uchar> &bytes, QImage &image, QString &error)
{
    const int width = p.pixels_per_line;
    // The height comes from the bytes received; a partial last line is dropped.
    const int lines = int(qint64(bytes.size()) / qMax(1, p.bytes_per_line));
    // The first frame sizes the image; later channel frames are clipped to it.
    if (image.isNull()) {
        if (!pictureSizeAllowed(width, lines)) {
            error = QStringLiteral("The scanner sent no picture or one too large.");
            return false;
        }
        image = QImage(width, lines, QImage::Format_RGB32);
        if (image.isNull()) {
            error = QStringLiteral("Not enough memory for the picture.");
            return false;
        }
        // Black, so each colour frame ORs its channel into zero.
        image.fill(Qt::black);
    }
    const int step = p.depth == 16 ? 2 : 1; // the high byte of 16-bit samples (big-endian)
    for (int y = 0; y < qMin(lines, image.height()); ++y) {
        const uchar *row = bytes.data() + qint64(y) * p.bytes_per_line;
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < qMin(width, image.width()); ++x) {
            if (p.format == SANE_FRAME_RGB) {
                const uchar *s = row + x * 3 * step;
                to[x] = qRgb(s[0], s[step], s[2 * step]);
            } else if (p.depth == 1) {
                // A set bit is black in a grey frame but full intensity in a colour frame.
                const bool black = (row[x / 8] >> (7 - x % 8)) & 1;
                const int v = p.format == SANE_FRAME_GRAY ? (black ? 0 : 255) : (black ? 255 : 0);
                if (p.format == SANE_FRAME_GRAY)
                    to[x] = qRgb(v, v, v);
                else
                    to[x] |= uint(v) << (p.format == SANE_FRAME_RED ? 16 : p.format == SANE_FRAME_GREEN ? 8 : 0);
            } else {
                const int v = row[x * step];
                if (p.format == SANE_FRAME_GRAY)
                    to[x] = qRgb(v, v, v);
                else
                    to[x] |= uint(v) << (p.format == SANE_FRAME_RED ? 16 : p.format == SANE_FRAME_GREEN ? 8 : 0);
            }
        }
    }
    return true;
}

class SaneDevice : public ScanDevice
{
public:
    QStringList devices() override
    {
        const std::lock_guard<std::mutex> lock(g_saneLock);
        SaneSession session;
        QStringList names;
        const SANE_Device **list = nullptr;
        if (session.ok() && sane_get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD && list) {
            for (int i = 0; list[i]; ++i)
                names << QString::fromLocal8Bit(list[i]->name);
        }
        return names;
    }

    ScanResult acquire(const QString &device, const std::atomic<bool> &cancel) override
    {
        // The lock is held for the whole scan, so listing devices waits for it to end.
        const std::lock_guard<std::mutex> lock(g_saneLock);
        ScanResult result;
        SaneSession session;
        if (!session.ok()) {
            result.error = QStringLiteral("The scanner library could not be started.");
            return result;
        }
        SANE_Handle handle = nullptr;
        const SANE_Status opened = sane_open(device.toLocal8Bit().constData(), &handle);
        if (opened != SANE_STATUS_GOOD) {
            result.error = QStringLiteral("The scanner %1 could not be opened: %2").arg(device, statusText(opened));
            return result;
        }
        const int dpi = resolutionOf(handle);
        QImage image;
        bool lastFrame = false;
        // Each pass starts and reads one frame; the loop ends after the frame marked last or on
        // the first error.
        while (!lastFrame) {
            SANE_Status status = sane_start(handle);
            SANE_Parameters p{};
            if (status == SANE_STATUS_GOOD)
                status = sane_get_parameters(handle, &p);
            if (status != SANE_STATUS_GOOD) {
                result.cancelled = status == SANE_STATUS_CANCELLED;
                result.error = QStringLiteral("The scan did not start: %1").arg(statusText(status));
                break;
            }
            const bool known = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB || p.format == SANE_FRAME_RED
                || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
            if (!known || (p.depth != 1 && p.depth != 8 && p.depth != 16) || p.bytes_per_line <= 0
                || p.pixels_per_line <= 0) {
                result.error = QStringLiteral("The scanner sends pictures in a form the program does not read.");
                break;
            }
            std::vector<uchar> bytes;
            std::vector<uchar> chunk(64 * 1024);
            // Six bytes per allowed pixel, the size of 16-bit RGB.
            const qint64 most = kMaxPicturePixels * 6;
            while (true) {
                // Cancelling is seen between reads, and sane_cancel stops the device.
                if (cancel) {
                    sane_cancel(handle);
                    result.cancelled = true;
                    status = SANE_STATUS_CANCELLED;
                    break;
                }
                SANE_Int length = 0;
                status = sane_read(handle, chunk.data(), SANE_Int(chunk.size()), &length);
                if (status != SANE_STATUS_GOOD)
                    break;
                if (qint64(bytes.size()) + length > most) {
                    status = SANE_STATUS_NO_MEM;
                    break;
                }
                bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + length);
            }
            // Only end of file finishes a frame; a cancel, a read error or the byte cap lands
            // here.
            if (status != SANE_STATUS_EOF) {
                result.cancelled = result.cancelled || status == SANE_STATUS_CANCELLED;
                result.error = QStringLiteral("The scan stopped: %1").arg(statusText(status));
                break;
            }
            if (!placeFrame(p, bytes, image, result.error))
                break;
            lastFrame = p.last_frame;
        }
        // Called after every outcome, a complete scan included, before closing.
        sane_cancel(handle);
        sane_close(handle);
        // lastFrame is set only after the last frame was placed, so a failure in any frame leaves
        // ok false and keeps the error.
        if (lastFrame) {
            result.ok = true;
            result.error.clear();
            result.picture.image = image;
            result.picture.xDpi = dpi;
            result.picture.yDpi = dpi;
        }
        return result;
    }
};

} // namespace

std::unique_ptr<ScanDevice> makeSaneDevice()
{
    return std::make_unique<SaneDevice>();
}

TScanner::TScanner(std::unique_ptr<ScanDevice> device, QObject *parent)
    : QObject(parent)
    , m_device(std::move(device))
{
    // Lets ScanResult be carried by queued signals.
    qRegisterMetaType<ScanResult>();
}

TScanner::~TScanner()
{
    // Asks a running scan to stop and waits for the worker thread before the members go away.
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

bool TScanner::isConfigured()
{
    return !sources().isEmpty();
}

QStringList TScanner::sources()
{
    return m_device ? m_device->devices() : QStringList();
}

bool TScanner::acquire()
{
    // One scan at a time: m_running is set here and cleared in finish, both on this object's
    // thread.
    if (m_running || !m_device)
        return false;
    QString source = m_selected;
    if (source.isEmpty()) {
        const QStringList listed = sources();
        if (listed.isEmpty())
            return false;
        source = listed.first();
    }
    // A worker that already finished is joined before a new std::thread is assigned, since
    // assigning over a joinable thread terminates the program.
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    m_cancel = false;
    // The worker gets its own copy of the source; the result is posted as a queued call, so finish
    // and acquired run on this object's thread.
    m_worker = std::thread([this, source] {
        ScanResult result = m_device->acquire(source, m_cancel);
        QMetaObject::invokeMethod(this, [this, result] { finish(result); }, Qt::QueuedConnection);
    });
    return true;
}

void TScanner::finish(const ScanResult &result)
{
    // The worker posts this call as its last step, so the join waits only for it to return.
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    emit acquired(result);
}
