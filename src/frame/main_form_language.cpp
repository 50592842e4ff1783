// The main window's language: lookups and the language commands.
#include "frame/main_form.h"

QString TMainForm::Translate(const QString &section, const QString &key, const QString &defaultText) const
{
    return m_language.Translate(section, key, defaultText);
}

void TMainForm::SetLanguage(int code)
{
    if (m_language.SetLanguage(code))
        return;
    ShowEpicMessage(QStringLiteral("The language file \"%1\" could not be read, so the program's "
                                   "texts stay in English.")
                        .arg(languageFileName(code)),
                    Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")),
                    QString(), QString(), false, false, 0);
}

// Choosing the language already in use re-applies nothing.
void TMainForm::languageActionExecute(int code)
{
    if (code != m_language.Currentlanguage()) {
        SetLanguage(code);
        SetupFavorites();
    }
}

void TMainForm::MA_LEnglishExecute() { languageActionExecute(LanguageEnglish); }
void TMainForm::MA_LspanishExecute() { languageActionExecute(LanguageSpanish); }
void TMainForm::MA_LfrenchExecute() { languageActionExecute(LanguageFrench); }
void TMainForm::MA_LgermanExecute() { languageActionExecute(LanguageGerman); }
void TMainForm::MA_LitalianExecute() { languageActionExecute(LanguageItalian); }
void TMainForm::MA_LportugueseExecute() { languageActionExecute(LanguagePortuguese); }
void TMainForm::MA_LnorwegianExecute() { languageActionExecute(LanguageNorwegian); }
void TMainForm::MA_LdutchExecute() { languageActionExecute(LanguageDutch); }
