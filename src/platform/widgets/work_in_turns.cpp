#include "platform/widgets/work_in_turns.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

namespace {

int g_turnMilliseconds = -1;
bool g_running = false;

// Whether `watched` is `dialog` or lies in its window.
bool inDialog(QObject *watched, QWidget *dialog)
{
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return widget->window() == dialog;
    if (auto *window = qobject_cast<QWindow *>(watched))
        return window == dialog->windowHandle();
    return false;
}

// Drops user input while work runs between turns, and notes Escape. A dialog the work itself
// opens (a question, a notice) takes its input as usual: without it, it could never be closed.
class InputHold : public QObject
{
public:
    bool stopAsked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog && dialog != m_dialogBefore && inDialog(watched, dialog))
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                stopAsked = true;
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        // The window is not closed under work that is still going on.
        case QEvent::Close:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // The dialog the work was started from, if any: it is held like the rest.
    QPointer<QWidget> m_dialogBefore = QApplication::activeModalWidget();
};

} // namespace

bool WorkInTurns::run(const std::function<bool(const QDeadlineTimer &)> &turn, const std::function<void()> &afterTurn,
                      Stop stop)
{
    const QScopedValueRollback<bool> busy(g_running, true);
    const int length = g_turnMilliseconds >= 0 ? g_turnMilliseconds : kTurnMilliseconds;
    InputHold hold;
    QCoreApplication *application = QCoreApplication::instance();
    if (application)
        application->installEventFilter(&hold);
    bool done = false;
    while (!done) {
        done = turn(QDeadlineTimer(length));
        if (done)
            break;
        if (afterTurn)
            afterTurn();
        if (application)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (hold.stopAsked && stop == Stop::OnEscape)
            break;
    }
    if (application)
        application->removeEventFilter(&hold);
    return done;
}

bool WorkInTurns::running()
{
    return g_running;
}

void WorkInTurns::setTurnMillisecondsForTests(int milliseconds)
{
    g_turnMilliseconds = milliseconds;
}
