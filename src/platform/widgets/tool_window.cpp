#include "platform/widgets/tool_window.h"

void showToolWindow(QWidget &window, const QWidget &owner)
{
    // Frame to frame, as the user sees both windows. A window not shown yet has no frame: it
    // will get one like its owner's.
    const QRect around = owner.frameGeometry();
    QSize size = window.frameGeometry().size();
    if (!window.isVisible())
        size += owner.frameGeometry().size() - owner.geometry().size();
    window.move(around.left() + (around.width() - size.width()) / 2,
                around.top() + (around.height() - size.height()) / 2);
    window.setWindowState((window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowNoState);
    window.show();
    window.raise();
    window.activateWindow();
}
