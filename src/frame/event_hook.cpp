/*
 * Lets a lambda act as a Qt event filter: installEventHook wraps it in a small QObject, parents it
 * to the owner and installs it on the watched object, while onResize builds on it to run a
 * callback on resize events.
 */
#include "frame/event_hook.h"

#include <QEvent>

namespace {

class EventHook : public QObject
{
public:
    EventHook(std::function<bool(QObject *, QEvent *)> handler, QObject *owner)
        : QObject(owner)
        , m_handler(std::move(handler))
    {
    }

protected:
    // The handler's return value decides whether the watched object still gets the event.
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_handler;
};

} // namespace

QObject *installEventHook(QObject *watched, std::function<bool(QObject *, QEvent *)> handler, QObject *owner)
{
    auto *hook = new EventHook(std::move(handler), owner);
    watched->installEventFilter(hook);
    // Deleting the returned hook before its owner goes removes the filter early.
    return hook;
}

void onResize(QObject *widget, std::function<void()> handler)
{
    installEventHook(
        widget,
        [handler = std::move(handler)](QObject *, QEvent *event) {
            if (event->type() == QEvent::Resize)
                handler();
            // Always false: the filter sees the resize before the widget itself does and passes it
            // on.
            return false;
        },
        widget);
}
