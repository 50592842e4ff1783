// The language of the program's texts: the chosen language file, the lookup of a text by
// section and key with its English default, and the windows that re-apply their texts when
// the language changes. English is built in; the other languages are INI files of the
// program folder, read only.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Language codes 1 to 8.
enum LanguageCode : int {
    LanguageEnglish = 1,
    LanguageSpanish,
    LanguageFrench,
    LanguageGerman,
    LanguageItalian,
    LanguagePortuguese,
    LanguageNorwegian,
    LanguageDutch,
};

// The file of a language in the program folder; empty for English and for unknown codes.
QString languageFileName(int code);

// The entries of one language file. Sections and keys are matched without regard to case,
// and where one occurs twice the first occurrence counts.
class LanguageFile
{
public:
    // A byte-order mark selects UTF-8 or UTF-16; without one the text is in the 8-bit code page.
    static LanguageFile parse(const QByteArray &bytes);

    // No value when the section or the key is absent; a key with nothing after "=" is present.
    std::optional<QString> value(const QString &section, const QString &key) const;

private:
    QHash<QString, QHash<QString, QString>> m_sections; // by folded section, then folded key
};

// The lines of the first section of that name (matched without regard to case) in a file of
// the language files' form: decoded and trimmed the same way, empty lines and ";" notes left
// out, in file order. Empty when the section is absent.
QStringList languageFileSectionLines(const QByteArray &bytes, const QString &section);
// Blanks (spaces and control characters) cut from both ends, as every line and value is.
QString trimmedOfBlanks(QStringView text);

class Language : public QObject
{
    Q_OBJECT
public:
    explicit Language(QObject *parent = nullptr);

    int Currentlanguage() const { return m_Currentlanguage; }

    // Loads the language's file and re-applies the texts of every registered window. A missing
    // file leaves every text at its English default; false when the file exists but cannot be
    // read, and then no file is loaded either.
    bool SetLanguage(int code);

    // Without a loaded file, or without the section or key in it, the English default.
    QString Translate(const QString &section, const QString &key, const QString &defaultText) const;
    // "section/key" of every text asked for while a file was loaded that the file lacks, so a
    // language file can be checked against what the program shows.
    const QSet<QString> &missingKeys() const { return m_missingKeys; }

    // `apply` runs after each change of language, in the order of registration, for as long as
    // `window` lives.
    void addClient(QObject *window, std::function<void()> apply);

signals:
    void languageChanged();

private:
    std::optional<LanguageFile> m_LanguageList;
    int m_Currentlanguage = LanguageEnglish;
    mutable QSet<QString> m_missingKeys;
};
