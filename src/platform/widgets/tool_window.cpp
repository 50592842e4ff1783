#include "platform/widgets/tool_window.h"

#include "platform/widgets/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

QPoint toolWindowPosition(const QRect &owner, const QSize &size)
{
    return {owner.left() + (owner.width() - size.width()) / 2, owner.top() + (owner.height() - size.height()) / 2};
}

bool windowPositionsKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void keepToolWindowOnScreen(QWidget &window)
{
    const QScreen *shownOn = window.screen();
    if (!window.isVisible() || !shownOn || !windowPositionsKnown())
        return;
    const QRect frame = window.frameGeometry();
    const QRect kept = keepOnScreen(frame, shownOn->geometry());
    if (kept != frame)
        window.move(kept.topLeft());
}

void showToolWindow(QWidget &window, const QWidget &owner)
{
    // Frame to frame, as the user sees both windows. A window not shown yet has no frame: it
    // will get one like its owner's.
    const QRect around = owner.frameGeometry();
    QSize size = window.frameGeometry().size();
    if (!window.isVisible())
        size += owner.frameGeometry().size() - owner.geometry().size();
    if (windowPositionsKnown())
        window.move(toolWindowPosition(around, size));
    window.setWindowState((window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowNoState);
    window.show();
    window.raise();
    window.activateWindow();
}
