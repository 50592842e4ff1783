// The opening step shared by the program's tool windows (the bullion calculator, the
// converters): each exists at most once, and opening it again brings the one window forward.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// Where a window of `size` stands centred on `owner`: the owner's left + (its width - the
// window's width) div 2, the top likewise.
QPoint toolWindowPosition(const QRect &owner, const QSize &size);

// False where the platform places windows itself and tells no positions (Wayland): there the
// tool windows are neither centred nor held on screen.
bool windowPositionsKnown();

// Holds a tool window that has been moved on its screen; call it from the window's moveEvent.
void keepToolWindowOnScreen(QWidget &window);

// Centres `window` on `owner` (left = owner's left + (owner's width - window's width) / 2, the
// top likewise with the heights), moved inside the room the owner's screen leaves for windows
// and, where it can shrink, made no larger than that room; shows it in the normal state and
// brings it to the front.
void showToolWindow(QWidget &window, const QWidget &owner);

// Opens the one window of a tool. While the owner's in-use flag is down a new window is made by
// `make` (the window raises the flag when made and lowers it when closed); in any case the
// window is centred on `owner`, shown and raised. A window still going away after its close
// is replaced, not shown again.
template<typename Window, typename Make>
Window *openToolWindow(const bool &inUse, QPointer<Window> &window, const QWidget &owner, Make &&make)
{
    if (!inUse || window.isNull())
        window = make();
    showToolWindow(*window, owner);
    return window.data();
}
