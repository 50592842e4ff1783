// Scanning on SANE: which scanners are configured, the one chosen for the run, and one picture
// acquired off the user-interface thread and handed back on it.
#pragma once

#include "platform/image/picture.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

struct ScanResult {
    bool ok = false;
    bool cancelled = false;
    Picture picture; // with the scan's resolution
    QString error;
};

// A source of scanned pictures: SANE's devices, or a test's fake.
class ScanDevice
{
public:
    virtual ~ScanDevice() = default;
    virtual QStringList devices() = 0;
    // Runs on a worker thread; returns when the picture is read, on failure or once `cancel` is set.
    virtual ScanResult acquire(const QString &device, const std::atomic<bool> &cancel) = 0;
};

std::unique_ptr<ScanDevice> makeSaneDevice();

class TScanner : public QObject
{
    Q_OBJECT
public:
    explicit TScanner(std::unique_ptr<ScanDevice> device, QObject *parent = nullptr);
    ~TScanner() override;

    // A scanner is configured when the device lists one.
    bool isConfigured();
    QStringList sources();
    // The chosen scanner, kept for the run; empty means the first one listed.
    QString selectedSource() const { return m_selected; }
    void selectSource(const QString &name) { m_selected = name; }

    // Starts reading one picture; false when a scan is already running or no scanner is there.
    // `acquired` follows on this object's thread in every case once it has started.
    bool acquire();
    bool isAcquiring() const { return m_running; }
    void cancel() { m_cancel = true; }

signals:
    void acquired(const ScanResult &result);

private:
    void finish(const ScanResult &result);

    std::unique_ptr<ScanDevice> m_device;
    QString m_selected;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
};

Q_DECLARE_METATYPE(ScanResult)
