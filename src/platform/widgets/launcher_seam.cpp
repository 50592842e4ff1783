#include "platform/widgets/launcher_seam.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {
LauncherScript *g_active = nullptr;

// How long the opener is given to say that nothing can open the address. Desktop openers hand
// over and end at once; a generic one may run the opened program itself and not end at all.
constexpr int kOpenerVerdictMs = 1500;
} // namespace

LauncherScript::LauncherScript()
    : m_previous(g_active)
{
    g_active = this;
}

LauncherScript::~LauncherScript()
{
    g_active = m_previous;
}

LauncherScript *LauncherScript::active()
{
    return g_active;
}

bool LauncherScript::reply(const QUrl &url)
{
    m_opened.append(url);
    const bool ok = !m_failNext;
    m_failNext = false;
    return ok;
}

bool openWithDesktop(const QUrl &url)
{
    if (LauncherScript *script = LauncherScript::active())
        return script->reply(url);
    // QDesktopServices only tells whether xdg-open could be started, not whether it found a
    // program: with no mail program set up, the user would see nothing at all.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(opener, {QString::fromUtf8(url.toEncoded())});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (process->waitForFinished(kOpenerVerdictMs)) {
        // Any other answer than 0: no program for the address (3), or it failed (4, or its own).
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    // Still running: it goes on by itself and is freed when it ends. Nothing owns it, so the
    // program's own end does not stop it (a QProcess kills its process when deleted).
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}
