// What the program asks through its message box, and the script that answers in its place
// while tests run.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Results of the message box: buttons 1 to 3, and Cancel (also the Escape key).
enum EpicResult : int {
    EpicCancel = 128,
    EpicButton1 = 129,
    EpicButton2 = 130,
    EpicButton3 = 131,
};

struct EpicMessageRequest {
    QString Messagetext; // lines separated by a carriage return
    QString button1;
    QString button2;
    QString button3;
    bool ShowCancel = false;
    bool ShowAsk = false;
    int CountryImageNo = 0; // 0 or less: the selected series' picture; above 0: "Photo.jpg"

    // A button whose caption is empty or only blanks is not shown.
    static bool isShownCaption(const QString &caption);
    // The captions of the buttons shown, in the order 1, 2, 3.
    QStringList shownButtons() const;
    // Whether `result` is the answer of a button that this request shows.
    bool offers(int result) const;
};

struct EpicMessageReply {
    int result = EpicCancel;
    bool askChecked = false; // the "Don't ask me to confirm this each time" box
};

// While a script exists, every message is recorded and answered from its queue instead of
// being shown. A message with no answer left gets the first button's result; it counts as a
// fault, as does an answer naming a button that the message does not show.
class EpicMessageScript
{
public:
    EpicMessageScript();
    ~EpicMessageScript();
    EpicMessageScript(const EpicMessageScript &) = delete;
    EpicMessageScript &operator=(const EpicMessageScript &) = delete;

    void answer(int result, bool askChecked = false);

    const QList<EpicMessageRequest> &asked() const { return m_asked; }
    int faults() const { return m_faults; }
    int pending() const { return int(m_answers.size()); }

    // The script in force, or nullptr when messages are shown.
    static EpicMessageScript *active();
    EpicMessageReply reply(const EpicMessageRequest &request);

private:
    QList<EpicMessageReply> m_answers;
    QList<EpicMessageRequest> m_asked;
    int m_faults = 0;
    EpicMessageScript *m_previous = nullptr;
};
