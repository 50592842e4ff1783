// The main window's message box.
#include "frame/main_form.h"

#include "frame/epic_message.h"
#include "platform/folders.h"

#include <QCheckBox>

int TMainForm::ShowEpicMessage(const QString &Messagetext, const QString &button1,
                               const QString &button2, const QString &button3, bool ShowCancel,
                               bool ShowAsk, int CountryImageNo)
{
    // The request is built before anything else so that an active EpicMessageScript can answer it
    // instead of the dialog, with the same fields the dialog would get.
    const EpicMessageRequest request{Messagetext, button1,    button2,       button3,
                                     ShowCancel,  ShowAsk,    CountryImageNo};
    if (EpicMessageScript *script = EpicMessageScript::active()) {
        // A scripted reply sets m_epicAskChecked just as the dialog's check box would, so callers
        // read the result the same way on both paths.
        const EpicMessageReply reply = script->reply(request);
        m_epicAskChecked = reply.askChecked;
        return reply.result;
    }

    // The dialog is built on the first call only and reused by every later call.
    if (!m_epicMessage)
        m_epicMessage = new TEpicMessage(Scale1, Scale2, this);
    const QString askCaption = Translate(QStringLiteral("Quote"), QStringLiteral("Dont ask"),
                                         QStringLiteral("Don't ask me to confirm this each time"));
    const int result = m_epicMessage->execute(request, askCaption, epicMessagePicture(CountryImageNo));
    // The ask box counts only when ShowAsk was requested, so a tick left over from an earlier
    // message never reaches a caller that did not offer the box.
    m_epicAskChecked = ShowAsk && m_epicMessage->AskBox2->isChecked();
    return result;
}

QString TMainForm::epicMessagePicture(int CountryImageNo) const
{
    // With no series selected there is no picture, whatever the number asks for.
    if (!m_selectedSeries)
        return QString();
    // Any positive number gives the same program file; zero or a negative number uses the series'
    // obverse path.
    if (CountryImageNo > 0)
        return Folders::programFile(QStringLiteral("Photo.jpg"));
    // The selected series' first picture.
    return fullpath(m_selectedSeries->info.Obverse.trimmed());
}
