// Time from the program's start to its main window on the screen, without the deferred
// start-up. Each run is a fresh process, so fonts, plug-ins and libraries load as they do for
// the user; the median of the runs is printed.
#include "frame/main_form.h"
#include "platform/folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr char kChildFlag[] = "--child";
constexpr char kShownLine[] = "shown";

// Tells the parent the moment the window is first painted.
class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs(kShownLine, stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

int child(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir settings;
    Folders::setSettingsFile(settings.filePath(QStringLiteral("Coins.ini")));
    TMainForm form;
    form.setStartupDelay(24 * 60 * 60 * 1000); // the deferred start-up is not part of the figure
    FirstPaint firstPaint;
    form.installEventFilter(&firstPaint);
    form.show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kChildFlag) == 0)
        return child(argc, argv);

    QCoreApplication app(argc, argv);
    std::vector<qint64> times;
    for (int run = 0; run < kRuns; ++run) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag)});
        while (process.waitForReadyRead(10000)) {
            if (process.readAll().contains(kShownLine))
                break;
        }
        const qint64 elapsed = timer.elapsed();
        if (!process.waitForFinished(10000))
            process.kill();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        times.push_back(elapsed);
    }
    std::sort(times.begin(), times.end());
    QTextStream(stdout) << "main window shown after " << times[times.size() / 2] << " ms (median of " << kRuns
                        << " runs; fastest " << times.front() << " ms, slowest " << times.back() << " ms)\n";
    return 0;
}
