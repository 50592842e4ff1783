#include "platform/widgets/window_placement.h"

QRect keepOnScreen(const QRect &window, const QRect &screen)
{
    QRect kept = window;
    // Edges are exclusive here: a window of width w at x covers x to x + w.
    if (kept.left() <= screen.left())
        kept.moveLeft(screen.left());
    if (kept.left() + kept.width() >= screen.left() + screen.width())
        kept.moveLeft(screen.left() + screen.width() - kept.width());
    if (kept.top() <= screen.top())
        kept.moveTop(screen.top());
    if (kept.top() + kept.height() >= screen.top() + screen.height())
        kept.moveTop(screen.top() + screen.height() - kept.height());
    return kept;
}
