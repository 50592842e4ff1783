// A handler for the events of one object (or of the whole application), without a class of its
// own for each case.
#pragma once

#include <QObject>

#include <functional>

// Runs `handler` for every event `watched` receives; returning true consumes the event. The hook
// lives as a child of `owner` and stops when the owner goes.
QObject *installEventHook(QObject *watched, std::function<bool(QObject *, QEvent *)> handler, QObject *owner);

// Runs `handler` after every resize of `widget`.
void onResize(QObject *widget, std::function<void()> handler);
