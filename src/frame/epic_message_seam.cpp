/*
 * Answers message-box requests from test scripts instead of the dialog. Each EpicMessageScript
 * puts itself in force when built and restores the script it replaced when destroyed, so scripts
 * nest and the innermost answers. reply records every request, takes the next queued answer and
 * counts a fault when the queue is empty or the answer names a button the request does not show.
 */
#include "frame/epic_message_seam.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcMessageSeam, "orrindel.frame.message")

EpicMessageScript *&current()
{
    // A function-local static holds the script in force; returning it by reference lets the
    // constructor and destructor assign it directly.
    static EpicMessageScript *script = nullptr;
    return script;
}

} // namespace

bool EpicMessageRequest::isShownCaption(const QString &caption)
{
    // Trimming first means a caption of blanks hides its button just as an empty one does.
    return !caption.trimmed().isEmpty();
}

QStringList EpicMessageRequest::shownButtons() const
{
    QStringList captions;
    // Looping over pointers keeps the order 1, 2, 3 without copying the captions first.
    for (const QString *caption : {&button1, &button2, &button3}) {
        if (isShownCaption(*caption))
            captions.append(*caption);
    }
    return captions;
}

bool EpicMessageRequest::offers(int result) const
{
    switch (result) {
    // Cancel is offered only through ShowCancel, whatever the captions are.
    case EpicCancel: return ShowCancel;
    case EpicButton1: return isShownCaption(button1);
    case EpicButton2: return isShownCaption(button2);
    case EpicButton3: return isShownCaption(button3);
    // Any value outside 128 to 131 is never offered.
    default: return false;
    }
}

EpicMessageScript::EpicMessageScript()
    : m_previous(current())
{
    // The script taken over was saved in m_previous first, so scripts must be destroyed in the
    // reverse order of their creation for the chain to come back right.
    current() = this;
}

EpicMessageScript::~EpicMessageScript()
{
    current() = m_previous;
}

void EpicMessageScript::answer(int result, bool askChecked)
{
    m_answers.append(EpicMessageReply{result, askChecked});
}

EpicMessageScript *EpicMessageScript::active()
{
    return current();
}

EpicMessageReply EpicMessageScript::reply(const EpicMessageRequest &request)
{
    m_asked.append(request);
    if (m_answers.isEmpty()) {
        ++m_faults;
        qCWarning(lcMessageSeam) << "no scripted answer for" << request.Messagetext;
        // The fallback 129 is returned even when button 1 has no caption, and the box counts as
        // unchecked.
        return EpicMessageReply{EpicButton1, false};
    }
    // Answers are used first in, first out, one per request.
    const EpicMessageReply reply = m_answers.takeFirst();
    // A wrong answer is still returned as scripted; only the fault count and the warning record
    // it.
    if (!request.offers(reply.result)) {
        ++m_faults;
        qCWarning(lcMessageSeam) << "scripted answer" << reply.result << "is not a button of"
                                 << request.Messagetext;
    }
    return reply;
}
