#include "platform/widgets/launcher_seam.h"

#include <QDesktopServices>

namespace {
LauncherScript *g_active = nullptr;
}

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
    return QDesktopServices::openUrl(url);
}
