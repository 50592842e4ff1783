#include "platform/widgets/tool_window.h"

#include "platform/widgets/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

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
    QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (!window.isVisible())
        frame = owner.frameGeometry().size() - owner.geometry().size();
    // No larger than the room the screen leaves (a window that can shrink), and inside it.
    const QScreen *screen = owner.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (screen) {
        const QSize most = (room.size() - frame).expandedTo(window.minimumSize());
        if (window.width() > most.width() || window.height() > most.height())
            window.resize(window.size().boundedTo(most));
    }
    const QSize size = window.size() + frame;
    if (windowPositionsKnown()) {
        QRect placed(toolWindowPosition(around, size), size);
        if (screen) {
            placed = keepOnScreen(placed, room);
            // One that still cannot fit keeps its title bar in sight.
            placed.moveTopLeft(QPoint(std::max(placed.left(), room.left()), std::max(placed.top(), room.top())));
        }
        window.move(placed.topLeft());
    }
    window.setWindowState((window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowNoState);
    window.show();
    window.raise();
    window.activateWindow();
}
