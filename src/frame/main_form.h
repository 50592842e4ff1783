// The program's main window. It owns the collection data and draws from it.
#pragma once

#include "collection/main_data.h"
#include "frame/language.h"

#include <QMainWindow>

class TEpicMessage;

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);

    MainData &data() { return m_data; }

    // Texts in the chosen language; windows register with language().addClient to have their
    // texts re-applied when it changes.
    QString Translate(const QString &section, const QString &key, const QString &defaultText) const;
    void SetLanguage(int code);
    int Currentlanguage() const { return m_language.Currentlanguage(); }
    Language &language() { return m_language; }

    // Every notice and question of the program. Returns 129 to 131 for buttons 1 to 3 and 128
    // for Cancel; afterwards epicAskChecked() tells the state of the "don't ask" box.
    int ShowEpicMessage(const QString &Messagetext, const QString &button1, const QString &button2,
                        const QString &button3, bool ShowCancel, bool ShowAsk, int CountryImageNo);
    bool epicAskChecked() const { return m_epicAskChecked; }

public slots:
    void MA_LEnglishExecute();
    void MA_LspanishExecute();
    void MA_LfrenchExecute();
    void MA_LgermanExecute();
    void MA_LitalianExecute();
    void MA_LportugueseExecute();
    void MA_LnorwegianExecute();
    void MA_LdutchExecute();

private:
    void languageActionExecute(int code);
    QString epicMessagePicture(int CountryImageNo) const;

    MainData m_data;
    Language m_language;
    TEpicMessage *m_epicMessage = nullptr; // made on first use, kept for the run
    bool m_epicAskChecked = false;
};
