// Opens a web address or a file with the desktop's own program, and the script that records
// the requests in its place while tests run.
#pragma once

#include <QList>
#include <QUrl>

class LauncherScript
{
public:
    LauncherScript();
    ~LauncherScript();
    LauncherScript(const LauncherScript &) = delete;
    LauncherScript &operator=(const LauncherScript &) = delete;

    void failNext() { m_failNext = true; }
    const QList<QUrl> &opened() const { return m_opened; }

    static LauncherScript *active();
    bool reply(const QUrl &url);

private:
    QList<QUrl> m_opened;
    bool m_failNext = false;
    LauncherScript *m_previous = nullptr;
};

// False when nothing could open it: the desktop's opener could not be started, or said within a
// moment that no program takes the address or that the program failed.
bool openWithDesktop(const QUrl &url);
