// Keeps a window that is being dragged on its screen.
#pragma once

#include <QRect>

// A left or top edge at or before the screen's is held there; a right or bottom edge at or
// beyond the screen's is held at it. The size never changes.
QRect keepOnScreen(const QRect &window, const QRect &screen);
